/*
 * Drives the main window of a label-printing application through Qt Test, one private slot per
 * behaviour, with `_data` slots feeding rows to the slot of the same name. `init` builds a fresh
 * `TestEnvironment`, a `RecordingCommandRunner` and a new `Mainwindow` for every test. `cleanup`
 * tears them down window first and fails the test if any command was recorded. Helpers write label
 * files through a throwaway `GraphicsScene` and `GraphicsView`, press tool buttons and return the
 * page each press adds as a direct child, and open the label editor from the label list or the
 * press-and-hold menu. The window shares process-wide globals with the tests (`curPrintFilePath`,
 * `m_serialDataBufferSize`, `isTimeOffset`, `showInkLevel`, `currentUserLevel`, `systemCounter`);
 * `init` and `cleanup` reset some, and several tests restore others before returning. Modal
 * questions and file dialogs are answered in advance through `ModalAnswer`, and shown messages are
 * read back through `MessageProbe`.
 */
#include "accesslevel.h"
#include "counter.h"
#include "counterset.h"
#include "curprintfile.h"
#include "customdate.h"
#include "devicepaths.h"
#include "externfilecache.h"
#include "fileedit.h"
#include "filesaveanswer.h"
#include "filewritecounter.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicstextitem.h"
#include "graphicsview.h"
#include "localzone.h"
#include "mainwindow.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "printparameter.h"
#include "printsetwidget.h"
#include "recordingcommandrunner.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "systemclock.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Qt Test fixture: QTest runs the private slots in declaration order, calling `init` before and
// `cleanup` after each test slot and once per data row. Each `_data` slot supplies the rows for
// the slot of the same name without the suffix.
class TestMainwindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so the resources and the slot connection guard are in place for
    // every window the tests create; the level icon test compares against images loaded from
    // `:/image/`.
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
    }
    void init();
    void cleanup();

    void shouldSwitchButtonAndTitleThroughStartAndStop();
    void shouldMakeALoadedLabelCurrentAndStoreItsPath();
    void shouldKeepThePreviousLabelCurrentWhenALoadFails_data();
    void shouldKeepThePreviousLabelCurrentWhenALoadFails();
    void shouldStoreNothingWhenTheFirstLoadFails();
    void shouldFitTheViewToTheUsedHeads_data();
    void shouldFitTheViewToTheUsedHeads();
    void shouldShowDpiAndDelay_data();
    void shouldShowDpiAndDelay();
    void shouldShowTheDpiAndDelayOfTheLoadedLabel();
    void shouldGroupSystemCounterDigits_data();
    void shouldGroupSystemCounterDigits();
    void shouldFollowTheSystemCounterAcrossLabelLoads();
    void shouldMoveOnlyTheTimeOfDayByTheOffset_data();
    void shouldMoveOnlyTheTimeOfDayByTheOffset();
    void shouldShowInkBarsOfActivatedHeads();
    void shouldShowAnInkValueOnItsCartridgesBar_data();
    void shouldShowAnInkValueOnItsCartridgesBar();
    void shouldOpenTheEditorFromThePressAndHoldMenu_data();
    void shouldOpenTheEditorFromThePressAndHoldMenu();
    void shouldBuildTheTextFrame();
    void shouldDeleteItsSceneAndPrintControllerWithIt();
    // Both page tests take the same rows from `pages()`, so a page added there is checked for
    // opening and for destruction alike.
    void shouldOpenEachPageOverTheWindow_data() { pages(); }
    void shouldOpenEachPageOverTheWindow();
    void shouldLeaveOpenPagesAloneWhenDestroyed_data() { pages(); }
    void shouldLeaveOpenPagesAloneWhenDestroyed();
    void shouldLeaveNothingBehindOnceAPageIsLeft_data();
    void shouldLeaveNothingBehindOnceAPageIsLeft();
    void shouldApplyThePrintSettingsDialog_data();
    void shouldApplyThePrintSettingsDialog();
    void shouldApplyThePrintSettingsWithNoLabel();
    void shouldRefreshTheInkBarsWhenTheSettingsMenuCloses();
    void shouldMakeTheListedLabelCurrent();
    void shouldMakeANewLabelCurrentThroughToPrint();
    void shouldKeepANewLabelSavedUnderTheCurrentName();
    void shouldLeaveADeletedCurrentLabelDeleted_data();
    void shouldLeaveADeletedCurrentLabelDeleted();
    void shouldNotEditALabelThatCannotBeRead();
    void shouldKeepAnEditOfTheCurrentLabel_data();
    void shouldKeepAnEditOfTheCurrentLabel();
    void shouldFollowTheCounterPage_data();
    void shouldFollowTheCounterPage();
    void shouldKeepTheSerialBufferCleared_data();
    void shouldKeepTheSerialBufferCleared();
    void shouldKeepThePrintedSerialStateWhenAnEditorLeaves_data();
    void shouldKeepThePrintedSerialStateWhenAnEditorLeaves();
    void shouldShowTheLevelAfterLogIn();
    void shouldShowStripAndTitleIconsWhole();
    void shouldWriteTheLabelAndItsPathOnlyWhenTheyChange_data();
    void shouldWriteTheLabelAndItsPathOnlyWhenTheyChange();

private:
    QString writeLabel(const QString &name, qreal itemX);
    QString writeSerialLabel(const QString &name, int bufferSize);
    // Full form behind the two short writers; `externMode` 0 leaves the item unbound and `rows`
    // unused.
    QString writeLabel(
        const QString &name, qreal itemX, int externMode, int bufferSize, const QVector<QStringList> &rows = {});
    QStringList labelTexts() const;
    void pages();
    QWidget *press(const char *name);
    QPointer<QWidget> openEditor(const QString &listed);
    QList<int> visibleInkBars() const;
    qreal firstItemX() const;

    // Created first in `init` and reset after the window in `cleanup`, so the window never
    // outlives the files the environment provides; `filePath` maps a relative label path such as
    // `Spray/cake.spr` to the location checked with `QFile`.
    std::unique_ptr<TestEnvironment> m_env;
    // Rebuilt for every test; some tests reset it early to check what the destructor takes with
    // it, and `cleanup` then finds it already empty.
    std::unique_ptr<Mainwindow> m_window;
    // Records commands instead of running them: the main window must run none.
    std::unique_ptr<RecordingCommandRunner> m_runner;
};

// Order matters: the runner must exist before the window so that anything the window starts is
// recorded, and the time offset globals are cleared before the window is built, so its clock never
// starts from a previous test's offset.
void TestMainwindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    isTimeOffset = false;
    timeOffsetValue = 0;
    m_window = std::make_unique<Mainwindow>();
}

// Reverse of `init`: the window goes first, while the environment and runner it may use still
// exist. The globals it shared are then set back to the values a fresh start expects, and the
// environment goes last.
void TestMainwindow::cleanup()
{
    m_window.reset();
    currentUserLevel = 0;
    // Message windows of failed loads.
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    // `curPrintFilePath` and `serialExternTable` are process-wide, so without these resets a label
    // loaded in one test would still be current in the next.
    curPrintFilePath.clear();
    serialExternTable.clear();
    // 1 is the buffer size a plain label is written with by `writeLabel`.
    m_serialDataBufferSize = 1;
    m_env.reset();
    // An empty list means neither the window nor any page or editor it opened started an external
    // command during the test. Tests that let the resource manager run commands clear the runner
    // themselves before this point.
    QCOMPARE(m_runner->lines(), QList<QStringList>());
    m_runner.reset();
}

// Plain label: mode 0 binds no item to external data, and the buffer size is 1.
QString TestMainwindow::writeLabel(const QString &name, qreal itemX)
{
    return writeLabel(name, itemX, 0, 1);
}

// A serial-port label with one bound text item and the given buffer size.
QString TestMainwindow::writeSerialLabel(const QString &name, int bufferSize)
{
    // Mode 2 with no rows and the item at x 0; `shouldKeepTheSerialBufferCleared` checks that mode
    // 2 survives a reload.
    return writeLabel(name, 0, 2, bufferSize);
}

