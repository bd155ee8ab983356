#ifndef BENCHLABEL_H
#define BENCHLABEL_H

// The label the benchmarks measure: 200 items of mixed kinds (text, date, serial number, shift code, barcode,
// image) spread over the label area. The picture is written to "Image/pic.png" of the working folder.

#include "barcodeitem.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"

#include <QDir>
#include <QImage>
#include <QPainter>

inline void buildBenchLabel(GraphicsScene &scene)
{
    QDir().mkpath("Image");
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 60, 60, Qt::black);
    picture.save("Image/pic.png");

    const ItemType kinds[] = { Text, Time, SN, Shiftcode, Barcode, Image };
    for (int i = 0; i < 200; ++i) {
        const ItemType kind = kinds[i % 6];
        scene.addNewItem(kind);
        QGraphicsItem *item = scene.selectedItems().first();
        item->setPos((i % 20) * 140, (i / 20) * 110);
        if (kind == Text)
            static_cast<GraphicsTextItem *>(item)->setPlainText(QString("Item %1").arg(i));
        else if (kind == Barcode)
            static_cast<BarcodeItem *>(item)->setBarContent(QString::number(100000 + i));
        else if (kind == Image)
            static_cast<GraphicsImageItem *>(item)->loadImage("Image/pic.png");
    }
}

#endif // BENCHLABEL_H
