// Every writer of the program under the faults of a real device: a disk that is full, one that fills during the
// write, a folder that cannot be written, and a folder standing under the file's name. The previous file (or that
// folder) must stay as it was and the failure must be reported. And a power cut right after a write: the new file
// must be the one that stays.

#include "accesslevel.h"
#include "counter.h"
#include "curprintfile.h"
#include "customdate.h"
#include "devicepaths.h"
#include "filemanage.h"
#include "filesizelimit.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicsview.h"
#include "mainwindow.h"
#include "messageprobe.h"
#include "multiplelanguages.h"
#include "mylog.h"
#include "netaddress.h"
#include "settingsstore.h"
#include "startup.h"
#include "syncrecorder.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

enum Writer { LabelFile, CounterFile, SettingsFile, PerLabelFile, LogRecord };
// Writers that replace a file whole, beyond those above.
enum WholeFileWriter {
    RunCounters = LogRecord + 1,
    CurrentLabel,
    PrintTestLabel,
    CustomDates,
    AccessLevels,
    NetworkAddress,
    LogSwitch,
    Language
};
enum Fault { DiskFull, DiskFillsDuringWrite, ReadOnlyFolder, FolderUnderTheName };

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One writer with its file: write(round) writes a version that grows with round and returns the writer's result.
struct Subject
{
    explicit Subject(Writer writer)
        : writer(writer)
    {
        scene.setLabelRect(QRect(0, 0, LabelWidth, LabelHeight));
        view.setScene(&scene);
        curPrintFilePath = QStringLiteral("Spray/cake.spr");
        needLog = true;
        MyLog::logActive = false;
        MyLog::logPath = QStringLiteral("Spray/log.txt");
        MyLog::logTypeMask = SystemMsg;
        if (writer == LogRecord)
            MyLog::startLog(MyLog::logPath);
        // Print parameters are kept only for a label that is there.
        if (writer == PerLabelFile) {
            QFile label(curPrintFilePath);
            label.open(QIODevice::WriteOnly);
        }
    }
    ~Subject() { MyLog::logActive = false; }

    QString path() const
    {
        switch (writer) {
        case LabelFile:
            return QStringLiteral("Spray/cake.spr");
        case CounterFile:
            return DevicePaths::counterFilesDir() + QStringLiteral("cake.spr");
        case SettingsFile:
            return QSettings().fileName();
        case PerLabelFile:
            return QStringLiteral("PrintParaForFile/cake.ini");
        case LogRecord:
            return MyLog::logPath;
        }
        return QString();
    }

    bool write(int round)
    {
        switch (writer) {
        case LabelFile:
        case CounterFile:
            // One serial number per counter: the file grows with every round.
            while (scene.items().size() < round) {
                scene.addNewItem(SN);
                auto *item = static_cast<GraphicsSerialNumberItem *>(scene.selectedItems().first());
                item->m_counterId = char(scene.items().size());
            }
            return writer == LabelFile ? view.saveSprFile(path()) : view.saveSceneCounters(QStringLiteral("cake.spr"));
        case SettingsFile: {
            QSettings settings;
            settings.setValue(QStringLiteral("LevelPasswd/Level1"), QString(round * 40, QLatin1Char('x')));
            return SettingsStore::commit(settings);
        }
        case PerLabelFile:
            ctrl.m_param.HMRautoPrintDelay = round == 1 ? 1.5 : 1000.125 * round;
            return ctrl.savePrintSettings();
        case LogRecord:
            return MyLog::writeLog(QString(round * 40, QLatin1Char('x')), SystemMsg);
        }
        return false;
    }

    Writer writer;
    GraphicsScene scene;
    GraphicsView view;
    TevraPrintCtrl ctrl;
};

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;

