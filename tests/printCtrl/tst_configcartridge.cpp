/*
 * Tests the cartridge settings page built over a TevraPrintCtrl whose m_param the test fills
 * before construction. It checks how loaded values are clamped into the spin boxes and written
 * back, how the auto-jet and beep checkboxes feed the parameters, and how the access-level gate
 * behaves. The globals currentUserLevel and configLevel are set by individual tests and reset to 0
 * in cleanup, and message boxes collected by MessageProbe are closed after each test. Pages are
 * parented to m_host, and cleanup destroys m_host before m_ctrl, so each page is deleted while its
 * controller still exists.
 */
#include "accesslevel.h"
#include "configcartridge.h"
#include "latershot.h"
#include "messageprobe.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
// The exact text expected when a user below the level is turned away; it is compared verbatim.
const QString NoPermission = QStringLiteral("Sorry,you don't have the permission to access this interface.");
}

// The cartridge page over a host widget, with a print controller whose parameters the test sets first.
class TestConfigCartridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
    }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_ctrl = std::make_unique<TevraPrintCtrl>();
        m_host = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        MessageProbe::closeAll();
        currentUserLevel = 0;
        configLevel = 0;
        m_host.reset();
        m_ctrl.reset();
        m_env.reset();
    }

    void shouldClampLoadedValuesAndWriteBackOnlyChangedOnes_data();
    void shouldClampLoadedValuesAndWriteBackOnlyChangedOnes();
    void shouldShowAutoJetRowsWithAutoJet();
    void shouldBeClosedAtOnceBelowTheConfigLevel_data();
    void shouldBeClosedAtOnceBelowTheConfigLevel();

private:
    // The page is owned by m_host, and the tests never delete it themselves.
    ConfigCartridge *build() { return new ConfigCartridge(m_ctrl.get(), m_host.get()); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TevraPrintCtrl> m_ctrl;
    std::unique_ptr<QWidget> m_host;
};

void TestConfigCartridge::shouldClampLoadedValuesAndWriteBackOnlyChangedOnes_data()
{
    QTest::addColumn<double>("printVol");
    QTest::addColumn<double>("printPulse");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QVector<double>>("shown");
    QTest::addColumn<QVector<double>>("after");

    // Values inside the boxes' ranges are shown and kept as they are. Values above are clamped to
    // 11.2, 2.8, 600 and 30, and those clamped values are written back into m_param.
    QTest::newRow("in range") << 9.5 << 2.2 << 120 << 12 << QVector<double> { 9.5, 2.2, 120, 12 }
                              << QVector<double> { 9.5, 2.2, 120, 12 };
    QTest::newRow("above: clamped and written")
        << 12.0 << 3.0 << 900 << 40 << QVector<double> { 11.2, 2.8, 600, 30 } << QVector<double> { 11.2, 2.8, 600, 30 };
    // The boxes show 8.7, 1.6, 10 and 5 before the load: a value clamped to what they showed is not written.
    QTest::newRow("below: clamped, written only where the box changed")
        << 6.0 << 1.5 << 5 << 1 << QVector<double> { 7.0, 1.6, 10, 5 } << QVector<double> { 7.0, 1.5, 5, 1 };
}

void TestConfigCartridge::shouldClampLoadedValuesAndWriteBackOnlyChangedOnes()
{
    QFETCH(double, printVol);
    QFETCH(double, printPulse);
    QFETCH(int, interval);
    QFETCH(int, quantity);
    QFETCH(QVector<double>, shown);
    QFETCH(QVector<double>, after);
    // Fields are set through this reference before build(), so the page loads them in its
    // constructor.
    PrintParameter &p = m_ctrl->m_param;
    p.printVol = printVol;
    p.printPulse = printPulse;
    p.autojetInterval = interval;
    p.autojetQuantity = quint8(quantity);

    ConfigCartridge *page = build();

    QCOMPARE(page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_printVol"))->value(), shown[0]);
    QCOMPARE(page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_printPulse"))->value(), shown[1]);
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("autojetIntervalSpinBox"))->value(), int(shown[2]));
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("autojetQuantitySpinBox"))->value(), int(shown[3]));
    // m_param is read after construction to see which values the page's change handlers wrote
    // back.
    QCOMPARE(p.printVol, after[0]);
    QCOMPARE(p.printPulse, after[1]);
    QCOMPARE(p.autojetInterval, int(after[2]));
    QCOMPARE(int(p.autojetQuantity), int(after[3]));
}

