/*
 * Drives the four print settings pages (ParameterWidget, PrintHeadSetWidget, PrintModeSetWidget
 * and PrintAdvanceWidget) with a real print controller. Each test checks what a page shows and
 * what it writes back into the controller's parameters. A test first sets fields of
 * m_ctrl->m_param, then builds one page as a child of a host widget, and with no further call
 * reads the page's children by object name. It compares those children and the parameters with the
 * expected values. Refusal texts a page raises are collected by MessageProbe and compared through
 * take(). The data tables pair a stored value with the value shown and the value left afterwards.
 */
#include "messageprobe.h"
#include "parameterwidget.h"
#include "printadvancewidget.h"
#include "printheadsetwidget.h"
#include "printmodesetwidget.h"
#include "printparameter.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {

// The exact refusal texts the pages raise; tests compare them with what MessageProbe::take()
// returns, so a change to the wording on a page must be matched here.
const QString ReciprocatingRefused = QStringLiteral("Cannot be used with 'Reciprocating printing'.");
const QString RepeatOrStitchingRefused = QStringLiteral("Cannot be used with 'Repeat printing' or 'Stitching'.");

// One stored number of the parameters, read and written as a double, for the load tables.
struct Field
{
    std::function<double(const PrintParameter &)> get;
    std::function<void(PrintParameter &, double)> set;
};

// Wraps a pointer to a PrintParameter member of any arithmetic type so the tables can handle int
// and double fields alike; reads widen to double and writes convert back with T(v), which for an
// integer member drops the fraction, so 25.5 becomes 25.
template <typename T> Field field(T PrintParameter::*member)
{
    return { [member](const PrintParameter &p) { return double(p.*member); },
        [member](PrintParameter &p, double v) { p.*member = T(v); } };
}

// Looks a field up by the name used in the data tables. An unknown name yields a default Field
// whose two functions are empty, and calling either throws std::bad_function_call, so a new table
// row needs its field added here.
Field fieldNamed(const QString &name)
{
    // Built once, on the first call, and shared by every later lookup.
    static const QHash<QString, Field> fields {
        { "HMRdoubleSpraySpace", field(&PrintParameter::HMRdoubleSpraySpace) },
        { "HMRhead1PrintDelay", field(&PrintParameter::HMRhead1PrintDelay) },
        { "HMRautoPrintDelay", field(&PrintParameter::HMRautoPrintDelay) },
        { "HMRrepeatInterval", field(&PrintParameter::HMRrepeatInterval) },
        { "forwardInterval", field(&PrintParameter::forwardInterval) },
        { "reverseInterval", field(&PrintParameter::reverseInterval) },
        { "productionLineSpeed", field(&PrintParameter::productionLineSpeed) },
        { "encoderPPR", field(&PrintParameter::encoderPPR) },
        { "encoderDiameter", field(&PrintParameter::encoderDiameter) },
        { "delayForUVLamp", field(&PrintParameter::delayForUVLamp) },
        { "durationForUVLamp", field(&PrintParameter::durationForUVLamp) },
        { "printGray", field(&PrintParameter::printGray) },
        { "HMRsignalShieldingDistance", field(&PrintParameter::HMRsignalShieldingDistance) },
    };
    return fields.value(name);
}

// Reads the value a page shows in the named box, trying a double spin box first and an integer
// spin box second. When neither exists it returns NaN, which matches none of the expected values
// in the tables, so the comparison fails instead of passing.
double shownValue(QWidget *page, const QString &box)
{
    if (auto *d = page->findChild<QDoubleSpinBox *>(box))
        return d->value();
    if (auto *i = page->findChild<QSpinBox *>(box))
        return i->value();
    return qQNaN();
}

} // namespace

// The four pages of the print settings dialog, each built over a host widget with a print controller whose
// parameters the test sets first.
class TestPrintSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the resources and the guard stay in place for every test
    // function and data row.
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
    }
    void init();
    void cleanup();

    void parameterPageShouldLoadStoredValues_data();
    void parameterPageShouldLoadStoredValues();
    void parameterPageButtonsShouldWriteTheirCodes_data();
    void parameterPageButtonsShouldWriteTheirCodes();
    void parameterPageInDisabledAreaShouldNotPressSprayType();

    void headPageShouldDeriveHeadsUsedFromActivation_data();
    void headPageShouldDeriveHeadsUsedFromActivation();
    void headPageShouldFollowActivationTicks();
    void headPageShouldShiftAllDelaysWithConversion_data();
    void headPageShouldShiftAllDelaysWithConversion();
    void headPageShouldWriteBackOnlyChangedDelays();
    void headPageShouldRefuseStitchingWhileReciprocating_data();
    void headPageShouldRefuseStitchingWhileReciprocating();
    void headPageShouldEditDirectionsOfTheSelectedHead();
    void headPageShouldShowEachDirectionWithItsOwnIcon();
    void headPageInDisabledAreaShouldSelectNoHead();

    void modePageShouldLoadFlagsWithExclusions_data();
    void modePageShouldLoadFlagsWithExclusions();
    void modePageShouldApplyExclusionsOnTicks_data();
    void modePageShouldApplyExclusionsOnTicks();
    void modePageShouldClampAndRaiseLoadedValues_data();
    void modePageShouldClampAndRaiseLoadedValues();
    void modePageHelpButtonsShouldShowTheBoxToolTip();

    void advancePageShouldClampLoadedValues_data();
    void advancePageShouldClampLoadedValues();
    void advancePageShouldFollowItsSwitches();

