/*
 * Checks MountCheck, a replaceable singleton that says whether a path is mounted. Under a
 * TestEnvironment, a device folder counts as mounted once it has been created. On the real file
 * system, / and /proc/ count as mounted, while missing or plain folders do not. An installed
 * instance answers in place of the default until it is cleared.
 */
#include "devicepaths.h"
#include "mountcheck.h"
#include "testenvironment.h"

#include <QDir>
#include <QTest>

class TestMountCheck : public QObject
{
    Q_OBJECT

private slots:
    void shouldCountAnExistingFolderUnderADeviceRootAsMounted()
    {
        TestEnvironment env;
        QVERIFY(!MountCheck::instance()->isMounted(DevicePaths::udiskDir()));
        QVERIFY(QDir().mkpath(DevicePaths::udiskDir()));
        QVERIFY(MountCheck::instance()->isMounted(DevicePaths::udiskDir()));
    }

    void shouldTellMountPointsFromPlainFolders()
    {
        QTemporaryDir dir;
        DevicePaths::setRoot(QString());
        QVERIFY(MountCheck::instance()->isMounted(QStringLiteral("/")));
        QVERIFY(MountCheck::instance()->isMounted(QStringLiteral("/proc/")));
        QVERIFY(!MountCheck::instance()->isMounted(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plain")));
        QVERIFY(!MountCheck::instance()->isMounted(dir.filePath(QStringLiteral("plain/"))));
    }

    void shouldAnswerThroughAnInstalledCheck()
    {
        struct Never : MountCheck
        {
            bool isMounted(const QString &) override { return false; }
        } never;
        // never lives on the stack, so the instance is reset to nullptr before it leaves scope.
        // After that the default check answers again and reports / as mounted.
        MountCheck::setInstance(&never);
        QVERIFY(!MountCheck::instance()->isMounted(QStringLiteral("/")));
        MountCheck::setInstance(nullptr);
        QVERIFY(MountCheck::instance()->isMounted(QStringLiteral("/")));
    }
};

QTEST_MAIN(TestMountCheck)
#include "tst_mountcheck.moc"
