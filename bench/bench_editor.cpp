// The editor and the label list on labels of 200 items of mixed kinds (benchlabel.h):
// - opening the label editor, beside loading the same label alone in the same round (target: within 1.3 x the
//   load alone);
// - one selection in the editor: the Advanced panel of the kind and the General tab refreshed, events processed
//   (target: median under 16 ms);
// - Down in the label list, which previews the next label, beside loading that label alone into a view set up
//   like the preview (target: each step within 1.2 x the load alone).
// Then labels of 2,000 and 10,000 items (benchlabel.h: texts, dates, serial numbers, barcodes and barcodes built
// from other items): the editor opened on them, all items selected, moved, layer up and down, deleted, and the
// print controller's once-a-second refresh of the label. The cost must grow with the items, not faster: each
// 10,000-item figure within 7.5 x the 2,000-item one (five times the items, with room for the machine's noise).
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_editor [rounds] [labels in the list]

#include "benchlabel.h"
#include "devicepaths.h"
#include "fileedit.h"
#include "filemanage.h"
#include "graphicsview.h"
#include "shellresources.h"
#include "systemclock.h"
#include "tevraprintctrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPainterPath>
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

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

void setUpScene(GraphicsScene &scene, GraphicsView &view)
{
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    view.setScene(&scene);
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

struct EditorFigures
{
    int items = 0;
    double load = 0;
    double open = 0;
    double ratio = 0;
    double selection = 0;
    double slowestSelection = 0;
};

EditorFigures measureEditor(QWidget &host, const QString &path, int rounds)
{
    EditorFigures figures;
    // Each round loads the label alone and then opens the editor on it, so that both figures of a round see the
    // same load of the machine; the ratio is the median of the rounds' ratios.
    std::vector<double> loads;
    std::vector<double> opens;
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        {
            GraphicsScene scene;
            GraphicsView view;
            setUpScene(scene, view);
            QElapsedTimer timer;
            timer.start();
            view.loadSprFile(path);
            loads.push_back(elapsedMs(timer));
        }
        QElapsedTimer timer;
        timer.start();
        auto *page = new FileEdit(path, EditListedFile, &host);
        page->show();
        QCoreApplication::processEvents();
        opens.push_back(elapsedMs(timer));
        ratios.push_back(opens.back() / loads.back());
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
        selections.push_back(elapsedMs(timer));
    }
    figures.items = page->scene()->items().size();
    delete page;
    QCoreApplication::processEvents();

    figures.load = median(loads);
    figures.open = median(opens);
    figures.ratio = median(ratios);
    figures.selection = median(selections);
    figures.slowestSelection = selections.empty() ? 0 : *std::max_element(selections.begin(), selections.end());
    return figures;
}

// Steps with Down through the list; false when a step did not preview its label.
bool measureListSteps(QWidget &host, int labels, int rounds)
{
    auto *page = new FileManage(&host);
    page->show();
    QCoreApplication::processEvents();
    auto *list = page->findChild<QListWidget *>("listWidget");
    auto *down = page->findChild<QAbstractButton *>("listWidgetBtnDown");
    auto *preview = page->findChild<GraphicsView *>("graphicsView");

    // Loading alone, into a view set up as the preview is.
    GraphicsScene aloneScene;
    GraphicsView aloneView;
    setUpScene(aloneScene, aloneView);
    aloneView.m_previewMode = 1;
    aloneView.setPrintHeadMask(15);

    const auto labelPath = [list](int row) { return "Spray/" + list->item(row)->data(Qt::UserRole).toString(); };
    std::vector<std::vector<double>> stepMs(labels);
    std::vector<std::vector<double>> aloneMs(labels);
    for (int round = 0; round < rounds; ++round) {
        list->setCurrentRow(0);
        aloneView.loadSprFile(labelPath(0));
        QCoreApplication::processEvents();
        for (int row = 1; row < labels; ++row) {
            QElapsedTimer timer;
            timer.start();
            aloneView.loadSprFile(labelPath(row));
            aloneMs[row].push_back(elapsedMs(timer));

            timer.start();
            down->click();
            stepMs[row].push_back(elapsedMs(timer));
            if (list->currentRow() != row || preview->scene()->items().size() != 200) {
                std::printf("Down to row %d did not preview its label\n", row);
                delete page;
                return false;
            }
            QCoreApplication::processEvents();
        }
    }
    delete page;

    double worst = 0;
    double stepSum = 0;
    double aloneSum = 0;
    std::printf("label list of %d labels of 200 items, %d rounds (median per step):\n", labels, rounds);
    for (int row = 1; row < labels; ++row) {
        const double step = median(stepMs[row]);
        const double alone = median(aloneMs[row]);
        worst = std::max(worst, step / alone);
        stepSum += step;
        aloneSum += alone;
        std::printf("  Down to row %2d:   %7.2f ms, load alone %7.2f ms, %.3f x\n", row, step, alone, step / alone);
    }
    std::printf("  mean step %.2f ms, mean load alone %.2f ms; worst %.3f x (target each step 1.2 x): %s\n",
        stepSum / (labels - 1), aloneSum / (labels - 1), worst, verdict(worst <= 1.2));
    return true;
}

struct LargeLabelStep
{
    const char *name;
    std::vector<double> ms[2]; // per size, one figure per round
};

