/*
 * Qt Test cases for DeveloperWidget, run against a fresh TestEnvironment and
 * RecordingCommandRunner that init() builds for every test row and cleanup() destroys in reverse
 * order. The tests check which groups of the page are visible. They check how the international
 * check box and the hidden tool buttons set the territory in MultipleLanguages and under
 * EncryptType in QSettings. They check that each boot image button copies a mapped source file
 * over the mapped target, with one message read back through MessageProbe. Commands the page runs,
 * such as sync and umount, are checked against the runner's recorded lines.
 */
#include "developerwidget.h"
#include "devicepaths.h"
#include "filesizelimit.h"
#include "messageprobe.h"
#include "multiplelanguages.h"
#include "recordingcommandrunner.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The device path of the boot image that each button overwrites; every test passes it through
// DevicePaths::map before touching the file.
const QString Target = QStringLiteral("/mnt/zImage-myimx6a9");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as the text <missing>, so a failed comparison prints that
    // marker instead of empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Parent folders are made first, so mapped device folders such as the per-button zImage
    // folders exist under the test environment.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failing QVERIFY inside this helper records the failure and returns only from the helper;
    // the calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QVariant storedTerritory()
{
    // Gives an invalid QVariant when nothing is stored, which the region test compares against for
    // an unchecked box.
    return QSettings().value(QStringLiteral("EncryptType/Territory"));
}

} // namespace

class TestDeveloperWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any widget is built: the resources and the slot connection guard must be
    // in place for every test.
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
    }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_runner = std::make_unique<RecordingCommandRunner>();
        // A global flag that the detection test turns on; resetting it here makes every other row
        // start with detection off.
        smartcardDetectEnabled = false;
    }
    void cleanup()
    {
        // Leftover message boxes are closed before the runner and environment go, so none outlives
        // the state it was shown against.
        MessageProbe::closeAll();
        m_runner.reset();
        m_env.reset();
    }

    void shouldShowOnlyTheRegionGroup();
    void shouldSwitchTheTerritoryWithTheRegionBox_data();
    void shouldSwitchTheTerritoryWithTheRegionBox();
    void shouldSwitchTheTerritoryAndDetectionFromTheHiddenGroups();
    void shouldReplaceTheBootImageWhole_data();
    void shouldReplaceTheBootImageWhole();
    void shouldUnmountTheBootPartitionWhenDestroyed();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
};

void TestDeveloperWidget::shouldShowOnlyTheRegionGroup()
{
    DeveloperWidget page;
    // The four named groups must be hidden; QVERIFY2 names the group that is not.
    for (const char *group : { "versionSetWidget", "localLogoSetWidget", "externalLogoSetWidget", "detectSetWidget" })
        QVERIFY2(page.findChild<QWidget *>(QLatin1String(group))->isHidden(), group);
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("regionWidget"))->isHidden());
}

void TestDeveloperWidget::shouldSwitchTheTerritoryWithTheRegionBox_data()
{
    QTest::addColumn<int>("territory");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("toggled"); // the territory after the box is toggled once

    // Territory 1 starts with the box checked and a click gives 0; territory 0 or any other value,
    // such as 5, starts unchecked and a click gives 1.
    QTest::newRow("international") << 1 << true << 0;
    QTest::newRow("china") << 0 << false << 1;
    QTest::newRow("other value") << 5 << false << 1;
}

void TestDeveloperWidget::shouldSwitchTheTerritoryWithTheRegionBox()
{
    QFETCH(int, territory);
    QFETCH(bool, checked);
    QFETCH(int, toggled);
    MultipleLanguages::setTerritory(territory);
    // The EncryptType group is removed, so storedTerritory() shows only what the page writes while
    // it is built and clicked.
    QSettings().remove(QStringLiteral("EncryptType"));

    DeveloperWidget page;

    auto *box = page.findChild<QCheckBox *>(QStringLiteral("internationalCheckbox"));
    // Tracing the row "other value": territory 5 leaves the box unchecked, the territory stays 5
    // and nothing is stored; the click then sets and stores 1, and the language list grows to 20
    // names.
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(MultipleLanguages::territory(), territory);
    // A checked box sets territory 1 again and stores it; an unchecked one changes nothing.
    QCOMPARE(storedTerritory(), checked ? QVariant(1) : QVariant());

    box->click();
    QCOMPARE(MultipleLanguages::territory(), toggled);
    QCOMPARE(storedTerritory().toInt(), toggled);
    // The language list follows the territory: 20 names under territory 1 and 2 under territory 0.
    QCOMPARE(MultipleLanguages::languageNames().size(), toggled == 1 ? 20 : 2);
    // Switching with the box shows no message, unlike switching with the hidden tool buttons
    // below.
    QCOMPARE(MessageProbe::take(), QStringList());
}

void TestDeveloperWidget::shouldSwitchTheTerritoryAndDetectionFromTheHiddenGroups()
{
    MultipleLanguages::setTerritory(1);
    // Detection is enabled before the page is built, so the box must start checked and offer only
    // two states.
    smartcardDetectEnabled = true;
    DeveloperWidget page;
    auto *detect = page.findChild<QCheckBox *>(QStringLiteral("smartcardDetectCheckbox"));
    QVERIFY(detect->isChecked());
    QVERIFY(!detect->isTristate());
    QVERIFY(smartcardDetectEnabled);

    // Hidden tool buttons still react to click(); each switch reports its own message, and the
    // switch to territory 1 is stored as well.
    page.findChild<QToolButton *>(QStringLiteral("chinaToolButton"))->click();
    QCOMPARE(MultipleLanguages::territory(), 0);
    QCOMPARE(MessageProbe::take(), QStringList { QStringLiteral("Change territory to China!") });
    page.findChild<QToolButton *>(QStringLiteral("InternationalizationToolButton"))->click();
    QCOMPARE(MultipleLanguages::territory(), 1);
    QCOMPARE(storedTerritory().toInt(), 1);
    QCOMPARE(MessageProbe::take(), QStringList { QStringLiteral("Change territory to Internationalization!") });

    // Unchecking the detection box must clear the global flag.
    detect->click();
    QVERIFY(!smartcardDetectEnabled);
}

