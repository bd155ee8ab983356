/*
 * Tests the print settings dialog against a print controller that is built fresh for each test,
 * inside a 1024 x 600 parent window and a test environment that holds the log file and the stored
 * settings. Each test sets the controller's parameters, opens the dialog with open() and works its
 * buttons by object name. It then checks the page layout, the log records and signals on exit, the
 * stored parameters, the page stack or the access gate. init and cleanup set and reset
 * process-wide values (needLog, the log state, the user and print-mode levels), so each test
 * starts from the same globals. Log checks read the file before and after exit and compare only
 * the records added in between.
 */
#include "accesslevel.h"
#include "filesizelimit.h"
#include "messageprobe.h"
#include "mylog.h"
#include "parameterwidget.h"
#include "printadvancewidget.h"
#include "printheadsetwidget.h"
#include "printmodesetwidget.h"
#include "printparameter.h"
#include "printsetwidget.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Text of the message the dialog is expected to show when the current user level is below the
// print-mode level, taken by MessageProbe in shouldGateOnlyThePageArea.
const QString NoPermission = QStringLiteral("Sorry,you don't have the permission to access this interface.");

// Changes of the parameters made while the dialog is open, by name.
void applyChange(const QString &change, PrintParameter &p)
{
    // Edits are made after open(), so the dialog saw the old values and can compare them on exit.
    // An empty or unmatched name changes nothing, which the "nothing" rows rely on.
    if (change == "dpi 1200")
        p.dpi = Dpi1200;
    else if (change == "dpi 300")
        p.dpi = Dpi300;
    else if (change == "four heads")
        p.nozzleNum = 15;
    else if (change == "odd head mask")
        p.nozzleNum = 5;
    else if (change == "reverse and inverse")
        p.printDirect = ReverseAndInverse;
    else if (change == "unknown direction")
        p.printDirect = 7;
    else if (change == "stitching on")
        p.isNozzleSplice = true;
    else if (change == "head 2 inverse")
        p.nozzle2Dir = Inverse;
    else if (change == "heads 1 and 4") {
        // Two head directions change in one exit, so the row can check that the two lines come out
        // in head order.
        p.nozzle1Dir = Reverse;
        p.nozzle4Dir = ReverseAndInverse;
    } else if (change == "head 3 unknown")
        p.nozzle3Dir = 9;
    else if (change == "encoder on with PPR") {
        // Turns the encoder on together with a PPR change. The row expects only "Encoder is on.",
        // so the PPR is not reported alongside it.
        p.SyncIsEnable = true;
        p.encoderPPR = 3000;
    } else if (change == "encoder values") {
        p.encoderPPR = 3000;
        p.encoderDiameter = 60;
    } else if (change == "line speed") {
        p.productionLineSpeed = 12.5;
    } else if (change == "dpi and line speed") {
        p.dpi = Dpi150;
        // The baseline speed is 30.0. This differs only in the eighth significant digit, yet the
        // row expects a line reading "30", so the change is detected but printed with six
        // significant digits.
        p.productionLineSpeed = 30.0000001;
    } else if (change == "fields not compared") {
        // None of these fields is expected to produce a log line or a fresh-data request.
        p.useUVLamp = !p.useUVLamp;
        p.triggerMode = 2;
        p.HMRhead1PrintDelay = 12.0;
        p.isRepeatPrint = true;
    }
}

// The records of the log file: the text after "[time]:" of each record line.
QStringList logRecords(const QString &path)
{
    QFile file(path);
    // A log that cannot be opened reads as no records, so a missing file compares equal to an
    // empty expectation.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList records;
    // Records are split on CRLF. A line counts only if it starts with '[' and has "]:" after that,
    // and the text after the two characters of "]:" is kept.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
        const int end = line.indexOf(QStringLiteral("]:"));
        if (line.startsWith(QLatin1Char('[')) && end > 0)
            records << line.mid(end + 2);
    }
    return records;
}

} // namespace

