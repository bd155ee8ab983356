// Start-up time and peak memory of the program up to its shown main window, beside the same figures for a bare
// Qt Widgets window that shows one line of text (so that it, too, loads a font and draws text; an empty window is
// measured as well, for reference). Each run is a child process (this program started again with "child-app",
// "child-bare" or "child-empty") on the offscreen platform, in a work folder of its own per kind with its own
// settings. The first start in a folder writes the settings; it is reported on its own line. The starts after it,
// as a device makes them every day, are measured in turns (bare, empty, program), and the ratio is the median of
// the turns' ratios, so that both figures of a ratio see the same load of the machine.
// Then the keyboard: its share of start-up (the input context), and the pinyin engine's open at the first Chinese
// key (dictionary check, engine open), in repeated starts in one folder whose dictionary copy is in place, beside
// the engine's bare open of the same file in the same run; the goal is at most 3 times the bare open, and such an
// open must not write the dictionary again.
//   bench_startup [runs]
#include "inputcontext.h"
#include "mainwindow.h"
#include "pinyindecoderservice.h"
#include "startup.h"

#include <pinyinime.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <sys/resource.h>
#include <sys/stat.h>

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

// The keyboard's part of start-up, the engine's open at the first Chinese key, then the engine's bare open of
// the same dictionary.
void printKeyboardShare(QElapsedTimer &timer)
{
    timer.start();
    InputContext::instance(); // what startApplication() does first
    const qint64 keyboard = timer.nsecsElapsed() / 1000;
    timer.start();
    const bool serviceOpened = PinyinDecoderService::instance(); // what the first Chinese key does
    const qint64 engine = timer.nsecsElapsed() / 1000;
    const QByteArray dictionary
        = QDir::current().absoluteFilePath(QStringLiteral("pinyin/dict_pinyin.dat")).toLocal8Bit();
    const QByteArray user = QDir::current().absoluteFilePath(QStringLiteral("pinyin/user_dict.dat")).toLocal8Bit();
    ime_pinyin::im_close_decoder();
    timer.start();
    const bool opened = ime_pinyin::im_open_decoder(dictionary.constData(), user.constData());
    const qint64 bare = timer.nsecsElapsed() / 1000;
    ime_pinyin::im_close_decoder();
    // The panel is built when a text field first asks for it.
    timer.start();
    InputContext::instance()->showInputPanel();
    const qint64 panel = timer.nsecsElapsed() / 1000;
    std::printf("keyboard %lld %lld %lld %lld %d\n", static_cast<long long>(keyboard), static_cast<long long>(engine),
        static_cast<long long>(bare), static_cast<long long>(panel), serviceOpened && opened ? 1 : 0);
}

int runChild(int argc, char *argv[], bool bare, bool text)
{
    QElapsedTimer timer;
    timer.start();
    if (bare) {
        QApplication app(argc, argv);
        QWidget window;
        window.resize(1024, 600);
        if (text)
            (new QLabel(QStringLiteral("Stopped"), &window))->move(20, 20);
        window.show();
        waitUntilExposed(&window);
        std::printf("result %lld %ld\n", static_cast<long long>(timer.nsecsElapsed() / 1000), peakRssKb());
        std::fflush(stdout);
        std::_Exit(0);
    }
    initApplicationResources();
    QApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[2], "keyboard") == 0) {
        printKeyboardShare(timer);
        std::fflush(stdout);
        std::_Exit(0);
    }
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

// A work folder with its own settings and device root.
struct WorkFolder
{
    WorkFolder()
        : root(dir.path())
    {
        for (const char *folder :
            { "work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "config", "device" })
            root.mkpath(QLatin1String(folder));
    }
    QTemporaryDir dir;
    QDir root;
};

bool runOnce(const QDir &root, const QString &self, const QString &mode, Sample &sample)
{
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

struct KeyboardSample
{
    double keyboardMs = 0;
    double engineMs = 0;
    double bareOpenMs = 0;
    double panelMs = 0;
};

// A start of the keyboard alone in an existing work folder.
bool runKeyboard(const QString &self, const QDir &root, KeyboardSample &sample)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TEVRA_DEVICE_ROOT"), root.filePath(QStringLiteral("device")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(root.filePath(QStringLiteral("work")));
    child.start(self, { QStringLiteral("child-app"), QStringLiteral("keyboard") });
    if (!child.waitForFinished(60000))
        return false;
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 6 && fields.at(0) == "keyboard" && fields.at(5) == "1") {
            sample.keyboardMs = fields.at(1).toLongLong() / 1000.0;
            sample.engineMs = fields.at(2).toLongLong() / 1000.0;
            sample.bareOpenMs = fields.at(3).toLongLong() / 1000.0;
            sample.panelMs = fields.at(4).toLongLong() / 1000.0;
            return true;
        }
    }
    return false;
}