private slots:
    void init() { m_env.reset(new TestEnvironment); }
    void cleanup()
    {
        MessageProbe::closeAll();
        systemCounter.reset();
        curPrintFilePath.clear();
        m_env.reset();
    }

    void shouldKeepThePreviousFileAndReportTheFailure_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("shown"); // the operator acted: the failure is on screen too
        const std::pair<const char *, Writer> writers[]
            = { { "label file", LabelFile }, { "counter file", CounterFile }, { "settings store", SettingsFile },
                  { "per-label file", PerLabelFile }, { "log record", LogRecord } };
        const std::pair<const char *, Fault> faults[]
            = { { "disk full", DiskFull }, { "disk fills", DiskFillsDuringWrite },
                  { "read-only folder", ReadOnlyFolder }, { "folder under the name", FolderUnderTheName } };
        for (const auto &writer : writers) {
            for (const auto &fault : faults) {
                // An append needs no folder write: the log's folder fault does not apply.
                if (writer.second == LogRecord && fault.second == ReadOnlyFolder)
                    continue;
                QTest::addRow("%s, %s", writer.first, fault.first) << int(
                    writer.second) << int(fault.second) << (writer.second == LabelFile || writer.second == CounterFile);
            }
        }
    }
    void shouldKeepThePreviousFileAndReportTheFailure()
    {
        QFETCH(int, writer);
        QFETCH(int, fault);
        QFETCH(bool, shown);
        if (fault == ReadOnlyFolder && geteuid() == 0)
            QSKIP("root writes into read-only folders");

        Subject subject { Writer(writer) };
        // Taken once: a later settings object would write the values the failed write left in memory.
        const QString path = subject.path();
        QVERIFY(subject.write(1));
        const QByteArray before = readFile(path);
        QVERIFY(!before.isEmpty());
        const QString folder = QFileInfo(path).absolutePath();
        const QFileDevice::Permissions folderPermissions = QFile::permissions(folder);

        if (fault == FolderUnderTheName) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
        }

        bool written = true;
        {
            QScopedPointer<FileSizeLimit> limit;
            if (fault == DiskFull)
                limit.reset(new FileSizeLimit(writer == LogRecord ? rlim_t(before.size()) : 0));
            else if (fault == DiskFillsDuringWrite) // part of the new text reaches the disk
                limit.reset(new FileSizeLimit(rlim_t(writer == LogRecord ? before.size() + 8 : before.size() / 2)));
            else if (fault == ReadOnlyFolder)
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            written = subject.write(4);
        }
        QFile::setPermissions(folder, folderPermissions);

        QVERIFY(!written);
        if (fault == FolderUnderTheName) {
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(QDir().rmdir(path)); // and nothing was written into it
        } else {
            QCOMPARE(readFile(path), before);
        }
        QCOMPARE(MessageProbe::take().size(), shown ? 1 : 0);
        // Nothing is left beside the file.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, fault == FolderUnderTheName ? QStringList() : QStringList(QFileInfo(path).fileName()));

        // Once the disk has room again the same writer succeeds.
        QVERIFY(subject.write(4));
        QVERIFY(readFile(path).size() > before.size());
    }

    void shouldSyncTheFolderOnceTheFileIsInPlace_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<bool>("linked"); // the file is reached through a link to a file in another folder
        QTest::newRow("label file") << int(LabelFile) << false;
        QTest::newRow("label file through a link") << int(LabelFile) << true;
        QTest::newRow("counter file of a new label") << int(CounterFile) << false;
        QTest::newRow("the run's counters") << int(RunCounters) << false;
        QTest::newRow("settings store") << int(SettingsFile) << false;
        QTest::newRow("settings store through a link") << int(SettingsFile) << true;
        QTest::newRow("per-label file") << int(PerLabelFile) << false;
        QTest::newRow("the current label stored") << int(CurrentLabel) << false;
        QTest::newRow("print test label") << int(PrintTestLabel) << false;
        QTest::newRow("custom dates") << int(CustomDates) << false;
        QTest::newRow("access levels") << int(AccessLevels) << false;
        QTest::newRow("network address") << int(NetworkAddress) << false;
        QTest::newRow("log switch") << int(LogSwitch) << false;
        QTest::newRow("language") << int(Language) << false;
    }
    // Until its folder is synced, a power cut may bring back the file that a rename replaced: a serial number would
    // repeat, a setting come back. Every writer that replaces a file whole syncs the folder before it returns: the
    // folder the file went into, which for a link is that of the file it leads to.
    void shouldSyncTheFolderOnceTheFileIsInPlace()
    {
        QFETCH(int, writer);
        QFETCH(bool, linked);
        initApplicationResources();
        const QString label = QStringLiteral("Spray/cake.spr");
        m_env->writeFile(label, "{\"TextItemInfo\": [{\"Text\": \"cake\"}]}");
        std::unique_ptr<Subject> subject;
        if (writer <= LogRecord)
            subject = std::make_unique<Subject>(Writer(writer));
        std::unique_ptr<Mainwindow> window;
        if (writer == CurrentLabel)
            window = std::make_unique<Mainwindow>();
        QWidget parent;
        QPointer<FileManage> list;
        if (writer == PrintTestLabel)
            list = new FileManage(&parent);
        const QString store = QSettings().fileName();
        QString linkTarget;
        if (linked) {
            QVERIFY(subject->write(1));
            const QString link = QFileInfo(subject->path()).absoluteFilePath();
            linkTarget = m_env->filePath(QStringLiteral("elsewhere/") + QFileInfo(link).fileName());
            QVERIFY(QDir().mkpath(QFileInfo(linkTarget).absolutePath()));
            QVERIFY(QFile::rename(link, linkTarget));
            QVERIFY(QFile::link(linkTarget, link));
        }

        SyncRecorder syncs;
        QString path = store;
        switch (writer) {
        case RunCounters:
            systemCounter.CurValue = 8;
            QVERIFY(keepCountersWithLabel(label));
            path = DevicePaths::counterFilesDir() + QStringLiteral("cake.spr");
            break;
        case CurrentLabel:
            window->loadCurPrintFile(label);
            QCOMPARE(QSettings().value(QStringLiteral("FilePath/filePath")).toString(), label);
            break;
        case PrintTestLabel:
            QVERIFY(QMetaObject::invokeMethod(list, "on_printTestBtn_clicked"));
            path = QStringLiteral("Spray/printTestFile.spr");
            break;
        case CustomDates:
            setCustomWeekName(1, QStringLiteral("Lun"));
            writeCustomDateSettings();
            break;
        case AccessLevels:
            editLevel = 2;
            saveAccessLevels();
            break;
        case NetworkAddress:
            serverIP = QStringLiteral("10.0.0.9");
            saveNetAddress();
            break;
        case LogSwitch:
            MyLog::setNeedLog(!needLog);
            break;
        case Language:
            MultipleLanguages::setCurrentLanguageFile(QStringLiteral(":/translate/Internationalization/en.qm"));
            break;
        default:
            QVERIFY(subject->write(linked ? 2 : 1));
            path = linked ? linkTarget : subject->path();
        }
        QVERIFY2(syncs.folderSyncedOnceInPlace(path), qPrintable(syncs.events().join(QLatin1Char('\n'))));
    }

    // A folder that cannot be synced may lose the file just put in place at a power cut: the write reports failure.
    void shouldReportAFolderThatCannotBeSynced_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<bool>("shown"); // the operator acted: the failure is on screen too
        QTest::newRow("label file") << int(LabelFile) << true;
        QTest::newRow("counter file") << int(CounterFile) << true;
        QTest::newRow("settings store") << int(SettingsFile) << false;
        QTest::newRow("per-label file") << int(PerLabelFile) << false;
    }
    void shouldReportAFolderThatCannotBeSynced()
    {
        QFETCH(int, writer);
        QFETCH(bool, shown);
        Subject subject { Writer(writer) };
        SyncRecorder syncs;
        syncs.failFolderSyncs();
        QVERIFY(!subject.write(1));
        QCOMPARE(MessageProbe::take().size(), shown ? 1 : 0);
    }

    // An emptied store used to bring back the default passwords and open every page: a failed write keeps the
    // stored values on disk and in memory.
    void shouldNotFallBackToDefaultsAfterAFailedWrite()
    {
        {
            QSettings settings;
            settings.setValue(QStringLiteral("AccessLevel/Edit"), 2);
            QVERIFY(SettingsStore::commit(settings));
        }
        {
            FileSizeLimit full(0);
            QSettings settings;
            settings.setValue(QStringLiteral("AccessLevel/Config"), 1);
            QVERIFY(!SettingsStore::commit(settings));
        }
        QSettings reread;
        QCOMPARE(reread.value(QStringLiteral("AccessLevel/Edit")).toInt(), 2);
        QCOMPARE(reread.value(QStringLiteral("AccessLevel/Config")).toInt(), 1);
        QVERIFY(readFile(reread.fileName()).contains("Edit=2"));
    }
};

QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
