/*
 * Qt Test cases for LanguageWidget. Every row starts from a fresh environment and runner,
 * territory 1, access levels 0 and logging off. cleanup() deletes every top-level widget,
 * including any reboot screen or message box a row left. The tests check the language combo box
 * against the stored language file and the territory. They answer the confirmation box through
 * ModalAnswer and follow a confirmed change into QSettings, a reboot message, a reboot screen,
 * stopped logging and the recorded sync and reboot commands. They also check that a full disk
 * stops the reboot, that access is gated silently, and that the font manager opens as a child of
 * the window.
 */
#include "accesslevel.h"
#include "filesizelimit.h"
#include "languagewidget.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "multiplelanguages.h"
#include "mylog.h"
#include "recordingcommandrunner.h"
#include "resourcemanage.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Prefix of the International translation folder; the rows build their file paths from it.
const QString International = QStringLiteral(":/translate/Internationalization/");

void storeLanguage(const QString &file)
{
    // The result of currentLanguageFile() is dropped; the call is made for what it does with the
    // value just stored, before any page is built.
    QSettings().setValue(QStringLiteral("SysLanguage/language"), file);
    MultipleLanguages::currentLanguageFile();
}

bool rebootScreenShown()
{
    // The reboot screen is not a child of the page, so every top-level widget is searched for a
    // visible one that carries the rebooting label.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        for (QLabel *label : w->findChildren<QLabel *>()) {
            if (w->isVisible() && label->text() == QLatin1String("System is rebooting..."))
                return true;
        }
    }
    return false;
}

} // namespace

class TestLanguageWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initApplicationResources();
        installSlotConnectionGuard();
    }
    void init();
    void cleanup();

    void shouldListTheTerritoryLanguagesWithTheCurrentOneChosen_data();
    void shouldListTheTerritoryLanguagesWithTheCurrentOneChosen();
    void shouldStoreAConfirmedChangeAndReboot_data();
    void shouldStoreAConfirmedChangeAndReboot();
    void shouldNotRebootWhenTheLanguageCannotBeStored();
    void shouldBeGatedWithoutAMessage_data();
    void shouldBeGatedWithoutAMessage();
    void shouldOpenTheFontManagerOverTheWindow();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
};

void TestLanguageWidget::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    MultipleLanguages::setTerritory(1);
    // Both levels start at 0, so the page is enabled unless a row raises languageLevel; logging
    // starts off so rows that need it start it themselves.
    currentUserLevel = 0;
    languageLevel = 0;
    MyLog::logActive = false;
}

void TestLanguageWidget::cleanup()
{
    MessageProbe::closeAll();
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    // Reset here as well, since the gating test raises it and later rows build pages that must not
    // be gated.
    languageLevel = 0;
    m_runner.reset();
    m_env.reset();
}

void TestLanguageWidget::shouldListTheTerritoryLanguagesWithTheCurrentOneChosen_data()
{
    QTest::addColumn<int>("territory");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");

    // Rows give territory, stored file, expected item count and shown item. A China-folder file
    // under territory 1 is matched by its file name in the International list. A file whose name
    // is not listed, here German under territory 0, shows the first item.
    QTest::newRow("international") << 1 << International + "german.qm" << 20 << "Deutsch";
    QTest::newRow("china") << 0 << ":/translate/China/cn_f.qm" << 2 << "繁體中文";
    QTest::newRow("China file under territory 1") << 1 << ":/translate/China/cn.qm" << 20 << "简体中文";
    QTest::newRow("name not listed: first item") << 0 << International + "german.qm" << 2 << "简体中文";
}

void TestLanguageWidget::shouldListTheTerritoryLanguagesWithTheCurrentOneChosen()
{
    QFETCH(int, territory);
    QFETCH(QString, stored);
    QFETCH(int, count);
    QFETCH(QString, shown);
    MultipleLanguages::setTerritory(territory);
    storeLanguage(stored);

    LanguageWidget page;

    auto *combo = page.findChild<QComboBox *>(QStringLiteral("comboBox"));
    QCOMPARE(combo->count(), count);
    QCOMPARE(combo->currentText(), shown);
    QVERIFY(!combo->isEditable());
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("System Language"));
    QCOMPARE(page.findChild<QToolButton *>(QStringLiteral("confirmBtn"))->text(), QStringLiteral("Confirm"));
}

void TestLanguageWidget::shouldStoreAConfirmedChangeAndReboot_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("storedAfter");
    // The territory the developer page switches to after the page was built; -1: none.
    QTest::addColumn<int>("territoryAfter");

    const QString english = International + "en.qm";
    // "current language" asks nothing, "no" asks but keeps the old file, and "yes" stores the
    // International file of the chosen name.
    QTest::newRow("current language") << english << "English" << int(QMessageBox::Yes) << false << english << -1;
    QTest::newRow("no") << english << "Deutsch" << int(QMessageBox::No) << true << english << -1;
    QTest::newRow("yes") << english << "Deutsch" << int(QMessageBox::Yes) << true << International + "german.qm" << -1;
    // The China folder's file differs from the International one of the same name.
    QTest::newRow("China file under territory 1")
        << ":/translate/China/cn.qm"
        << "简体中文" << int(QMessageBox::Yes) << true << International + "cn.qm" << -1;
    // The list shown is the one chosen from, whatever territory is in force by the time of the confirmation.
    QTest::newRow("territory changed: current language")
        << english << "English" << int(QMessageBox::Yes) << false << english << 0;
    QTest::newRow("territory changed: other language")
        << english << "Deutsch" << int(QMessageBox::Yes) << true << International + "german.qm" << 0;
}

