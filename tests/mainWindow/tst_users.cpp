/*
 * Tests the access-level system: PBKDF2-SHA256 password hashing, granting a user level from
 * passwords kept in the "LevelPasswd" settings group, saving that turns plain stored values into
 * hashes, the login window, and pages that disable controls below a required level. Each test gets
 * a fresh TestEnvironment in init, which also resets the global user level and turns user logging
 * off so no test inherits state; cleanup closes any message windows MessageProbe recorded and
 * drops the environment. Tests fill the store with writeStore, then call loadAccessLevels before
 * checkPassword so the loaded values are the ones checked.
 */
#include "accesslevel.h"
#include "counterset.h"
#include "fileedit.h"
#include "filemanage.h"
#include "loginwindow.h"
#include "messageprobe.h"
#include "mylog.h"
#include "passwordhash.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

using Store = QMap<QString, QString>; // "LevelPasswd" keys and values

// Writes each pair into the "LevelPasswd" group of the default settings; an empty store writes
// nothing, so loadAccessLevels falls back to its built-in passwords.
void writeStore(const Store &store)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("LevelPasswd"));
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

// Reads one "LevelPasswd" value as text; an absent key gives an empty string, which the save tests
// rely on.
QString stored(const char *key)
{
    return QSettings().value(QStringLiteral("LevelPasswd/") + QLatin1String(key)).toString();
}

