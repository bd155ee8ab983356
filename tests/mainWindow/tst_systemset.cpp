/*
 * Tests the settings menu SystemSet over a 1024 x 600 parent. init() gives each test a fresh
 * environment, a recording command runner, a print controller and the parent window, and cleanup()
 * tears them down and resets the access-level globals the tests set. Each test opens the menu with
 * open(), presses its navigation buttons by object name and reads the stacked widget's current
 * page. The tests cover pages built on first use, gating by access level, the hidden Developer
 * entry that five quick About presses reveal, and which settings groups, store writes and commands
 * the exit or a reboot from a page causes. The update tests sign their manifest with the key pair
 * that initTestCase hands to UpdateVerifier.
 */
#include "aboutwidget.h"
#include "accesslevel.h"
#include "accesslevelset.h"
#include "configcartridge.h"
#include "curprintfile.h"
#include "customdate.h"
#include "customedateset.h"
#include "developerwidget.h"
#include "devicepaths.h"
#include "filesizelimit.h"
#include "filewritecounter.h"
#include "languagewidget.h"
#include "latershot.h"
#include "logwidget.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "mylog.h"
#include "netaddress.h"
#include "printparameter.h"
#include "networkset.h"
#include "recordingcommandrunner.h"
#include "serialportsetwidget.h"
#include "settingsstore.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "systemset.h"
#include "targzwriter.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"
#include "updatecrypto.h"
#include "updatekeypair.h"
#include "updateverifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {
// The message the network entry is expected to show when the user's level is too low; MessageProbe
// results are compared to it word for word.
const QString NoPermission = QStringLiteral("Sorry,you don't have the permission to access this interface.");
// The object names of the nine navigation buttons, in column order. "developerBtn" stays hidden
// until revealed, so loops over all of them either reveal it first with pressAbout(5) or skip
// invisible buttons.
const char *const PageButtons[] = { "configBtn", "passwordBtn", "customTimeBtn", "languageBtn", "serialportBtn",
    "netWorkBtn", "logBtn", "aboutBtn", "developerBtn" };
} // namespace

// The settings menu over a 1024 x 600 parent, with a print controller of its own and a runner that runs nothing.
class TestSystemSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
        // The public key is installed once for the whole class, so every update manifest signed by
        // m_keys in putSignedUpdateOnDisk verifies in any test.
        UpdateVerifier::setPublicKey(m_keys.publicKeyPem());
    }
    void cleanupTestCase() { UpdateVerifier::setPublicKey(QByteArray()); }
    void init();
    void cleanup();

    void shouldOpenOnConfigureAndCoverItsParent();
    void shouldFitEveryPage();
    void shouldBuildEachPageOnceAndKeepItsEdits();
    void shouldRefillConfigureOnEveryPress();
    void shouldGateNetworkOnEveryPress_data();
    void shouldGateNetworkOnEveryPress();
    void shouldRevealDeveloperOnTheFifthQuickAboutPress_data();
    void shouldRevealDeveloperOnTheFifthQuickAboutPress();
    void shouldForgetAboutPressesAfterFiveSeconds();
    void shouldWriteExactlyItsGroupsOnExit_data();
    void shouldWriteExactlyItsGroupsOnExit();
    void shouldStoreTheEditsOfItsPagesOnExit_data();
    void shouldStoreTheEditsOfItsPagesOnExit();
    void shouldShowThatTheEditsCouldNotBeStoredOnExit();
    void shouldWriteTheStoreOnlyForWhatChangedOnExit_data();
    void shouldWriteTheStoreOnlyForWhatChangedOnExit();

