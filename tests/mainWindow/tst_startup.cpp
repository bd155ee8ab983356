#include "accesslevel.h"
#include "counter.h"
#include "curprintfile.h"
#include "devicepaths.h"
#include "filemanage.h"
#include "filewritecounter.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "inicodec.h"
#include "itemtypes.h"
#include "mainwindow.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "recordingcommandrunner.h"
#include "resourcemanage.h"
#include "startup.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A label of serial-number items showing the counters with these IDs.
void writeSerialLabel(const QString &path, const QList<int> &counterIds)
{
    QJsonArray items;
    for (int id : counterIds)
        items.append(QJsonObject { { "SNcounterID", id }, { "SNID", QStringLiteral("SN%1").arg(id) } });
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(
        QJsonObject { { "CntItemInfo", items }, { "ExternDataInfo", QJsonObject { { "ExternMode", 0 } } } })
                   .toJson());
}

// The texts of the serial-number items of the window's label, by counter ID.
QMap<int, QString> serialTexts(Mainwindow &window)
{
    QMap<int, QString> texts;
    for (QGraphicsItem *item : window.scene()->items()) {
        if (item->type() == SerialNumberItemType) {
            auto *serial = static_cast<GraphicsSerialNumberItem *>(item);
            texts.insert(int(serial->m_counterId), serial->toPlainText());
        }
    }
    return texts;
}

QString shownSystemCounter(Mainwindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("systemCounterNum"))->text();
}

void putCounterFile(const QString &label, const QByteArray &content)
{
    QFile counters(DevicePaths::counterFilesDir() + label + QStringLiteral(".spr"));
    QVERIFY(counters.open(QIODevice::WriteOnly));
    counters.write(content);
}

// What the operator does on the label list and the counter page, one step of a script: "list X Y" selects the
// labels X, then Y, ... in the label list and sends the last one to print; "delete X" deletes the label X on the
// resource manager page (the label list's Download); "counter N" shows counter N on the counter page and sets the
// boxes named after it, "repeat=5" the Repeat Value, "repeated=3" the Repeated Value, a bare number the current
// value, then OK; "reset" resets the system counter there (OK).
void operate(Mainwindow &window, const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const auto button
        = [](QWidget *parent, const char *name) { return parent->findChild<QAbstractButton *>(QLatin1String(name)); };
    if (words.first() == QLatin1String("delete")) {
        RecordingCommandRunner runner;
        runner.letRmRemove();
        button(&window, "loadFileBtn")->click();
        auto *list = window.findChild<FileManage *>();
        QVERIFY(list);
        button(list, "toolButton_9")->click();
        auto *page = list->findChild<ResourceManage *>();
        QVERIFY(page);
        auto *local = page->findChild<QListWidget *>(QStringLiteral("loaclListWidget"));
        const QList<QListWidgetItem *> found = local->findItems(words.at(1) + QStringLiteral(".spr"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        local->setCurrentItem(found.first());
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        button(page, "deleteToolButton")->click();
        button(page, "cancelToolButton")->click();
        button(list, "cancelToolBtn")->click();
        QTRY_VERIFY(!window.findChild<FileManage *>());
        return;
    }
    if (words.first() == QLatin1String("list")) {
        button(&window, "loadFileBtn")->click();
        auto *page = window.findChild<FileManage *>();
        QVERIFY(page);
        auto *list = page->findChild<QListWidget *>(QStringLiteral("listWidget"));
        for (const QString &name : words.mid(1)) {
            const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            list->setCurrentItem(found.first());
        }
        button(page, "toPrintToolBtn")->click();
        QTRY_VERIFY(!window.findChild<FileManage *>());
        return;
    }
    button(&window, "counterSetBtn")->click();
    auto *page = window.findChild<QWidget *>(QStringLiteral("CounterSet"));
    QVERIFY(page);
    if (words.first() == QLatin1String("counter")) {
        auto *box = page->findChild<QComboBox *>(QStringLiteral("CounterComboBox"));
        const int index = box->findData(words.at(1).toInt());
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        QMetaObject::invokeMethod(page, "on_CounterComboBox_activated", Q_ARG(int, index));
        for (const QString &setting : words.mid(2)) {
            const QStringList pair = setting.split(QLatin1Char('='));
            const QString name = pair.size() == 2 ? pair.first() : QStringLiteral("cur");
            auto *spinBox = page->findChild<QSpinBox *>(name + QStringLiteral("ValueSpinBox"));
            QVERIFY2(spinBox, qPrintable(setting));
            spinBox->setValue(pair.last().toInt());
        }
    } else {
        QCOMPARE(step, QStringLiteral("reset"));
        button(page, "toolButton")->click();
    }
    button(page, "okToolBtn")->click();
    QTRY_VERIFY(!window.findChild<QWidget *>(QStringLiteral("CounterSet")));
}

// What a restart leaves of the process-wide state: no window, no counters, no current label.
void forgetTheRun(std::unique_ptr<Mainwindow> &window)
{
    window.reset();
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
    qDeleteAll(counterList);
    counterList.clear();
    systemCounter.reset();
    curPrintFilePath.clear();
}

QStringList g_warnings;
// The settings in the file as it stands now. Not through QSettings: its cache of a file that another process
// rewrites may keep an older reading (it compares only the size and the time, at a millisecond).
QSettings::SettingsMap storedSettings(const QString &path)
{
    QSettings::SettingsMap map;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        IniCodec::read(file.readAll(), map);
    return map;
}

void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }

    void shouldChooseTheFontByTheLanguageFile_data();
    void shouldChooseTheFontByTheLanguageFile();
    void shouldStartTheProgramAndStoreTheLanguage();
    void shouldRegisterTheDictionaries();
    void shouldStartWithoutAStoredLabel_data();
    void shouldStartWithoutAStoredLabel();
    void shouldGoOnFromTheKeptCountersAfterARestart();
    void shouldKeepTheRunsCountersWhicheverLabelIsCurrent_data();
    void shouldKeepTheRunsCountersWhicheverLabelIsCurrent();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestStartup::shouldChooseTheFontByTheLanguageFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("families");

    const QString chinese = QStringLiteral("Microsoft YaHei UI,SimHei,KaiTi,Arial,Helvetica");
    const QString korean = QStringLiteral("malgun,Helvetica,Arial,Microsoft YaHei UI,SimHei");
    const QString latin = QStringLiteral("Helvetica,Arial,Microsoft YaHei UI,SimHei,KaiTi");
    QTest::newRow("china cn") << ":/translate/China/cn.qm" << chinese;
    QTest::newRow("international cn_f") << ":/translate/Internationalization/cn_f.qm" << chinese;
    QTest::newRow("korean") << ":/translate/Internationalization/korean.qm" << korean;
    QTest::newRow("japanese") << ":/translate/Internationalization/japanese.qm" << latin;
    QTest::newRow("english") << ":/translate/Internationalization/en.qm" << latin;
    QTest::newRow("upper-case CN is not cn") << "/lang/CN.qm" << latin;
    QTest::newRow("none") << QString() << latin;
}