// A label of one text item "ABC" at x, in the external data mode given (bound to it unless 0), with these rows.
QString TestMainwindow::writeLabel(
    const QString &name, qreal itemX, int externMode, int bufferSize, const QVector<QStringList> &rows)
{
    // A throwaway scene and view do the writing, so the window's own scene is never touched.
    // `QRect` from points (0,0) and (2999,1199) is inclusive, giving a 3000 by 1200 label; the
    // 1200 is the full scene height the view tests expect.
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
    // The scene takes ownership on `addItem` and deletes the item when it goes out of scope at
    // return.
    auto *item = new GraphicsTextItem;
    item->setPlainText(QStringLiteral("ABC"));
    scene.addItem(item);
    item->setPos(itemX, 10);
    // Binding is done on the scene and its data manager directly: the item is marked as needing
    // external data, and mode and rows are set on `m_datamanage` before the save writes them.
    if (externMode != 0) {
        scene.needExternDataSlot(item, true);
        scene.m_datamanage.m_externMode = externMode;
        scene.m_datamanage.m_datalist = rows;
    }
    // `saveSprFile` takes the buffer size from the global `m_serialDataBufferSize`. It is swapped
    // in for the save and put back after, so writing a label never changes the window's current
    // value.
    const int kept = m_serialDataBufferSize;
    m_serialDataBufferSize = bufferSize;
    // Relative path in the same form the window stores in `curPrintFilePath` and in the
    // `FilePath/filePath` setting, so tests can compare them directly.
    const QString path = QStringLiteral("Spray/") + name;
    // `QVERIFY` returns from the enclosing function on failure, which cannot compile in a function
    // returning `QString`; the void lambda takes that return, records the failure and lets this
    // helper still hand back the path.
    [&] { QVERIFY(view.saveSprFile(path)); }();
    m_serialDataBufferSize = kept;
    return path;
}

// Texts of every `QLabel` below the window, at any depth, so tests can check what is shown without
// knowing which label shows it.
QStringList TestMainwindow::labelTexts() const
{
    QStringList texts;
    for (QLabel *label : m_window->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// One click starts printing and a second click stops it. Each click emits its own signal once,
// flips `m_printStatus` between 1 and 0, and swaps the button text, its style colour and the
// status text.
void TestMainwindow::shouldSwitchButtonAndTitleThroughStartAndStop()
{
    auto *button = m_window->findChild<QToolButton *>(QStringLiteral("printCtrlBtn"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(labelTexts().contains(QStringLiteral("Stopped")));
    QSignalSpy started(m_window->printCtrl(), &TevraPrintCtrl::printStart);
    QSignalSpy stopped(m_window->printCtrl(), &TevraPrintCtrl::printStop);

    button->click();
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_window->printCtrl()->m_printStatus, 1);
    QCOMPARE(button->text(), QStringLiteral("Stop"));
    QVERIFY(button->styleSheet().contains(QStringLiteral("red")));
    QVERIFY(labelTexts().contains(QStringLiteral("Printing")));
    QVERIFY(!labelTexts().contains(QStringLiteral("Stopped")));

    button->click();
    QCOMPARE(stopped.count(), 1);
    // Still 1: the stop click must not emit a second start.
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_window->printCtrl()->m_printStatus, 0);
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(button->styleSheet().contains(QStringLiteral("rgb(11, 224, 80)")));
    QVERIFY(labelTexts().contains(QStringLiteral("Stopped")));
    QVERIFY(!labelTexts().contains(QStringLiteral("Printing")));
}

// A successful load stores the path in both the global and `QSettings`, and shows the label's name
// without its extension. The single item is neither movable nor selectable, so the preview cannot
// be edited.
void TestMainwindow::shouldMakeALoadedLabelCurrentAndStoreItsPath()
{
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);

    m_window->loadCurPrintFile(path);

    QCOMPARE(curPrintFilePath, path);
    QCOMPARE(QSettings().value("FilePath/filePath").toString(), path);
    QVERIFY(labelTexts().contains(QStringLiteral("cake")));
    const QList<QGraphicsItem *> items = m_window->scene()->items();
    QCOMPARE(items.size(), 1);
    QVERIFY(!(items.first()->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable)));
}

// Three ways a load can fail: no file at all, a zero-byte file, and bytes that are not valid JSON.
void TestMainwindow::shouldKeepThePreviousLabelCurrentWhenALoadFails_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("missing file") << QStringLiteral("Spray/missing.spr") << QByteArray();
    QTest::newRow("empty file") << QStringLiteral("Spray/empty.spr") << QByteArray("");
    QTest::newRow("not a label") << QStringLiteral("Spray/broken.spr") << QByteArray("{ not json");
}

void TestMainwindow::shouldKeepThePreviousLabelCurrentWhenALoadFails()
{
    QFETCH(QString, failing);
    QFETCH(QByteArray, content);
    // The "missing" row writes nothing, so the load meets an absent file.
    if (!failing.contains(QLatin1String("missing")))
        m_env->writeFile(failing, content);
    const QString good = writeLabel(QStringLiteral("cake.spr"), 100);
    // The good label is fitted for two heads at load; the count then changes to 4 before the
    // failed load.
    m_window->printCtrl()->m_param.nozzleCount = 2;
    m_window->loadCurPrintFile(good);
    // The head count changed since: the kept label is still fitted to it.
    m_window->printCtrl()->m_param.nozzleCount = 4;

    m_window->loadCurPrintFile(failing);

    QCOMPARE(curPrintFilePath, good);
    QCOMPARE(QSettings().value("FilePath/filePath").toString(), good);
    QVERIFY(labelTexts().contains(QStringLiteral("cake")));
    const QList<QGraphicsItem *> items = m_window->scene()->items();
    QCOMPARE(items.size(), 1);
    QVERIFY(!(items.first()->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable)));
    auto *view = m_window->findChild<GraphicsView *>(QStringLiteral("graphicsView"));
    // With two heads the kept label was shown at 245/600. After the failed load it is 245/1200
    // (about 0.204) with a 1200-high scene rect, so the view was refitted to four heads.
    QCOMPARE(view->transform().m22(), 245.0 / 1200);
    QCOMPARE(view->sceneRect().height(), 1200.0);
    // Saving now writes the current label's data under its own name, never under the failed file's.
    const QString failedBase = QFileInfo(failing).completeBaseName();
    // Settings are written as `PrintParaForFile/<base>.ini`, the base coming from the current
    // label, so `cake.spr` gives `cake.ini`.
    m_window->printCtrl()->savePrintSettings();
    QVERIFY(QFile::exists(m_env->filePath(QStringLiteral("PrintParaForFile/cake.ini"))));
    QVERIFY(!QFile::exists(m_env->filePath(QStringLiteral("PrintParaForFile/%1.ini").arg(failedBase))));
    // The save must succeed and leave the failed file exactly as it was: absent for the missing
    // row, and holding its own bytes for the empty and broken ones.
    QVERIFY(m_window->saveCurPrintFile());
    QCOMPARE(QFile::exists(m_env->filePath(failing)), !failing.contains(QLatin1String("missing")));
    if (QFile::exists(m_env->filePath(failing))) {
        QFile file(m_env->filePath(failing));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

// An empty path on a freshly built window stores nothing and adds no item or name label; the
// failure is written to `Spray/log.txt` instead.
void TestMainwindow::shouldStoreNothingWhenTheFirstLoadFails()
{
    m_window->loadCurPrintFile(QString());

    QCOMPARE(curPrintFilePath, QString());
    QVERIFY(!QSettings().contains(QStringLiteral("FilePath/filePath")));
    QVERIFY(m_window->scene()->items().isEmpty());
    QVERIFY(!labelTexts().contains(QStringLiteral("File Name")));
    QVERIFY(QFile::exists(m_env->filePath(QStringLiteral("Spray/log.txt"))));
}

// With two heads only the top 600 of the 1200-high label is shown; with three or four heads the
// whole height is. The item's x varies so that the scene rect's right edge is tested both far out
// (2000) and near the origin (10).
void TestMainwindow::shouldFitTheViewToTheUsedHeads_data()
{
    QTest::addColumn<int>("nozzleCount");
    QTest::addColumn<qreal>("itemX");
    QTest::addColumn<qreal>("height");

    QTest::newRow("two heads show the top half") << 2 << 2000.0 << 600.0;
    QTest::newRow("three heads show the whole label") << 3 << 2000.0 << 1200.0;
    QTest::newRow("four heads") << 4 << 10.0 << 1200.0;
}

// The view is 250 high and scaled uniformly by 245 over the shown height. For example, two heads
// give 245/600, about 0.408, on both axes.
void TestMainwindow::shouldFitTheViewToTheUsedHeads()
{
    QFETCH(int, nozzleCount);
    QFETCH(qreal, itemX);
    QFETCH(qreal, height);
    const QString path = writeLabel(QStringLiteral("wide.spr"), itemX);
    m_window->printCtrl()->m_param.nozzleCount = quint8(nozzleCount);

    m_window->loadCurPrintFile(path);

    auto *view = m_window->findChild<GraphicsView *>(QStringLiteral("graphicsView"));
    QCOMPARE(view->height(), 250);
    QCOMPARE(view->transform().m11(), 245.0 / height);
    QCOMPARE(view->transform().m22(), 245.0 / height);
    const QRectF rect = view->sceneRect();
    QCOMPARE(rect.height(), height);
    // The right edge follows the items' bounding rect, so an item at x 2000 stays inside the
    // scrollable area.
    QCOMPARE(rect.right(), m_window->scene()->itemsBoundingRect().right());
    QVERIFY(rect.right() > itemX);
}

// The rows map codes to shown dpi (63 to 150, 223 to 500, 510 to 1200). A code with no entry, such
// as 212, keeps the dpi shown before, which is 600 from code 255. Delays are shown truncated to
// int: 12.9 gives 12, -0.5 gives 0, 1e10 is clamped to 2147483647, and NaN gives 0.
void TestMainwindow::shouldShowDpiAndDelay_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("dpiText");
    QTest::addColumn<QString>("delayText");

    QTest::newRow("150") << 63 << 0.0 << "150"
                         << "0";
    QTest::newRow("500") << 223 << 7.0 << "500"
                         << "7";
    QTest::newRow("1200") << 510 << 12.9 << "1200"
                          << "12";
    QTest::newRow("custom code keeps the previous dpi") << 212 << -0.5 << "600"
                                                        << "0";
    QTest::newRow("delay beyond the int range") << 255 << 1e10 << "600"
                                                << "2147483647";
    QTest::newRow("delay not a number") << 255 << qQNaN() << "600"
                                        << "0";
}