private:
    // Creates the menu as a child of m_window, so cleanup() deletes it with the window if it has
    // not already closed itself.
    SystemSet *open();
    QAbstractButton *button(const char *name) const
    {
        // findChild searches the whole subtree and yields null for an unknown name; callers
        // dereference the result at once, so each name must exist in the menu.
        return m_menu->findChild<QAbstractButton *>(QLatin1String(name));
    }
    QStackedWidget *stack() const { return m_menu->findChild<QStackedWidget *>(QStringLiteral("stackedWidget")); }
    // Presses follow each other with no delay, so they all fall inside the count's five-second
    // window.
    void pressAbout(int times)
    {
        for (int i = 0; i < times; ++i)
            button("aboutBtn")->click();
    }

    // Puts the given update files (a package is an archive holding its program) on the disk, signed.
    void putSignedUpdateOnDisk(const QStringList &names);

    // Kept for the whole class because its public key is installed only once, in initTestCase.
    UpdateKeyPair m_keys;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
    std::unique_ptr<TevraPrintCtrl> m_ctrl;
    std::unique_ptr<QWidget> m_window;
    // A guarded pointer: the menu deletes itself on close, and the exit tests wait for this to
    // become null.
    QPointer<SystemSet> m_menu;
};

void TestSystemSet::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    m_ctrl = std::make_unique<TevraPrintCtrl>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1024, 600);
    // Runs after the new environment is made, so the custom date and address globals are loaded
    // from it rather than kept from an earlier test.
    readCustomDateSettings();
    loadNetAddress();
}

void TestSystemSet::cleanup()
{
    MessageProbe::closeAll();
    // The window, and the menu it owns, goes before the controller that the menu was given, so the
    // controller never dies first.
    m_window.reset();
    m_ctrl.reset();
    // Tests raise these levels; zero again keeps a later test's gating from depending on the order
    // the tests run in.
    currentUserLevel = 0;
    configLevel = 0;
    networkSetLevel = 0;
    languageLevel = 0;
    m_runner.reset();
    m_env.reset();
}

void TestSystemSet::putSignedUpdateOnDisk(const QStringList &names)
{
    // The disk gets one file per name plus a manifest and its signature. A name ending in
    // ".tar.gz" becomes an archive holding an executable "upgradeBag" script, and any other name
    // becomes an empty file. For { "reversion_update" } the manifest has one line: the file's
    // hash, two spaces, the name.
    const QDir disk(DevicePaths::udiskDir());
    QVERIFY(disk.mkpath(QStringLiteral(".")));
    // The mapped /opt and /tmp folders are made too, so that the update has somewhere to write.
    QVERIFY(QDir().mkpath(DevicePaths::map(QStringLiteral("/opt"))));
    QVERIFY(QDir().mkpath(DevicePaths::map(QStringLiteral("/tmp"))));
    QByteArray manifest;
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(".tar.gz"))) {
            TarGzWriter package(disk.filePath(name));
            package.addFile("upgradeBag", "#!/bin/sh\n", 0755);
            QVERIFY(package.close());
        } else {
            QVERIFY(QFile(disk.filePath(name)).open(QIODevice::WriteOnly));
        }
        manifest += UpdateCrypto::sha256OfFile(disk.filePath(name)) + "  " + name.toUtf8() + '\n';
    }
    QFile list(disk.filePath(UpdateVerifier::manifestName));
    QFile signature(disk.filePath(UpdateVerifier::signatureName));
    QVERIFY(list.open(QIODevice::WriteOnly) && list.write(manifest) == manifest.size());
    // The signature covers the manifest bytes exactly as written, so both files must come from the
    // same manifest.
    QVERIFY(signature.open(QIODevice::WriteOnly) && signature.write(m_keys.sign(manifest)) > 0);
}

SystemSet *TestSystemSet::open()
{
    m_menu = new SystemSet(m_ctrl.get(), m_window.get());
    m_menu->show();
    return m_menu;
}