// Returns the whole log file, or an empty array when it can't be opened, so a log that was never
// started compares as empty instead of failing.
QByteArray readLog()
{
    QFile file(QStringLiteral("Spray/log.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Holds the per-test environment in m_env; every slot below is a test except init and cleanup,
// which Qt Test runs around each test function and each data row.
class TestUsers : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;

private slots:
    // Only system messages are in the log mask and needLog is off, so a test logs user access only
    // when it turns both on itself.
    void init()
    {
        m_env.reset(new TestEnvironment);
        currentUserLevel = 0;
        needLog = false;
        MyLog::logActive = false;
        MyLog::logPath = QStringLiteral("Spray/log.txt");
        MyLog::logTypeMask = SystemMsg;
    }
    // Closes the windows MessageProbe recorded, then drops the environment so the next test starts
    // with an empty store.
    void cleanup()
    {
        MessageProbe::closeAll();
        m_env.reset();
    }

    // Known-answer rows for password "password" and salt "salt"; the counts 1, 2 and 4096 check
    // that every extra round changes the 32-byte key.
    void shouldDeriveKnownPbkdf2Keys_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("1") << 1 << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("2") << 2 << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("4096") << 4096 << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    }
    void shouldDeriveKnownPbkdf2Keys()
    {
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        // toHex gives lowercase hex, the same form as the row strings, so the bytes compare
        // directly.
        QCOMPARE(PasswordHash::pbkdf2Sha256("password", "salt", iterations).toHex(), key);
    }

    void shouldHashWithFreshSaltAndNeverKeepThePassword()
    {
        const QString first = PasswordHash::hash(QStringLiteral("804917"));
        // Hashing the same input twice must give different texts, which only holds if each call
        // draws a new salt.
        const QString second = PasswordHash::hash(QStringLiteral("804917"));
        QVERIFY(PasswordHash::isHash(first));
        QVERIFY(first != second);
        // The stored form must not carry the password text anywhere, not even inside another
        // field.
        QVERIFY(!first.contains(QLatin1String("804917")));
        QVERIFY(PasswordHash::matches(QStringLiteral("804917"), first));
        QVERIFY(PasswordHash::matches(QStringLiteral("804917"), second));
        QVERIFY(!PasswordHash::matches(QStringLiteral("80491"), first));
        // Entering the stored text itself must not match it.
        QVERIFY(!PasswordHash::matches(first, first));
        // Having the prefix and the three separators is not enough: fields that don't parse make
        // the text not a hash.
        QVERIFY(!PasswordHash::isHash(QStringLiteral("pbkdf2-sha256$x$y$z")));
    }

    void shouldRefuseAndReportAHashAskingForTooManyIterationsOnce()
    {
        // A stored hash of "947" with a fitting key would match; its iteration count makes it damaged.
        const QByteArray salt("0123456789abcdef");
        // Builds "pbkdf2-sha256$count$salt$key" with a base64 salt and the one-iteration key of
        // "947", so only the count field differs between the cases below.
        const auto stored = [&salt](int iterations) {
            return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                .arg(iterations)
                .arg(QString::fromLatin1(salt.toBase64()),
                    QString::fromLatin1(PasswordHash::pbkdf2Sha256("947", salt, 1).toBase64()));
        };
        // With the count that fits the key the check passes, which shows the refusals below come
        // from the count alone.
        QVERIFY(PasswordHash::matches(QStringLiteral("947"), stored(1)));

        // Static because the lambda must have no captures to convert to a QtMessageHandler
        // function pointer; reset because a static keeps its value between runs.
        static int warnings = 0;
        warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtWarningMsg && message.contains(QLatin1String("damaged")))
                    ++warnings;
            });
        // Two counts above what checkPassword accepts: just over a million, and the largest int.
        for (int iterations : { 1000001, 2147483647 }) {
            // level1Passwd is set directly, without loadAccessLevels, so the damaged hash is what
            // checkPassword compares against.
            level1Passwd = stored(iterations);
            QVERIFY(!checkPassword(QStringLiteral("947")));
            // A second check of the same damaged hash must warn no more: the total of 2 below
            // means one warning per hash, not per check.
            QVERIFY(!checkPassword(QStringLiteral("947")));
            QCOMPARE(currentUserLevel, 0);
        }
        // The old handler goes back before QCOMPARE, so a failing compare doesn't leave the
        // counting handler installed for later tests.
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, 2);
    }

    // Rows give the store, the typed input, whether it is accepted and the level that results; an
    // empty store keeps the built-in passwords, and a stored value replaces the built-in one for
    // its level only.
    void shouldGrantLevelByPassword_data()
    {
        QTest::addColumn<Store>("store");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("level");
        const Store none;
        const Store plain { { "Level1", "abc" }, { "Level2", "XyZ" } };
        const Store hashed { { "Level1", PasswordHash::hash("one") }, { "Level2", PasswordHash::hash("two") } };
        // When both levels share a password, level 2 wins, as the "equal passwords" row expects.
        const Store same { { "Level1", "same" }, { "Level2", "same" } };
        // Empty stored values count as absent: the "empty stored values" row still accepts the
        // built-in level 1 password.
        const Store emptyValues { { "Level1", "" }, { "Level2", "" } };
        // A stored ServiceCode replaces the built-in service code; either one grants level 2.
        const Store ownCode { { "ServiceCode", PasswordHash::hash("5555") } };
        QTest::newRow("default level 1") << none << "947" << true << 1;
        QTest::newRow("default level 2") << none << "804917" << true << 2;
        QTest::newRow("default service code") << none << "3917284561" << true << 2;
        QTest::newRow("empty") << none << "" << false << 0;
        QTest::newRow("prefix") << none << "94" << false << 0;
        QTest::newRow("longer") << none << "9470" << false << 0;
        QTest::newRow("trailing blank") << none << "947 " << false << 0;
        QTest::newRow("leading blank") << none << " 804917" << false << 0;
        QTest::newRow("plain level 1") << plain << "abc" << true << 1;
        QTest::newRow("plain level 2") << plain << "XyZ" << true << 2;
        QTest::newRow("plain wrong case") << plain << "ABC" << false << 0;
        QTest::newRow("plain replaces default") << plain << "947" << false << 0;
        QTest::newRow("service code with own passwords") << plain << "3917284561" << true << 2;
        QTest::newRow("hashed level 1") << hashed << "one" << true << 1;
        QTest::newRow("hashed level 2") << hashed << "two" << true << 2;
        QTest::newRow("hashed near miss") << hashed << "twoo" << false << 0;
        // Typing the stored hash text itself must not log in.
        QTest::newRow("hash text itself") << hashed << hashed.value("Level2") << false << 0;
        QTest::newRow("equal passwords") << same << "same" << true << 2;
        QTest::newRow("empty stored values") << emptyValues << "947" << true << 1;
        QTest::newRow("stored service code") << ownCode << "5555" << true << 2;
        QTest::newRow("default code replaced") << ownCode << "3917284561" << false << 0;
    }
    // checkPassword returns whether the input was accepted and sets currentUserLevel; a refusal
    // leaves the 0 that init set.
    void shouldGrantLevelByPassword()
    {
        QFETCH(Store, store);
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QFETCH(int, level);
        writeStore(store);
        loadAccessLevels();
        QCOMPARE(checkPassword(input), accepted);
        QCOMPARE(currentUserLevel, level);
    }

    // A wrong password after a grant returns false but keeps level 1; only userLogout sets the
    // level back to 0.
    void shouldKeepLevelOnWrongPasswordAndDropItOnLogout()
    {
        loadAccessLevels();
        QVERIFY(checkPassword(QStringLiteral("947")));
        QVERIFY(!checkPassword(QStringLiteral("wrong")));
        QCOMPARE(currentUserLevel, 1);
        userLogout();
        QCOMPARE(currentUserLevel, 0);
    }

    // Loads plain values, saves, checks both became hashes, reloads from those hashes to show the
    // same passwords still work, and saves again to show an existing hash is kept rather than
    // salted anew.
    void shouldReplacePlainPasswordsByHashesOnSave()
    {
        writeStore({ { "Level1", "abc" }, { "Level2", "xyz" } });
        // Read by loadAccessLevels into editLevel, which the next check confirms.
        QSettings().setValue(QStringLiteral("AccessLevel/Edit"), 2);
        loadAccessLevels();
        QCOMPARE(stored("Level1"), QStringLiteral("abc")); // loading writes nothing
        QCOMPARE(editLevel, 2);
        // Changed after loading, so the saved 1 shows saveAccessLevels writes the globals' current
        // values; USB was never set and saves as 0.
        configLevel = 1;
        saveAccessLevels();

        QVERIFY(PasswordHash::isHash(stored("Level1")));
        QVERIFY(PasswordHash::isHash(stored("Level2")));
        // Saving writes no service code when none was stored.
        QVERIFY(!QSettings().contains(QStringLiteral("LevelPasswd/ServiceCode")));
        QCOMPARE(QSettings().value(QStringLiteral("AccessLevel/Config")).toInt(), 1);
        QCOMPARE(QSettings().value(QStringLiteral("AccessLevel/USB")).toInt(), 0);

        const QString level1Hash = stored("Level1");
        // Clearing the in-memory passwords makes the reload prove they come back from the store.
        level1Passwd.clear();
        level2Passwd.clear();
        loadAccessLevels();
        QVERIFY(checkPassword(QStringLiteral("abc")));
        QCOMPARE(currentUserLevel, 1);
        QVERIFY(checkPassword(QStringLiteral("xyz")));
        QCOMPARE(currentUserLevel, 2);
        saveAccessLevels();
        QCOMPARE(stored("Level1"), level1Hash); // a hash is kept as it is
    }

    void shouldStoreDefaultsHashedAndSetNewPasswords()
    {
        writeStore({ { "Level2", "old2" } });
        loadAccessLevels();
        // Another level sets nothing but still saves: the default and the plain value go to the store hashed.
        setLevelPasswd(3, QStringLiteral("ignored"));
        QVERIFY(PasswordHash::isHash(stored("Level1")));
        QVERIFY(PasswordHash::matches(QStringLiteral("947"), stored("Level1")));
        QVERIFY(PasswordHash::isHash(stored("Level2")));
        QVERIFY(PasswordHash::matches(QStringLiteral("old2"), stored("Level2")));

        setLevelPasswd(2, QStringLiteral("new2"));
        // An empty password for level 1 brings back the built-in one after the reload, as the
        // check on that password below shows.
        setLevelPasswd(1, QString());
        loadAccessLevels();
        QVERIFY(checkPassword(QStringLiteral("new2")));
        QCOMPARE(currentUserLevel, 2);
        QVERIFY(!checkPassword(QStringLiteral("old2")));
        QVERIFY(!checkPassword(QStringLiteral("ignored")));
        QVERIFY(checkPassword(QStringLiteral("947")));
        QCOMPARE(currentUserLevel, 1);
    }

    void shouldLogInAndOutInTheWindow()
    {
        loadAccessLevels();
        // needLog and the UserAccess mask are both needed for logins to reach the log; the next
        // test leaves needLog off.
        needLog = true;
        MyLog::startLog(MyLog::logPath);
        MyLog::addLogType(UserAccess);
        QWidget mainWindow;
        mainWindow.resize(1024, 600);
        auto *login = new LoginWindow(&mainWindow);
        mainWindow.show();
        // The login window is sized to fill its parent.
        QCOMPARE(login->size(), mainWindow.size());
        QSignalSpy changed(login, &LoginWindow::userLevelChanged);
        auto *field = login->findChild<QLineEdit *>(QStringLiteral("passwdLineEdit"));
        auto *level = login->findChild<QLabel *>(QStringLiteral("userLevelLabel"));
        auto *confirm = login->findChild<QAbstractButton *>(QStringLiteral("passwdConfirmBtn"));
        auto *logout = login->findChild<QAbstractButton *>(QStringLiteral("logoutBtn"));
        QCOMPARE(level->text(), QStringLiteral("Level 0"));
        QVERIFY(field->isVisible() && !logout->isVisible());

        field->setText(QStringLiteral("wrong"));
        confirm->click();
        // A wrong password still emits userLevelChanged, leaves level 0 and keeps the typed text
        // in the field.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(currentUserLevel, 0);
        QCOMPARE(field->text(), QStringLiteral("wrong"));

        field->setText(QStringLiteral("804917"));
        confirm->click();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(level->text(), QStringLiteral("Level 2"));
        // After a grant the password field hides and the logout button and login label show.
        QVERIFY(!field->isVisible() && logout->isVisible());
        QVERIFY(login->findChild<QLabel *>(QStringLiteral("loginLabel"))->isVisible());

        logout->click();
        // Logging out emits a third change, returns to level 0 and clears and shows the field
        // again.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(currentUserLevel, 0);
        QCOMPARE(level->text(), QStringLiteral("Level 0"));
        QVERIFY(field->text().isEmpty() && field->isVisible());
        const QByteArray log = readLog();
        // Each event is logged exactly once with a CRLF line end; neither typed text may reach the
        // log.
        QCOMPARE(log.count("]:Level 2 Log In!\r\n"), 1);
        QCOMPARE(log.count("]:Level 2 Log Out!\r\n"), 1);
        QVERIFY(!readLog().contains("804917"));
        QVERIFY(!readLog().contains("wrong"));

        // QPointer turns null when the window is deleted; the OK button may delete it only after
        // control returns to the event loop, hence QTRY_VERIFY.
        QPointer<LoginWindow> guard(login);
        login->findChild<QAbstractButton *>(QStringLiteral("okToolBtn"))->click();
        QTRY_VERIFY(guard.isNull());
    }

    // Same clicks as above with needLog left false by init: UserAccess in the mask alone must not
    // add anything to the log.
    void shouldNotLogAccessWhenLoggingIsNotWanted()
    {
        loadAccessLevels();
        MyLog::startLog(MyLog::logPath);
        MyLog::addLogType(UserAccess);
        const QByteArray before = readLog();
        LoginWindow login;
        login.findChild<QLineEdit *>(QStringLiteral("passwdLineEdit"))->setText(QStringLiteral("947"));
        login.findChild<QAbstractButton *>(QStringLiteral("passwdConfirmBtn"))->click();
        QCOMPARE(currentUserLevel, 1);
        login.findChild<QAbstractButton *>(QStringLiteral("logoutBtn"))->click();
        QCOMPARE(readLog(), before);
    }

    void shouldGateGuardedPagesByLevel_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("required");
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("enabled");
        // Three pages, required levels 0 to 2 and user levels 0 to 2 give 27 rows, each enabled
        // exactly when the user level is at least the required one.
        for (const char *page : { "FileEdit", "FileManage", "CounterSet" }) {
            for (int required = 0; required <= 2; ++required)
                for (int user = 0; user <= 2; ++user)
                    QTest::addRow("%s needs %d, user %d", page, required, user)
                        << QString::fromLatin1(page) << required << user << (user >= required);
        }
    }
    void shouldGateGuardedPagesByLevel()
    {
        QFETCH(QString, page);
        QFETCH(int, required);
        QFETCH(int, user);
        QFETCH(bool, enabled);
        // Each page reads its own required-level global; all three are reset before and after, so
        // no other page or test sees a leftover gate.
        editLevel = manageJobLevel = counterSetLevel = 0;
        currentUserLevel = user;
        QWidget parent;
        parent.resize(800, 600);
        QWidget *built = nullptr;
        QString guarded;
        QString usable = QStringLiteral("cancelBtn");
        if (page == QLatin1String("FileEdit")) {
            editLevel = required;
            built = new FileEdit(QString(), NewFile, &parent);
            guarded = QStringLiteral("okBtn");
        } else if (page == QLatin1String("FileManage")) {
            manageJobLevel = required;
            built = new FileManage(&parent);
            guarded = QStringLiteral("toPrintToolBtn");
            usable = QStringLiteral("cancelToolBtn");
        } else {
            counterSetLevel = required;
            built = new CounterSet(&parent);
            guarded = QStringLiteral("centerWidget");
            usable = QStringLiteral("okToolBtn");
        }
        parent.show();
        // The guarded widget follows the level, while the cancel or OK control stays enabled so a
        // refused user can still leave.
        QCOMPARE(built->findChild<QWidget *>(guarded)->isEnabled(), enabled);
        QVERIFY(built->findChild<QWidget *>(usable)->isEnabled());
        // A refused page shows exactly one message; an allowed page shows none.
        QCOMPARE(MessageProbe::shown().size(), enabled ? 0 : 1);
        editLevel = manageJobLevel = counterSetLevel = 0;
    }
};

// QTEST_MAIN creates a full application object, which the widgets built here need.
QTEST_MAIN(TestUsers)
#include "tst_users.moc"