void TestMainwindow::shouldShowDpiAndDelay()
{
    QFETCH(int, dpi);
    QFETCH(double, delay);
    QFETCH(QString, dpiText);
    QFETCH(QString, delayText);
    TevraPrintCtrl *ctrl = m_window->printCtrl();
    // Code 255 is shown first, so every row starts from "600"; the rows with unknown codes expect
    // exactly that to remain.
    ctrl->m_param.dpi = 255;
    m_window->refreshDpiLabel();

    ctrl->m_param.dpi = dpi;
    ctrl->m_param.HMRhead1PrintDelay = delay;
    m_window->refreshDpiLabel();

    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("printDpiLabel"))->text(), dpiText);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("printDelayLabel"))->text(), delayText);
}

// A label with its own print settings prints with its DPI and delay; the window shows those from the load on (the
// start-up load above all), not the ones the settings held before.
void TestMainwindow::shouldShowTheDpiAndDelayOfTheLoadedLabel()
{
    // `plain.spr` is loaded first so that loading `cake.spr` is a change of label. `cake.spr` gets
    // its own settings, 300 dpi and delay 25, saved under its name, while the shared settings are
    // then put back to 600 and 3 and shown.
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    const QString plain = writeLabel(QStringLiteral("plain.spr"), 100);
    TevraPrintCtrl *ctrl = m_window->printCtrl();
    ctrl->m_param.dpi = Dpi300;
    ctrl->m_param.HMRhead1PrintDelay = 25;
    QVERIFY(ctrl->saveFilePrintSettings(QStringLiteral("cake.spr")));
    ctrl->m_param.dpi = Dpi600;
    ctrl->m_param.HMRhead1PrintDelay = 3;
    m_window->refreshDpiLabel();
    m_window->loadCurPrintFile(plain);

    m_window->loadCurPrintFile(path);

    // The load replaced the controller's own `m_param.dpi`, not only the text on the label.
    QCOMPARE(ctrl->m_param.dpi, int(Dpi300));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("printDpiLabel"))->text(), QStringLiteral("300"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("printDelayLabel"))->text(), QStringLiteral("25"));
}

// Digits are grouped by three with commas, up to the largest `quint32`, 4294967295.
void TestMainwindow::shouldGroupSystemCounterDigits_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0u << "0";
    QTest::newRow("999") << 999u << "999";
    QTest::newRow("1000") << 1000u << "1,000";
    QTest::newRow("100000") << 100000u << "100,000";
    QTest::newRow("4567890") << 4567890u << "4,567,890";
    QTest::newRow("largest") << 4294967295u << "4,294,967,295";
}

void TestMainwindow::shouldGroupSystemCounterDigits()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);

    m_window->showSystemCounter(value);

    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("systemCounterNum"))->text(), text);
}

void TestMainwindow::shouldFollowTheSystemCounterAcrossLabelLoads()
{
    // Another listener of the system counter must survive label loads.
    QSignalSpy otherListener(&systemCounter, &Counter::counterDataChanged);
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(path);
    // The same path is loaded twice, so the load's handling of the window's connections runs twice
    // before the counter changes; the label must still show exactly one update.
    m_window->loadCurPrintFile(path);

    systemCounter.CurValue = 1234;
    emit systemCounter.counterDataChanged();

    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("systemCounterNum"))->text(), QStringLiteral("1,234"));
    QCOMPARE(otherListener.count(), 1);
    // `systemCounter` is process-wide; resetting it keeps the value 1234 out of later tests.
    systemCounter.reset();
}

// The offset is in hours and only the time of day moves; the date shown stays today's. For
// example, 23:30 plus 2 shows 01:30 on the same 2024-03-26, and 00:15 minus 1 shows 23:15 on that
// date.
void TestMainwindow::shouldMoveOnlyTheTimeOfDayByTheOffset_data()
{
    QTest::addColumn<bool>("offsetOn");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("zone"); // empty: the zone the tests run in

    const QDate day(2024, 3, 26);
    QTest::newRow("no offset") << false << 2 << QDateTime(day, QTime(23, 30)) << "2024-03-26 23:30:00" << QByteArray();
    QTest::newRow("forward past midnight")
        << true << 2 << QDateTime(day, QTime(23, 30)) << "2024-03-26 01:30:00" << QByteArray();
    QTest::newRow("back past midnight") << true << -1 << QDateTime(day, QTime(0, 15)) << "2024-03-26 23:15:00"
                                        << QByteArray();
    // Summer time starts at 02:00 on 2024-03-31: the shifted time of day falls into the skipped hour of today.
    QTest::newRow("into the hour skipped today") << true << 3 << QDateTime(QDate(2024, 3, 31), QTime(23, 30))
                                                 << "2024-03-31 02:30:00" << LocalZone::SummerTimeZone;
}

void TestMainwindow::shouldMoveOnlyTheTimeOfDayByTheOffset()
{
    QFETCH(bool, offsetOn);
    QFETCH(int, offset);
    QFETCH(QString, shown);
    QFETCH(QByteArray, zone);
    // The zone is set before the fetched time is rebuilt, so its date and time are read as local
    // time of that zone.
    const LocalZone localZone(zone);
    QFETCH(QDateTime, now);
    now = QDateTime(now.date(), now.time()); // a local time of the zone now set
    isTimeOffset = offsetOn;
    timeOffsetValue = offset;
    // The window's clock reads this fixed time instead of the real one.
    SystemClock::setFixed(now);

    auto *timeBtn = m_window->findChild<QToolButton *>(QStringLiteral("timeBtn"));
    // Polled for up to 10 seconds, since the button's text is set by the window on its own
    // schedule rather than when the globals change.
    QTRY_COMPARE_WITH_TIMEOUT(timeBtn->text(), shown, 10000);
}