void TestSystemSet::shouldOpenOnConfigureAndCoverItsParent()
{
    open();

    QCOMPARE(m_menu->size(), QSize(1024, 600));
    // With this attribute set, closing the menu deletes it, which the exit tests rely on.
    QVERIFY(m_menu->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(button("configBtn")->isChecked());
    QVERIFY(qobject_cast<ConfigCartridge *>(stack()->currentWidget()));
    QVERIFY(!button("developerBtn")->isVisibleTo(m_menu));
    // The form's two empty pages and the Configure page: nothing else is built yet.
    QCOMPARE(stack()->count(), 3);
    // The hidden Developer button is checked too: every entry has a 32 x 32 icon whether shown or
    // not.
    for (const char *name : PageButtons) {
        QVERIFY2(!button(name)->icon().isNull(), name);
        QCOMPARE(button(name)->iconSize(), QSize(32, 32));
    }
}

void TestSystemSet::shouldFitEveryPage()
{
    QFile sheet(QStringLiteral(":/qss/myMainWindow.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    // The application style sheet is used because it decides the navigation width and the page
    // sizes that are measured here.
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    // Level 2 plus five About presses makes every entry, Developer included, clickable in the loop
    // below.
    currentUserLevel = 2;
    open();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    pressAbout(5);

    QCOMPARE(m_menu->findChild<QWidget *>(QStringLiteral("navigationWidget"))->width(), 250);
    for (const char *name : PageButtons) {
        button(name)->click();
        QVERIFY2(button(name)->isChecked(), name);
        QWidget *page = stack()->currentWidget();
        // The page's minimum size hint must fit the stacked area in both directions, or the page
        // would be clipped at 1024 x 600.
        QVERIFY2(page->minimumSizeHint().width() <= stack()->width(), name);
        QVERIFY2(page->minimumSizeHint().height() <= stack()->height(), name);
    }
    // The whole column, the Developer entry included, fits the height.
    QVERIFY(button("developerBtn")->geometry().bottom() < m_menu->height());
    qApp->setStyleSheet(QString());
}

void TestSystemSet::shouldBuildEachPageOnceAndKeepItsEdits()
{
    open();
    button("customTimeBtn")->click();
    auto *page = qobject_cast<CustomeDateSet *>(stack()->currentWidget());
    QVERIFY(page);
    page->findChild<QLineEdit *>(QStringLiteral("week1lineEdit"))->setText(QStringLiteral("Lun"));

    // Each entry is pressed twice over (two loops), so a page that was rebuilt on each press would
    // raise the count checked below.
    for (const char *name : PageButtons) {
        if (button(name)->isVisibleTo(m_menu))
            button(name)->click();
    }
    for (const char *name : PageButtons) {
        if (button(name)->isVisibleTo(m_menu))
            button(name)->click();
    }
    button("customTimeBtn")->click();

    QCOMPARE(stack()->currentWidget(), page);
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("week1lineEdit"))->text(), QStringLiteral("Lun"));
    // Two empty form pages and the eight visible entries' pages, each once.
    QCOMPARE(stack()->count(), 2 + 8);
    QCOMPARE(m_menu->findChildren<AboutWidget *>().size(), 1);
    QCOMPARE(m_menu->findChildren<ConfigCartridge *>().size(), 1);
    QCOMPARE(m_menu->findChildren<NetWorkSet *>().size(), 1);
    // Unsaved: the tables change only when the menu is left.
    QVERIFY(getCustomWeekName(1) != QStringLiteral("Lun"));
}

void TestSystemSet::shouldRefillConfigureOnEveryPress()
{
    // The controller's values are changed before opening and again while another page is shown, so
    // the check proves that the Configure page reads them on each press, not only when it is
    // built.
    m_ctrl->m_param.printVol = 8.0;
    m_ctrl->m_param.isAutoJet = false;
    open();
    auto *voltage = m_menu->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_printVol"));
    QCOMPARE(voltage->value(), 8.0);
    button("logBtn")->click();

    m_ctrl->m_param.printVol = 10.5;
    m_ctrl->m_param.isAutoJet = true;
    button("configBtn")->click();

    QCOMPARE(voltage->value(), 10.5);
    QVERIFY(m_menu->findChild<QAbstractButton *>(QStringLiteral("autojetCheckBox"))->isChecked());
    // Refilling reuses the one Configure page instead of building a second.
    QCOMPARE(m_menu->findChildren<ConfigCartridge *>().size(), 1);
}

void TestSystemSet::shouldGateNetworkOnEveryPress_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("enabled");

    // Row "level reached": user level 1 meets requirement 1, so the page is enabled and no message
    // is shown. Row "level too low": 1 is below 2, so the page opens disabled and the message
    // appears on each press.
    QTest::newRow("level reached") << 1 << 1 << true;
    QTest::newRow("level too low") << 1 << 2 << false;
}