void TestConfigCartridge::shouldShowAutoJetRowsWithAutoJet()
{
    PrintParameter &p = m_ctrl->m_param;
    // Auto-jet off and sound on before construction, so the four interval and quantity rows must
    // start hidden and the beep box checked.
    p.isAutoJet = false;
    p.isSound = true;
    ConfigCartridge *page = build();
    const QStringList rows { "intervalLabel", "autojetIntervalSpinBox", "quantityLabel", "autojetQuantitySpinBox" };
    // True if any of the four rows would be visible once the page is shown; isVisibleTo answers
    // this without showing the page.
    const auto rowsVisible = [&] {
        for (const QString &name : rows)
            if (page->findChild<QWidget *>(name)->isVisibleTo(page))
                return true;
        return false;
    };
    QVERIFY(!rowsVisible());
    QVERIFY(page->findChild<QCheckBox *>(QStringLiteral("beepCheckBox"))->isChecked());
    // These three widgets must stay hidden in this configuration.
    for (const char *hidden : { "turnOffScreenWidget", "autoTurnOffPrint", "preheatedModuleWidget" })
        QVERIFY2(!page->findChild<QWidget *>(QLatin1String(hidden))->isVisibleTo(page), hidden);

    // Checking the box must update m_param.isAutoJet at once and show all four rows.
    page->findChild<QCheckBox *>(QStringLiteral("autojetCheckBox"))->setChecked(true);
    QVERIFY(p.isAutoJet);
    QVERIFY(rowsVisible());

    // A refill runs the slots even when nothing changed since.
    page->findChild<QWidget *>(QStringLiteral("autojetQuantitySpinBox"))->hide();
    page->initWidgets();
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("autojetQuantitySpinBox"))->isVisibleTo(page));

    page->findChild<QCheckBox *>(QStringLiteral("beepCheckBox"))->setChecked(false);
    QVERIFY(!p.isSound);
}

void TestConfigCartridge::shouldBeClosedAtOnceBelowTheConfigLevel_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("level reached") << 2 << 2 << true;
    QTest::newRow("level too low") << 1 << 2 << false;
}

void TestConfigCartridge::shouldBeClosedAtOnceBelowTheConfigLevel()
{
    QFETCH(int, userLevel);
    QFETCH(int, required);
    QFETCH(bool, enabled);
    // Both levels are set before build(), since the page's enabled state is expected straight from
    // construction.
    currentUserLevel = userLevel;
    configLevel = required;
    m_ctrl->m_param.printVol = 9.0;

    ConfigCartridge *page = build();
    // Right after construction the enabled state already matches the row, the value is loaded
    // either way, and no message has been shown.
    QCOMPARE(page->isEnabled(), enabled);
    QCOMPARE(page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_printVol"))->value(), 9.0);
    QCOMPARE(MessageProbe::shown(), QStringList());

    // The gate runs from the page's one-second shot, due before this one.
    QVERIFY(LaterShot(1100).wait());
    // Only the too-low row expects the permission text, exactly once, and the gate must leave the
    // enabled state as it was.
    QCOMPARE(MessageProbe::take(), enabled ? QStringList() : QStringList(NoPermission));
    QCOMPARE(page->isEnabled(), enabled);
}

QTEST_MAIN(TestConfigCartridge)
#include "tst_configcartridge.moc"
