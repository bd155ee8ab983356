// Saves and loads a label of 200 items of mixed kinds and prints the time per save and per load; then loads and
// paints a label of 10,000 text items and one of 10,000 items of mixed kinds, each in a fresh child process, and
// prints its time and peak memory.
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_labelfile [rounds]

#include "benchlabel.h"
#include "graphicsview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Child: loads the label at path into a view of the device's size and paints it once.
int loadAndPaint(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
    if (!view.loadSprFile(path))
        return 1;
    const double loadMs = timer.nsecsElapsed() / 1e6;
    // The whole label, scaled into the width of the device's screen, as the main window shows it.
    view.resize(1024, 600);
    view.fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
    QImage image(view.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    view.render(&painter);
    painter.end();
    const double totalMs = timer.nsecsElapsed() / 1e6;
    std::printf("label of %d %s items: load %.0f ms, load and paint %.0f ms, peak RSS %.0f MiB\n",
        int(scene.items().size()), path.endsWith(QLatin1String("mixed.spr")) ? "mixed" : "text", loadMs, totalMs,
        peakRssKb() / 1024.0);
    return 0;
}

// A label of count text items spread over the label area.
bool writeTextLabel(const QString &path, int count)
{
    QJsonArray texts;
    for (int i = 0; i < count; ++i) {
        texts.append(QJsonObject { { "TextAtX", (i % 100) * 30 }, { "TextAtY", (i / 100) % 40 * 30 }, { "TextAtZ", i },
            { "TextContent", QStringLiteral("Item %1").arg(i) }, { "TextFont", "DejaVu Sans,-1,24,5,50,0,0,0,0,0" },
            { "TextID", QStringLiteral("Text%1").arg(i) }, { "TextHorizontalScale", 10 },
            { "TextVerticalScale", 10 } });
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(QJsonDocument(QJsonObject { { "TextItemInfo", texts } }).toJson()) > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--paint") == 0) {
        QApplication app(argc, argv);
        return loadAndPaint(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString(argv[1]).toInt() : 20;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath("Spray");
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
    buildBenchLabel(scene);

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
    std::fflush(stdout);

    // 10,000 text items, then 10,000 of mixed kinds (texts, dates, serial numbers, barcodes, barcodes built from
    // other items), each in a child of its own.
    const QString large = dir.filePath(QStringLiteral("Spray/large.spr"));
    const QString mixed = dir.filePath(QStringLiteral("Spray/mixed.spr"));
    if (!writeTextLabel(large, 10000) || !writeLargeLabel(mixed, 10000))
        return 1;
    bool painted = true;
    for (const QString &path : { large, mixed }) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--paint"), path });
        painted = child.waitForFinished(-1) && child.exitCode() == 0 && painted;
    }
    return target.items().size() == 200 && painted ? 0 : 1;
}