void TestSystemSet::shouldGateNetworkOnEveryPress()
{
    QFETCH(int, userLevel);
    QFETCH(int, required);
    QFETCH(bool, enabled);
    currentUserLevel = userLevel;
    networkSetLevel = required;
    open();
    // Drops whatever messages came while opening, so each take() below sees only what one press
    // showed.
    MessageProbe::closeAll();
    const QStringList messages = enabled ? QStringList() : QStringList(NoPermission);

    for (int press = 0; press < 3; ++press) {
        button("netWorkBtn")->click();
        auto *page = qobject_cast<NetWorkSet *>(stack()->currentWidget());
        QVERIFY(page);
        QCOMPARE(page->isEnabled(), enabled);
        QCOMPARE(MessageProbe::take(), messages);
        // Switching to About makes the next press of the network entry a new one, so the gate is
        // checked three separate times.
        button("aboutBtn")->click();
    }
}

void TestSystemSet::shouldRevealDeveloperOnTheFifthQuickAboutPress_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("revealed");

    QTest::newRow("one") << 1 << false;
    QTest::newRow("four") << 4 << false;
    QTest::newRow("five") << 5 << true;
    // Counting starts again after a reveal; the entry stays.
    QTest::newRow("ten") << 10 << true;
}

void TestSystemSet::shouldRevealDeveloperOnTheFifthQuickAboutPress()
{
    QFETCH(int, presses);
    QFETCH(bool, revealed);
    open();

    pressAbout(presses);

    QVERIFY(qobject_cast<AboutWidget *>(stack()->currentWidget()));
    QVERIFY(button("aboutBtn")->isChecked());
    QCOMPARE(button("developerBtn")->isVisibleTo(m_menu), revealed);
    QCOMPARE(m_menu->findChildren<AboutWidget *>().size(), 1);
}

void TestSystemSet::shouldForgetAboutPressesAfterFiveSeconds()
{
    open();
    // A second menu closed while its count runs: its timer goes with it.
    QPointer<SystemSet> closed = new SystemSet(m_ctrl.get(), m_window.get());
    closed->findChild<QAbstractButton *>(QStringLiteral("aboutBtn"))->click();
    delete closed;

    // Four presses start the five-second count; after the wait a fifth press opens a new count at
    // one, so the entry stays hidden until four more presses reach five.
    pressAbout(4);
    // The count's coarse 5000 ms shot, started at the first press, may run out up to 5 % late.
    QVERIFY(LaterShot(5400).wait());
    pressAbout(1);
    QVERIFY(!button("developerBtn")->isVisibleTo(m_menu));

    // The fifth press after the pause counts from the press that followed it.
    pressAbout(4);
    QVERIFY(button("developerBtn")->isVisibleTo(m_menu));
}

void TestSystemSet::shouldWriteExactlyItsGroupsOnExit_data()
{
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("groups");

    // Both groups are written on every exit, whatever was opened. CustomDate needs the custom time
    // page, and AccessLevel with LevelPasswd needs the password page.
    const QStringList always { "NetAddress", "PrintSettings" };
    QTest::newRow("nothing opened") << QStringList() << always;
    QTest::newRow("custom date") << QStringList { "customTimeBtn" } << (always + QStringList { "CustomDate" });
    QTest::newRow("password") << QStringList { "passwordBtn" }
                              << (always + QStringList { "AccessLevel", "LevelPasswd" });
    QTest::newRow("pages that keep nothing")
        << QStringList { "languageBtn", "serialportBtn", "netWorkBtn", "logBtn", "aboutBtn", "developerBtn" } << always;
    QTest::newRow("every page") << QStringList(std::begin(PageButtons), std::end(PageButtons))
                                << (always + QStringList { "AccessLevel", "CustomDate", "LevelPasswd" });
}

void TestSystemSet::shouldWriteExactlyItsGroupsOnExit()
{
    QFETCH(QStringList, opened);
    QFETCH(QStringList, groups);
    currentUserLevel = 2;
    open();
    // The five presses reveal Developer so that rows naming "developerBtn" can click it.
    pressAbout(5);
    for (const QString &name : opened)
        button(name.toLatin1().constData())->click();
    // Only what the exit writes: the language page stores a first-start default when it is built.
    QSettings().clear();

    button("exitBtn")->click();

    // The menu is deleted after close rather than at once, so the check retries until the pointer
    // clears.
    QTRY_VERIFY(m_menu.isNull());
    QStringList written = QSettings().childGroups();
    written.sort();
    groups.sort();
    QCOMPARE(written, groups);
}

