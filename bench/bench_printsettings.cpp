// Time and peak memory of the print settings dialog over a shown 1024 x 600 window, with the application style
// sheet: the opening (which builds the Parameter page), the first press of each page button (which builds its
// page) and a second press (the refill). Each run opens a new dialog; the figures are the median and the maximum
// over the runs. Runs offscreen in a temporary folder with its own settings.
//   bench_printsettings [runs]
#include "printsetwidget.h"
#include "startup.h"
#include "tevraprintctrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

namespace {
long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs step and the events it posts (layout, polish, paint of the shown window); returns milliseconds.
template <typename Step> double timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

struct Figures
{
    QVector<double> samples;
    double median() const
    {
        QVector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(sorted.size() / 2);
    }
    double max() const { return *std::max_element(samples.begin(), samples.end()); }
};
} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *folder : { "work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "config" })
        root.mkpath(QLatin1String(folder));
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir::setCurrent(root.filePath(QStringLiteral("work")));

    initApplicationResources();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QVSettings"));
    QCoreApplication::setApplicationName(QStringLiteral("TevraSetting"));
    QFile sheet(QStringLiteral(":/qss/myMainWindow.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    TevraPrintCtrl ctrl;
    QWidget window;
    window.setObjectName(QStringLiteral("Mainwindow"));
    window.resize(1024, 600);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const long baseKb = peakRssKb();

    const char *buttons[] = { "parameterBtn", "printHeadBtn", "printModeBtn", "adavanceBtn" };
    Figures opening;
    Figures first[4];
    Figures refill[4];
    for (int run = 0; run < runs; ++run) {
        PrintSetWidget *dialog = nullptr;
        opening.samples << timed([&] {
            dialog = new PrintSetWidget(&ctrl, &window);
            dialog->show();
        });
        for (int b = 0; b < 4; ++b) {
            auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(buttons[b]));
            // The Parameter page exists from the opening on: its first press is a refill already.
            first[b].samples << timed([&] { button->click(); });
            refill[b].samples << timed([&] { button->click(); });
        }
        delete dialog;
        QCoreApplication::processEvents();
    }

    QTextStream out(stdout);
    out << "print settings dialog over a 1024 x 600 window, " << runs << " runs (offscreen, style sheet applied)\n";
    out << qSetFieldWidth(34) << Qt::left << "" << qSetFieldWidth(14) << "median ms"
        << "max ms" << qSetFieldWidth(0) << "\n";
    const auto row = [&](const QString &name, const Figures &f) {
        out << qSetFieldWidth(34) << name << qSetFieldWidth(14) << QString::number(f.median(), 'f', 2)
            << QString::number(f.max(), 'f', 2) << qSetFieldWidth(0) << "\n";
    };
    row(QStringLiteral("opening (with Parameter page)"), opening);
    for (int b = 0; b < 4; ++b) {
        row(QStringLiteral("first press %1").arg(QLatin1String(buttons[b])), first[b]);
        row(QStringLiteral("refill %1").arg(QLatin1String(buttons[b])), refill[b]);
    }
    out << "peak memory " << QString::number(peakRssKb() / 1024.0, 'f', 1)
        << " MB (window shown: " << QString::number(baseKb / 1024.0, 'f', 1) << " MB)\n";
    return 0;
}