private:
    // Creates a page of the given type over the controller and the host, and remembers it so the
    // lookup helpers below search its children.
    template <typename Page> Page *build();
    // The lookups search m_page's children by object name and return null when no child of that
    // type has the name, so build must have been called first.
    QWidget *widget(const char *name) const { return m_page->findChild<QWidget *>(QLatin1String(name)); }
    QAbstractButton *button(const char *name) const
    {
        return m_page->findChild<QAbstractButton *>(QLatin1String(name));
    }
    QCheckBox *checkBox(const char *name) const { return m_page->findChild<QCheckBox *>(QLatin1String(name)); }
    QDoubleSpinBox *doubleBox(const char *name) const
    {
        return m_page->findChild<QDoubleSpinBox *>(QLatin1String(name));
    }
    // Uses isVisibleTo rather than isVisible because the host is not shown in most tests; it
    // reports whether the widget would be visible once the page is, which is what the pages' own
    // show and hide calls change.
    bool visible(const char *name) const { return widget(name)->isVisibleTo(m_page); }
    // The visible button of a row that shows checked, or an empty name.
    QString checkedVisible(const QStringList &names) const;

    // Recreated for every test in init and released in cleanup, so no parameters, widgets or
    // environment carry over between data rows.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TevraPrintCtrl> m_ctrl;
    std::unique_ptr<QWidget> m_host;
    // Not owning: the page is a Qt child of m_host and is deleted together with it.
    QWidget *m_page = nullptr;
};

// Runs before every test function and every data row, so each starts from a fresh controller and
// an empty host.
void TestPrintSettingsPages::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_ctrl = std::make_unique<TevraPrintCtrl>();
    m_host = std::make_unique<QWidget>();
    // The globals maxForward and maxReverse are set to 1 here so every test starts with both at 1,
    // whatever an earlier test left behind.
    maxForward = 1;
    maxReverse = 1;
}

// Open message boxes are closed first. The host is deleted before the controller, since deleting
// the host deletes the page that was built over that controller; the environment is released last.
void TestPrintSettingsPages::cleanup()
{
    MessageProbe::closeAll();
    m_page = nullptr;
    m_host.reset();
    m_ctrl.reset();
    m_env.reset();
}

template <typename Page> Page *TestPrintSettingsPages::build()
{
    auto *page = new Page(m_ctrl.get(), m_host.get());
    m_page = page;
    return page;
}

// Walks the names in the given order and returns the first one whose button is both checked and
// visible to the page, so a checked but hidden button counts as no selection. Every name must
// exist on the page, since the button is used without a null check.
QString TestPrintSettingsPages::checkedVisible(const QStringList &names) const
{
    for (const QString &name : names) {
        const QAbstractButton *b = button(qPrintable(name));
        if (b->isChecked() && b->isVisibleTo(m_page))
            return name;
    }
    return QString();
}

void TestPrintSettingsPages::parameterPageShouldLoadStoredValues_data()
{
    // Columns: stored spray mode, dpi code and double-spray spacing. Then the expected checked
    // spray button, whether the spacing row shows, the expected checked dpi button (empty for
    // none), the spacing in its box and the spacing left in the parameters.
    QTest::addColumn<int>("sprayMode");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QString>("sprayShown");
    QTest::addColumn<bool>("spacingRow");
    QTest::addColumn<QString>("dpiShown");
    QTest::addColumn<double>("spacingShown");
    QTest::addColumn<double>("spacingAfter");

    // Worked rows: spray mode 3 matches no button, so the form's default left button shows
    // checked, yet the stored mode stays 3 and, being above 2, still shows the spacing row. A
    // stored 7.0 above the box's range shows 5.0 and is written back as 5.0, while 0.5 below it
    // shows 1.0 but stays 0.5.
    QTest::newRow("right, 500 dpi") << 2 << 223 << 3.0 << "rightSprayBtn" << false << "dpi500Btn" << 3.0 << 3.0;
    QTest::newRow("high quality") << 6 << 255 << 2.5 << "highQualityBtn" << true << "dpi600Btn" << 2.5 << 2.5;
    QTest::newRow("unknown spray type and dpi: form defaults")
        << 3 << 128 << 2.0 << "leftSprayBtn" << true << "dpi600Btn" << 2.0 << 2.0;
    // The dpi codes of the 1200 and 450 dpi rows check a hidden button, which checkedVisible
    // skips, so no dpi button is expected and the stored code is left unchanged.
    QTest::newRow("1200 dpi is a hidden button") << 1 << 510 << 2.0 << "leftSprayBtn" << false << "" << 2.0 << 2.0;
    QTest::newRow("450 dpi is a hidden button") << 1 << 191 << 2.0 << "leftSprayBtn" << false << "" << 2.0 << 2.0;
    QTest::newRow("spacing above the range is written back")
        << 5 << 255 << 7.0 << "hightSpeedBtn" << true << "dpi600Btn" << 5.0 << 5.0;
    QTest::newRow("spacing below the range is kept")
        << 7 << 255 << 0.5 << "alternationBtn" << true << "dpi600Btn" << 1.0 << 0.5;
}

