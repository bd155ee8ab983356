/*
 * Tests the network-address settings: loading and saving the "NetAddress" settings group into
 * globals (local and server IP, server port, gateway, netmask, TCP mode, auto-start), the range
 * checks made while reading, and the setters that configure the interface and the default route.
 * init gives each test an empty store and a RecordingCommandRunner, which records commands instead
 * of running them and can be given exit codes to return. Setters keep any value in the globals,
 * but only dotted IPv4 text leads to commands, and a new gateway's route is added before the
 * previous one is deleted.
 */
#include "netaddress.h"
#include "recordingcommandrunner.h"
#include "testenvironment.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using Lines = QList<QStringList>;

class TestNetAddress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldKeepBuiltInGatewayAndNetmaskWithoutAStoredGroup();
    void shouldRestoreEverySavedValue();
    void shouldReadOnlyAPortInRange_data();
    void shouldReadOnlyAPortInRange();
    void shouldReadARoleThatFitsOnly_data();
    void shouldReadARoleThatFitsOnly();

    void shouldConfigureOnlyDottedIPv4Values_data();
    void shouldConfigureOnlyDottedIPv4Values();
    void shouldReplaceThePreviousDefaultRoute_data();
    void shouldReplaceThePreviousDefaultRoute();
    void shouldReplaceTheRouteThatInvalidValuesLeft();
    void shouldKeepTheRouteInPlaceWhenTheNewOneIsRefused();
    void shouldKeepThePortWhenTheNewOneIsOutOfRange_data();
    void shouldKeepThePortWhenTheNewOneIsOutOfRange();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
};

// Environment first and runner second; cleanup drops them in the reverse order.
void TestNetAddress::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
}

void TestNetAddress::cleanup()
{
    m_runner.reset();
    m_env.reset();
}

// With no stored group, loading resets IPs, port, mode and auto-start to fixed values (port 64032,
// mode 0, off) but leaves gateway and netmask at their built-in values, writes no group and runs
// no command.
void TestNetAddress::shouldKeepBuiltInGatewayAndNetmaskWithoutAStoredGroup()
{
    const QString builtInGateway = gateway;
    const QString builtInNetmask = netmask;
    localIP = serverIP = QStringLiteral("10.0.0.9");
    serverPort = 9100;
    tcpMode = 1;
    isAutoStart = true;

    loadNetAddress();

    QCOMPARE(localIP, QString());
    QCOMPARE(serverIP, QString());
    QCOMPARE(serverPort, 64032);
    QCOMPARE(tcpMode, 0);
    QCOMPARE(isAutoStart, false);
    QCOMPARE(gateway, builtInGateway);
    QCOMPARE(netmask, builtInNetmask);
    QVERIFY(!QSettings().childGroups().contains(QStringLiteral("NetAddress")));
    QVERIFY(m_runner->calls.isEmpty());
}

void TestNetAddress::shouldRestoreEverySavedValue()
{
    localIP = QString();
    serverIP = QStringLiteral("172.16.0.2");
    gateway = QStringLiteral("172.16.0.1");
    netmask = QStringLiteral("255.255.0.0");
    serverPort = 9100;
    tcpMode = 1;
    isAutoStart = true;
    saveNetAddress();

    // Every global is scrambled between save and load, so each compare below shows the value came
    // from the store; the empty localIP comes back empty.
    localIP = serverIP = gateway = netmask = QStringLiteral("x");
    serverPort = tcpMode = 7;
    isAutoStart = false;
    loadNetAddress();

    QCOMPARE(localIP, QString());
    QCOMPARE(serverIP, QStringLiteral("172.16.0.2"));
    QCOMPARE(gateway, QStringLiteral("172.16.0.1"));
    QCOMPARE(netmask, QStringLiteral("255.255.0.0"));
    QCOMPARE(serverPort, 9100);
    QCOMPARE(tcpMode, 1);
    QCOMPARE(isAutoStart, true);
}

// Absent, zero, above 65535 or non-numeric ports fall back to 64032, and 65535 is the highest
// kept.
void TestNetAddress::shouldReadOnlyAPortInRange_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("port");

    QTest::newRow("absent") << QVariant() << 64032;
    QTest::newRow("0") << QVariant(0) << 64032;
    QTest::newRow("70000") << QVariant(70000) << 64032;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 64032;
    QTest::newRow("9100") << QVariant(9100) << 9100;
    QTest::newRow("65535") << QVariant(65535) << 65535;
    // A hand-edited or damaged store: numbers beyond int must not wrap into a port.
    QTest::newRow("2^32 + 80") << QVariant(QStringLiteral("4294967376")) << 64032;
    QTest::newRow("9100 - 2^32") << QVariant(QStringLiteral("-4294958196")) << 64032;
}