// Identity of a file's contents on disk: rewriting it (QSaveFile) gives a new inode and time.
QString fileStamp(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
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
        return runChild(argc, argv, false, false);
    if (argc > 1 && std::strcmp(argv[1], "child-bare") == 0)
        return runChild(argc, argv, true, true);
    if (argc > 1 && std::strcmp(argv[1], "child-empty") == 0)
        return runChild(argc, argv, true, false);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const QString self = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);

    // Bare window with text, empty window, program; each kind in its own folder.
    const char *modes[3] = { "child-bare", "child-empty", "child-app" };
    const char *names[3] = { "bare window with text", "empty window", "TevraPrinter" };
    WorkFolder folders[3];
    Sample firstStart[3];
    QVector<Sample> samples[3];
    QVector<double> ratios[3]; // in-process, wall, peak memory: program / bare window with text
    QVector<double> emptyRatios;
    for (int i = -1; i < runs; ++i) {
        Sample turn[3];
        for (int m = 0; m < 3; ++m) {
            if (!runOnce(folders[m].root, self, QLatin1String(modes[m]), turn[m])) {
                out << "run failed: " << modes[m] << "\n";
                return 1;
            }
            if (i < 0)
                firstStart[m] = turn[m];
            else
                samples[m] << turn[m];
        }
        if (i < 0)
            continue;
        ratios[0] << turn[2].inProcessMs / turn[0].inProcessMs;
        ratios[1] << turn[2].wallMs / turn[0].wallMs;
        ratios[2] << turn[2].peakMb / turn[0].peakMb;
        emptyRatios << turn[2].inProcessMs / turn[1].inProcessMs;
    }
    const auto middle = [](QVector<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };

    out << "start-up to the shown window, median of " << runs << " starts after the first (offscreen)\n";
    out << qSetFieldWidth(24) << Qt::left << "" << qSetFieldWidth(16) << "in-process ms"
        << "wall ms"
        << "peak MB"
        << "first start ms" << qSetFieldWidth(0) << "\n";
    for (int m = 0; m < 3; ++m) {
        const Sample figures = median(samples[m]);
        out << qSetFieldWidth(24) << names[m] << qSetFieldWidth(16) << QString::number(figures.inProcessMs, 'f', 1)
            << QString::number(figures.wallMs, 'f', 1) << QString::number(figures.peakMb, 'f', 1)
            << QString::number(firstStart[m].inProcessMs, 'f', 1) << qSetFieldWidth(0) << "\n";
    }
    out << "ratio (program / bare window with text, median of the turns): in-process "
        << QString::number(middle(ratios[0]), 'f', 2) << " (goal: at most 2), wall "
        << QString::number(middle(ratios[1]), 'f', 2) << ", peak memory " << QString::number(middle(ratios[2]), 'f', 2)
        << "\n";
    {
        // How far the single turns spread: a shared machine moves single starts by milliseconds.
        QVector<double> turns = ratios[0];
        std::sort(turns.begin(), turns.end());
        out << "in-process ratio of the single turns: lowest " << QString::number(turns.first(), 'f', 2)
            << ", middle half " << QString::number(turns.at(turns.size() / 4), 'f', 2) << " to "
            << QString::number(turns.at((3 * turns.size()) / 4), 'f', 2) << ", highest "
            << QString::number(turns.last(), 'f', 2) << "\n";
    }
    out << "ratio (program / empty window): in-process " << QString::number(middle(emptyRatios), 'f', 2) << "\n";
    out << "first start in an empty folder (settings written): program / bare "
        << QString::number(firstStart[2].inProcessMs / firstStart[0].inProcessMs, 'f', 2) << "\n";

    // The keyboard's share, in one folder: the first start copies the dictionary, the others find it in place.
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *folder : { "work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "config", "device" })
        root.mkpath(QLatin1String(folder));
    KeyboardSample first;
    if (!runKeyboard(self, root, first)) {
        out << "run failed: keyboard\n";
        return 1;
    }
    const QString copy = root.filePath(QStringLiteral("work/pinyin/dict_pinyin.dat"));
    const QString stamp = fileStamp(copy);
    QVector<double> keyboard, engine, bare, panel;
    for (int i = 0; i < runs; ++i) {
        KeyboardSample sample;
        if (!runKeyboard(self, root, sample)) {
            out << "run failed: keyboard\n";
            return 1;
        }
        keyboard << sample.keyboardMs;
        engine << sample.engineMs;
        bare << sample.bareOpenMs;
        panel << sample.panelMs;
    }
    const double engineMs = middle(engine);
    const double bareMs = middle(bare);
    out << "\nkeyboard at start-up (input context), median of " << runs
        << " runs: " << QString::number(middle(keyboard), 'f', 2) << " ms\n";
    out << "pinyin engine open at the first Chinese key (dictionary check, engine open), copy in place: "
        << QString::number(engineMs, 'f', 2) << " ms\n";
    out << "bare engine open of the same file in the same run: " << QString::number(bareMs, 'f', 2) << " ms\n";
    out << "ratio: " << QString::number(engineMs / bareMs, 'f', 2) << " (goal: at most 3)\n";
    out << "first open (copy written): " << QString::number(first.engineMs, 'f', 2) << " ms\n";
    out << "dictionary copy rewritten by an open with the copy in place: "
        << (fileStamp(copy) == stamp && !stamp.isEmpty() ? "no" : "YES") << "\n";
    out << "panel, built and shown at the first tap into a field: " << QString::number(middle(panel), 'f', 2)
        << " ms\n";
    return 0;
}