void TestPrintSettingsPages::parameterPageShouldLoadStoredValues()
{
    QFETCH(int, sprayMode);
    QFETCH(int, dpi);
    QFETCH(double, spacing);
    QFETCH(QString, sprayShown);
    QFETCH(bool, spacingRow);
    QFETCH(QString, dpiShown);
    QFETCH(double, spacingShown);
    QFETCH(double, spacingAfter);
    // The page reads these at construction, so they must be set before build.
    PrintParameter &param = m_ctrl->m_param;
    param.sprayMode = quint8(sprayMode);
    param.dpi = dpi;
    param.HMRdoubleSpraySpace = spacing;

    build<ParameterWidget>();

    QCOMPARE(checkedVisible({ "leftSprayBtn", "rightSprayBtn", "highQualityBtn", "hightSpeedBtn", "alternationBtn" }),
        sprayShown);
    // The load never rewrites the spray mode or the dpi code, even when no button matches them.
    QCOMPARE(int(param.sprayMode), sprayMode);
    QCOMPARE(visible("doubleSprayLabel"), spacingRow);
    QCOMPARE(visible("doubleSpraySpinBox"), spacingRow);
    QCOMPARE(checkedVisible({ "dpi150Btn", "dpi200Btn", "dpi300Btn", "dpi400Btn", "dpi450Btn", "dpi500Btn", "dpi550Btn",
                 "dpi600Btn", "dpi1200Btn" }),
        dpiShown);
    QCOMPARE(param.dpi, dpi);
    QCOMPARE(doubleBox("doubleSpraySpinBox")->value(), spacingShown);
    QCOMPARE(param.HMRdoubleSpraySpace, spacingAfter);
    // These dpi buttons and the custom dpi controls stay hidden whatever was loaded; the name
    // doubles as the failure message.
    for (const char *hidden : { "dpi450Btn", "dpi550Btn", "dpi1200Btn", "customDpiCheckBox", "customDpiWidget" })
        QVERIFY2(!visible(hidden), hidden);
}

// Each row clicks one button and gives the dpi code and spray mode expected afterwards, starting
// from Dpi200 and spray mode 1. The spray rows expect the dpi code 85, and pressing left while
// mode 1 is already stored leaves mode 1.
void TestPrintSettingsPages::parameterPageButtonsShouldWriteTheirCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("sprayMode");

    QTest::newRow("150") << "dpi150Btn" << 63 << 1;
    QTest::newRow("300") << "dpi300Btn" << 127 << 1;
    QTest::newRow("500") << "dpi500Btn" << 223 << 1;
    QTest::newRow("600") << "dpi600Btn" << 255 << 1;
    QTest::newRow("right") << "rightSprayBtn" << 85 << 2;
    QTest::newRow("high speed") << "hightSpeedBtn" << 85 << 5;
    QTest::newRow("left pressed again") << "leftSprayBtn" << 85 << 1;
}

void TestPrintSettingsPages::parameterPageButtonsShouldWriteTheirCodes()
{
    QFETCH(QString, name);
    QFETCH(int, dpi);
    QFETCH(int, sprayMode);
    m_ctrl->m_param.dpi = Dpi200;
    m_ctrl->m_param.sprayMode = 1;
    build<ParameterWidget>();

    button(qPrintable(name))->click();

    QCOMPARE(m_ctrl->m_param.dpi, dpi);
    QCOMPARE(int(m_ctrl->m_param.sprayMode), sprayMode);
    // The spacing box follows the resulting spray mode: shown for modes above 2, so for high speed
    // (5) but not for left (1) or right (2).
    QCOMPARE(visible("doubleSpraySpinBox"), sprayMode > 2);
}

// Builds the page while enabled, then disables the host, changes the stored values and reloads
// with initWidgets. In the disabled area the reload takes the new dpi and spacing but keeps the
// left spray button pressed and the spacing box hidden, while the stored mode 6 is left alone.
void TestPrintSettingsPages::parameterPageInDisabledAreaShouldNotPressSprayType()
{
    PrintParameter &param = m_ctrl->m_param;
    param.sprayMode = 1;
    auto *page = build<ParameterWidget>();
    m_host->setEnabled(false);
    param.sprayMode = 6;
    param.dpi = Dpi200;
    param.HMRdoubleSpraySpace = 2.0;

    page->initWidgets();

    QCOMPARE(doubleBox("doubleSpraySpinBox")->value(), 2.0);
    QVERIFY(button("dpi200Btn")->isChecked());
    QVERIFY(button("leftSprayBtn")->isChecked());
    QVERIFY(!visible("doubleSpraySpinBox"));
    QCOMPARE(int(param.sprayMode), 6);
}

// Columns: the activation bit mask (bit 0 for head 1 to bit 3 for head 4) and the heads-used value
// and count expected after loading. The highest activated head n decides both: nozzleNum becomes
// (1 << n) - 1 and nozzleCount n, so mask 5 gives 7 and 3, while mask 0 falls back to all four
// heads, 15 and 4.
void TestPrintSettingsPages::headPageShouldDeriveHeadsUsedFromActivation_data()
{
    QTest::addColumn<int>("activated");
    QTest::addColumn<int>("nozzleNum");
    QTest::addColumn<int>("nozzleCount");

    QTest::newRow("heads 1 and 2") << 3 << 3 << 2;
    QTest::newRow("no head: all four") << 0 << 15 << 4;
    QTest::newRow("heads 1 and 3") << 5 << 7 << 3;
    QTest::newRow("head 4 alone") << 8 << 15 << 4;
}