void TestMainwindow::shouldShowInkBarsOfActivatedHeads()
{
    // `isVisibleTo` the window tells which bars the window shows without the window being on
    // screen.
    const auto visibleBars = [this] {
        QList<int> bars;
        for (int n = 1; n <= 4; ++n) {
            if (m_window->findChild<QWidget *>(QStringLiteral("inkProgressBar%1").arg(n))->isVisibleTo(m_window.get()))
                bars << n;
        }
        return bars;
    };
    // Flag 5 has bits 0 and 2 set, so bars 1 and 3 are shown.
    m_window->printCtrl()->m_param.printHeadActivatedFlag = 5;

    showInkLevel = true;
    m_window->refreshInkDisplays();
    QCOMPARE(visibleBars(), (QList<int> { 1, 3 }));

    showInkLevel = false;
    m_window->refreshInkDisplays();
    QCOMPARE(visibleBars(), QList<int>());
    // `showInkLevel` is process-wide; it is set back to true for the tests that follow.
    showInkLevel = true;
}

// Cartridges 0 to 3 map to bars 1 to 4; -1 and 4 are outside that range and must change no bar.
void TestMainwindow::shouldShowAnInkValueOnItsCartridgesBar_data()
{
    QTest::addColumn<int>("cartridge");
    QTest::addColumn<bool>("remainingTimes");
    QTest::addColumn<int>("bar"); // 0: no bar changes

    QTest::newRow("first cartridge, percentage") << 0 << false << 1;
    QTest::newRow("last cartridge, remaining times") << 3 << true << 4;
    QTest::newRow("below the range") << -1 << false << 0;
    QTest::newRow("above the range") << 4 << true << 0;
}

void TestMainwindow::shouldShowAnInkValueOnItsCartridgesBar()
{
    QFETCH(int, cartridge);
    QFETCH(bool, remainingTimes);
    QFETCH(int, bar);
    // `showRemainingTimes` is process-wide, so its value is saved here and restored at the end.
    const bool savedFlag = showRemainingTimes;
    showRemainingTimes = remainingTimes;
    QList<QProgressBar *> bars;
    for (int n = 1; n <= 4; ++n)
        bars << m_window->findChild<QProgressBar *>(QStringLiteral("inkProgressBar%1").arg(n));

    emit m_window->printCtrl()->showInkValue(cartridge, 37);

    for (int n = 1; n <= 4; ++n) {
        // Only the matching bar takes the value 37. Its percentage text is hidden only in
        // remaining-times mode; every other bar stays at 0 with text shown.
        QCOMPARE(bars.at(n - 1)->value(), n == bar ? 37 : 0);
        QCOMPARE(bars.at(n - 1)->isTextVisible(), !(n == bar && remainingTimes));
    }
    showRemainingTimes = savedFlag;
}

// The print test label is a named label the editor must refuse.
void TestMainwindow::shouldOpenTheEditorFromThePressAndHoldMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");

    QTest::newRow("a label") << QStringLiteral("cake.spr") << true;
    QTest::newRow("the print test label") << QStringLiteral("printTestFile.spr") << false;
    // Nothing to edit: the editor's save would end in "Cannot read print file" for the empty path.
    QTest::newRow("no current label") << QString() << false;
}

void TestMainwindow::shouldOpenTheEditorFromThePressAndHoldMenu()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    // The label is loaded at x 100, then its file is rewritten at x 300 without the window
    // knowing.
    const QString path = name.isEmpty() ? QString() : writeLabel(name, 100);
    if (!path.isEmpty()) {
        m_window->loadCurPrintFile(path);
        writeLabel(name, 300); // behind the window's back
    }

    auto *view = m_window->findChild<GraphicsView *>(QStringLiteral("graphicsView"));
    // A press-and-hold on the view opens a one-action context menu; its single action is Edit
    // File.
    emit view->pressedPos(QPoint(200, 200));
    auto *menu = m_window->findChild<QMenu *>();
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Edit File"));
    menu->actions().first()->trigger();

    QCOMPARE(m_window->findChild<FileEdit *>() != nullptr, opens);
    // The editor starts from the label as the main window holds it: it is saved first.
    if (!path.isEmpty()) {
        // A separate scene reads the file as it now stands. Reading 100 shows the window wrote its
        // held copy before the editor opened; reading 300 shows the file was left alone.
        GraphicsScene scene;
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(path));
        QCOMPARE(scene.items().first()->x(), opens ? 100.0 : 300.0);
    }
}

// Both texts are two bytes long, so both expected frames share everything before the text's own
// bytes.
void TestMainwindow::shouldBuildTheTextFrame()
{
    QCOMPARE(buildTextFrame(QStringLiteral("AB")),
        QByteArray::fromHex("02000650017002"
                            "4142"));
    // "é" is two UTF-8 bytes: the lengths count bytes.
    QCOMPARE(buildTextFrame(QStringLiteral("é")),
        QByteArray::fromHex("02000650017002"
                            "c3a9"));
}

// A `QPointer` becomes null once its object is destroyed, so both being null after the reset shows
// the window's destruction takes the scene and the print controller with it.
void TestMainwindow::shouldDeleteItsSceneAndPrintControllerWithIt()
{
    const QPointer<GraphicsScene> scene = m_window->scene();
    const QPointer<TevraPrintCtrl> printCtrl = m_window->printCtrl();

    m_window.reset();

    QVERIFY(scene.isNull());
    QVERIFY(printCtrl.isNull());
}

// Columns: the tool button's object name, the class name of the page it opens, and the page's
// size. Every page covers the whole 1024 by 600 window except the clock page, which is 1024 by
// 335.
void TestMainwindow::pages()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");

    const QSize whole(1024, 600);
    QTest::newRow("Create File") << "creatFileBtn"
                                 << "FileEdit" << whole;
    QTest::newRow("Print Settings") << "printSetBtn"
                                    << "PrintSetWidget" << whole;
    QTest::newRow("Load File") << "loadFileBtn"
                               << "FileManage" << whole;
    QTest::newRow("settings") << "settingsBtn"
                              << "SystemSet" << whole;
    QTest::newRow("counter") << "counterSetBtn"
                             << "CounterSet" << whole;
    QTest::newRow("login") << "loginBtn"
                           << "LoginWindow" << whole;
    QTest::newRow("clock") << "timeBtn"
                           << "SystemTimeSet" << QSize(1024, 335);
}

// Returns the first direct child of the window that was not there before the click, taken to be
// the page the button opened, or null when none appeared. A page parented deeper than the window
// is not found.
QWidget *TestMainwindow::press(const char *name)
{
    auto *button = m_window->findChild<QToolButton *>(QLatin1String(name));
    // Same void-lambda wrapping as in `writeLabel`: `QVERIFY2` cannot return from a function that
    // returns a pointer.
    [&] { QVERIFY2(button, name); }();
    if (!button)
        return nullptr;
    const QList<QWidget *> before = m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    button->click();
    for (QWidget *child : m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!before.contains(child))
            return child;
    }
    return nullptr;
}

// Opens the editor on the listed label from the label list, which is left open and given back, or on the current
// label from the press-and-hold menu when listed is empty.
QPointer<QWidget> TestMainwindow::openEditor(const QString &listed)
{
    QPointer<QWidget> list;
    if (listed.isEmpty()) {
        // The menu route opens no list page, so the null pointer returned lets callers skip
        // closing one.
        emit m_window->findChild<GraphicsView *>(QStringLiteral("graphicsView"))->pressedPos(QPoint(200, 200));
        m_window->findChild<QMenu *>()->actions().first()->trigger();
        return list;
    }
    list = press("loadFileBtn");
    // The assertions are wrapped in lambdas, so on failure this helper returns normally. Callers
    // check `QTest::currentTestFailed` before going on.
    [&] { QVERIFY(list); }();
    if (!list)
        return list;
    auto *entries = list->findChild<QListWidget *>(QStringLiteral("listWidget"));
    const QList<QListWidgetItem *> found = entries->findItems(listed, Qt::MatchExactly);
    [&] { QCOMPARE(found.size(), 1); }();
    if (found.size() == 1) {
        // The entry is made current first, since the list's Edit button acts on the current entry.
        entries->setCurrentItem(found.first());
        list->findChild<QToolButton *>(QStringLiteral("fileManageEditBtn"))->click();
    }
    return list;
}

