/*
 * Qt Test suite for the NetWorkSet settings page, which reads and writes shared globals
 * (addresses, port, tcpMode, isAutoStart, user and required levels). QtTest runs init before each
 * test function, giving it a fresh TestEnvironment and RecordingCommandRunner. cleanup runs after
 * each one: it deletes leftover top-level widgets, resets the globals, then drops both objects.
 * Each test sets globals, builds a page, drives its widgets by object name, and checks the field
 * text, the NetAddress group in QSettings, the recorded command lines and the messages caught by
 * MessageProbe.
 */
#include "accesslevel.h"
#include "messageprobe.h"
#include "netaddress.h"
#include "networkset.h"
#include "recordingcommandrunner.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Lines = QList<QStringList>;

class TestNetWorkSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shouldShowTheValuesInMemoryAndStoreThemWhenDestroyed();
    void shouldShowFirstStartValues();
    void shouldApplyTheFieldsInInterfaceOrder_data();
    void shouldApplyTheFieldsInInterfaceOrder();
    void shouldOnlyShowAndHideForTheRoleButtons();
    void shouldSetAutoStartAtOnce();
    void shouldOpenOnlyForHighEnoughLevels_data();
    void shouldOpenOnlyForHighEnoughLevels();
    void shouldShowTheServiceState();

private:
    // Returns null when no child of type T has that object name; the tests call through the result
    // at once, so the names must match the page's widgets.
    template <typename T> T *child(QWidget *page, const char *name)
    {
        return page->findChild<T *>(QLatin1String(name));
    }

    // Recreated for every test in init and released in cleanup, so recorded calls never carry over
    // between tests.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
};

void TestNetWorkSet::initTestCase()
{
    initApplicationResources();
    installSlotConnectionGuard();
}

void TestNetWorkSet::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
}

void TestNetWorkSet::cleanup()
{
    // Pages created with new and left undeleted by a failing test would otherwise remain into the
    // next test.
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    // NetWorkSet reads these globals when built, so they go back to defaults before the next test
    // sets its own.
    currentUserLevel = 0;
    networkSetLevel = 0;
    tcpMode = 0;
    isAutoStart = false;
    m_runner.reset();
    m_env.reset();
}

void TestNetWorkSet::shouldShowTheValuesInMemoryAndStoreThemWhenDestroyed()
{
    localIP = QStringLiteral("10.1.2.3");
    serverIP = QString();
    serverPort = 9100;
    gateway = QStringLiteral("10.1.2.1");
    netmask = QStringLiteral("255.255.255.0");
    auto *page = new NetWorkSet(nullptr);
    // The page deletes itself on close, but here it is deleted directly to trigger the store.
    QVERIFY(page->testAttribute(Qt::WA_DeleteOnClose));
    const auto text = [page](const char *name) { return page->findChild<QLineEdit *>(QLatin1String(name))->text(); };
    QCOMPARE(text("localIPlineEdit"), QStringLiteral("10.1.2.3"));
    QCOMPARE(text("serverIPlineEdit"), QString());
    QCOMPARE(text("serverPortlineEdit"), QStringLiteral("9100"));
    QCOMPARE(text("gatewayLineedit"), QStringLiteral("10.1.2.1"));
    QCOMPARE(text("netmaskLineedit"), QStringLiteral("255.255.255.0"));
    // Before destruction nothing has been written to the NetAddress group; the values reach
    // QSettings only once the page is destroyed.
    QVERIFY(!QSettings().childGroups().contains(QStringLiteral("NetAddress")));

    delete page;

    QCOMPARE(QSettings().value("NetAddress/localIP").toString(), QStringLiteral("10.1.2.3"));
    QCOMPARE(QSettings().value("NetAddress/serverPort").toInt(), 9100);
    // Showing and storing the values runs no commands.
    QVERIFY(m_runner->calls.isEmpty());
}

