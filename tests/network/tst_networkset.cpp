#include "accesslevel.h"
#include "messageprobe.h"
#include "netaddress.h"
#include "networkset.h"
#include "startup.h"
#include "testenvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QtTest>

#include <memory>

class TestNetWorkSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initApplicationResources(); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup();

    void shouldShowTheValuesInMemoryAndStoreThemWhenDestroyed();
    void shouldOpenOnlyForHighEnoughLevels_data();
    void shouldOpenOnlyForHighEnoughLevels();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestNetWorkSet::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    currentUserLevel = 0;
    networkSetLevel = 0;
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
    QVERIFY(page->testAttribute(Qt::WA_DeleteOnClose));
    const auto text = [page](const char *name) { return page->findChild<QLineEdit *>(QLatin1String(name))->text(); };
    QCOMPARE(text("localIPlineEdit"), QStringLiteral("10.1.2.3"));
    QCOMPARE(text("serverIPlineEdit"), QString());
    QCOMPARE(text("serverPortlineEdit"), QStringLiteral("9100"));
    QCOMPARE(text("gatewayLineedit"), QStringLiteral("10.1.2.1"));
    QCOMPARE(text("netmaskLineedit"), QStringLiteral("255.255.255.0"));
    QVERIFY(!QSettings().childGroups().contains(QStringLiteral("NetAddress")));

    delete page;

    QCOMPARE(QSettings().value("NetAddress/localIP").toString(), QStringLiteral("10.1.2.3"));
    QCOMPARE(QSettings().value("NetAddress/serverPort").toInt(), 9100);
}

void TestNetWorkSet::shouldOpenOnlyForHighEnoughLevels_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("equal level") << 1 << 1 << true;
    QTest::newRow("higher level") << 2 << 1 << true;
    QTest::newRow("lower level") << 0 << 2 << false;
}

void TestNetWorkSet::shouldOpenOnlyForHighEnoughLevels()
{
    QFETCH(int, userLevel);
    QFETCH(int, required);
    QFETCH(bool, enabled);
    currentUserLevel = userLevel;
    networkSetLevel = required;
    NetWorkSet page(nullptr);
    page.setEnabled(!enabled);

    page.checkAccessLevel();

    QCOMPARE(page.isEnabled(), enabled);
    QCOMPARE(MessageProbe::shown().contains("Sorry,you don't have the permission to access this interface."), !enabled);
}

QTEST_MAIN(TestNetWorkSet)
#include "tst_networkset.moc"