void TestStartup::shouldChooseTheFontByTheLanguageFile()
{
    QFETCH(QString, file);
    QFETCH(QString, families);

    QCOMPARE(applicationFontFamilies(file), families);
}

void TestStartup::shouldStartTheProgramAndStoreTheLanguage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    for (const char *folder : { "work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "config", "device" })
        QVERIFY(root.mkpath(QLatin1String(folder)));
    const QString settingsFile = root.filePath(QStringLiteral("config/QVSettings/TevraSetting.conf"));
    {
        // A territory stored by an earlier run is replaced by 1 at every start.
        QSettings stored(settingsFile, QSettings::IniFormat);
        stored.setValue(QStringLiteral("EncryptType/Territory"), 0);
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TEVRA_DEVICE_ROOT"), root.filePath(QStringLiteral("device")));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root.filePath(QStringLiteral("work")));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TEST_BINARY_DIR "/TevraPrinter"), QStringList());
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    // Up once it has stored what a start stores, which a slow machine takes longer to reach; then it keeps running.
    (void)QTest::qWaitFor(
        [&] {
            const QSettings::SettingsMap stored = storedSettings(settingsFile);
            return program.state() != QProcess::Running
                || (QFile::exists(root.filePath(QStringLiteral("work/Spray/log.txt")))
                    && stored.value(QStringLiteral("EncryptType/Territory")).toInt() == 1
                    && stored.contains(QStringLiteral("SysLanguage/language")));
        },
        60000);
    QTest::qWait(3000);
    const bool stillRunning = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    const QByteArray output = program.readAll();
    QVERIFY2(stillRunning, output.constData());
    // Qt's own complaints about broken connections, layouts or style sheets count as errors.
    for (const char *complaint : { "QObject::connect", "QLayout", "QWidget::", "Could not parse", "Cannot open" })
        QVERIFY2(!output.contains(complaint), output.constData());

    QVERIFY(QFile::exists(root.filePath(QStringLiteral("work/Spray/log.txt"))));
    // The keyboard's pinyin engine waits for the first Chinese key: start-up does not copy its dictionary.
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("work/pinyin/dict_pinyin.dat"))));
    const QSettings::SettingsMap stored = storedSettings(settingsFile);
    QCOMPARE(stored.value(QStringLiteral("EncryptType/Territory")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("SysLanguage/language")).toString(),
        QStringLiteral(":/translate/Internationalization/en.qm"));
}

