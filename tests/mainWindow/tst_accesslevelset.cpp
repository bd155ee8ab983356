/*
 * Builds the AccessLevelSet page inside a host widget and checks it against global access state:
 * currentUserLevel, the level globals filled by loadAccessLevels, and the display flags. Each test
 * gets a fresh TestEnvironment whose QSettings store the page reads and writes. cleanup restores
 * the globals and reloads the levels before dropping the environment. The tests cover who may edit
 * passwords, that saved passwords reach the store only as hashes that checkPassword still accepts,
 * that out-of-range stored levels are clamped when the page is built, and that the checkboxes
 * change the flags without a save.
 */
#include "accesslevel.h"
#include "accesslevelset.h"
#include "passwordhash.h"
#include "printparameter.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
// Reads one password entry as saved, straight from the store under LevelPasswd, without going
// through the page.
QString stored(const char *key)
{
    return QSettings().value(QStringLiteral("LevelPasswd/") + QLatin1String(key)).toString();
}
} // namespace

// The Password page of the settings menu, built standalone with the levels and passwords loaded from a test store.
class TestAccessLevelSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        loadAccessLevels();
    }
    void cleanup()
    {
        // These globals outlive each test, so they are set back here.
        currentUserLevel = 0;
        loadAccessLevels();
        setShowInkLevel(true);
        showRemainingTimes = false;
        m_env.reset();
    }

    void shouldShowOnlyDisabledPasswordsBelowLevel2_data();
    void shouldShowOnlyDisabledPasswordsBelowLevel2();
    void shouldSaveTypedPasswordsOnlyHashed_data();
    void shouldSaveTypedPasswordsOnlyHashed();
    void shouldApplyRequiredLevelsAtOnceAndClampStoredOnes();
    void shouldSwitchTheDisplayFlags();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestAccessLevelSet::shouldShowOnlyDisabledPasswordsBelowLevel2_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("administrator");

    QTest::newRow("level 0") << 0 << false;
    QTest::newRow("level 1") << 1 << false;
    QTest::newRow("level 2") << 2 << true;
}

void TestAccessLevelSet::shouldShowOnlyDisabledPasswordsBelowLevel2()
{
    QFETCH(int, level);
    QFETCH(bool, administrator);
    currentUserLevel = level;
    QWidget host;
    // The page deletes itself on close. Giving it a host parent makes sure it is deleted along
    // with the host at the end of the test.
    auto *page = new AccessLevelSet(&host);

    QVERIFY(page->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("levelManage"))->isVisibleTo(page), administrator);
    // The object names are the page's own, spelling included.
    for (const char *name : { "levle1lineEdit", "level2lineEdit" }) {
        auto *field = page->findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY(field->isVisibleTo(page));
        QCOMPARE(field->isEnabled(), administrator);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(field->text().isEmpty());
    }
}

void TestAccessLevelSet::shouldSaveTypedPasswordsOnlyHashed_data()
{
    QTest::addColumn<QString>("typed1");
    QTest::addColumn<QString>("typed2");
    QTest::addColumn<QString>("level1");
    QTest::addColumn<QString>("level2");

    // A field left empty keeps the password already in the test store, so the old password is
    // still the one accepted.
    QTest::newRow("both empty: both kept") << ""
                                           << ""
                                           << "947"
                                           << "804917";
    QTest::newRow("only level 2 typed") << ""
                                        << "s3cret-2"
                                        << "947"
                                        << "s3cret-2";
    QTest::newRow("both typed") << "first-Pw-1"
                                << "second-Pw-2"
                                << "first-Pw-1"
                                << "second-Pw-2";
    // A typed text shaped like a stored hash is a password like any other.
    const QString hashShaped = PasswordHash::hash(QStringLiteral("x"));
    QTest::newRow("typed text shaped like a hash") << "" << hashShaped << "947" << hashShaped;
}