void TestDeveloperWidget::shouldReplaceTheBootImageWhole_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    const QString success = QStringLiteral("Logo change success!");
    const QString notFound = QStringLiteral("Do not find the file!");
    const QString failed = QStringLiteral("Logo change failed!");
    // Each of the five success rows uses its own button and source folder; the fault rows reuse
    // these buttons.
    QTest::newRow("Orvalix") << "orvalixToolButton"
                             << "/zImage/orvalix/zImage-myimx6a9"
                             << "" << success;
    QTest::newRow("China neutral") << "innnerToolButton"
                                   << "/zImage/china/zImage-myimx6a9"
                                   << "" << success;
    QTest::newRow("international neutral") << "internationalToolButton"
                                           << "/zImage/international/zImage-myimx6a9"
                                           << "" << success;
    QTest::newRow("Vadel") << "vadelToolButton"
                           << "/zImage/vadel/zImage-myimx6a9"
                           << "" << success;
    QTest::newRow("U disk") << "udiskToolButton"
                            << "/udisk/zImage-myimx6a9"
                            << "" << success;
    // A missing source or a missing target gives "not found"; a fault that happens after both
    // files exist gives "failed".
    QTest::newRow("source missing") << "vadelToolButton"
                                    << "/zImage/vadel/zImage-myimx6a9"
                                    << "no source" << notFound;
    QTest::newRow("partition not mounted") << "udiskToolButton"
                                           << "/udisk/zImage-myimx6a9"
                                           << "no target" << notFound;
    QTest::newRow("source unreadable") << "orvalixToolButton"
                                       << "/zImage/orvalix/zImage-myimx6a9"
                                       << "unreadable source" << failed;
    QTest::newRow("disk fills") << "orvalixToolButton"
                                << "/zImage/orvalix/zImage-myimx6a9"
                                << "disk fills" << failed;
    QTest::newRow("sync fails") << "orvalixToolButton"
                                << "/zImage/orvalix/zImage-myimx6a9"
                                << "sync fails" << failed;
}

void TestDeveloperWidget::shouldReplaceTheBootImageWhole()
{
    QFETCH(QString, button);
    QFETCH(QString, source);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QString sourcePath = DevicePaths::map(source);
    const QString targetPath = DevicePaths::map(Target);
    if (fault != QLatin1String("no source"))
        writeFile(sourcePath, "new image of " + source.toUtf8());
    if (fault != QLatin1String("no target"))
        writeFile(targetPath, "old image");
    if (fault == QLatin1String("unreadable source")) {
        // A file that opens but fails to read, also for root.
        QFile::remove(sourcePath);
        // If the link cannot be made, the row is skipped rather than failed.
        if (!QFile::link(QStringLiteral("/proc/self/mem"), sourcePath))
            QSKIP("no /proc/self/mem to read from");
    }
    if (fault == QLatin1String("sync fails"))
        m_runner->setExitCode(QStringLiteral("sync"), 1);
    DeveloperWidget page;

    {
        // The limit is held only across the click: leaving the brace destroys it, before the
        // checks read or compare any file.
        std::unique_ptr<FileSizeLimit> limit;
        if (fault == QLatin1String("disk fills"))
            limit = std::make_unique<FileSizeLimit>(8);
        page.findChild<QToolButton *>(button)->click();
    }

    // Every click must give exactly one message.
    QCOMPARE(MessageProbe::take(), QStringList { message });
    // The target holds the new image only with no fault or after the sync fault; on every other
    // fault it must still read "old image" in full, not a partial copy.
    const bool copied = fault.isEmpty() || fault == QLatin1String("sync fails");
    if (fault == QLatin1String("no target"))
        QVERIFY(!QFile::exists(targetPath));
    else
        QCOMPARE(readFile(targetPath), copied ? readFile(sourcePath) : QByteArray("old image"));
    // The target folder may hold only the image itself, so no leftover temporary file is allowed;
    // with no target it must be empty.
    QCOMPARE(QDir(QFileInfo(targetPath).absolutePath()).entryList(QDir::Files),
        QFile::exists(targetPath) ? QStringList { "zImage-myimx6a9" } : QStringList());
    // sync is recorded exactly once, and only after a copy.
    QCOMPARE(m_runner->lines(), copied ? QList<QStringList> { { "sync" } } : QList<QStringList>());
}

void TestDeveloperWidget::shouldUnmountTheBootPartitionWhenDestroyed()
{
    // Building and deleting the page at once isolates what the destructor runs: one umount of the
    // mapped /mnt.
    delete new DeveloperWidget;
    QCOMPARE(m_runner->lines(), (QList<QStringList> { { "umount", DevicePaths::map(QStringLiteral("/mnt")) } }));
}

QTEST_MAIN(TestDeveloperWidget)
#include "tst_developerwidget.moc"
