#include "curprintfile.h"
#include "devicepaths.h"
#include "fileedit.h"
#include "fileeditmode.h"
#include "filemanage.h"
#include "filesave.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "graphicsview.h"
#include "mainwindow.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "recordingcommandrunner.h"
#include "settingsstore.h"
#include "startup.h"
#include "systemset.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

// The program killed in the middle of an operation that writes files, then started again on what it left. The
// operation runs in a child (this test program started again with "--cut"), killed at one of two points:
// - "write": in its first write of a file past CutBytes (RLIMIT_FSIZE with SIGXFSZ at its default: the process ends
//   there, no code of ours runs after it). Labels and the settings file of these tests are longer; the lock file
//   the settings library writes beside the store is shorter, so the cut falls in the file itself. (A lock file cut
//   short makes the next writer wait until it is 30 seconds old, which the library then takes for stale.)
// - a file name: right after that name appears in or goes from its folder (inotify raising SIGIO in the child),
//   before the next step of the operation.
namespace {

const char CutArgument[] = "--cut";
const QString LabelA = QStringLiteral("Spray/A.spr");
const QString LabelB = QStringLiteral("Spray/B.spr");
const rlim_t CutBytes = 512;
const QString LongText(600, QLatin1Char('x'));

// The world of a TestEnvironment whose folder is root, entered by the child.
void enterEnvironment(const QString &root)
{
    SettingsStore::install();
    QCoreApplication::setOrganizationName(QStringLiteral("QVSettings"));
    QCoreApplication::setApplicationName(QStringLiteral("TevraSetting"));
    const QString settings = QDir(root).filePath(QStringLiteral("settings"));
    qputenv("XDG_CONFIG_HOME", settings.toLocal8Bit());
    for (QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        for (QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, settings);
    DevicePaths::setRoot(QDir(root).filePath(QStringLiteral("device")));
    QDir::setCurrent(QDir(root).filePath(QStringLiteral("work")));
}

// From here on, the first write that makes a file longer than CutBytes ends the process.
void cutAtTheNextWrite()
{
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = CutBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

int notifier = -1;
char cutName[256] = {};

void onNotify(int)
{
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(notifier, buffer, sizeof buffer)) > 0) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0 && std::strcmp(event->name, cutName) == 0)
                raise(SIGKILL);
            p += sizeof(inotify_event) + event->len;
        }
    }
}

// From here on, the process ends right after the file path is made, renamed into place or removed.
void cutWhenNamed(const QString &path)
{
    const QFileInfo file(path);
    qstrncpy(cutName, QFile::encodeName(file.fileName()).constData(), sizeof cutName);
    notifier = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(
        notifier, QFile::encodeName(file.absolutePath()).constData(), IN_CREATE | IN_MOVED_TO | IN_DELETE);
    std::signal(SIGIO, onNotify);
    fcntl(notifier, F_SETOWN, getpid());
    fcntl(notifier, F_SETFL, fcntl(notifier, F_GETFL) | O_ASYNC);
}

void cutAt(const QString &cut)
{
    prctl(PR_SET_DUMPABLE, 0); // no core file: it only costs time
    if (cut == QLatin1String("write"))
        cutAtTheNextWrite();
    else
        cutWhenNamed(cut);
}

// The operations, each as the operator starts it; the cut comes at its first write.
int runOperation(const QString &operation, const QString &cut)
{
    RecordingCommandRunner runner;
    if (operation == QLatin1String("save")) {
        // The current label saved with one more item.
        Mainwindow window;
        window.loadCurPrintFile(LabelA);
        auto *item = new GraphicsTextItem;
        item->setPlainText(QStringLiteral("A2"));
        window.scene()->addItem(item);
        cutAt(cut);
        window.saveCurPrintFile();
    } else if (operation == QLatin1String("saveAs")) {
        FileEdit editor(LabelA, EditListedFile, nullptr);
        FileSave dialog(&editor, nullptr);
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("C"));
        cutAt(cut);
        QMetaObject::invokeMethod(&dialog, "on_saveToolBtn_clicked");
    } else if (operation == QLatin1String("makeCurrent")) {
        Mainwindow window;
        window.loadCurPrintFile(LabelA);
        cutAt(cut);
        window.loadCurPrintFile(LabelB);
    } else if (operation == QLatin1String("settingsExit")) {
        Mainwindow window;
        window.loadCurPrintFile(LabelA);
        window.printCtrl()->m_param.printPulse = 9.5;
        auto *menu = new SystemSet(window.printCtrl(), &window);
        cutAt(cut);
        QMetaObject::invokeMethod(menu, "on_exitBtn_clicked");
    } else if (operation == QLatin1String("delete")) {
        // B deleted from the file list.
        FileManage page(nullptr);
        auto *list = page.findChild<QListWidget *>(QStringLiteral("listWidget"));
        list->setCurrentRow(1);
        cutAt(cut);
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        QMetaObject::invokeMethod(&page, "on_fileManageDeleteBtn_clicked");
    } else {
        return 2;
    }
    return 0; // not reached when the operation wrote anything
}

