#include "netaddress.h"
#include "testenvironment.h"

#include <QSettings>
#include <QtTest>

#include <memory>

class TestNetAddress : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void shouldKeepBuiltInGatewayAndNetmaskWithoutAStoredGroup();
    void shouldRestoreEverySavedValue();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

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
    QCOMPARE(serverPort, 0);
    QCOMPARE(tcpMode, 0);
    QCOMPARE(isAutoStart, false);
    QCOMPARE(gateway, builtInGateway);
    QCOMPARE(netmask, builtInNetmask);
    QVERIFY(!QSettings().childGroups().contains(QStringLiteral("NetAddress")));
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

QTEST_MAIN(TestNetAddress)
#include "tst_netaddress.moc"