// The print settings dialog over a 1024 x 600 parent, with a print controller whose parameters the test sets.
class TestPrintSetWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
    }
    void init();
    void cleanup();

    void shouldCoverItsParentAndFitEveryPage();
    void shouldReportAndLogChangesOnExit_data();
    void shouldReportAndLogChangesOnExit();
    void shouldStoreTheParametersOnExit();
    void shouldShowThatTheParametersCouldNotBeStoredOnExit();
    void shouldCreatePagesOnceAndRefillAllButAdvance();
    void shouldGateOnlyThePageArea_data();
    void shouldGateOnlyThePageArea();

private:
    PrintSetWidget *open();
    QAbstractButton *button(const char *name) const
    {
        return m_dialog->findChild<QAbstractButton *>(QLatin1String(name));
    }
    QStackedWidget *stack() const { return m_dialog->findChild<QStackedWidget *>(QStringLiteral("stackedWidget")); }

    // Owns the temporary environment. It is created first in init and released last in cleanup,
    // because the log file path lives inside it.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TevraPrintCtrl> m_ctrl;
    // Parent of the dialog. Resetting it in cleanup deletes any dialog still open, and it is reset
    // before m_ctrl so that no dialog outlives the controller it was given.
    std::unique_ptr<QWidget> m_window;
    // QPointer turns null once the dialog is deleted, which is how the tests see that exit
    // destroyed it.
    QPointer<PrintSetWidget> m_dialog;
};

void TestPrintSetWidget::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_ctrl = std::make_unique<TevraPrintCtrl>();
    PrintParameter &p = m_ctrl->m_param;
    // Nothing here is changed by merely opening the pages.
    p.printHeadActivatedFlag = 3;
    // 3 is the nozzle number the _data rows expect in sendNozzleNum when no change touches it.
    p.nozzleNum = 3;
    p.isReciprocate = false;
    m_window = std::make_unique<QWidget>();
    m_window->resize(1024, 600);
    // Logging is enabled and the log file is restarted inside the fresh environment with only the
    // parameter-modify type added, so each test's records start from this state.
    needLog = true;
    MyLog::logActive = false;
    MyLog::clearLogType();
    MyLog::startLog(m_env->filePath(QStringLiteral("Spray/log.txt")));
    MyLog::addLogType(ParameterModify);
}

void TestPrintSetWidget::cleanup()
{
    // Closes message boxes left open by a failing test so that they cannot block or leak into the
    // next one.
    MessageProbe::closeAll();
    MyLog::logActive = false;
    MyLog::logPath.clear();
    needLog = false;
    // The access levels are process-wide, and leaving them raised would change the gate seen by
    // later tests.
    currentUserLevel = 0;
    printModeLevel = 0;
    m_window.reset();
    m_ctrl.reset();
    m_env.reset();
}

PrintSetWidget *TestPrintSetWidget::open()
{
    // Parented to m_window, so its size can be compared with the 1024 x 600 parent.
    m_dialog = new PrintSetWidget(m_ctrl.get(), m_window.get());
    return m_dialog;
}