void TestAccessLevelSet::shouldSaveTypedPasswordsOnlyHashed()
{
    QFETCH(QString, typed1);
    QFETCH(QString, typed2);
    QFETCH(QString, level1);
    QFETCH(QString, level2);
    currentUserLevel = 2;
    QWidget host;
    auto *page = new AccessLevelSet(&host);
    page->findChild<QLineEdit *>(QStringLiteral("levle1lineEdit"))->setText(typed1);
    page->findChild<QLineEdit *>(QStringLiteral("level2lineEdit"))->setText(typed2);

    page->saveSettings();

    // Both entries are hashes whatever was typed, including the entries for fields left empty.
    QVERIFY(PasswordHash::isHash(stored("Level1")));
    QVERIFY(PasswordHash::isHash(stored("Level2")));
    QFile store(m_env->settingsFile());
    QVERIFY(store.open(QIODevice::ReadOnly));
    const QByteArray content = store.readAll();
    // The raw file must not contain any typed text in UTF-8. Empty text is skipped, because it
    // would match any content.
    for (const QString &typed : { typed1, typed2 })
        QVERIFY(typed.isEmpty() || !content.contains(typed.toUtf8()));
    // The levels are reloaded so that checkPassword works from what was saved, not from state held
    // by the page.
    loadAccessLevels();
    currentUserLevel = 0;
    QVERIFY(checkPassword(level2));
    QCOMPARE(currentUserLevel, 2);
    currentUserLevel = 0;
    QVERIFY(checkPassword(level1));
    // Equal passwords would give level 2, as checked first; no row above uses equal passwords, so
    // each expects 1 here.
    QCOMPARE(currentUserLevel, level1 == level2 ? 2 : 1);
}

void TestAccessLevelSet::shouldApplyRequiredLevelsAtOnceAndClampStoredOnes()
{
    QSettings settings;
    // The out-of-range values 5 and -1 are written straight into the store.
    settings.setValue(QStringLiteral("AccessLevel/Config"), 5);
    settings.setValue(QStringLiteral("AccessLevel/NetworkSet"), -1);
    settings.setValue(QStringLiteral("AccessLevel/ManageJob"), 1);
    settings.sync();
    loadAccessLevels();
    // loadAccessLevels keeps -1 as stored; the clamping happens only when the page is built.
    QCOMPARE(networkSetLevel, -1);
    currentUserLevel = 2;
    QWidget host;
    auto *page = new AccessLevelSet(&host);

    // The stored 5 shows as 2 and sets configLevel to 2 as well; -1 becomes 0 in the same way.
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("configSpin"))->value(), 2);
    QCOMPARE(configLevel, 2);
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("networkSpinBox"))->value(), 0);
    QCOMPARE(networkSetLevel, 0);
    QCOMPARE(page->findChild<QSpinBox *>(QStringLiteral("manageJobSpin"))->value(), 1);

    // Changing a spin box sets the global at once but writes nothing to the store until
    // saveSettings.
    page->findChild<QSpinBox *>(QStringLiteral("PrintModeSpin"))->setValue(2);
    QCOMPARE(printModeLevel, 2);
    QVERIFY(!QSettings().contains(QStringLiteral("AccessLevel/PrintMode")));

    page->saveSettings();
    QSettings after;
    QCOMPARE(after.value(QStringLiteral("AccessLevel/PrintMode")).toInt(), 2);
    // After the save, the store holds the clamped values in place of the ones written above.
    QCOMPARE(after.value(QStringLiteral("AccessLevel/Config")).toInt(), 2);
    QCOMPARE(after.value(QStringLiteral("AccessLevel/NetworkSet")).toInt(), 0);
}

void TestAccessLevelSet::shouldSwitchTheDisplayFlags()
{
    // The flags are set before the page is built, so its checkboxes must start from them.
    setShowInkLevel(false);
    showRemainingTimes = true;
    currentUserLevel = 2;
    QWidget host;
    auto *page = new AccessLevelSet(&host);
    auto *ink = page->findChild<QCheckBox *>(QStringLiteral("showInkLevelCheckBox"));
    auto *remaining = page->findChild<QCheckBox *>(QStringLiteral("showRemainingTimesCheckBox"));
    QVERIFY(!ink->isChecked());
    QVERIFY(remaining->isChecked());

    ink->setChecked(true);
    remaining->setChecked(false);

    // Toggling a checkbox changes the global flag straight away, with no saveSettings call.
    QVERIFY(showInkLevel);
    QVERIFY(!showRemainingTimes);
}

QTEST_MAIN(TestAccessLevelSet)
#include "tst_accesslevelset.moc"