// Numbers 1 to 4 of the ink bars visible within the window, whether or not the window itself is
// shown.
QList<int> TestMainwindow::visibleInkBars() const
{
    QList<int> bars;
    for (int n = 1; n <= 4; ++n) {
        if (m_window->findChild<QWidget *>(QStringLiteral("inkProgressBar%1").arg(n))->isVisibleTo(m_window.get()))
            bars << n;
    }
    return bars;
}

// Gives -1 when the scene does not hold exactly one item, so a comparison against a real x then
// fails.
qreal TestMainwindow::firstItemX() const
{
    const QList<QGraphicsItem *> items = m_window->scene()->items();
    return items.size() == 1 ? items.first()->x() : -1;
}

// The window is shown and exposed first, so `isVisible` on the opened page means it is really on
// screen.
void TestMainwindow::shouldOpenEachPageOverTheWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(QSize, size);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QWidget *opened = press(button.toLatin1().constData());

    QVERIFY(opened);
    QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), page);
    QVERIFY(opened->isVisible());
    QCOMPARE(opened->size(), size);
    // A new page at each press.
    QWidget *second = press(button.toLatin1().constData());
    QVERIFY(second && second != opened);
    MessageProbe::closeAll();
}

// Logs the main window's DPI refreshes: a page deleted with the window must not start one.
namespace {
int g_dpiRefreshes = 0;
QtMessageHandler g_previousHandler = nullptr;
// Counts and swallows the window's "mainwindow dpi:" messages in category `tevra.shell`, and
// passes every message of any other category on to the handler installed before.
void countDpiRefreshes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "tevra.shell") == 0) {
        if (message.startsWith(QLatin1String("mainwindow dpi:")))
            ++g_dpiRefreshes;
    } else if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

void TestMainwindow::shouldLeaveOpenPagesAloneWhenDestroyed()
{
    QFETCH(QString, button);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QPointer<QWidget> opened = press(button.toLatin1().constData());
    QVERIFY(opened);
    // Debug output of `tevra.shell` is off by default, so it is switched on to let the DPI
    // messages reach the handler.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.shell.debug=true"));
    g_previousHandler = qInstallMessageHandler(countDpiRefreshes);
    g_dpiRefreshes = 0;

    m_window.reset();

    // The handler and filter rules are restored before any assertion, so a failing check cannot
    // leave them installed for later tests.
    qInstallMessageHandler(g_previousHandler);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(opened.isNull());
    QCOMPARE(g_dpiRefreshes, 0);
}

// Each page's own leave button; the clock page has none and is closed instead.
void TestMainwindow::shouldLeaveNothingBehindOnceAPageIsLeft_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("leave"); // the page's button that leaves it; empty: the page is closed

    QTest::newRow("Create File") << "creatFileBtn"
                                 << "cancelBtn";
    QTest::newRow("Print Settings") << "printSetBtn"
                                    << "exitBtn";
    QTest::newRow("Load File") << "loadFileBtn"
                               << "cancelToolBtn";
    QTest::newRow("settings") << "settingsBtn"
                              << "exitBtn";
    QTest::newRow("counter") << "counterSetBtn"
                             << "okToolBtn";
    QTest::newRow("login") << "loginBtn"
                           << "okToolBtn";
    QTest::newRow("clock") << "timeBtn" << QString();
}

// The window runs for weeks: a page opened and left many times a day must not stay behind, hidden, each time.
void TestMainwindow::shouldLeaveNothingBehindOnceAPageIsLeft()
{
    QFETCH(QString, button);
    QFETCH(QString, leave);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Children and top-level windows are counted before the first round, so anything a page leaves
    // behind shows up as a difference.
    const QList<QObject *> children = m_window->children();
    const int windows = QApplication::topLevelWidgets().size();

    // Three rounds, so a page that lingers after every visit adds up instead of hiding in a single
    // count.
    for (int round = 0; round < 3; ++round) {
        QWidget *page = press(button.toLatin1().constData());
        QVERIFY(page);
        if (leave.isEmpty()) {
            page->close();
        } else {
            if (qobject_cast<FileEdit *>(page))
                ModalAnswer::nextMessageBox(QMessageBox::Yes); // "exit without saving?"
            page->findChild<QToolButton *>(leave)->click();
        }
        // Runs pending `deleteLater` calls now, so pages that delete themselves later are gone
        // before the next round and before the final comparison.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QCOMPARE(m_window->children(), children);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

// Mask 3 enables two heads and shows bars 1 and 2. Mask 15 enables four heads and shows bars 1 to
// 4; that change reloads the label, so the on-disk x of 500 and 300 dpi appear.
void TestMainwindow::shouldApplyThePrintSettingsDialog_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<int>>("bars");
    QTest::addColumn<qreal>("itemX");
    QTest::addColumn<QString>("dpi");

    QTest::newRow("nothing changed: no reload") << false << 3 << QList<int> { 1, 2 } << 100.0 << "600";
    QTest::newRow("four heads at 300 dpi: reload") << true << 15 << QList<int> { 1, 2, 3, 4 } << 500.0 << "300";
}

// With no current label (a first start) there is nothing to reload after a change of the print settings.
void TestMainwindow::shouldApplyThePrintSettingsWithNoLabel()
{
    const QPointer<QWidget> dialog = press("printSetBtn");
    QVERIFY(qobject_cast<PrintSetWidget *>(dialog));
    // The change is made while the dialog is open, as the dialog itself would make it.
    m_window->printCtrl()->m_param.dpi = Dpi300;
    dialog->findChild<QToolButton *>(QStringLiteral("exitBtn"))->click();
    QTRY_VERIFY(dialog.isNull());
    // No message may appear, although there is no label to reload.
    QCOMPARE(MessageProbe::take(), QStringList());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("printDpiLabel"))->text(), QStringLiteral("300"));
}

void TestMainwindow::shouldApplyThePrintSettingsDialog()
{
    QFETCH(bool, change);
    QFETCH(int, mask);
    QFETCH(QList<int>, bars);
    QFETCH(qreal, itemX);
    QFETCH(QString, dpi);
    PrintParameter &param = m_window->printCtrl()->m_param;
    // Heads and dpi are fixed before the load, so the unchanged row sees exactly the state the
    // dialog started from.
    param.nozzleNum = 3;
    param.printHeadActivatedFlag = 3;
    param.dpi = Dpi600;
    showInkLevel = true;
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(path);
    m_window->refreshDpiLabel();

    const QPointer<QWidget> dialog = press("printSetBtn");
    QVERIFY(qobject_cast<PrintSetWidget *>(dialog));
    // Changed on disk while the dialog is open: seen only when the label is reloaded.
    writeLabel(QStringLiteral("cake.spr"), 500);
    // When nothing changes, the window does not reload, so the first item stays at 100 although
    // the file now says 500.
    if (change) {
        param.nozzleNum = 15;
        param.printHeadActivatedFlag = 15;
        param.dpi = Dpi300;
    }
    dialog->findChild<QToolButton *>(QStringLiteral("exitBtn"))->click();
    QTRY_VERIFY(dialog.isNull());

    auto *view = m_window->findChild<GraphicsView *>(QStringLiteral("graphicsView"));
    QCOMPARE(int(view->printHeadMask()), mask);
    QCOMPARE(visibleInkBars(), bars);
    QCOMPARE(firstItemX(), itemX);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("printDpiLabel"))->text(), dpi);
}