void TestSystemSet::shouldStoreTheEditsOfItsPagesOnExit_data()
{
    // How the menu is left: its exit button, or a page that ends with "the machine will reboot".
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("disk"); // the update's files
    QTest::addColumn<QList<QStringList>>("commands");

    // Leaving by language change or by plain update files ends with sync and then reboot. An
    // update package runs only the script it carried, named upgradeBag.
    const QList<QStringList> reboot { { "sync" }, { "reboot" } };
    QTest::newRow("exit") << "exit" << QStringList() << QList<QStringList>();
    QTest::newRow("language change") << "language" << QStringList() << reboot;
    QTest::newRow("update files") << "update" << QStringList { "reversion_update" } << reboot;
    QTest::newRow("update package") << "update" << QStringList { "upgradeBag.tar.gz" }
                                    << QList<QStringList> { { "upgradeBag" } };
}

// The edits of every page built are stored when the menu is left, by its exit or by a reboot one of its pages
// starts.
void TestSystemSet::shouldStoreTheEditsOfItsPagesOnExit()
{
    QFETCH(QString, route);
    QFETCH(QStringList, disk);
    QFETCH(QList<QStringList>, commands); // by program name
    currentUserLevel = 2;
    m_ctrl->m_param.printVol = 8.0;
    open();
    m_menu->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_printVol"))->setValue(9.5);
    button("customTimeBtn")->click();
    m_menu->findChild<QLineEdit *>(QStringLiteral("month3lineEdit"))->setText(QStringLiteral("Mrz"));
    button("passwordBtn")->click();
    m_menu->findChild<QSpinBox *>(QStringLiteral("configSpin"))->setValue(2);
    localIP = QStringLiteral("10.0.0.7");

    if (route == QLatin1String("language")) {
        button("languageBtn")->click();
        auto *languages = m_menu->findChild<LanguageWidget *>()->findChild<QComboBox *>(QStringLiteral("comboBox"));
        // Picks whichever index is not current, so the language really changes and the confirm
        // leads to a reboot.
        languages->setCurrentIndex(languages->currentIndex() == 0 ? 1 : 0);
        // The Yes answer is queued before the click, since the confirm opens a modal box that
        // would otherwise block the test.
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        m_menu->findChild<LanguageWidget *>()->findChild<QAbstractButton *>(QStringLiteral("confirmBtn"))->click();
    } else if (route == QLatin1String("update")) {
        putSignedUpdateOnDisk(disk);
        button("aboutBtn")->click();
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        m_menu->findChild<AboutWidget *>()->findChild<QAbstractButton *>(QStringLiteral("upgradeBtn"))->click();
        QCOMPARE(MessageProbe::take(), QStringList { "Update success! Machine will reboot." });
    } else {
        button("exitBtn")->click();
    }
    QList<QStringList> run = m_runner->lines();
    // Only each command's program file name is compared; paths and arguments are dropped, so {
    // "/bin/sync" } counts as { "sync" }.
    for (QStringList &line : run)
        line = QStringList { QFileInfo(line.first()).fileName() };
    QCOMPARE(run, commands);

    TevraPrintCtrl reader;
    // A fresh controller reads its parameters on construction, so 9.5 here can only come from what
    // the exit stored.
    QCOMPARE(reader.m_param.printVol, 9.5);
    // The month name is cleared in memory and read back, so "Mrz" must come from the store and not
    // from the global the page set.
    setCustomMonthName(3, QString());
    readCustomDateSettings();
    QCOMPARE(getCustomMonthName(3), QStringLiteral("Mrz"));
    // Same for the access level: it is zeroed and reloaded, so 2 is read from the store.
    configLevel = 0;
    loadAccessLevels();
    QCOMPARE(configLevel, 2);
    QCOMPARE(QSettings().value(QStringLiteral("NetAddress/localIP")).toString(), QStringLiteral("10.0.0.7"));
    if (route == QLatin1String("exit"))
        QTRY_VERIFY(m_menu.isNull());
}