void TestStartup::shouldRegisterTheDictionaries()
{
    initApplicationResources();
    for (const char *path : { ":/dict/dict_zhuyin.dat", ":/dict/dict_phrases.dat" })
        QVERIFY2(QFile(QLatin1String(path)).size() > 0, path);
}

void TestStartup::shouldStartWithoutAStoredLabel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("messages");
    // A device with no label stored yet has nothing to complain about.
    QTest::newRow("none stored") << QString() << QStringList();
    QTest::newRow("stored, gone") << "Spray/gone.spr"
                                  << QStringList {
                                         "Cannot read print file Spray/gone.spr:\nNo such file or directory."
                                     };
}

void TestStartup::shouldStartWithoutAStoredLabel()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, messages);
    initApplicationResources();
    TestEnvironment env;
    if (!stored.isEmpty())
        QSettings().setValue(QStringLiteral("FilePath/filePath"), stored);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
    std::unique_ptr<Mainwindow> window = startApplication(*qApp);
    qInstallMessageHandler(previous);

    QCOMPARE(g_warnings, QStringList());
    QCOMPARE(MessageProbe::take(), messages);
    QVERIFY(window->scene()->items().isEmpty());
    QCOMPARE(curPrintFilePath, QString());
    forgetTheRun(window);
}

// What the operator sets on the counter page survives a restart; a counter already in use is never changed by
// loading a label.
void TestStartup::shouldGoOnFromTheKeptCountersAfterARestart()
{
    initApplicationResources();
    TestEnvironment env;
    currentUserLevel = 2;
    writeSerialLabel(QStringLiteral("Spray/cake.spr"), { 3 });
    QSettings().setValue(QStringLiteral("FilePath/filePath"), QStringLiteral("Spray/cake.spr"));

    std::unique_ptr<Mainwindow> window = startApplication(*qApp);
    QCOMPARE(serialTexts(*window), (QMap<int, QString> { { 3, "000000" } }));
    systemCounter.CurValue = 4321; // whatever this run has made of it
    window->findChild<QAbstractButton *>(QStringLiteral("counterSetBtn"))->click();
    auto *page = window->findChild<QWidget *>(QStringLiteral("CounterSet"));
    QVERIFY(page);
    page->findChild<QSpinBox *>(QStringLiteral("curValueSpinBox"))->setValue(1234);
    page->findChild<QAbstractButton *>(QStringLiteral("okToolBtn"))->click();
    QCOMPARE(serialTexts(*window), (QMap<int, QString> { { 3, "001234" } }));
    forgetTheRun(window);

    window = startApplication(*qApp);
    QCOMPARE(MessageProbe::take(), QStringList());
    QCOMPARE(serialTexts(*window), (QMap<int, QString> { { 3, "001234" } }));
    QCOMPARE(shownSystemCounter(*window), QStringLiteral("4,321"));

    // Another label with counter 3 and a new counter 4, whose own file holds other values for both and the system
    // counter: only the new counter takes them.
    writeSerialLabel(QStringLiteral("Spray/pie.spr"), { 3, 4 });
    QFile counters(DevicePaths::counterFilesDir() + QStringLiteral("pie.spr"));
    QVERIFY(counters.open(QIODevice::WriteOnly));
    counters.write(R"({"CounterInfo": [{"CounterID": 0, "CurValue": 9}, {"CounterID": 3, "CurValue": 99},
        {"CounterID": 4, "CurValue": 77, "EndValue": 500}]})");
    counters.close();
    window->loadCurPrintFile(QStringLiteral("Spray/pie.spr"));
    QCOMPARE(serialTexts(*window), (QMap<int, QString> { { 3, "001234" }, { 4, "000077" } }));
    const char four = 4;
    QCOMPARE(findCounter(&four)->EndValue, 500);
    QCOMPARE(shownSystemCounter(*window), QStringLiteral("4,321"));

    currentUserLevel = 0;
    forgetTheRun(window);
}