void TestNetAddress::shouldReadOnlyAPortInRange()
{
    QFETCH(QVariant, stored);
    QFETCH(int, port);
    // Written only for valid rows, so "absent" exercises the missing-key path; serverPort starts
    // at 1 so a value left unchanged would show.
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("NetAddress/serverPort"), stored);
    serverPort = 1;

    loadNetAddress();

    QCOMPARE(serverPort, port);
}

// Any mode number that fits an int is kept, even 7; text or a number past int range gives 0.
void TestNetAddress::shouldReadARoleThatFitsOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("mode");

    QTest::newRow("server") << "1" << 1;
    QTest::newRow("other") << "7" << 7;
    QTest::newRow("not a number") << "server" << 0;
    QTest::newRow("2^32 + 1") << "4294967297" << 0;
}

void TestNetAddress::shouldReadARoleThatFitsOnly()
{
    QFETCH(QString, stored);
    QFETCH(int, mode);
    QSettings().setValue(QStringLiteral("NetAddress/tcpMode"), stored);
    tcpMode = 5;

    loadNetAddress();

    QCOMPARE(tcpMode, mode);
}

// Only four dot-separated decimal fields of 0 to 255, with nothing before or after and no sign,
// leading zero or non-ASCII character, lead to commands.
void TestNetAddress::shouldConfigureOnlyDottedIPv4Values_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("runs");

    QTest::newRow("valid") << "192.168.10.20" << true;
    QTest::newRow("zeros and limits") << "0.0.255.255" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("three fields") << "1.2.3" << false;
    QTest::newRow("field above 255") << "256.1.1.1" << false;
    QTest::newRow("five fields") << "1.2.3.4.5" << false;
    QTest::newRow("leading space") << " 1.2.3.4" << false;
    QTest::newRow("trailing newline") << "1.2.3.4\n" << false;
    QTest::newRow("empty field") << "1..2.3" << false;
    QTest::newRow("sign") << "+1.2.3.4" << false;
    // Text after the address or a leading dash must not reach the runner, where it would land in a
    // command's arguments.
    QTest::newRow("command behind") << "1.2.3.4;reboot" << false;
    QTest::newRow("octal field") << "010.1.1.1" << false;
    QTest::newRow("four digits") << "1.2.3.0255" << false;
    QTest::newRow("other digits") << QString::fromUtf8("1.2.3.\xd9\xa4") << false;
    QTest::newRow("option") << "-1.2.3.4" << false;
}

void TestNetAddress::shouldConfigureOnlyDottedIPv4Values()
{
    QFETCH(QString, address);
    QFETCH(bool, runs);
    // With no earlier gateway a valid value gives an add and no delete.
    gateway = QString(); // no earlier route to delete

    setLocalIP(address);
    setNetmask(address);
    setGateway(address);

    // Expected order: address, then netmask, then the default route.
    const Lines expected = runs ? Lines { { "ifconfig", "eth0", address }, { "ifconfig", "eth0", "netmask", address },
        { "route", "add", "default", "gw", address } }
                                : Lines {};
    QCOMPARE(m_runner->lines(), expected);
    // The globals take the value even when it is refused, and saving stores it as given.
    QCOMPARE(localIP, address);
    QCOMPARE(netmask, address);
    QCOMPARE(gateway, address);
    saveNetAddress();
    QCOMPARE(QSettings().value(QStringLiteral("NetAddress/gateway")).toString(), address);
}

void TestNetAddress::shouldReplaceThePreviousDefaultRoute_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("address");
    QTest::addColumn<Lines>("expected");

    // Rows give the previous gateway, the new one and the commands expected: the add comes before
    // the delete of the previous route, the same value only adds, an invalid previous value gives
    // no delete, and an invalid new value runs nothing.
    QTest::newRow("valid after valid") << "10.0.0.1"
                                       << "10.0.0.254"
                                       << Lines { { "route", "add", "default", "gw", "10.0.0.254" },
                                              { "route", "del", "default", "gw", "10.0.0.1" } };
    QTest::newRow("same again") << "10.0.0.1"
                                << "10.0.0.1" << Lines { { "route", "add", "default", "gw", "10.0.0.1" } };
    QTest::newRow("valid after invalid") << "10.0.0"
                                         << "10.0.0.254" << Lines { { "route", "add", "default", "gw", "10.0.0.254" } };
    QTest::newRow("invalid after valid") << "10.0.0.1"
                                         << "10.0.0.x" << Lines {};
}