void TestPrintSetWidget::shouldCoverItsParentAndFitEveryPage()
{
    QFile sheet(QStringLiteral(":/qss/myMainWindow.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // Page minimum sizes depend on the application style sheet, so it is loaded from resources
    // before the layout is measured and cleared at the end.
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    PrintParameter &p = m_ctrl->m_param;
    // Every row a page can show: stitching, auto print, encoder, repeat print, UV lamp and shielding.
    p.isNozzleSplice = true;
    p.SyncIsEnable = true;
    p.isRepeatPrint = true;
    p.useUVLamp = true;
    p.isSignalShielding = true;
    p.sprayMode = 6;
    open();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // The dialog is expected to fill its parent exactly, with a 220-pixel navigation column and
    // the parameter page selected first.
    QCOMPARE(m_dialog->size(), QSize(1024, 600));
    QCOMPARE(m_dialog->findChild<QWidget *>(QStringLiteral("navigationWidget"))->width(), 220);
    QVERIFY(button("parameterBtn")->isChecked());
    QVERIFY(qobject_cast<ParameterWidget *>(stack()->currentWidget()));
    // Each page is shown in turn, and its minimum size hint must fit within the stack in both
    // directions, else rows would be clipped.
    for (const char *name : { "parameterBtn", "printHeadBtn", "printModeBtn", "adavanceBtn" }) {
        button(name)->click();
        QWidget *page = stack()->currentWidget();
        QVERIFY2(page->minimumSizeHint().width() <= stack()->width(), name);
        QVERIFY2(page->minimumSizeHint().height() <= stack()->height(), name);
    }
    // The other rows of the Print Mode page: trigger by auto print with reciprocating print.
    p.isRepeatPrint = false;
    p.isNozzleSplice = false;
    p.triggerMode = 3;
    p.isReciprocate = true;
    // Clicking the page button again refills it from the changed parameters, as
    // shouldCreatePagesOnceAndRefillAllButAdvance checks, so the alternative rows are the ones
    // measured.
    button("printModeBtn")->click();
    QVERIFY(stack()->currentWidget()->minimumSizeHint().height() <= stack()->height());
    qApp->setStyleSheet(QString());
}

void TestPrintSetWidget::shouldReportAndLogChangesOnExit_data()
{
    // The dpi code set before opening, whether the encoder is on, needLog, the change name, the
    // log records expected on exit, the argument expected in needFreshData, and the value expected
    // in sendNozzleNum.
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("encoder");
    QTest::addColumn<bool>("logging");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<int>("nozzleNum");

    const QStringList none;
    QTest::newRow("nothing") << 255 << false << true << "" << none << false << 3;
    QTest::newRow("nothing at 1200 dpi") << 510 << false << true << "" << none << false << 3;
    // A change to 1200 dpi still asks for fresh data (fresh true) but writes no log line.
    QTest::newRow("to 1200 dpi: no line") << 255 << false << true << "dpi 1200" << none << true << 3;
    QTest::newRow("to 300 dpi") << 510 << false << true << "dpi 300" << QStringList { "Change DPI to 300." } << true
                                << 3;
    QTest::newRow("four heads") << 255 << false << true << "four heads"
                                << QStringList { "Change the print head parameter to 15." } << true << 15;
    QTest::newRow("odd head mask: no line") << 255 << false << true << "odd head mask" << none << true << 5;
    QTest::newRow("direction") << 255 << false << true << "reverse and inverse"
                               << QStringList { "Change the print direction to ReverseAndInverse." } << true << 3;
    QTest::newRow("unknown direction: no line") << 255 << false << true << "unknown direction" << none << true << 3;
    QTest::newRow("stitching") << 255 << false << true << "stitching on" << QStringList { "Splicing is on." } << true
                               << 3;
    QTest::newRow("head 2 direction") << 255 << false << true << "head 2 inverse"
                                      << QStringList { "Change the head 2 print direction to Inverse." } << true << 3;
    QTest::newRow("heads 1 and 4 in order") << 255 << false << true << "heads 1 and 4"
                                            << QStringList { "Change the head 1 print direction to Reverse.",
                                                   "Change the head 4 print direction to ReverseAndInverse." }
                                            << true << 3;
    QTest::newRow("unknown head direction: no line") << 255 << false << true << "head 3 unknown" << none << true << 3;
    QTest::newRow("encoder on ends the comparison")
        << 255 << false << true << "encoder on with PPR" << QStringList { "Encoder is on." } << true << 3;
    QTest::newRow("encoder values") << 255 << true << true << "encoder values"
                                    << QStringList { "Change the PPR to 3000.", "Change encoder diameter to 60." }
                                    << true << 3;
    QTest::newRow("line speed") << 255 << false << true << "line speed"
                                << QStringList { "Change production line speed to 12.5." } << true << 3;
    // With the encoder on, the line speed is not compared: no line, and fresh stays false.
    QTest::newRow("line speed with the encoder on: not compared")
        << 255 << true << true << "line speed" << none << false << 3;
    QTest::newRow("six significant digits")
        << 255 << false << true << "dpi and line speed"
        << QStringList { "Change DPI to 150.", "Change production line speed to 30." } << true << 3;
    QTest::newRow("fields not compared") << 255 << false << true << "fields not compared" << none << false << 3;
    // needLog off suppresses the log line only; the fresh-data request still reports the change.
    QTest::newRow("logging off") << 255 << false << false << "reverse and inverse" << none << true << 3;
}

void TestPrintSetWidget::shouldReportAndLogChangesOnExit()
{
    QFETCH(int, dpi);
    QFETCH(bool, encoder);
    QFETCH(bool, logging);
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    QFETCH(bool, fresh);
    QFETCH(int, nozzleNum);
    PrintParameter &p = m_ctrl->m_param;
    p.dpi = dpi;
    p.SyncIsEnable = encoder;
    // Baseline speed, so that the line-speed rows differ from it by a known amount.
    p.productionLineSpeed = 30.0;
    needLog = logging;
    open();
    // Spies are attached after open(), so they count only what exit emits.
    QSignalSpy nozzle(m_dialog.data(), &PrintSetWidget::sendNozzleNum);
    QSignalSpy refresh(m_dialog.data(), &PrintSetWidget::needFreshData);
    const QString log = m_env->filePath(QStringLiteral("Spray/log.txt"));
    // Records already in the log before exit are skipped by comparing only what follows them.
    const QStringList before = logRecords(log);

    applyChange(change, p);
    button("exitBtn")->click();

    QCOMPARE(logRecords(log).mid(before.size()), lines);
    QCOMPARE(nozzle.count(), 1);
    QCOMPARE(nozzle.first().first().value<uchar>(), uchar(nozzleNum));
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.first().first().toBool(), fresh);
    // The dialog may be deleted after the click returns, so its deletion is polled.
    QTRY_VERIFY(m_dialog.isNull());
}

void TestPrintSetWidget::shouldStoreTheParametersOnExit()
{
    m_ctrl->m_param.dpi = Dpi600;
    open();
    button("dpi300Btn")->click();
    // The print-mode page is created only when first shown, so it is opened before its encoder box
    // is looked up.
    button("printModeBtn")->click();
    m_dialog->findChild<QCheckBox *>(QStringLiteral("encoderCheckBox"))->setChecked(true);

    button("exitBtn")->click();

    // A fresh controller reads the stored parameters, so this checks what exit wrote rather than
    // what stayed in memory.
    TevraPrintCtrl reader;
    QCOMPARE(reader.m_param.dpi, int(Dpi300));
    QVERIFY(reader.m_param.SyncIsEnable);
}

// A full disk: the dialog closes as always and the parameters stay in use, but the operator learns that they would
// be gone after the next power-off.
void TestPrintSetWidget::shouldShowThatTheParametersCouldNotBeStoredOnExit()
{
    m_ctrl->m_param.dpi = Dpi600;
    open();
    button("dpi300Btn")->click();
    {
        // The limit is scoped and the deletion is awaited inside it, so the store on exit happens
        // while writes are capped at zero bytes.
        FileSizeLimit full(0);
        button("exitBtn")->click();
        QTRY_VERIFY(m_dialog.isNull());
    }
    QCOMPARE(MessageProbe::take(), QStringList { "The settings could not be stored." });
    // The change still takes effect in memory even though it could not be stored.
    QCOMPARE(m_ctrl->m_param.dpi, int(Dpi300));
}

void TestPrintSetWidget::shouldCreatePagesOnceAndRefillAllButAdvance()
{
    PrintParameter &p = m_ctrl->m_param;
    p.SyncIsEnable = false;
    p.useUVLamp = false;
    p.dpi = Dpi600;
    open();
    // Besides the parameter page, the stack holds two other widgets from the start, and the counts
    // below include them.
    const int placeholders = 2;
    QCOMPARE(stack()->count(), placeholders + 1);
    for (const char *name : { "printHeadBtn", "printModeBtn", "adavanceBtn" })
        button(name)->click();
    // Each of the other three pages is added once on its first visit.
    QCOMPARE(stack()->count(), placeholders + 4);

    p.SyncIsEnable = true;
    p.useUVLamp = true;
    p.dpi = Dpi150;
    p.printHeadActivatedFlag = 1;
    for (const char *name : { "parameterBtn", "printHeadBtn", "printModeBtn", "adavanceBtn" })
        button(name)->click();

    // Revisiting every page after the parameter change adds no page.
    QCOMPARE(stack()->count(), placeholders + 4);
    QCOMPARE(m_dialog->findChildren<PrintModeSetWidget *>().size(), 1);
    // The first three pages show the new values (150 dpi, only head 1 active with flag 1, encoder
    // on). The advance page keeps the UV lamp unchecked from its first fill.
    QVERIFY(button("dpi150Btn")->isChecked());
    QVERIFY(!m_dialog->findChild<QCheckBox *>(QStringLiteral("head2ActivatedCheckbox"))->isChecked());
    QVERIFY(m_dialog->findChild<QCheckBox *>(QStringLiteral("encoderCheckBox"))->isChecked());
    QVERIFY(!m_dialog->findChild<QCheckBox *>(QStringLiteral("UVlightcheckBox"))->isChecked());
    QVERIFY(qobject_cast<PrintAdvanceWidget *>(stack()->currentWidget()));
}

void TestPrintSetWidget::shouldGateOnlyThePageArea_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("enabled");

    // Access is granted when the user level is at least the required level. Required level 3 is
    // not reached by level 2, the highest level in these rows.
    QTest::newRow("open to all") << 0 << 0 << true;
    QTest::newRow("level reached") << 1 << 1 << true;
    QTest::newRow("level 2 over 1") << 2 << 1 << true;
    QTest::newRow("level too low") << 1 << 2 << false;
    QTest::newRow("locked for every level") << 2 << 3 << false;
}