void TestStartup::shouldKeepTheRunsCountersWhicheverLabelIsCurrent_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("serial"); // shown by the current label's serial-number items at the end, by counter
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("messages"); // shown along the way

    // Labels: A and B show counter 1, C, E, F, G and X counter 2, D counter 3, Y counters 2 and 1 (in that order);
    // D's counter file is damaged, E's holds no counter 2, F and Y have none. A starts. Besides the steps of
    // operate(): "cut" is a power cut and "quit" a normal quit, each followed by a start, after which the current
    // label shows what it showed before; "cut damaged" and "cut removed" a power cut during which the current
    // label's file was damaged or removed (it is no longer current then, and the system counter shows what it
    // showed); "cut odd-ids" a power cut during which its counter file gained elements whose CounterIDs do not fit
    // a counter; "copy X" puts the label file X in place as a copy from the USB disk does (only the label file);
    // "watch" counts the writes of the current label's counter file from then on, and there must be none.
    const QString noLabel = QStringLiteral(
        "No current label file keeps the counter values: they are saved only once a label is loaded for printing.");
    const QString removedA = QStringLiteral("Cannot read print file Spray/A.spr:\nNo such file or directory.");
    QTest::newRow("a counter set on one label, then another current")
        << QStringList { "counter 1 1234", "list B", "cut" } << "001234"
        << "56" << QStringList();
    QTest::newRow("the system counter reset, then a label with an older file current")
        << QStringList { "list B", "reset", "list A", "cut" } << "000005"
        << "0" << QStringList();
    QTest::newRow("previews leave the next current label its own values")
        << QStringList { "list X D C", "counter 1 7", "cut" } << "000042"
        << "56" << QStringList();
    QTest::newRow("a label's counter file without its counter") << QStringList { "list X E", "cut" } << "000000"
                                                                << "56" << QStringList();
    QTest::newRow("a counter edited on the counter page keeps its values")
        << QStringList { "list X A", "counter 2 77", "list C", "cut" } << "000077"
        << "56" << QStringList();
    QTest::newRow("a counter that a current label used keeps its values")
        << QStringList { "list C", "list A", "list X", "cut" } << "000042"
        << "56" << QStringList();
    QTest::newRow("a counter set while another label is current, then a power cut")
        << QStringList { "list G", "counter 1 700", "cut", "list A" } << "000700"
        << "56" << QStringList();
    QTest::newRow("a counter set while another label is current, then a quit")
        << QStringList { "list G", "counter 1 700", "quit", "list A" } << "000700"
        << "56" << QStringList();
    QTest::newRow("a counter set, another label current, a power cut, then an older file")
        << QStringList { "list B", "counter 1 200", "list G", "cut", "list A" } << "000200"
        << "56" << QStringList();
    QTest::newRow("a label without a counter file after a preview") << QStringList { "list X F", "cut" } << "000000"
                                                                    << "56" << QStringList();
    QTest::newRow("a counter shown on the counter page is not the run's")
        << QStringList { "counter 1 repeat=5 repeated=3", "list X A", "counter 2", "list C", "cut" } << "000042"
        << "56" << QStringList();
    QTest::newRow("a preview and a reload write no counter file, nor does the next start")
        << QStringList { "watch", "list X A", "cut" } << "000005"
        << "56" << QStringList();
    QTest::newRow("a counter file in another order than the run made the counters is not written at each start")
        << QStringList { "list Y", "watch", "cut" } << "000005 000000"
        << "56" << QStringList();
    QTest::newRow("the stored label damaged: the run goes on from its counter file")
        << QStringList { "counter 1 1234", "cut damaged", "list B", "cut" } << "001234"
        << "56" << QStringList { "File Spray/A.spr is empty." };
    QTest::newRow("the stored label removed and put back: its counter file keeps the run's values")
        << QStringList { "counter 1 200", "cut removed", "list B", "copy A", "list A", "cut" } << "000200"
        << "56" << QStringList { removedA };
    QTest::newRow("a counter set while no label is current goes with the next one")
        << QStringList { "cut removed", "counter 1 77", "list B", "cut" } << "000077"
        << "56" << QStringList { removedA, noLabel };
    QTest::newRow("the system counter reset while no label is current goes with the next one")
        << QStringList { "cut removed", "reset", "list G", "cut" } << "000030"
        << "0" << QStringList { removedA, noLabel };
    QTest::newRow("a label deleted on the resource manager page leaves nothing to a new one of its name")
        << QStringList { "delete C", "copy C", "list C", "cut" } << "000000"
        << "56" << QStringList();
    QTest::newRow("counter file elements whose IDs fit no counter") << QStringList { "cut odd-ids", "cut" } << "000005"
                                                                    << "56" << QStringList();
}

