#ifndef BENCHLABEL_H
#define BENCHLABEL_H

// The label the benchmarks measure: 200 items of mixed kinds (text, date, serial number, shift code, barcode,
// image) spread over the label area. The picture is written to "Image/pic.png" of the working folder.
// writeLargeLabel writes a label file of any number of items in equal shares: texts, dates, serial numbers,
// barcodes and barcodes built from a text and a date of the label.

#include "barcodeitem.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

inline bool writeLargeLabel(const QString &path, int count)
{
    const QString font = QStringLiteral("DejaVu Sans,-1,24,5,50,0,0,0,0,0");
    QJsonArray texts, times, counters, barcodes;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 50) * 60;
        const int y = (i / 50) % 40 * 30;
        // Each group of five shares the number of its text: the date is "Time<n>", the built barcode reads both.
        const int group = i - i % 5;
        switch (i % 5) {
        case 0:
            texts.append(QJsonObject { { "TextAtX", x }, { "TextAtY", y }, { "TextAtZ", 0 },
                { "TextContent", QString("Item %1").arg(i) }, { "TextFont", font },
                { "TextID", QString("Text%1").arg(i) }, { "TextHorizontalScale", 10 }, { "TextVerticalScale", 10 } });
            break;
        case 1:
            times.append(QJsonObject { { "TimeAtX", x }, { "TimeAtY", y }, { "TimeAtZ", 0 }, { "TimeFont", font },
                { "TimeID", QString("Time%1").arg(group) }, { "TimeMode", "dd/MM/yyyy hh:mm:ss" },
                { "TimeHorizontalScale", 10 }, { "TimeVerticalScale", 10 } });
            break;
        case 2:
            counters.append(QJsonObject { { "SNatX", x }, { "SNatY", y }, { "SNatZ", 0 },
                { "SNID", QString("SN%1").arg(i) }, { "SNcounterID", 1 + i % 4 }, { "SNdigits", 6 }, { "SNfont", font },
                { "SNhorizontalScale", 10 }, { "SNverticalScale", 10 }, { "SNpreFixChar", "0" } });
            break;
        default: {
            const bool built = i % 5 == 4;
            barcodes.append(QJsonObject { { "BarAtX", x }, { "BarAtY", y }, { "BarAtZ", 0 },
                { "BarContent", built ? QString() : QString::number(100000 + i) },
                { "BarID", QString("Barcode%1").arg(i) }, { "BarMode", 20 }, { "BarScale", 1 },
                { "BarIsInnerData", built },
                { "BarInnerDataItemIDList", built ? QString("Text%1 Time%1").arg(group) : QString() } });
            break;
        }
        }
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(QJsonObject { { "TextItemInfo", texts }, { "TimeItemInfo", times },
                                        { "CntItemInfo", counters }, { "BarcodeItemInfo", barcodes } })
                          .toJson())
        > 0;
}

#endif // BENCHLABEL_H