// A full disk: the exit closes the menu as always, but says that the edits are not on the disk (they would be gone
// after the next power-off); they are written with the next store that succeeds.
void TestSystemSet::shouldShowThatTheEditsCouldNotBeStoredOnExit()
{
    QString path;
    {
        QSettings device; // a store already on the disk, as on a device
        device.setValue(QStringLiteral("NetAddress/localIP"), QStringLiteral("10.0.0.1"));
        QVERIFY(SettingsStore::commit(device));
        path = device.fileName();
    }
    currentUserLevel = 2;
    open();
    button("passwordBtn")->click();
    m_menu->findChild<QSpinBox *>(QStringLiteral("configSpin"))->setValue(2);
    localIP = QStringLiteral("10.0.0.7");
    {
        // The zero size limit holds only for the exit, so the earlier commit and the later one
        // below can write.
        FileSizeLimit full(0);
        button("exitBtn")->click();
        QTRY_VERIFY(m_menu.isNull());
    }
    QCOMPARE(MessageProbe::take(), QStringList { "The settings could not be stored." });
    // Read without a settings object: making one would write the edits.
    const auto stored = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The device store still holds the old address after the failed exit.
    QVERIFY(stored().contains("localIP=10.0.0.1"));

    QSettings later;
    // The next commit that succeeds carries the edits that the exit could not write, both the
    // address and the access level.
    QVERIFY(SettingsStore::commit(later));
    QVERIFY(stored().contains("localIP=10.0.0.7"));
    QVERIFY(stored().contains("Config=2"));
}

QTEST_MAIN(TestSystemSet)
#include "tst_systemset.moc"

void TestSystemSet::shouldWriteTheStoreOnlyForWhatChangedOnExit_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("storeWrites");
    QTest::addColumn<int>("labelFileWrites");

    QTest::newRow("nothing changed") << QString() << 0 << 0;
    QTest::newRow("a month name") << "month" << 1 << 0;
    QTest::newRow("the print voltage") << "voltage" << 1 << 1;
}

// The flash wears with every write: leaving the menu writes the store (and the label's parameter file) only when
// something in it changed, once, whatever pages were opened.
void TestSystemSet::shouldWriteTheStoreOnlyForWhatChangedOnExit()
{
    QFETCH(QString, edit);
    QFETCH(int, storeWrites);
    QFETCH(int, labelFileWrites);
    currentUserLevel = 2;
    // A current label file makes the exit also handle the label's own parameter file, whose writes
    // are counted.
    curPrintFilePath = QStringLiteral("Spray/label.spr");
    m_env->writeFile(curPrintFilePath, "{}");
    const auto leaveAfterEveryPage = [this](const std::function<void()> &change) {
        open();
        pressAbout(5);
        for (const char *name : PageButtons)
            button(name)->click();
        change();
        button("exitBtn")->click();
        QTRY_VERIFY(m_menu.isNull());
    };
    // The first leave puts every value on the disk, so the counted second leave writes only what
    // its change alters.
    leaveAfterEveryPage([] {}); // every value on the disk
    // The counters start after the first leave and see only the second.
    FileWriteCounter store(QSettings().fileName());
    FileWriteCounter labelFile(m_env->filePath(perLabelSettingsPath(QStringLiteral("label.spr"))));

    leaveAfterEveryPage([this, &edit] {
        if (edit == QLatin1String("month")) {
            button("customTimeBtn")->click();
            auto *month = m_menu->findChild<QLineEdit *>(QStringLiteral("month3lineEdit"));
            // Appending a letter changes the month whatever its stored text was.
            month->setText(month->text() + QLatin1Char('z'));
        } else if (edit == QLatin1String("voltage")) {
            button("configBtn")->click();
            auto *voltage = m_menu->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_printVol"));
            // Adding 1.0 changes the voltage, which lives both in the store and in the label's
            // file, hence one write to each.
            voltage->setValue(voltage->value() + 1.0);
        }
    });
    curPrintFilePath.clear();

    QCOMPARE(store.count(), storeWrites);
    QCOMPARE(labelFile.count(), labelFileWrites);
    // No message may appear: every write that does happen succeeds.
    QCOMPARE(MessageProbe::take(), QStringList());
}