void TestPrintSettingsPages::headPageShouldDeriveHeadsUsedFromActivation()
{
    QFETCH(int, activated);
    QFETCH(int, nozzleNum);
    QFETCH(int, nozzleCount);
    PrintParameter &param = m_ctrl->m_param;
    param.printHeadActivatedFlag = quint8(activated);
    // Seeded with 1 so the comparisons show whether the page derived both values from the mask.
    param.nozzleNum = 1;
    param.nozzleCount = 1;

    build<PrintHeadSetWidget>();

    QCOMPARE(int(param.nozzleNum), nozzleNum);
    QCOMPARE(int(param.nozzleCount), nozzleCount);
    QCOMPARE(int(param.printHeadActivatedFlag), activated);
    for (int head = 1; head <= 4; ++head) {
        // An activated head shows its tick and its single-head button; an inactive head shows
        // neither.
        const bool on = activated & (1 << (head - 1));
        QCOMPARE(checkBox(qPrintable(QStringLiteral("head%1ActivatedCheckbox").arg(head)))->checkState(),
            on ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(visible(qPrintable(QStringLiteral("singleHead%1Btn").arg(head))), on);
    }
}

void TestPrintSettingsPages::headPageShouldFollowActivationTicks()
{
    PrintParameter &param = m_ctrl->m_param;
    param.printHeadActivatedFlag = 3;
    build<PrintHeadSetWidget>();

    // Ticking head 4 on mask 3 sets bit 3, giving 3 + 8 = 11, and heads used becomes 15 and 4;
    // unticking it returns them to 3 and 2.
    checkBox("head4ActivatedCheckbox")->setChecked(true);
    QCOMPARE(int(param.nozzleNum), 15);
    QCOMPARE(int(param.nozzleCount), 4);
    QCOMPARE(int(param.printHeadActivatedFlag), 11);
    QVERIFY(visible("singleHead4Btn"));

    checkBox("head4ActivatedCheckbox")->setChecked(false);
    QCOMPARE(int(param.nozzleNum), 3);
    QCOMPARE(int(param.nozzleCount), 2);

    // With the last head unticked the heads used stay as they were.
    checkBox("head2ActivatedCheckbox")->setChecked(false);
    checkBox("head1ActivatedCheckbox")->setChecked(false);
    // After head 2 goes, mask 1 gives 1 and 1; unticking head 1 leaves mask 0 but keeps those
    // values, unlike a load of mask 0, which selects all four heads.
    QCOMPARE(int(param.nozzleNum), 1);
    QCOMPARE(int(param.nozzleCount), 1);
    QCOMPARE(int(param.printHeadActivatedFlag), 0);
}

void TestPrintSettingsPages::headPageShouldShiftAllDelaysWithConversion_data()
{
    // Columns: the four stored head delays in millimetres, the offset typed into the box, the
    // button pressed and the four delays expected. Adding 1.5 takes 8999.0 to 9000.0 instead of
    // 9000.5, and reducing by 5.0 takes 3.0 to 0.0 instead of -2.0, so each delay is clamped to
    // 0..9000 on its own.
    QTest::addColumn<QVector<double>>("delays");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QVector<double>>("expected");

    QTest::newRow("add, clamped at the top") << QVector<double> { 10.0, 20.0, 8999.0, 0.0 } << 1.5
                                             << "addGlobalDelayBtn" << QVector<double> { 11.5, 21.5, 9000.0, 1.5 };
    QTest::newRow("reduce, clamped at zero") << QVector<double> { 3.0, 3.0, 10.0, 7.5 } << 5.0 << "reduceGlobalDelayBtn"
                                             << QVector<double> { 0.0, 0.0, 5.0, 2.5 };
}

void TestPrintSettingsPages::headPageShouldShiftAllDelaysWithConversion()
{
    QFETCH(QVector<double>, delays);
    QFETCH(double, offset);
    QFETCH(QString, press);
    QFETCH(QVector<double>, expected);
    PrintParameter &param = m_ctrl->m_param;
    // Encoder sync is on and its pulse count and diameter are set so the controller has the inputs
    // mmToPulses works from; the expected pulses come from the same call.
    param.SyncIsEnable = true;
    param.encoderPPR = 2500;
    param.encoderDiameter = 50;
    param.HMRhead1PrintDelay = delays[0];
    param.HMRhead2PrintDelay = delays[1];
    param.HMRhead3PrintDelay = delays[2];
    param.HMRhead4PrintDelay = delays[3];
    build<PrintHeadSetWidget>();
    doubleBox("offsetDoubleSpin")->setValue(offset);

    button(qPrintable(press))->click();

    const double mm[4]
        = { param.HMRhead1PrintDelay, param.HMRhead2PrintDelay, param.HMRhead3PrintDelay, param.HMRhead4PrintDelay };
    const int pulses[4]
        = { param.printHead1Delay, param.printHead2Delay, param.printHead3Delay, param.printHead4Delay };
    // Each head's pulse field must match the conversion of its clamped millimetre value, so the
    // page rewrites both fields of every head, not only the millimetres.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(mm[i], expected[i]);
        QCOMPARE(pulses[i], m_ctrl->mmToPulses(expected[i]));
    }
}

void TestPrintSettingsPages::headPageShouldWriteBackOnlyChangedDelays()
{
    PrintParameter &param = m_ctrl->m_param;
    // Head 1 is stored above the box's maximum of 9000.0, so the box clamps it and the page writes
    // 9000.0 and its pulses back. Head 2 gets an arbitrary pulse value of 777, so any write-back
    // for that head would show.
    param.HMRhead1PrintDelay = 12000.0;
    param.HMRhead2PrintDelay = -3.0;
    param.printHead2Delay = 777;
    build<PrintHeadSetWidget>();

    QCOMPARE(doubleBox("head1DelaySpinbox")->value(), 9000.0);
    QCOMPARE(param.HMRhead1PrintDelay, 9000.0);
    QCOMPARE(param.printHead1Delay, m_ctrl->mmToPulses(9000.0));
    // The box already showed 0.0, so the stored value and its conversion stay.
    QCOMPARE(doubleBox("head2DelaySpinbox")->value(), 0.0);
    QCOMPARE(param.HMRhead2PrintDelay, -3.0);
    QCOMPARE(param.printHead2Delay, 777);
}

