// Opening the label editor on a label of 200 items of mixed kinds, beside loading the same label alone, and the
// time of one selection (the Advanced panel of the kind and the General tab refreshed, events processed).
// Targets: the page shown within 1.3 x the load alone; median selection under 16 ms.
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_editor [rounds]

#include "barcodeitem.h"
#include "fileedit.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "graphicsview.h"
#include "shellresources.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The label of bench_labelfile: 200 items, text, date/time, serial number, shift code, barcode and image in turn.
void writeLabel(const QString &path)
{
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
    view.saveSprFile(path);
}

void applyStyleSheet(QApplication &app)
{
    QFile sheet(":/qss/myMainWindow.qss");
    if (sheet.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = sheet.readAll();
        const int end = bytes.indexOf('\0');
        app.setStyleSheet(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initShellResources();
    applyStyleSheet(app);
    const int rounds = argc > 1 ? QString(argv[1]).toInt() : 10;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath("Spray");
    QDir().mkpath("Image");
    const QString path = "Spray/bench.spr";
    writeLabel(path);

    std::vector<double> loads;
    for (int i = 0; i < rounds; ++i) {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        QElapsedTimer timer;
        timer.start();
        view.loadSprFile(path);
        loads.push_back(timer.nsecsElapsed() / 1e6);
    }

    QWidget host;
    host.resize(1024, 600);
    host.show();
    QCoreApplication::processEvents();
    std::vector<double> opens;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *page = new FileEdit(path, EditListedFile, &host);
        page->show();
        QCoreApplication::processEvents();
        opens.push_back(timer.nsecsElapsed() / 1e6);
        delete page;
        QCoreApplication::processEvents();
    }

    auto *page = new FileEdit(path, EditListedFile, &host);
    page->show();
    QCoreApplication::processEvents();
    const QList<QGraphicsItem *> items = page->scene()->items(Qt::AscendingOrder);
    std::vector<double> selections;
    for (QGraphicsItem *item : items) {
        QElapsedTimer timer;
        timer.start();
        page->scene()->clearSelection();
        item->setSelected(true);
        QCoreApplication::processEvents();
        selections.push_back(timer.nsecsElapsed() / 1e6);
    }
    const int count = page->scene()->items().size();
    delete page;

    const double load = median(loads);
    const double open = median(opens);
    const double select = median(selections);
    std::printf("label of %d items, %d rounds\n", count, rounds);
    std::printf("loadSprFile alone: %.2f ms (median)\n", load);
    std::printf("editor shown:      %.2f ms (median), %.2f x the load (target 1.3 x)\n", open, open / load);
    std::printf("selection:         %.2f ms median, %.2f ms slowest of %d (target median 16 ms)\n", select,
        *std::max_element(selections.begin(), selections.end()), int(selections.size()));
    return count == 200 ? 0 : 1;
}
