// Saves and loads a label of 200 items of mixed kinds and prints the time per save and per load.
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_labelfile [rounds]

#include "benchlabel.h"
#include "graphicsview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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
    return target.items().size() == 200 ? 0 : 1;
}