void TestPrintSettingsPages::headPageShouldRefuseStitchingWhileReciprocating_data()
{
    // Columns: whether stitching is stored, whether reciprocating print is on, the refusal
    // expected and whether stitching is on afterwards. Stitching is refused with
    // ReciprocatingRefused both when loaded and when ticked after the load, and accepted either
    // way without reciprocating print.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("reciprocate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stitching");

    QTest::newRow("loaded with reciprocating print") << true << true << ReciprocatingRefused << false;
    QTest::newRow("ticked with reciprocating print") << false << true << ReciprocatingRefused << false;
    QTest::newRow("ticked without") << false << false << QString() << true;
    QTest::newRow("loaded without") << true << false << QString() << true;
}

void TestPrintSettingsPages::headPageShouldRefuseStitchingWhileReciprocating()
{
    QFETCH(bool, stored);
    QFETCH(bool, reciprocate);
    QFETCH(QString, message);
    QFETCH(bool, stitching);
    PrintParameter &param = m_ctrl->m_param;
    param.isNozzleSplice = stored;
    param.isReciprocate = reciprocate;

    build<PrintHeadSetWidget>();
    // Rows that do not store stitching tick the box after the load, so any refusal comes from the
    // tick rather than from loading.
    if (!stored)
        checkBox("spliceCheckbox")->setChecked(true);

    QCOMPARE(MessageProbe::take(), message.isEmpty() ? QStringList() : QStringList(message));
    QCOMPARE(param.isNozzleSplice, stitching);
    QCOMPARE(checkBox("spliceCheckbox")->checkState(), stitching ? Qt::Checked : Qt::Unchecked);
    // With stitching on, the direction widget shows and the single-head direction group hides;
    // without it, the other way round.
    QCOMPARE(visible("directWidget"), stitching);
    QCOMPARE(visible("singleHeadDirect"), !stitching);
}

void TestPrintSettingsPages::headPageShouldEditDirectionsOfTheSelectedHead()
{
    // A direction clicked before any head button goes to nozzle1Dir. The whole-print buttons write
    // printDirect, while the single buttons write the direction of whichever head button was
    // clicked last.
    PrintParameter &param = m_ctrl->m_param;
    param.printHeadActivatedFlag = 2; // head 1 not activated: its button is hidden, yet selected after a load
    param.printDirect = Inverse;
    param.nozzle3Dir = Reverse;
    param.nozzle4Dir = 9;
    build<PrintHeadSetWidget>();
    QVERIFY(button("entireInverseBtn")->isChecked());
    QVERIFY(!visible("singleHead1Btn"));

    button("singleRevInvBtn")->click();
    QCOMPARE(int(param.nozzle1Dir), int(ReverseAndInverse));

    button("entireForwardBtn")->click();
    QCOMPARE(int(param.printDirect), int(Forward));

    button("singleHead2Btn")->click();
    button("singleInverseBtn")->click();
    QCOMPARE(int(param.nozzle2Dir), int(Inverse));

    // Selecting a head shows its stored direction: head 3 shows Reverse, while head 4's stored 9
    // shows the Forward button checked and the stored 9 stays unchanged.
    button("singleHead3Btn")->click();
    QVERIFY(button("singleReverseBtn")->isChecked());
    button("singleHead4Btn")->click();
    QVERIFY(button("singleForwardBtn")->isChecked());
    QCOMPARE(int(param.nozzle3Dir), int(Reverse));
    QCOMPARE(int(param.nozzle4Dir), 9);
}

void TestPrintSettingsPages::headPageShouldShowEachDirectionWithItsOwnIcon()
{
    // Renders each whole-print direction icon unchecked and then checked, turns it into a mask of
    // pixels with alpha above 127 and compares every pair of masks.
    build<PrintHeadSetWidget>();
    const char *const names[] = { "entireForwardBtn", "entireReverseBtn", "entireInverseBtn", "entireRevInvBtn" };
    // The drawn pixels of an icon; two icons must differ in at least a third of them to be told apart at a glance
    // (a symmetric letter turned over differs only at its anti-aliased edges).
    const auto ink = [](const QImage &image) {
        QVector<bool> mask;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                mask << (qAlpha(argb.pixel(x, y)) > 127);
        return mask;
    };
    // Unchecked and checked, as the operator sees the buttons.
    for (QIcon::State state : { QIcon::Off, QIcon::On }) {
        QList<QVector<bool>> masks;
        for (const char *name : names) {
            const QAbstractButton *b = button(name);
            masks << ink(b->icon().pixmap(b->iconSize(), QIcon::Normal, state).toImage());
            // An icon with nothing drawn would pass every pair check against it, since its
            // differing count would equal the other icon's drawn count, so each icon must draw
            // something.
            QVERIFY2(masks.last().count(true) > 0, name);
        }
        for (int i = 0; i < masks.size(); ++i) {
            for (int j = i + 1; j < masks.size(); ++j) {
                // Masks are compared index by index, so both icons must render at the same size.
                QCOMPARE(masks[i].size(), masks[j].size());
                int differing = 0;
                for (int k = 0; k < masks[i].size(); ++k)
                    differing += masks[i][k] != masks[j][k];
                // Worked example: masks with 300 and 240 drawn pixels give drawn = 300, so at
                // least 100 pixels must differ; 99 differing fails because 297 < 300.
                const int drawn = qMax(masks[i].count(true), masks[j].count(true));
                QVERIFY2(differing * 3 >= drawn,
                    qPrintable(QStringLiteral("%1 looks like %2 (%3 of %4 pixels differ)")
                                   .arg(QLatin1String(names[i]), QLatin1String(names[j]))
                                   .arg(differing)
                                   .arg(drawn)));
            }
        }
    }
}

