// Start-up time and peak memory of the program up to its shown main window, beside the same figures for a bare
// Qt Widgets window. Each run is a child process (this program started again with "child-app" or "child-bare")
// in a fresh temporary folder with its own settings, on the offscreen platform.
//   bench_startup [runs]
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void waitUntilExposed(QWidget *window)
{
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

int runChild(int argc, char *argv[], bool bare)
{
    QElapsedTimer timer;
    timer.start();
    if (bare) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(1024, 600);
        window.show();
        waitUntilExposed(&window);
        std::printf("result %lld %ld\n", static_cast<long long>(timer.nsecsElapsed() / 1000), peakRssKb());
        std::fflush(stdout);
        std::_Exit(0);
    }
    initApplicationResources();
    QApplication app(argc, argv);
    std::unique_ptr<Mainwindow> window = startApplication(app);
    showMainWindow(*window);
    waitUntilExposed(window.get());
    std::printf("result %lld %ld\n", static_cast<long long>(timer.nsecsElapsed() / 1000), peakRssKb());
    std::fflush(stdout);
    // Both children leave without tearing down, so that only the start-up is measured.
    std::_Exit(0);
}

struct Sample
{
    double inProcessMs = 0; // from main() to the exposed window
    double wallMs = 0; // from process start to its exit, including loading the libraries
    double peakMb = 0;
};

bool runOnce(const QString &self, const QString &mode, Sample &sample)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *folder : { "work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "config", "device" })
        root.mkpath(QLatin1String(folder));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TEVRA_DEVICE_ROOT"), root.filePath(QStringLiteral("device")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(root.filePath(QStringLiteral("work")));
    QElapsedTimer wall;
    wall.start();
    child.start(self, { mode });
    if (!child.waitForFinished(60000))
        return false;
    sample.wallMs = wall.nsecsElapsed() / 1e6;
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields.at(0) == "result") {
            sample.inProcessMs = fields.at(1).toLongLong() / 1000.0;
            sample.peakMb = fields.at(2).toLong() / 1024.0;
            return true;
        }
    }
    return false;
}

Sample median(QVector<Sample> samples)
{
    Sample m;
    const auto pick = [&](double Sample::*field) {
        std::sort(
            samples.begin(), samples.end(), [field](const Sample &a, const Sample &b) { return a.*field < b.*field; });
        m.*field = samples.at(samples.size() / 2).*field;
    };
    pick(&Sample::inProcessMs);
    pick(&Sample::wallMs);
    pick(&Sample::peakMb);
    return m;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "child-app") == 0)
        return runChild(argc, argv, false);
    if (argc > 1 && std::strcmp(argv[1], "child-bare") == 0)
        return runChild(argc, argv, true);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const QString self = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);

    Sample figures[2];
    const char *modes[2] = { "child-bare", "child-app" };
    for (int m = 0; m < 2; ++m) {
        QVector<Sample> samples;
        for (int i = 0; i < runs; ++i) {
            Sample sample;
            if (!runOnce(self, QLatin1String(modes[m]), sample)) {
                out << "run failed: " << modes[m] << "\n";
                return 1;
            }
            samples << sample;
        }
        figures[m] = median(samples);
    }
    out << "start-up to the shown window, median of " << runs << " runs (offscreen)\n";
    out << qSetFieldWidth(22) << Qt::left << "" << qSetFieldWidth(16) << "in-process ms"
        << "wall ms"
        << "peak MB" << qSetFieldWidth(0) << "\n";
    const char *names[2] = { "bare Qt window", "TevraPrinter" };
    for (int m = 0; m < 2; ++m) {
        out << qSetFieldWidth(22) << names[m] << qSetFieldWidth(16) << QString::number(figures[m].inProcessMs, 'f', 1)
            << QString::number(figures[m].wallMs, 'f', 1) << QString::number(figures[m].peakMb, 'f', 1)
            << qSetFieldWidth(0) << "\n";
    }
    out << "ratio (program / bare): in-process "
        << QString::number(figures[1].inProcessMs / figures[0].inProcessMs, 'f', 2) << ", wall "
        << QString::number(figures[1].wallMs / figures[0].wallMs, 'f', 2) << ", peak memory "
        << QString::number(figures[1].peakMb / figures[0].peakMb, 'f', 2) << "\n";
    return 0;
}
