// Steps with Down through the label list, whose labels hold 200 items each, and compares every step (the preview
// of the next label) with loading that label alone into a view set up like the preview. Goal: each step within
// 1.2 times the load alone.
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_filelist [labels] [rounds]

#include "benchlabel.h"
#include "devicepaths.h"
#include "filemanage.h"
#include "graphicsview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Sorts its own copy and takes the element at size/2. With an even count this is the upper of the
// two middle values: with 4 values it is index 2.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Unless the environment already names a platform, the offscreen one is used, so the benchmark
    // needs no display.
    QApplication app(argc, argv);
    // At least two labels, so there is at least one Down step to time; rounds is at least one, so
    // every row collects one time per round and median() never sees an empty list.
    const int labels = qMax(2, argc > 1 ? QString(argv[1]).toInt() : 12);
    const int rounds = qMax(1, argc > 2 ? QString(argv[2]).toInt() : 5);

    QTemporaryDir dir;
    // The temporary folder becomes the working folder, so the relative "Spray/…" paths used below
    // resolve inside it.
    QDir::setCurrent(dir.path());
    QDir().mkpath("Spray");
    QDir().mkpath("device/counterFiles");
    DevicePaths::setRoot(dir.filePath("device"));
    {
        // The scene and view only write the label files and are destroyed at the end of this
        // block, before the file page is built; every file is saved from the same scene, so all
        // labels share one content.
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        buildBenchLabel(scene);
        for (int i = 0; i < labels; ++i)
            view.saveSprFile(QString("Spray/label%1.spr").arg(i, 3, 10, QLatin1Char('0')));
    }

    QWidget window;
    window.resize(1024, 600);
    auto *page = new FileManage(&window);
    window.show();
    app.processEvents();
    auto *list = page->findChild<QListWidget *>("listWidget");
    auto *down = page->findChild<QAbstractButton *>("listWidgetBtnDown");

    // Loading alone, into a view set up as the preview is.
    GraphicsScene aloneScene;
    aloneScene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView aloneView;
    aloneView.setScene(&aloneScene);
    // These settings mirror how the preview view is set up, so the load-alone time is taken under
    // the same conditions as a step.
    aloneView.m_previewMode = 1;
    aloneView.setPrintHeadMask(15);

    QVector<QVector<double>> stepMs(labels);
    QVector<QVector<double>> aloneMs(labels);
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts at row 0 and loads that label into the lone view too, so both sides
        // step from the same previous label.
        list->setCurrentRow(0);
        aloneView.loadSprFile(list->item(0)->data(Qt::UserRole).toString().prepend("Spray/"));
        app.processEvents();
        for (int row = 1; row < labels; ++row) {
            const QString path = "Spray/" + list->item(row)->data(Qt::UserRole).toString();
            // The lone load of a row is timed just before Down is clicked for the same row.
            // Pending events are processed after each timed click, outside the timer.
            timer.start();
            aloneView.loadSprFile(path);
            aloneMs[row] << timer.nsecsElapsed() / 1e6;

            timer.start();
            down->click();
            stepMs[row] << timer.nsecsElapsed() / 1e6;
            // Exit code 2 means a step did not show its label: the row did not move, or the
            // preview does not hold 200 items. Code 1 means only that the goal was missed.
            if (list->currentRow() != row
                || page->findChild<GraphicsView *>("graphicsView")->scene()->items().size() != 200) {
                std::printf("step %d did not preview its label\n", row);
                return 2;
            }
            app.processEvents();
        }
    }

    double worst = 0;
    double stepSum = 0;
    double aloneSum = 0;
    std::printf("%d labels of 200 items, %d rounds (median per step)\n", labels, rounds);
    for (int row = 1; row < labels; ++row) {
        const double step = median(stepMs[row]);
        const double alone = median(aloneMs[row]);
        // The ratio is taken between the two medians of each row, and the worst row decides the
        // result.
        worst = qMax(worst, step / alone);
        stepSum += step;
        aloneSum += alone;
        std::printf("  step to row %2d: %7.2f ms, load alone %7.2f ms, ratio %.3f\n", row, step, alone, step / alone);
    }
    std::printf("mean step %.2f ms, mean load alone %.2f ms; worst ratio %.3f (goal at most 1.2): %s\n",
        stepSum / (labels - 1), aloneSum / (labels - 1), worst, worst <= 1.2 ? "met" : "NOT met");
    return worst <= 1.2 ? 0 : 1;
}