void TestNetWorkSet::shouldShowFirstStartValues()
{
    // Saved before loadNetAddress, because the first-start page should still show these gateway
    // and netmask values while the IP fields come up empty and the port shows 64032.
    const QString gatewayInMemory = gateway;
    const QString netmaskInMemory = netmask;
    loadNetAddress();

    NetWorkSet page(nullptr);

    QCOMPARE(child<QLineEdit>(&page, "localIPlineEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>(&page, "serverIPlineEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>(&page, "serverPortlineEdit")->text(), QStringLiteral("64032"));
    QCOMPARE(child<QLineEdit>(&page, "gatewayLineedit")->text(), gatewayInMemory);
    QCOMPARE(child<QLineEdit>(&page, "netmaskLineedit")->text(), netmaskInMemory);
    QVERIFY(!child<QToolButton>(&page, "asClientRadioBtn")->isChecked());
    QVERIFY(!child<QToolButton>(&page, "asServerRadioBtn")->isChecked());
    QVERIFY(!child<QCheckBox>(&page, "autoStartCheckbox")->isChecked());
}

// portText is typed into the port field and port is the value expected afterwards. Text that is
// not a number, or 70000 (above the port range), falls back to the serverPort of 4000 set before
// the page is built.
void TestNetWorkSet::shouldApplyTheFieldsInInterfaceOrder_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("port");

    QTest::newRow("port in range") << "9100" << 9100;
    QTest::newRow("port not a number") << "abc" << 4000;
    QTest::newRow("port above range") << "70000" << 4000;
}

void TestNetWorkSet::shouldApplyTheFieldsInInterfaceOrder()
{
    QFETCH(QString, portText);
    QFETCH(int, port);
    gateway = QStringLiteral("10.0.0.1");
    serverPort = 4000;
    tcpMode = 1;
    NetWorkSet page(nullptr);
    child<QLineEdit>(&page, "localIPlineEdit")->setText(QStringLiteral("10.0.0.7"));
    // The server IP is not validated: it is stored as typed and no message is shown.
    child<QLineEdit>(&page, "serverIPlineEdit")->setText(QStringLiteral("not an address"));
    child<QLineEdit>(&page, "serverPortlineEdit")->setText(portText);
    child<QLineEdit>(&page, "gatewayLineedit")->setText(QStringLiteral("10.0.0.254"));
    child<QLineEdit>(&page, "netmaskLineedit")->setText(QStringLiteral("255.255.255.0"));
    child<QToolButton>(&page, "asClientRadioBtn")->click();

    child<QToolButton>(&page, "applyBtn")->click();

    // Expected order: address, then netmask, then add the new default gateway, and only then
    // delete the old one.
    const Lines expected { { "ifconfig", "eth0", "10.0.0.7" }, { "ifconfig", "eth0", "netmask", "255.255.255.0" },
        { "route", "add", "default", "gw", "10.0.0.254" }, { "route", "del", "default", "gw", "10.0.0.1" } };
    QCOMPARE(m_runner->lines(), expected);
    QCOMPARE(child<QLineEdit>(&page, "serverPortlineEdit")->text(), QString::number(port));
    QSettings settings;
    QCOMPARE(settings.value("NetAddress/serverIP").toString(), QStringLiteral("not an address"));
    QCOMPARE(settings.value("NetAddress/serverPort").toInt(), port);
    // The role buttons leave tcpMode unchanged, so the stored 1 is the value set before
    // construction.
    QCOMPARE(settings.value("NetAddress/tcpMode").toInt(), 1);
    QVERIFY(MessageProbe::shown().isEmpty());
}