void TestPrintSetWidget::shouldGateOnlyThePageArea()
{
    QFETCH(int, userLevel);
    QFETCH(int, required);
    QFETCH(bool, enabled);
    currentUserLevel = userLevel;
    printModeLevel = required;
    m_ctrl->m_param.dpi = Dpi600;
    open();

    // Only the page stack is disabled, and the refusal is shown once, at opening.
    QCOMPARE(stack()->isEnabled(), enabled);
    QCOMPARE(MessageProbe::take(), enabled ? QStringList() : QStringList(NoPermission));
    // A disabled button ignores click(), and children of a disabled stack are disabled, so the dpi
    // stays at 600 when access is refused.
    button("dpi300Btn")->click();
    QCOMPARE(m_ctrl->m_param.dpi, enabled ? int(Dpi300) : int(Dpi600));

    // Navigation stays usable even when access is refused.
    button("printHeadBtn")->click();
    QVERIFY(qobject_cast<PrintHeadSetWidget *>(stack()->currentWidget()));
    QSignalSpy refresh(m_dialog.data(), &PrintSetWidget::needFreshData);
    QSignalSpy nozzle(m_dialog.data(), &PrintSetWidget::sendNozzleNum);
    // Exit still emits both signals and stores the settings, whatever the level.
    button("exitBtn")->click();
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(nozzle.count(), 1);
    QTRY_VERIFY(m_dialog.isNull());
    QVERIFY(QSettings().childGroups().contains(QStringLiteral("PrintSettings")));
}

QTEST_MAIN(TestPrintSetWidget)
#include "tst_printsetwidget.moc"