void TestNetAddress::shouldReplaceThePreviousDefaultRoute()
{
    QFETCH(QString, previous);
    QFETCH(QString, address);
    QFETCH(Lines, expected);
    gateway = previous;
    // The first route call (the add) exits 0 and the second (the delete) exits 7.
    m_runner->queueExitCodes(QStringLiteral("route"), { 0, 7 }); // a failed delete changes nothing

    setGateway(address);

    QCOMPARE(m_runner->lines(), expected);
    QCOMPARE(gateway, address);
}

// An operator's typo, or a cleared field, is stored but routes nothing: the default route in place stays, and it
// is the one the next valid gateway replaces.
void TestNetAddress::shouldReplaceTheRouteThatInvalidValuesLeft()
{
    gateway = QStringLiteral("10.0.0.1");
    // A trailing space and an empty value run nothing, though the global still changes to them.
    setGateway(QStringLiteral("10.0.0.1 "));
    setGateway(QString());
    QCOMPARE(m_runner->lines(), Lines {});

    setGateway(QStringLiteral("10.0.0.254"));
    setGateway(QStringLiteral("10.0.0.x"));
    setGateway(QStringLiteral("10.0.0.9"));

    const Lines expected { { "route", "add", "default", "gw", "10.0.0.254" },
        { "route", "del", "default", "gw", "10.0.0.1" }, { "route", "add", "default", "gw", "10.0.0.9" },
        { "route", "del", "default", "gw", "10.0.0.254" } };
    QCOMPARE(m_runner->lines(), expected);
    QCOMPARE(gateway, QStringLiteral("10.0.0.9"));
}

// A gateway outside the subnet passes the check but the route tool refuses it: the device keeps the route it had,
// and that route is the one the next accepted gateway replaces.
void TestNetAddress::shouldKeepTheRouteInPlaceWhenTheNewOneIsRefused()
{
    gateway = QStringLiteral("10.0.0.1");
    // The add exits 7, so the device keeps its old route.
    m_runner->queueExitCodes(QStringLiteral("route"), { 7 });

    setGateway(QStringLiteral("172.16.0.1"));

    // The global holds the refused address even though its route was not added.
    QCOMPARE(m_runner->lines(), (Lines { { "route", "add", "default", "gw", "172.16.0.1" } }));
    QCOMPARE(gateway, QStringLiteral("172.16.0.1"));

    // Only the commands of the next call are compared.
    m_runner->clear();
    setGateway(QStringLiteral("10.0.0.254"));

    QCOMPARE(m_runner->lines(),
        (Lines { { "route", "add", "default", "gw", "10.0.0.254" }, { "route", "del", "default", "gw", "10.0.0.1" } }));
}

// setServerAddress always stores the IP but keeps the old port (4000 here) unless the new one is 1
// to 65535; mode and auto-start stay as they were and no command runs.
void TestNetAddress::shouldKeepThePortWhenTheNewOneIsOutOfRange_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("kept");

    QTest::newRow("in range") << 9100 << 9100;
    QTest::newRow("highest") << 65535 << 65535;
    QTest::newRow("0") << 0 << 4000;
    QTest::newRow("negative") << -1 << 4000;
    QTest::newRow("above range") << 70000 << 4000;
}

void TestNetAddress::shouldKeepThePortWhenTheNewOneIsOutOfRange()
{
    QFETCH(int, port);
    QFETCH(int, kept);
    serverPort = 4000;
    tcpMode = 1;
    isAutoStart = true;

    setServerAddress(QStringLiteral("10.0.0.2"), port);

    QCOMPARE(serverIP, QStringLiteral("10.0.0.2"));
    QCOMPARE(serverPort, kept);
    QCOMPARE(tcpMode, 1);
    QCOMPARE(isAutoStart, true);
    QVERIFY(m_runner->calls.isEmpty());
}

QTEST_MAIN(TestNetAddress)
#include "tst_netaddress.moc"