void TestNetWorkSet::shouldOnlyShowAndHideForTheRoleButtons()
{
    // With tcpMode 0, every role-dependent widget starts visible.
    tcpMode = 0;
    NetWorkSet page(nullptr);
    const QList<QWidget *> clientOnly { child<QLabel>(&page, "serverIPlabel"),
        child<QLineEdit>(&page, "serverIPlineEdit"), child<QToolButton>(&page, "clientConnectBtn") };
    QWidget *listen = child<QToolButton>(&page, "serverListenBtn");
    for (QWidget *w : clientOnly + QList<QWidget *> { listen })
        QVERIFY(!w->isHidden());

    child<QToolButton>(&page, "asServerRadioBtn")->click();
    for (QWidget *w : clientOnly)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(!listen->isHidden());
    // Clicking a role button only changes visibility and leaves tcpMode unchanged.
    QCOMPARE(tcpMode, 0);

    child<QToolButton>(&page, "asClientRadioBtn")->click();
    for (QWidget *w : clientOnly)
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(listen->isHidden());
    // Choosing client also unchecks the server button, so the two act as exclusive choices.
    QVERIFY(!child<QToolButton>(&page, "asServerRadioBtn")->isChecked());
    QCOMPARE(tcpMode, 0);
}

// Each click sets isAutoStart from the box's new checked state. The second page's box starts
// unchecked even though the global is true. The first click therefore gives true and the second
// gives false, not a double toggle back to true.
void TestNetWorkSet::shouldSetAutoStartAtOnce()
{
    auto *page = new NetWorkSet(nullptr);
    auto *box = child<QCheckBox>(page, "autoStartCheckbox");
    box->click();
    QCOMPARE(isAutoStart, true);
    delete page;
    QCOMPARE(QSettings().value("NetAddress/isAutoStart").toBool(), true);

    NetWorkSet again(nullptr);
    box = child<QCheckBox>(&again, "autoStartCheckbox");
    QVERIFY(!box->isChecked());
    QCOMPARE(isAutoStart, true);
    box->click();
    box->click();
    QCOMPARE(isAutoStart, false);
}

// The page should be enabled exactly when userLevel is at least required, e.g. 1 against 2 is
// refused.
void TestNetWorkSet::shouldOpenOnlyForHighEnoughLevels_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("nothing required") << 0 << 0 << true;
    QTest::newRow("equal level") << 1 << 1 << true;
    QTest::newRow("higher level") << 2 << 1 << true;
    QTest::newRow("level 2 required") << 2 << 2 << true;
    QTest::newRow("lower level") << 0 << 2 << false;
    QTest::newRow("level 1 below 2") << 1 << 2 << false;
}

void TestNetWorkSet::shouldOpenOnlyForHighEnoughLevels()
{
    QFETCH(int, userLevel);
    QFETCH(int, required);
    QFETCH(bool, enabled);
    currentUserLevel = userLevel;
    networkSetLevel = required;
    NetWorkSet page(nullptr);
    // Starts in the opposite state so that checkAccessLevel must actively set the expected one.
    page.setEnabled(!enabled);

    page.checkAccessLevel();

    QCOMPARE(page.isEnabled(), enabled);
    // The denial message appears only when access is refused.
    QCOMPARE(MessageProbe::take().contains("Sorry,you don't have the permission to access this interface."), !enabled);
}

void TestNetWorkSet::shouldShowTheServiceState()
{
    NetWorkSet page(nullptr);
    auto *connectBtn = child<QToolButton>(&page, "clientConnectBtn");

    // Only ConnectedState labels the button "Disconnect"; ConnectingState still shows "Connect".
    page.socketStateChanged(QAbstractSocket::ConnectedState);
    QCOMPARE(connectBtn->text(), QStringLiteral("Disconnect"));
    page.socketStateChanged(QAbstractSocket::ConnectingState);
    QCOMPARE(connectBtn->text(), QStringLiteral("Connect"));

    // Received bytes are shown as lowercase hex, one line per call. "<b>" becomes 3c623e, so the
    // data is never treated as markup.
    page.showReceiveData(QByteArray::fromHex("01ab"));
    page.showReceiveData(QByteArray("<b>"));
    QCOMPARE(child<QTextBrowser>(&page, "textBrowser")->toPlainText(), QStringLiteral("01ab\n3c623e"));
}

// QTEST_MAIN supplies main. The class is declared in this .cpp with Q_OBJECT, so its moc output is
// included at the end of the file.
QTEST_MAIN(TestNetWorkSet)
#include "tst_networkset.moc"