void TestPrintSettingsPages::headPageInDisabledAreaShouldSelectNoHead()
{
    // With stitching and reciprocating print both stored, the refusal is raised even though the
    // host is disabled. Mask 1 gives heads used 1, but no single-head button ends up checked, so
    // after re-enabling, a single direction click has no head to go to and nozzle1Dir reads
    // Forward.
    PrintParameter &param = m_ctrl->m_param;
    param.printHeadActivatedFlag = 1;
    param.isNozzleSplice = true;
    param.isReciprocate = true;
    m_host->setEnabled(false);

    build<PrintHeadSetWidget>();

    QCOMPARE(MessageProbe::take(), QStringList(ReciprocatingRefused));
    QCOMPARE(int(param.nozzleNum), 1);
    QVERIFY(!button("singleHead1Btn")->isChecked());
    m_host->setEnabled(true);
    button("singleInverseBtn")->click();
    QCOMPARE(int(param.nozzle1Dir), int(Forward));
}

void TestPrintSettingsPages::modePageShouldLoadFlagsWithExclusions_data()
{
    // Columns: whether the host is enabled, the stored trigger and flags, then the refusal and the
    // trigger, repeat and reciprocating flags expected. Trigger 3 is auto print and 2 the external
    // signal; loading repeat print switches 3 to 2. Of two exclusive options stored, one is
    // cleared with its refusal: repeat against reciprocating, reciprocating against stitching.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<bool>("encoder");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("reciprocate");
    QTest::addColumn<bool>("stitching");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("triggerAfter");
    QTest::addColumn<bool>("repeatAfter");
    QTest::addColumn<bool>("reciprocateAfter");

    QTest::newRow("auto print, line speed")
        << true << 3 << false << false << false << false << QString() << 3 << false << false;
    QTest::newRow("encoder") << true << 2 << true << false << false << false << QString() << 2 << false << false;
    QTest::newRow("repeat print selects the external signal")
        << true << 3 << false << true << false << false << QString() << 2 << true << false;
    QTest::newRow("repeat and reciprocating: repeat goes")
        << true << 2 << false << true << true << false << ReciprocatingRefused << 2 << false << true;
    QTest::newRow("reciprocating and stitching: reciprocating goes")
        << true << 2 << false << false << true << true << RepeatOrStitchingRefused << 2 << false << false;
    // In a disabled host the load leaves trigger 3 in place even with repeat print stored.
    QTest::newRow("disabled area: the trigger stays")
        << false << 3 << false << true << false << false << QString() << 3 << true << false;
}

void TestPrintSettingsPages::modePageShouldLoadFlagsWithExclusions()
{
    QFETCH(bool, enabled);
    QFETCH(int, trigger);
    QFETCH(bool, encoder);
    QFETCH(bool, repeat);
    QFETCH(bool, reciprocate);
    QFETCH(bool, stitching);
    QFETCH(QString, message);
    QFETCH(int, triggerAfter);
    QFETCH(bool, repeatAfter);
    QFETCH(bool, reciprocateAfter);
    PrintParameter &param = m_ctrl->m_param;
    param.triggerMode = quint8(trigger);
    param.SyncIsEnable = encoder;
    param.isRepeatPrint = repeat;
    param.isReciprocate = reciprocate;
    param.isNozzleSplice = stitching;
    m_host->setEnabled(enabled);

    build<PrintModeSetWidget>();

    QCOMPARE(MessageProbe::take(), message.isEmpty() ? QStringList() : QStringList(message));
    QCOMPARE(int(param.triggerMode), triggerAfter);
    QCOMPARE(param.isRepeatPrint, repeatAfter);
    QCOMPARE(param.isReciprocate, reciprocateAfter);
    QCOMPARE(param.SyncIsEnable, encoder);
    // Each group shows only with its mode: the auto print delay row with trigger 3, the encoder
    // rows with encoder sync and the line speed row without it, the repeat rows with repeat print
    // and the reciprocating tab with reciprocating print. The encoder direction widget stays
    // hidden in every row.
    for (const char *name : { "autoPrintDelaySpin", "minAutoDelayLabel", "autoPrintDelayLabel", "help1ToolButton" })
        QCOMPARE(visible(name), triggerAfter == 3);
    QCOMPARE(button("autoBtn")->isChecked(), triggerAfter == 3);
    for (const char *name :
        { "encoderPulseLabel", "encoderPulseSpinbox", "encoderDiameterLabel", "encoderDiameterSpinbox" })
        QCOMPARE(visible(name), encoder);
    QCOMPARE(visible("ProductionLineSpeedSpinBox"), !encoder);
    QCOMPARE(visible("produtionLineSpeedLabel"), !encoder);
    for (const char *name :
        { "repeatTimesLabel", "repeatSpin", "repeatIntervalLabel", "repeatIntervalSpin", "help2ToolButton" })
        QCOMPARE(visible(name), repeatAfter);
    QCOMPARE(visible("reciprocatePrintTabWidget"), reciprocateAfter);
    QVERIFY(!visible("encoderDirectionWidget"));
}