// Flag 1 shows bar 1 only. Flag 6 (bits 1 and 2) is set while the settings menu is open, so bars 2
// and 3 must appear once it closes.
void TestMainwindow::shouldRefreshTheInkBarsWhenTheSettingsMenuCloses()
{
    m_window->printCtrl()->m_param.printHeadActivatedFlag = 1;
    m_window->refreshInkDisplays();
    const QPointer<QWidget> menu = press("settingsBtn");
    QVERIFY(menu);

    m_window->printCtrl()->m_param.printHeadActivatedFlag = 6;
    menu->findChild<QToolButton *>(QStringLiteral("exitBtn"))->click();

    QTRY_VERIFY(menu.isNull());
    QCOMPARE(visibleInkBars(), (QList<int> { 2, 3 }));
}

void TestMainwindow::shouldMakeTheListedLabelCurrent()
{
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QPointer<QWidget> page = press("loadFileBtn");
    QVERIFY(page);

    auto *list = page->findChild<QListWidget *>(QStringLiteral("listWidget"));
    const QList<QListWidgetItem *> found = list->findItems(QStringLiteral("cake"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // A real mouse click on the entry's rectangle selects it as a user would, before To Print
    // makes it current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    page->findChild<QToolButton *>(QStringLiteral("toPrintToolBtn"))->click();

    // The page deletes itself after To Print, so `QTRY_VERIFY` waits for that.
    QTRY_VERIFY(page.isNull());
    QCOMPARE(curPrintFilePath, path);
    QCOMPARE(QSettings().value("FilePath/filePath").toString(), path);
    QVERIFY(labelTexts().contains(QStringLiteral("cake")));
    QCOMPARE(firstItemX(), 100.0);
}

void TestMainwindow::shouldMakeANewLabelCurrentThroughToPrint()
{
    const QString previous = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(previous);
    const QPointer<QWidget> editor = press("creatFileBtn");
    QVERIFY(qobject_cast<FileEdit *>(editor));
    // Adds one text item to the empty new label.
    editor->findChild<QToolButton *>(QStringLiteral("textBtn"))->click();

    // The coming file save dialog is answered with "fresh", which the editor saves as
    // `Spray/fresh.spr`.
    ModalAnswer::nextFileSave(QStringLiteral("fresh"));
    editor->findChild<QToolButton *>(QStringLiteral("toPrintBtn"))->click();

    QTRY_VERIFY(editor.isNull());
    QCOMPARE(curPrintFilePath, QStringLiteral("Spray/fresh.spr"));
    QCOMPARE(QSettings().value("FilePath/filePath").toString(), QStringLiteral("Spray/fresh.spr"));
    QVERIFY(labelTexts().contains(QStringLiteral("fresh")));
    QCOMPARE(m_window->scene()->items().size(), 1);
    // x differs from 100, so the single item belongs to the new label, not to `cake.spr`.
    QVERIFY(firstItemX() != 100.0);
}

// The current label's file was deleted from the list; Create File then saves a new label under its name. The
// window's next save (here the print settings') must not write the deleted label over the new one.
void TestMainwindow::shouldKeepANewLabelSavedUnderTheCurrentName()
{
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(path);
    // Removed outside the window, as the label list's delete would.
    QFile::remove(m_env->filePath(path));
    const QPointer<QWidget> editor = press("creatFileBtn");
    QVERIFY(qobject_cast<FileEdit *>(editor));
    // Two text items, so the new label can be told apart from the one-item label that was deleted.
    editor->findChild<QToolButton *>(QStringLiteral("textBtn"))->click();
    editor->findChild<QToolButton *>(QStringLiteral("textBtn"))->click();

    ModalAnswer::nextFileSave(QStringLiteral("cake"));
    editor->findChild<QToolButton *>(QStringLiteral("okBtn"))->click();
    QTRY_VERIFY(editor.isNull());
    QVERIFY(QFile::exists(m_env->filePath(path)));

    const QPointer<QWidget> dialog = press("printSetBtn");
    QVERIFY(qobject_cast<PrintSetWidget *>(dialog));
    // The dialog is deleted directly; the file read back must then still hold the editor's two
    // items, and so must the window.
    delete dialog;
    GraphicsScene scene;
    scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView view;
    view.setScene(&scene);
    QVERIFY(view.loadSprFile(path));
    QCOMPARE(scene.items().size(), 2);
    QCOMPARE(m_window->scene()->items().size(), 2);
}

// Four rows for each of the two places a delete can happen. Only Edit File expects a message: the
// one for the missing file.
void TestMainwindow::shouldLeaveADeletedCurrentLabelDeleted_data()
{
    QTest::addColumn<bool>("onResourcePage"); // deleted on the resource manager page (the list's Download)
    QTest::addColumn<QString>("then"); // the button pressed after the delete, its page then left; empty: Edit File
    QTest::addColumn<QStringList>("messages");

    for (const bool onResourcePage : { false, true }) {
        const char *where = onResourcePage ? "resource manager" : "label list";
        QTest::addRow("%s, then the label list again", where) << onResourcePage << "loadFileBtn" << QStringList();
        QTest::addRow("%s, then print settings", where) << onResourcePage << "printSetBtn" << QStringList();
        QTest::addRow("%s, then counter page, OK", where) << onResourcePage << "counterSetBtn" << QStringList();
        QTest::addRow("%s, then Edit File", where)
            << onResourcePage << QString()
            << QStringList { "Cannot read print file Spray/A.spr:\nNo such file or directory." };
    }
}

// Deleted from the label list or the resource manager while current, a label stays deleted: the window writes back
// neither it, nor its counter file, nor its print parameter file, the editor does not open on it, and the window goes
// on showing it until another label is made current.
void TestMainwindow::shouldLeaveADeletedCurrentLabelDeleted()
{
    QFETCH(bool, onResourcePage);
    QFETCH(QString, then);
    QFETCH(QStringList, messages);
    const QString path = writeLabel(QStringLiteral("A.spr"), 100);
    // Each label has a counter file named after it in the counter directory; the load creates it,
    // as checked below.
    const QString counterFile = DevicePaths::counterFilesDir() + QStringLiteral("A.spr");
    const QString parameterFile = m_env->writeFile(QStringLiteral("PrintParaForFile/A.ini"), "[PrintSettings]\n");
    m_window->loadCurPrintFile(path);
    QVERIFY(QFile::exists(counterFile));

    const QPointer<QWidget> list = press("loadFileBtn");
    QVERIFY(list);
    QWidget *page = list;
    if (onResourcePage) {
        // Called before the resource manager page opens, since that page's delete goes through the
        // command runner.
        m_runner->letRmRemove();
        list->findChild<QToolButton *>(QStringLiteral("toolButton_9"))->click();
        page = list->findChild<QWidget *>(QStringLiteral("ResourceManage"));
        QVERIFY(page);
    }
    // The two pages name their list widgets differently, and the resource manager lists the file
    // with its extension while the label list lists it without.
    auto *entries = page->findChild<QListWidget *>(onResourcePage ? "loaclListWidget" : "listWidget");
    const QList<QListWidgetItem *> found
        = entries->findItems(onResourcePage ? QStringLiteral("A.spr") : QStringLiteral("A"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    entries->setCurrentItem(found.first());
    // Answers the delete confirmation with Yes before it is asked.
    ModalAnswer::nextMessageBox(QMessageBox::Yes);
    page->findChild<QToolButton *>(onResourcePage ? "deleteToolButton" : "fileManageDeleteBtn")->click();
    if (onResourcePage) {
        page->findChild<QToolButton *>(QStringLiteral("cancelToolButton"))->click();
        m_runner->clear(); // the resource manager syncs the disk as it lists the files
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(counterFile));
    QVERIFY(!QFile::exists(parameterFile));
    list->findChild<QToolButton *>(QStringLiteral("cancelToolBtn"))->click();
    QTRY_VERIFY(list.isNull());

    if (then.isEmpty()) {
        openEditor(QString());
        QVERIFY(!m_window->findChild<FileEdit *>());
    } else {
        const QPointer<QWidget> page = press(then.toLatin1().constData());
        QVERIFY(page);
        // Clicks whichever of the two leave buttons the page has, then deletes the page so that
        // its destruction runs too.
        for (const char *leave : { "okToolBtn", "exitBtn" }) {
            if (auto *button = page->findChild<QToolButton *>(QLatin1String(leave)))
                button->click();
        }
        delete page;
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(counterFile));
    QVERIFY(!QFile::exists(parameterFile));
    // The window still holds the deleted label as current and still shows its one item.
    QCOMPARE(curPrintFilePath, path);
    QCOMPARE(m_window->scene()->items().size(), 1);
    QCOMPARE(MessageProbe::take(), messages);
}

// Edit in the label list on a label that cannot be read opens no editor, which would save an empty label over it:
// the file keeps its bytes and the message says why.
void TestMainwindow::shouldNotEditALabelThatCannotBeRead()
{
    m_window->loadCurPrintFile(writeLabel(QStringLiteral("cake.spr"), 100));
    // JSON cut off after its first array opens.
    const QByteArray damaged = "{\"TextItemInfo\": [";
    const QString path = m_env->writeFile(QStringLiteral("Spray/bad.spr"), damaged);

    const QPointer<QWidget> list = openEditor(QStringLiteral("bad"));
    QVERIFY(list);
    QVERIFY(!list->findChild<FileEdit *>());
    // The preview has said so once already.
    QCOMPARE(MessageProbe::take().last(), QStringLiteral("File Spray/bad.spr is empty."));
    // The list page stays open after the refused edit.
    QVERIFY(!list->isHidden());
    list->findChild<QToolButton *>(QStringLiteral("cancelToolBtn"))->click();
    QTRY_VERIFY(list.isNull());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

// Three ways in: the list's Edit with OK, or with Save then Cancel, and the menu with Save then
// Cancel.
void TestMainwindow::shouldKeepAnEditOfTheCurrentLabel_data()
{
    QTest::addColumn<bool>("fromList"); // the label list's Edit, else the press-and-hold menu's
    QTest::addColumn<bool>("withOk"); // OK, else Save and then Cancel

    QTest::newRow("list, OK") << true << true;
    QTest::newRow("list, Save and Cancel") << true << false;
    QTest::newRow("menu, Save and Cancel") << false << false;
}

// The editor writes the label's file; the window's next save (here the print settings') must not write the label
// it held before back over the edit.
void TestMainwindow::shouldKeepAnEditOfTheCurrentLabel()
{
    QFETCH(bool, fromList);
    QFETCH(bool, withOk);
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(path);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    writeLabel(QStringLiteral("cake.spr"), 300); // behind the window's back

    const QPointer<QWidget> list = openEditor(fromList ? QStringLiteral("cake") : QString());
    // `openEditor` records failures without ending this test, so the test stops here rather than
    // use an editor that never opened.
    if (QTest::currentTestFailed())
        return;
    // The editor starts from the label as the window holds it.
    const QPointer<FileEdit> editor = m_window->findChild<FileEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->view()->scene()->items().size(), 1);
    QCOMPARE(editor->view()->scene()->items().first()->x(), 100.0);
    editor->findChild<QToolButton *>(QStringLiteral("textBtn"))->click();
    if (withOk) {
        editor->findChild<QToolButton *>(QStringLiteral("okBtn"))->click();
    } else {
        editor->findChild<QToolButton *>(QStringLiteral("saveBtn"))->click();
        // After a save, Cancel still asks its question; it is answered Yes in advance.
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        editor->findChild<QToolButton *>(QStringLiteral("cancelBtn"))->click();
    }
    QTRY_VERIFY(editor.isNull());
    if (list)
        list->findChild<QToolButton *>(QStringLiteral("cancelToolBtn"))->click();
    QTRY_VERIFY(list.isNull());
    // One item more than the label held at load, added by the editor's text button.
    QCOMPARE(m_window->scene()->items().size(), 2);

    const QPointer<QWidget> dialog = press("printSetBtn");
    QVERIFY(qobject_cast<PrintSetWidget *>(dialog));
    delete dialog;
    // Reloading from disk after the window's save still gives two items, so the save did not write
    // the label's earlier state back.
    m_window->loadCurPrintFile(path);
    QCOMPARE(m_window->scene()->items().size(), 2);
}

void TestMainwindow::shouldKeepTheSerialBufferCleared_data()
{
    QTest::addColumn<bool>("withOk"); // OK, else Cancel and a later reload of the label (printing counters, settings)

    QTest::newRow("saved with OK") << true;
    QTest::newRow("cancelled, label reloaded") << false;
}

namespace {
// Leaves the editor with OK, or with Cancel and Yes to its question.
void leaveEditor(FileEdit *editor, bool withOk)
{
    if (withOk) {
        editor->findChild<QToolButton *>(QStringLiteral("okBtn"))->click();
    } else {
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        editor->findChild<QToolButton *>(QStringLiteral("cancelBtn"))->click();
    }
}
} // namespace

// Clear Buffer in the editor empties the window's rows; neither saving the label nor loading it again may bring
// them back.
void TestMainwindow::shouldKeepTheSerialBufferCleared()
{
    QFETCH(bool, withOk);
    // One list of two row entries, which the data manager reports as two rows.
    const QString path
        = writeLabel(QStringLiteral("serial.spr"), 0, 2, 1, { { QStringLiteral("row 1"), QStringLiteral("row 2") } });
    m_window->loadCurPrintFile(path);
    QCOMPARE(m_window->scene()->m_datamanage.rowCount(), 2);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    openEditor(QString());
    const QPointer<FileEdit> editor = m_window->findChild<FileEdit *>();
    QVERIFY(editor);
    editor->findChild<QToolButton *>(QStringLiteral("externDataManageBtn"))->click();
    QToolButton *clear = editor->findChild<QToolButton *>(QStringLiteral("clearBufferBtn"));
    QVERIFY(clear && clear->isVisible());
    clear->click();
    // The window's own scene loses its rows at the click, before the editor is left.
    QCOMPARE(m_window->scene()->m_datamanage.rowCount(), 0);

    leaveEditor(editor, withOk);
    QTRY_VERIFY(editor.isNull());
    // The reload must keep the serial mode of 2 and still find no rows, whichever way the editor
    // was left.
    m_window->loadCurPrintFile(path);
    QCOMPARE(m_window->scene()->m_datamanage.m_externMode, 2);
    QCOMPARE(m_window->scene()->m_datamanage.rowCount(), 0);
}

void TestMainwindow::shouldKeepThePrintedSerialStateWhenAnEditorLeaves_data()
{
    QTest::addColumn<QString>("opened"); // the label the list's editor opens; empty: the printed one from the menu
    QTest::addColumn<int>("bufferSize"); // typed into the editor's panel; 0: left alone
    QTest::addColumn<bool>("withOk"); // OK, else Cancel
    QTest::addColumn<int>("kept"); // the printed label's buffer size afterwards

    // 10 is the printed label's buffer size. Only a size typed into the printed label itself and
    // saved with OK changes it, to 7.
    QTest::newRow("another serial label, Cancel") << QStringLiteral("other") << 0 << false << 10;
    QTest::newRow("another serial label, OK") << QStringLiteral("other") << 0 << true << 10;
    QTest::newRow("another serial label, size typed, OK") << QStringLiteral("other") << 7 << true << 10;
    QTest::newRow("a plain label, Cancel") << QStringLiteral("plain") << 0 << false << 10;
    QTest::newRow("a plain label, OK") << QStringLiteral("plain") << 0 << true << 10;
    QTest::newRow("printed label, size typed, Cancel") << QString() << 7 << false << 10;
    QTest::newRow("printed label, size typed, OK") << QString() << 7 << true << 7;
    QTest::newRow("printed label from the list, size typed, OK") << QStringLiteral("serial") << 7 << true << 7;
}

// An editor that leaves without saving the printed label leaves its serial rows and buffer size as they were: the
// window's next reload (counters while printing) or save (print settings) must still find them.
void TestMainwindow::shouldKeepThePrintedSerialStateWhenAnEditorLeaves()
{
    QFETCH(QString, opened);
    QFETCH(int, bufferSize);
    QFETCH(bool, withOk);
    QFETCH(int, kept);
    // Printed label with buffer 10; another serial label with 5 and a plain label are there to be
    // opened instead.
    const QString path = writeSerialLabel(QStringLiteral("serial.spr"), 10);
    writeSerialLabel(QStringLiteral("other.spr"), 5);
    writeLabel(QStringLiteral("plain.spr"), 100);
    m_window->loadCurPrintFile(path);
    // The rows are given to the window's scene only after the load, never written to the file.
    m_window->scene()->m_datamanage.m_datalist = { { QStringLiteral("row 1"), QStringLiteral("row 2") } };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    const QPointer<QWidget> list = openEditor(opened);
    if (QTest::currentTestFailed())
        return;
    const QPointer<FileEdit> editor = m_window->findChild<FileEdit *>();
    QVERIFY(editor);
    if (bufferSize > 0) {
        editor->findChild<QToolButton *>(QStringLiteral("externDataManageBtn"))->click();
        auto *box = editor->findChild<QSpinBox *>(QStringLiteral("bufferSizeSpinBox"));
        QVERIFY(box);
        box->setValue(bufferSize);
    }
    leaveEditor(editor, withOk);
    QTRY_VERIFY(editor.isNull());
    if (list)
        list->findChild<QToolButton *>(QStringLiteral("cancelToolBtn"))->click();
    QTRY_VERIFY(list.isNull());

    // What the window's next save (print settings) writes as the label's buffer size.
    QCOMPARE(m_serialDataBufferSize, kept);
    // The counter page while printing reloads the label without saving it first.
    m_window->loadCurPrintFile(path);
    // Two rows after the reload show the window carried its in-memory rows over, whichever editor
    // came and went.
    QCOMPARE(m_window->scene()->m_datamanage.rowCount(), 2);
}

void TestMainwindow::shouldFollowTheCounterPage_data()
{
    QTest::addColumn<bool>("printing");

    // Stopped, the window refreshes the stored texts in place; printing, it reloads the label from
    // its file.
    QTest::newRow("stopped: stored texts refreshed") << false;
    QTest::newRow("printing: label reloaded") << true;
}

void TestMainwindow::shouldFollowTheCounterPage()
{
    QFETCH(bool, printing);
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(path);
    // A serial item whose shown text (0042) differs from its stored text (0041), added only to the
    // window's scene and not to the file.
    auto *serial = new GraphicsSerialNumberItem;
    serial->setPlainText(QStringLiteral("0042"));
    serial->m_storedText = QStringLiteral("0041");
    m_window->scene()->addItem(serial);
    if (printing)
        m_window->printCtrl()->startPrint();
    const QPointer<CounterSet> page = qobject_cast<CounterSet *>(press("counterSetBtn"));
    QVERIFY(page);

    emit page->needSceneToBytes();

    const QList<QGraphicsItem *> items = m_window->scene()->items();
    // While printing, the reload from file drops the added item, leaving 1. Stopped, it stays,
    // giving 2, and takes its shown text as stored.
    QCOMPARE(items.contains(serial), !printing);
    if (!printing)
        QCOMPARE(serial->m_storedText, QStringLiteral("0042"));
    QCOMPARE(items.size(), printing ? 1 : 2);
    QCOMPARE(curPrintFilePath, path);
}

void TestMainwindow::shouldShowTheLevelAfterLogIn()
{
    // Levels are loaded first, so the password typed below maps to a level.
    loadAccessLevels();
    const auto levelIcon = [this] {
        return m_window->findChild<QLabel *>(QStringLiteral("levelLabel"))->pixmap(Qt::ReturnByValue).toImage();
    };
    // `QImage` equality compares formats too, so the resource image is converted to the label's
    // format before comparing.
    QCOMPARE(levelIcon(), QImage(QStringLiteral(":/image/lv0.png")).convertToFormat(levelIcon().format()));
    const QPointer<QWidget> login = press("loginBtn");
    QVERIFY(login);

    login->findChild<QLineEdit *>(QStringLiteral("passwdLineEdit"))->setText(QStringLiteral("947"));
    login->findChild<QAbstractButton *>(QStringLiteral("passwdConfirmBtn"))->click();

    // The level changes to 1 and the icon follows from `lv0` to `lv1`.
    QCOMPARE(currentUserLevel, 1);
    QCOMPARE(levelIcon(), QImage(QStringLiteral(":/image/lv1.png")).convertToFormat(levelIcon().format()));
}

void TestMainwindow::shouldShowStripAndTitleIconsWhole()
{
    auto *strip = m_window->findChild<QWidget *>(QStringLiteral("tittleWidget"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Each strip icon must have a pixmap no taller than the strip's maximum height or its own
    // label, so none is cut off.
    for (const char *name : { "speedLabel", "bulkSupportLabel", "onLineLabel", "levelLabel" }) {
        auto *label = m_window->findChild<QLabel *>(QLatin1String(name));
        const QPixmap icon = label->pixmap(Qt::ReturnByValue);
        QVERIFY2(!icon.isNull(), name);
        QVERIFY2(icon.height() <= strip->maximumHeight(), name);
        QVERIFY2(icon.height() <= label->height(), name);
    }
    auto *title = m_window->findChild<QLabel *>(QStringLiteral("m_tittleLabel"));
    const int titleHeight = title->pixmap(Qt::ReturnByValue).height();
    // The title pixmap is 50 high, and any child label with a pixmap must be no taller.
    QCOMPARE(titleHeight, 50);
    for (QLabel *icon : title->findChildren<QLabel *>()) {
        if (!icon->pixmap(Qt::ReturnByValue).isNull())
            QVERIFY(icon->pixmap(Qt::ReturnByValue).height() <= titleHeight);
    }
}

// Defines `main`, creates the application object and runs this fixture. The moc include is needed
// because the `Q_OBJECT` class is declared in this `.cpp` file.
QTEST_MAIN(TestMainwindow)
#include "tst_mainwindow.moc"

void TestMainwindow::shouldWriteTheLabelAndItsPathOnlyWhenTheyChange_data()
{
    // An empty page means the editor opened from the press-and-hold menu.
    QTest::addColumn<QString>("page");

    QTest::newRow("Print Settings") << "printSetBtn";
    QTest::newRow("Load File") << "loadFileBtn";
    QTest::newRow("Edit File") << QString();
}

// The flash wears with every write: a page that starts from the label the window holds saves it only when it
// differs from the file, and loading the current label again stores its path and its counters only when they
// changed.
void TestMainwindow::shouldWriteTheLabelAndItsPathOnlyWhenTheyChange()
{
    QFETCH(QString, page);
    // Raised for this test only; `cleanup` sets it back to 0.
    currentUserLevel = 2;
    const QString path = writeLabel(QStringLiteral("cake.spr"), 100);
    m_window->loadCurPrintFile(path);
    // Opens the page or the editor, then deletes every direct child marked `WA_DeleteOnClose`, so
    // each opened page runs through its destruction as it would on leaving.
    const auto openAndLeave = [this, &page] {
        if (page.isEmpty())
            openEditor(QString());
        else
            press(page.toLatin1().constData());
        for (QWidget *opened : m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (opened->testAttribute(Qt::WA_DeleteOnClose))
                delete opened;
        }
    };
    openAndLeave(); // the label in the window's own form
    // The write counters start only after the first round, so that round's write of the label in
    // the window's own form is not counted.
    FileWriteCounter label(path);
    FileWriteCounter store(QSettings().fileName());
    FileWriteCounter counters(DevicePaths::counterFilesDir() + QStringLiteral("cake.spr"));

    openAndLeave();
    m_window->loadCurPrintFile(path);
    openAndLeave();

    // After a further visit, a reload of the same label and another visit, none of the label file,
    // the settings store or the counter file was written.
    QCOMPARE(label.count(), 0);
    QCOMPARE(store.count(), 0);
    QCOMPARE(counters.count(), 0);
    QCOMPARE(curPrintFilePath, path);
    QCOMPARE(QSettings().value("FilePath/filePath").toString(), path);
}
