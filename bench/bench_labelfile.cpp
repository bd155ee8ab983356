// Saves and loads a label of 200 items of mixed kinds and prints the time per save and per load.
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_labelfile [rounds]

#include "barcodeitem.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "graphicsview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString(argv[1]).toInt() : 20;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath("Spray");
    QDir().mkpath("Image");
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 60, 60, Qt::black);
    picture.save("Image/pic.png");

    const ItemType kinds[] = { Text, Time, SN, Shiftcode, Barcode, Image };
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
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

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        view.saveSprFile("Spray/bench.spr");
    const double saveMs = timer.nsecsElapsed() / 1e6 / rounds;

    GraphicsScene target;
    target.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView targetView;
    targetView.setScene(&target);
    double loadMs = 0;
    double bestLoadMs = 1e9;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        targetView.loadSprFile("Spray/bench.spr");
        const double ms = timer.nsecsElapsed() / 1e6;
        loadMs += ms / rounds;
        bestLoadMs = qMin(bestLoadMs, ms);
    }

    std::printf("label of %d items (%lld bytes), %d rounds\n", int(target.items().size()),
        QFileInfo("Spray/bench.spr").size(), rounds);
    std::printf("save: %.2f ms per label\n", saveMs);
    std::printf("load: %.2f ms per label (best %.2f ms)\n", loadMs, bestLoadMs);
    return target.items().size() == 200 ? 0 : 1;
}