constexpr int LargeLabelRounds = 3;

// One editor on each large label per round; each step timed once a round, with the events it posts processed. The
// median of the rounds is shown.
bool measureLargeLabels(QWidget &host)
{
    const int sizes[2] = { 2000, 10000 };
    std::vector<LargeLabelStep> steps { { "editor shown", {} }, { "all selected", {} }, { "moved right", {} },
        { "layer up", {} }, { "layer down", {} }, { "print refresh *", {} }, { "all deleted", {} } };
    for (int round = 0; round < LargeLabelRounds; ++round) {
        for (int s = 0; s < 2; ++s) {
            const QString path = QString("Spray/large%1.spr").arg(sizes[s]);
            if (round == 0 && !writeLargeLabel(path, sizes[s]))
                return false;
            QElapsedTimer timer;
            auto step = [&](auto &&action) {
                timer.start();
                action();
                QCoreApplication::processEvents();
                return elapsedMs(timer);
            };
            auto record = [&](int index, auto &&action) { steps[index].ms[s].push_back(step(action)); };
            FileEdit *page = nullptr;
            record(0, [&] {
                page = new FileEdit(path, EditListedFile, &host);
                page->show();
            });
            GraphicsScene *scene = page->scene();
            if (scene->items().size() != sizes[s]) {
                std::printf("the label of %d items loaded %d\n", sizes[s], int(scene->items().size()));
                delete page;
                return false;
            }
            // What a rubber band over the whole label does.
            record(1, [&] {
                QPainterPath area;
                area.addRect(scene->itemsBoundingRect().adjusted(-10, -10, 10, 10));
                scene->setSelectionArea(area);
            });
            record(2, [&] { QMetaObject::invokeMethod(page, "on_arrowRightBtn_pressed"); });
            record(3, [&] { QMetaObject::invokeMethod(page, "on_upperLayerBtn_clicked"); });
            record(4, [&] { QMetaObject::invokeMethod(page, "on_downLayerBtn_clicked"); });
            {
                // As the main window holds the label: its own scene, a new date and time each second.
                GraphicsScene printed;
                GraphicsView printedView;
                setUpScene(printed, printedView);
                printedView.loadSprFile(path);
                TevraPrintCtrl printCtrl(&printed);
                const QDateTime start = QDateTime::currentDateTime();
                std::vector<double> refreshes;
                for (int second = 0; second < 5; ++second) {
                    SystemClock::setFixed(start.addSecs(second));
                    refreshes.push_back(step([&] { printCtrl.refreshDynamicItems(); }));
                }
                SystemClock::setFixed(QDateTime());
                steps[5].ms[s].push_back(median(refreshes));
            }
            record(6, [&] { QMetaObject::invokeMethod(page, "on_deleteBtn_clicked"); });
            const bool emptied = scene->items().isEmpty();
            delete page;
            QCoreApplication::processEvents();
            if (!emptied)
                return false;
        }
    }
    bool linear = true;
    std::printf("large labels (median of %d rounds): %8d %8d items\n", LargeLabelRounds, sizes[0], sizes[1]);
    for (const LargeLabelStep &step : steps) {
        const double small = median(step.ms[0]);
        const double large = median(step.ms[1]);
        const double ratio = large / std::max(small, 0.01);
        linear = linear && ratio <= 7.5;
        std::printf("  %-18s %10.1f ms %8.1f ms  %.1f x\n", step.name, small, large, ratio);
    }
    std::printf("  (* median of 5 refreshes, each a second later)\n  each step within 7.5 x: %s\n", verdict(linear));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initShellResources();
    applyStyleSheet(app);
    const int rounds = std::max(1, argc > 1 ? QString(argv[1]).toInt() : 10);
    const int labels = std::max(2, argc > 2 ? QString(argv[2]).toInt() : 12);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath("Spray");
    QDir().mkpath("device/counterFiles");
    DevicePaths::setRoot(dir.filePath("device"));
    const QString path = "Spray/bench.spr";
    {
        GraphicsScene scene;
        GraphicsView view;
        setUpScene(scene, view);
        buildBenchLabel(scene);
        view.saveSprFile(path);
        // The list's labels: copies of the same label under other names.
        for (int i = 0; i < labels - 1; ++i)
            view.saveSprFile(QString("Spray/label%1.spr").arg(i, 3, 10, QLatin1Char('0')));
    }

    QWidget host;
    host.resize(1024, 600);
    host.show();
    QCoreApplication::processEvents();

    const EditorFigures editor = measureEditor(host, path, rounds);
    std::printf("label of %d items, %d rounds\n", editor.items, rounds);
    std::printf("loadSprFile alone: %.2f ms (median)\n", editor.load);
    std::printf("editor shown:      %.2f ms (median), %.2f x the load in the same round (median; target 1.3 x): %s\n",
        editor.open, editor.ratio, verdict(editor.ratio <= 1.3));
    std::printf("selection:         %.2f ms median, %.2f ms slowest of %d (target median 16 ms): %s\n",
        editor.selection, editor.slowestSelection, editor.items, verdict(editor.selection < 16));
    if (editor.items != 200)
        return 2;

    const bool stepped = measureListSteps(host, labels, std::max(1, rounds / 2));
    const bool large = measureLargeLabels(host);
    return stepped && large ? 0 : 2;
}