QStringList labelFiles()
{
    return QDir(QStringLiteral("Spray")).entryList({ QStringLiteral("*.spr") }, QDir::Files, QDir::Name);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initApplicationResources(); }
    void init();
    void cleanup();

    void shouldStartOnTheLastGoodStateAfterACut_data();
    void shouldStartOnTheLastGoodStateAfterACut();

private:
    void writeLabel(const QString &path, const QStringList &texts);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
};

void TestPowerCut::writeLabel(const QString &path, const QStringList &texts)
{
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
    for (int i = 0; i < texts.size(); ++i) {
        auto *item = new GraphicsTextItem;
        item->setPlainText(texts.at(i));
        scene.addItem(item);
        item->setPos(10 + 200 * i, 10);
    }
    QVERIFY(view.saveSprFile(path));
}

void TestPowerCut::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    writeLabel(LabelA, { LongText });
    writeLabel(LabelB, { QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3") });
    QSettings settings;
    settings.setValue(QStringLiteral("FilePath/filePath"), LabelA);
    settings.setValue(QStringLiteral("PrintSettings/printPulse"), 2.5);
    settings.setValue(QStringLiteral("Test/filler"), LongText);
    QVERIFY(SettingsStore::commit(settings));
    QSettings perLabel(QStringLiteral("PrintParaForFile/A.ini"), SettingsStore::format());
    perLabel.setValue(QStringLiteral("PrintSettings/printPulse"), 2.5);
    QVERIFY(SettingsStore::commit(perLabel));
}

void TestPowerCut::cleanup()
{
    MessageProbe::closeAll();
    curPrintFilePath.clear();
    m_env.reset();
    m_runner.reset();
}

void TestPowerCut::shouldStartOnTheLastGoodStateAfterACut_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QStringList>("labels"); // in the file list afterwards

    const QStringList before { QStringLiteral("A.spr"), QStringLiteral("B.spr") };
    const QString store = QStringLiteral("../settings/QVSettings/TevraSetting.conf");
    QTest::newRow("saving the current label: in the write") << "save"
                                                            << "write" << before;
    QTest::newRow("saving a new label: in the write") << "saveAs"
                                                      << "write" << before;
    QTest::newRow("saving a new label: before its counter file")
        << "saveAs"
        << "Spray/C.spr" << QStringList({ QStringLiteral("A.spr"), QStringLiteral("B.spr"), QStringLiteral("C.spr") });
    QTest::newRow("deleting a label: before its counter file")
        << "delete"
        << "Spray/B.spr" << QStringList({ QStringLiteral("A.spr") });
    QTest::newRow("making another label current: in the write") << "makeCurrent"
                                                                << "write" << before;
    QTest::newRow("leaving the settings menu: in the write") << "settingsExit"
                                                             << "write" << before;
    QTest::newRow("leaving the settings menu: before the label's own file") << "settingsExit" << store << before;
}

void TestPowerCut::shouldStartOnTheLastGoodStateAfterACut()
{
    QFETCH(QString, operation);
    QFETCH(QString, cut);
    QFETCH(QStringList, labels);
    const QByteArray labelA = contents(LabelA);
    const QByteArray settingsBefore = contents(m_env->settingsFile());
    const QByteArray perLabelBefore = contents(QStringLiteral("PrintParaForFile/A.ini"));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QLatin1String(CutArgument), QDir(m_env->path()).filePath(QStringLiteral("..")), operation, cut });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // The current label and its own settings as they were, nothing half-written under its own name.
    QCOMPARE(contents(LabelA), labelA);
    QCOMPARE(contents(QStringLiteral("PrintParaForFile/A.ini")), perLabelBefore);
    if (cut == QLatin1String("write"))
        QCOMPARE(contents(m_env->settingsFile()), settingsBefore);
    QCOMPARE(labelFiles(), labels);

    // Started again: the last label with its own settings, no message.
    const std::unique_ptr<Mainwindow> window = startApplication(*qApp);
    QCOMPARE(curPrintFilePath, LabelA);
    QCOMPARE(MessageProbe::take(), QStringList());
    QCOMPARE(window->scene()->items().size(), 1);
    QCOMPARE(window->printCtrl()->m_param.printPulse, 2.5);

    // What the cut left does not stand in the way of doing it again.
    FileEdit editor(LabelA, EditListedFile, nullptr);
    FileSave dialog(&editor, nullptr);
    const QString name = labels.contains(QStringLiteral("C.spr")) ? QStringLiteral("D") : QStringLiteral("C");
    QVERIFY(dialog.saveLabelFile(name));
    QVERIFY(window->saveCurPrintFile());
    const QString saved = QStringLiteral("Spray/") + name + QStringLiteral(".spr");
    window->loadCurPrintFile(saved);
    QCOMPARE(curPrintFilePath, saved);
    QCOMPARE(QSettings().value(QStringLiteral("FilePath/filePath")).toString(), saved);
    QCOMPARE(MessageProbe::take(), QStringList());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], CutArgument) == 0) {
        initApplicationResources();
        enterEnvironment(QDir::cleanPath(QString::fromLocal8Bit(argv[2])));
        return runOperation(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPowerCut test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_powercut.moc"