void TestPrintSettingsPages::modePageShouldApplyExclusionsOnTicks_data()
{
    // Columns: the stored flags, the checkbox or button acted on, then the refusal and the flags
    // and trigger expected. A refused tick is undone, leaving box and flag off; ticking repeat
    // print switches the trigger from 3 to 2, and clicking auto print ends repeat print and
    // restores 3.
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("reciprocate");
    QTest::addColumn<bool>("stitching");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("repeatAfter");
    QTest::addColumn<bool>("reciprocateAfter");
    QTest::addColumn<int>("triggerAfter");

    QTest::newRow("repeat refused while reciprocating")
        << false << true << false << "repeatPrintCheckbox" << ReciprocatingRefused << false << true << 3;
    // Repeat stored at load already switched the trigger to 2, which the refused tick leaves in
    // place.
    QTest::newRow("reciprocating refused while repeating")
        << true << false << false << "reciprocatePrintcheckBox" << RepeatOrStitchingRefused << true << false << 2;
    QTest::newRow("reciprocating refused while stitching")
        << false << false << true << "reciprocatePrintcheckBox" << RepeatOrStitchingRefused << false << false << 3;
    QTest::newRow("repeat on selects the external signal")
        << false << false << false << "repeatPrintCheckbox" << QString() << true << false << 2;
    QTest::newRow("reciprocating on") << false << false << false << "reciprocatePrintcheckBox" << QString() << false
                                      << true << 3;
    QTest::newRow("auto print ends repeat print")
        << true << false << false << "autoBtn" << QString() << false << false << 3;
}

void TestPrintSettingsPages::modePageShouldApplyExclusionsOnTicks()
{
    QFETCH(bool, repeat);
    QFETCH(bool, reciprocate);
    QFETCH(bool, stitching);
    QFETCH(QString, action);
    QFETCH(QString, message);
    QFETCH(bool, repeatAfter);
    QFETCH(bool, reciprocateAfter);
    QFETCH(int, triggerAfter);
    PrintParameter &param = m_ctrl->m_param;
    param.triggerMode = 3;
    param.isRepeatPrint = repeat;
    param.isReciprocate = reciprocate;
    param.isNozzleSplice = stitching;
    build<PrintModeSetWidget>();
    // Every row stores at most one of the exclusive options, so the load raises nothing and any
    // message taken later comes from the action.
    QCOMPARE(MessageProbe::take(), QStringList());

    // checkBox returns null for a name that is not a checkbox, so buttons such as autoBtn are
    // clicked instead; setChecked(true) changes the state and emits toggled as a tick would.
    if (auto *box = checkBox(qPrintable(action)))
        box->setChecked(true);
    else
        button(qPrintable(action))->click();

    QCOMPARE(MessageProbe::take(), message.isEmpty() ? QStringList() : QStringList(message));
    QCOMPARE(param.isRepeatPrint, repeatAfter);
    QCOMPARE(param.isReciprocate, reciprocateAfter);
    QCOMPARE(int(param.triggerMode), triggerAfter);
    QCOMPARE(checkBox("repeatPrintCheckbox")->isChecked(), repeatAfter);
    QCOMPARE(checkBox("reciprocatePrintcheckBox")->isChecked(), reciprocateAfter);
    QCOMPARE(visible("repeatSpin"), repeatAfter);
    QCOMPARE(visible("reciprocatePrintTabWidget"), reciprocateAfter);
    QCOMPARE(visible("autoPrintDelaySpin"), triggerAfter == 3);
}

void TestPrintSettingsPages::modePageShouldClampAndRaiseLoadedValues_data()
{
    // Columns: the field by name, its box, the stored value, the value shown and the value left in
    // the field. Boxes with the print distance as minimum show 54.0 for a smaller value, yet only
    // the repeat interval writes it back. Line speed 150.0 becomes 99.0 and 25.5 becomes 25.0. PPR
    // 0 shows 500, the box's starting value, so no change is signalled and the field keeps 0.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("after");

    // The smallest print distance is 54.0 in every row.
    QTest::newRow("repeat interval raised and written") << "HMRrepeatInterval"
                                                        << "repeatIntervalSpin" << 10.0 << 54.0 << 54.0;
    QTest::newRow("forward interval raised, kept") << "forwardInterval"
                                                   << "forwardPrintIntervalSpinBox" << 10.0 << 54.0 << 10.0;
    QTest::newRow("opposite interval raised, kept") << "reverseInterval"
                                                    << "reversePrintIntervalSpinBox" << 10.0 << 54.0 << 10.0;
    QTest::newRow("auto print spacing raised, kept") << "HMRautoPrintDelay"
                                                     << "autoPrintDelaySpin" << 30.0 << 54.0 << 30.0;
    QTest::newRow("auto print spacing above") << "HMRautoPrintDelay"
                                              << "autoPrintDelaySpin" << 60.25 << 60.25 << 60.25;
    QTest::newRow("line speed cut") << "productionLineSpeed"
                                    << "ProductionLineSpeedSpinBox" << 25.5 << 25.0 << 25.0;
    QTest::newRow("line speed clamped") << "productionLineSpeed"
                                        << "ProductionLineSpeedSpinBox" << 150.0 << 99.0 << 99.0;
    QTest::newRow("PPR below: box already showed it") << "encoderPPR"
                                                      << "encoderPulseSpinbox" << 0.0 << 500.0 << 0.0;
    QTest::newRow("PPR above") << "encoderPPR"
                               << "encoderPulseSpinbox" << 20000.0 << 10000.0 << 10000.0;
    QTest::newRow("diameter below: box already showed it") << "encoderDiameter"
                                                           << "encoderDiameterSpinbox" << 5.0 << 10.0 << 5.0;
}