// Counters are one set for the whole run: whichever labels were made current, previewed or edited on the counter
// page, a label shows after a power cut or a quit what the main window showed for it before.
void TestStartup::shouldKeepTheRunsCountersWhicheverLabelIsCurrent()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, serial);
    QFETCH(QString, system);
    QFETCH(QStringList, messages);
    initApplicationResources();
    TestEnvironment env;
    currentUserLevel = 2;
    const QMap<QString, QList<int>> labels { { "A", { 1 } }, { "B", { 1 } }, { "C", { 2 } }, { "E", { 2 } },
        { "F", { 2 } }, { "G", { 2 } }, { "X", { 2 } }, { "D", { 3 } }, { "Y", { 2, 1 } } };
    const auto writeLabel = [&labels](const QString &name) {
        writeSerialLabel(QStringLiteral("Spray/%1.spr").arg(name), labels.value(name));
    };
    for (const QString &name : labels.keys())
        writeLabel(name);
    putCounterFile("A", R"({"CounterInfo": [{"CounterID": 0, "CurValue": 56}, {"CounterID": 1, "CurValue": 5}]})");
    putCounterFile("B", R"({"CounterInfo": [{"CounterID": 0, "CurValue": 8}, {"CounterID": 1, "CurValue": 9}]})");
    putCounterFile("C", R"({"CounterInfo": [{"CounterID": 0}, {"CounterID": 2, "CurValue": 42}]})");
    putCounterFile("G", R"({"CounterInfo": [{"CounterID": 0}, {"CounterID": 2, "CurValue": 30}]})");
    putCounterFile("X", R"({"CounterInfo": [{"CounterID": 0},
        {"CounterID": 2, "CurValue": 500, "RepeateMaxValue": 2, "EndValue": 999}]})");
    putCounterFile("D", "damaged");
    putCounterFile("E", R"({"CounterInfo": [{"CounterID": 0, "CurValue": 3}]})");
    QSettings().setValue(QStringLiteral("FilePath/filePath"), QStringLiteral("Spray/A.spr"));

    std::unique_ptr<Mainwindow> window = startApplication(*qApp);
    const auto shownSerials = [&window] { return serialTexts(*window).values().join(QLatin1Char(' ')); };
    QCOMPARE(shownSerials(), QStringLiteral("000005"));
    QCOMPARE(shownSystemCounter(*window), QStringLiteral("56"));
    std::unique_ptr<FileWriteCounter> writes;
    QStringList shownMessages;
    for (const QString &step : qAsConst(steps)) {
        const QString meanwhile = step.section(QLatin1Char(' '), 1);
        if (step == QLatin1String("watch")) {
            writes = std::make_unique<FileWriteCounter>(
                DevicePaths::counterFilesDir() + QFileInfo(curPrintFilePath).fileName());
        } else if (step.startsWith(QLatin1String("copy "))) {
            writeLabel(meanwhile);
        } else if (step.startsWith(QLatin1String("cut")) || step == QLatin1String("quit")) {
            const QString current = curPrintFilePath;
            const QStringList shown { shownSerials(), shownSystemCounter(*window) };
            if (step == QLatin1String("quit"))
                window->close();
            forgetTheRun(window);
            const QString counterFile = DevicePaths::counterFilesDir() + QFileInfo(current).fileName();
            if (meanwhile == QLatin1String("damaged")) {
                QFile label(current);
                QVERIFY(label.open(QIODevice::WriteOnly));
                label.write("{\"CntItemInfo\": [");
            } else if (meanwhile == QLatin1String("removed")) {
                QVERIFY(QFile::remove(current));
            } else if (meanwhile == QLatin1String("odd-ids")) {
                QFile file(counterFile);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
                file.close();
                QJsonArray counters = root.value(QStringLiteral("CounterInfo")).toArray();
                counters.append(QJsonObject { { "CounterID", 256 }, { "CurValue", 7 } });
                counters.append(QJsonObject { { "CounterID", -300 }, { "CurValue", 8 } });
                root.insert(QStringLiteral("CounterInfo"), counters);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QJsonDocument(root).toJson());
            }
            window = startApplication(*qApp);
            // A label that cannot be read does not become current: nothing of it is shown but the run's system counter.
            const bool readable = meanwhile != QLatin1String("damaged") && meanwhile != QLatin1String("removed");
            QCOMPARE(curPrintFilePath, readable ? current : QString());
            QCOMPARE(QStringList({ shownSerials(), shownSystemCounter(*window) }),
                QStringList({ readable ? shown.first() : QString(), shown.last() }));
        } else {
            operate(*window, step);
        }
        shownMessages << MessageProbe::take();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(shownSerials(), serial);
    QCOMPARE(shownSystemCounter(*window), system);
    QCOMPARE(shownMessages, messages);
    if (writes)
        QCOMPARE(writes->count(), 0);
    currentUserLevel = 0;
    forgetTheRun(window);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