void TestLanguageWidget::shouldStoreAConfirmedChangeAndReboot()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, storedAfter);
    QFETCH(int, territoryAfter);
    storeLanguage(stored);
    // Logging runs before the page is built, so a row can see a reboot stop it and logActive turn
    // false.
    MyLog::startLog(MyLog::logPath);
    LanguageWidget page;
    // The territory changes after the combo box is filled and before a choice is made; the rows
    // expect the list already shown to be used.
    if (territoryAfter >= 0)
        MultipleLanguages::setTerritory(territoryAfter);
    page.findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentText(chosen);

    bool question = false;
    // The callback gets the next modal widget; it is a question only with the title "Tip", the
    // expected text and no default button, and it is then answered with the row's button.
    ModalAnswer::next(
        [&question, answer](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            question = box && box->windowTitle() == QLatin1String("Tip")
                && box->text() == QLatin1String("Do you want to change the language?") && !box->defaultButton();
            if (box)
                box->button(QMessageBox::StandardButton(answer))->click();
        },
        0);
    page.findChild<QToolButton *>(QStringLiteral("confirmBtn"))->click();
    // Lets events queued by the click run before the checks read settings, messages and screens.
    QCoreApplication::processEvents();

    QCOMPARE(question, asked);
    QCOMPARE(QSettings().value(QStringLiteral("SysLanguage/language")).toString(), storedAfter);
    QCOMPARE(MultipleLanguages::languageFile(), storedAfter);
    // A change counts only when the stored file differs; then one message, the reboot screen,
    // stopped logging and sync before reboot must all follow, and otherwise none of them.
    const bool changed = storedAfter != stored;
    QCOMPARE(MessageProbe::take(),
        changed ? QStringList { QStringLiteral("System will reboot automaticaly.") } : QStringList());
    QCOMPARE(rebootScreenShown(), changed);
    QCOMPARE(MyLog::logActive, !changed);
    QCOMPARE(m_runner->lines(), changed ? (QList<QStringList> { { "sync" }, { "reboot" } }) : QList<QStringList>());
}

// A full disk: the operator learns that the choice was not kept, instead of a reboot into the old language.
void TestLanguageWidget::shouldNotRebootWhenTheLanguageCannotBeStored()
{
    const QString english = International + "en.qm";
    storeLanguage(english);
    MyLog::startLog(MyLog::logPath);
    LanguageWidget page;
    page.findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentText(QStringLiteral("Deutsch"));
    ModalAnswer::nextMessageBox(QMessageBox::Yes);
    {
        // With a size limit of 0 during the click, storing the setting fails; the limit is lifted
        // at the brace, before the checks.
        FileSizeLimit full(0);
        page.findChild<QToolButton *>(QStringLiteral("confirmBtn"))->click();
        QCoreApplication::processEvents();
    }

    // Neither sync nor reboot may run, the reboot screen stays away and logging keeps going.
    QCOMPARE(m_runner->lines(), QList<QStringList>());
    QVERIFY(!rebootScreenShown());
    QVERIFY(MyLog::logActive);
    QCOMPARE(MessageProbe::take(), QStringList { QStringLiteral("The language could not be stored.") });
    // The settings file is read through its own IniFormat object, so the check sees what reached
    // the disk and not values held in memory.
    QSettings onDisk(m_env->settingsFile(), QSettings::IniFormat);
    QCOMPARE(onDisk.value(QStringLiteral("SysLanguage/language")).toString(), english);
    QCOMPARE(MultipleLanguages::languageFile(), english);
}

void TestLanguageWidget::shouldBeGatedWithoutAMessage_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("required");
    QTest::addColumn<bool>("enabled");
    // The page is enabled when the user level reaches the required level: 0 of 0 and 2 of 2 pass,
    // 1 of 2 does not.
    QTest::newRow("open to all") << 0 << 0 << true;
    QTest::newRow("level reached") << 2 << 2 << true;
    QTest::newRow("level too low") << 1 << 2 << false;
}

void TestLanguageWidget::shouldBeGatedWithoutAMessage()
{
    QFETCH(int, userLevel);
    QFETCH(int, required);
    QFETCH(bool, enabled);
    currentUserLevel = userLevel;
    languageLevel = required;

    LanguageWidget page;

    QCOMPARE(page.isEnabled(), enabled);
    // A gated page must not show a message.
    QCOMPARE(MessageProbe::take(), QStringList());
}

void TestLanguageWidget::shouldOpenTheFontManagerOverTheWindow()
{
    QWidget window;
    // The page is parented to a shown window, so it is clear which widget the font manager
    // attaches to.
    auto *page = new LanguageWidget(&window);
    window.show();

    page->findChild<QToolButton *>(QStringLiteral("fontManageToolButton"))->click();

    // findChildren searches every descendant, so the parentWidget check is what proves the one
    // manager sits directly on the window and not on the page.
    const QList<ResourceManage *> managers = window.findChildren<ResourceManage *>();
    QCOMPARE(managers.size(), 1);
    QCOMPARE(managers.first()->parentWidget(), &window);
    QVERIFY(managers.first()->isVisible());
}

QTEST_MAIN(TestLanguageWidget)
#include "tst_languagewidget.moc"