void TestPrintSettingsPages::modePageShouldClampAndRaiseLoadedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, box);
    QFETCH(double, stored);
    QFETCH(double, shown);
    QFETCH(double, after);
    PrintParameter &param = m_ctrl->m_param;
    // The rows raised to 54.0 take that minimum from HMRauto1, and minAutoDelayLabel must show it
    // with two decimals.
    param.HMRauto1 = 54.0;
    param.isReciprocate = false;
    // The row's field is written through the name table so one test body covers int and double
    // members alike.
    const Field f = fieldNamed(name);
    f.set(param, stored);

    build<PrintModeSetWidget>();

    QCOMPARE(shownValue(m_page, box), shown);
    QCOMPARE(f.get(param), after);
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("minAutoDelayLabel"))->text(), QStringLiteral("54.00"));
}

// The help button must show the repeat interval box's full tooltip. The host has to be shown and
// exposed for a tooltip to appear on screen, and QTRY_COMPARE keeps processing events until the
// text matches or the timeout passes.
void TestPrintSettingsPages::modePageHelpButtonsShouldShowTheBoxToolTip()
{
    PrintParameter &param = m_ctrl->m_param;
    // Trigger 2 with repeat print keeps the repeat rows, including help2ToolButton, visible.
    param.triggerMode = 2;
    param.isRepeatPrint = true;
    param.isReciprocate = false;
    build<PrintModeSetWidget>();
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    const QString help = widget("repeatIntervalSpin")->toolTip();
    QVERIFY(help.startsWith(QStringLiteral("This value is the physical distance")));
    // The tooltip must carry all three lines, so the comparison after the click covers more than a
    // first line.
    QCOMPARE(help.count(QLatin1Char('\n')), 2);

    button("help2ToolButton")->click();

    QTRY_COMPARE(QToolTip::text(), help);
    QVERIFY(QToolTip::isVisible());
}

void TestPrintSettingsPages::advancePageShouldClampLoadedValues_data()
{
    // Same columns as the mode page table. UV delay 50.0 becomes 100.0, UV duration 70000.0
    // becomes 60000.0 and gray 20.0 becomes 10.0, while 1050.0, off the box's step, is kept. A
    // shielding distance of 0.0 shows the print distance 54.0 but stays 0.0, and a gray of 0.0
    // shows 1.0 yet stays 0.0 because the box already showed it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("shown");
    QTest::addColumn<double>("after");

    QTest::newRow("UV delay below") << "delayForUVLamp"
                                    << "UVdelaySpin" << 50.0 << 100.0 << 100.0;
    QTest::newRow("UV delay off the step") << "delayForUVLamp"
                                           << "UVdelaySpin" << 1050.0 << 1050.0 << 1050.0;
    QTest::newRow("UV duration above") << "durationForUVLamp"
                                       << "UVdurationSpin" << 70000.0 << 60000.0 << 60000.0;
    QTest::newRow("gray above, row hidden") << "printGray"
                                            << "graySpinBox" << 20.0 << 10.0 << 10.0;
    QTest::newRow("gray below: box already showed it") << "printGray"
                                                       << "graySpinBox" << 0.0 << 1.0 << 0.0;
    QTest::newRow("shielding below the print distance") << "HMRsignalShieldingDistance"
                                                        << "signalShieldingSpinBox" << 0.0 << 54.0 << 0.0;
    QTest::newRow("shielding above the print distance") << "HMRsignalShieldingDistance"
                                                        << "signalShieldingSpinBox" << 60.0 << 60.0 << 60.0;
}

void TestPrintSettingsPages::advancePageShouldClampLoadedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, box);
    QFETCH(double, stored);
    QFETCH(double, shown);
    QFETCH(double, after);
    // The shielding box's lower bound comes from HMRauto1, so it is set before the page is built.
    m_ctrl->m_param.HMRauto1 = 54.0;
    const Field f = fieldNamed(name);
    f.set(m_ctrl->m_param, stored);

    build<PrintAdvanceWidget>();

    QCOMPARE(shownValue(m_page, box), shown);
    QCOMPARE(f.get(m_ctrl->m_param), after);
}

void TestPrintSettingsPages::advancePageShouldFollowItsSwitches()
{
    // With UV lamp and signal shielding off, their rows are hidden; the continue-print widget and
    // the gray widget stay hidden even though continue-print is stored on and its checkbox shows
    // ticked. Ticking the switches writes the flags and shows the rows, and unticking UV hides its
    // rows again.
    PrintParameter &param = m_ctrl->m_param;
    param.useUVLamp = false;
    param.isSignalShielding = false;
    param.isTriggerContinuePrint = true;
    build<PrintAdvanceWidget>();
    for (const char *name : { "UVdelayLabel", "UVdelaySpin", "UVdurationLabel", "UVdurationSpin",
             "signalShieldingSpinBox", "triggerContinuePrintWidget", "grayWidget" })
        QVERIFY2(!visible(name), name);
    QVERIFY(checkBox("triggerContinuePrintcheckbox")->isChecked());

    checkBox("UVlightcheckBox")->setChecked(true);
    checkBox("signalShieldingCheckBox")->setChecked(true);

    QVERIFY(param.useUVLamp);
    QVERIFY(param.isSignalShielding);
    for (const char *name :
        { "UVdelayLabel", "UVdelaySpin", "UVdurationLabel", "UVdurationSpin", "signalShieldingSpinBox" })
        QVERIFY2(visible(name), name);

    checkBox("UVlightcheckBox")->setChecked(false);
    QVERIFY(!param.useUVLamp);
    QVERIFY(!visible("UVdelaySpin"));
}

// Creates the application object the widgets need and runs each private slot as a test; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPrintSettingsPages)
#include "tst_printsettingspages.moc"
