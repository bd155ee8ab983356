#include "candidateslistwidget.h"
#include "inputcontext.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "languagebtn.h"
#include "mainwindow.h"
#include "mymessagebox.h"
#include "myvicetoolbutton.h"
#include "recordingcommandrunner.h"
#include "startup.h"
#include "testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// The keyboard on the screen the program runs on: every key of every layout and page, the candidate bar with its
// page buttons, and the fields of the log-in window and the save-as dialog, all within reach while the keyboard
// shows. CTest runs it offscreen (800 x 600) and on X screens (Xvfb, xcb platform) of 1024 x 600, the device's, and
// 1280 x 800; such a run names its screen size in TEVRA_TEST_SCREEN.
class TestKeyboardOnScreen : public QObject
{
    Q_OBJECT

private:
    static QRect screenRect() { return QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()); }
    // Where a widget lies on the screen as its window is placed. (The offscreen platform keeps a window's frame from
    // beginning above the screen: what it reports then lies lower than what was asked for.)
    static QRect globalRect(const QWidget *widget)
    {
        const QWidget *window = widget->window();
        return QRect(window->geometry().topLeft() + widget->mapTo(window, QPoint(0, 0)), widget->size());
    }
    static InputContext *context() { return InputContext::instance(); }
    static bool isDeviceScreen()
    {
        return QGuiApplication::platformName() == QLatin1String("xcb")
            && QGuiApplication::primaryScreen()->size() == QSize(1024, 600);
    }

    // On the screen, at least 30 x 30, and what a tap at its centre reaches.
    static bool inReach(QWidget *widget, QString *why)
    {
        const QRect rect = globalRect(widget);
        const QString name = widget->objectName().isEmpty()
            ? QStringLiteral("\"%1\"").arg(widget->property("text").toString())
            : widget->objectName();
        if (!widget->isVisible())
            *why = name + QStringLiteral(" hidden");
        else if (!screenRect().contains(rect))
            *why = QStringLiteral("%1 at %2,%3 %4x%5 is not wholly on the screen")
                       .arg(name)
                       .arg(rect.x())
                       .arg(rect.y())
                       .arg(rect.width())
                       .arg(rect.height());
        else if (rect.width() < 30 || rect.height() < 30)
            *why = QStringLiteral("%1 is %2x%3").arg(name).arg(rect.width()).arg(rect.height());
        else if (QApplication::widgetAt(rect.center()) != widget)
            *why = name + QStringLiteral(" is covered");
        else
            return true;
        return false;
    }

    // Deferred deletions of rebuilt keys done, new keys shown and laid out.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void checkKeys(const QString &step);
    void checkCandidateBar();
    QWidget *press(QWidget *page, const char *button);
    // Taps the field; whether the keyboard came up for it.
    static bool tapField(QLineEdit *field);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
    std::unique_ptr<KeyboardInputWidget> m_panel;
    std::unique_ptr<Mainwindow> m_window;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void shouldLayTheKeyboardAcrossTheBottom();
    void shouldKeepEveryKeyInReach_data();
    void shouldKeepEveryKeyInReach();
    void shouldKeepTheCandidatePagesInReach_data();
    void shouldKeepTheCandidatePagesInReach();
    void shouldPaintTheLanguageMenuWhole();
    void shouldKeepTheLogInPasswordInView();
    void shouldKeepTheSaveAsNameInView();
};

void TestKeyboardOnScreen::initTestCase()
{
    if (TestEnvironment::givenScreenSize().isValid())
        QCOMPARE(QGuiApplication::primaryScreen()->size(), TestEnvironment::givenScreenSize());
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    initApplicationResources();
    // The program as it starts, with its style sheet; its message about the missing label goes.
    m_window = startApplication(*qApp);
    showMainWindow(*m_window);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<MyMessageBox *>(window))
            window->close();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // A panel of its own for the keys, placed as the input context places its own.
    m_panel = std::make_unique<KeyboardInputWidget>();
    m_panel->setNumberPadMode(false);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestKeyboardOnScreen::cleanupTestCase()
{
    m_window.reset();
    m_panel.reset();
    m_env.reset();
    QCOMPARE(m_runner->lines(), QList<QStringList>());
}

void TestKeyboardOnScreen::shouldLayTheKeyboardAcrossTheBottom()
{
    // As wide as a screen narrower than 1200, at its bottom; centred on a wider one.
    const QSize screen = screenRect().size();
    const int width = std::min(1200, screen.width());
    QCOMPARE(m_panel->geometry(), QRect((screen.width() - width) / 2, screen.height() - 400, width, 400));
    if (isDeviceScreen())
        QCOMPARE(m_panel->geometry(), QRect(0, 200, 1024, 400));
}

void TestKeyboardOnScreen::checkKeys(const QString &step)
{
    KeyboardForm *form = m_panel->keyboardForm();
    QList<QWidget *> keys;
    for (MyViceToolButton *key : form->keyButtons())
        keys << key;
    for (auto function : { KeyboardForm::FunctionKey::Backspace, KeyboardForm::FunctionKey::Enter,
             KeyboardForm::FunctionKey::Shift, KeyboardForm::FunctionKey::SymbolToggle,
             KeyboardForm::FunctionKey::Space, KeyboardForm::FunctionKey::T, KeyboardForm::FunctionKey::Hide })
        keys << form->functionKey(function);
    keys << form->languageButton();
    for (QWidget *key : qAsConst(keys)) {
        QString why;
        QVERIFY2(inReach(key, &why), qPrintable(step + QStringLiteral(": ") + why));
    }
}

void TestKeyboardOnScreen::shouldKeepEveryKeyInReach_data()
{
    QTest::addColumn<int>("entry");
    const QList<QAction *> menu = m_panel->keyboardForm()->languageButton()->actions();
    for (int i = 0; i < menu.size(); ++i)
        QTest::newRow(qPrintable(menu.at(i)->text())) << i;
}

void TestKeyboardOnScreen::shouldKeepEveryKeyInReach()
{
    QFETCH(int, entry);
    KeyboardForm *form = m_panel->keyboardForm();
    // The language as the operator chooses it from the menu.
    form->languageButton()->actions().at(entry)->trigger();
    settle();
    checkKeys(QStringLiteral("letters"));

    QToolButton *shift = form->functionKey(KeyboardForm::FunctionKey::Shift);
    shift->click();
    settle();
    checkKeys(QStringLiteral("shift"));

    form->functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();
    settle();
    QVERIFY(!form->isLetterMode());
    for (int page = 0; page < form->symbolPageCount(); ++page) {
        QCOMPARE(form->symbolPage(), page);
        checkKeys(QStringLiteral("symbols %1").arg(page + 1));
        shift->click();
        settle();
    }
    form->functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();
    settle();
    QVERIFY(form->isLetterMode());
}

void TestKeyboardOnScreen::checkCandidateBar()
{
    CandidatesListWidget *bar = m_panel->candidatesList();
    QString why;
    QVERIFY2(screenRect().contains(globalRect(bar)), "the candidate bar is not wholly on the screen");
    QVERIFY2(inReach(bar->previousButton(), &why), qPrintable(why));
    QVERIFY2(inReach(bar->nextButton(), &why), qPrintable(why));
    QVERIFY(!bar->candidateRects().isEmpty());
    for (const QRect &candidate : bar->candidateRects())
        QVERIFY(QRect(QPoint(0, 0), bar->size()).contains(candidate));
}

void TestKeyboardOnScreen::shouldKeepTheCandidatePagesInReach_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pinyin") << int(InputContext::Chinese);
    QTest::newRow("Zhuyin") << int(InputContext::Zhuyin);
    QTest::newRow("Japanese") << int(InputContext::Japanese);
}

void TestKeyboardOnScreen::shouldKeepTheCandidatePagesInReach()
{
    QFETCH(int, mode);
    m_panel->keyboardForm()->setLanguage(mode);
    settle();
    CandidatesListWidget *bar = m_panel->candidatesList();
    QVERIFY(bar->isVisible());
    QStringList candidates;
    for (int i = 0; i < 60; ++i)
        candidates << QStringLiteral("\u5019\u9009%1").arg(i);
    m_panel->updateCandidates(candidates);
    bar->repaint();
    QVERIFY(bar->nextButton()->isEnabled());
    checkCandidateBar();
    checkKeys(QStringLiteral("with candidates"));

    // Paged forward by a tap on ">", back by one on "<".
    const int firstPage = bar->candidateRects().size();
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    bar->repaint();
    QCOMPARE(bar->firstIndex(), firstPage);
    QVERIFY(bar->previousButton()->isEnabled());
    checkCandidateBar();
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
    bar->repaint();
    QCOMPARE(bar->firstIndex(), 0);
}

QWidget *TestKeyboardOnScreen::press(QWidget *page, const char *button)
{
    auto *tool = page->findChild<QAbstractButton *>(QLatin1String(button));
    [&] { QVERIFY2(tool, button); }();
    if (!tool)
        return nullptr;
    const QList<QWidget *> before = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    tool->click();
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!before.contains(child))
            return child;
    }
    return nullptr;
}

bool TestKeyboardOnScreen::tapField(QLineEdit *field)
{
    // The field's window takes the keys. (The offscreen platform activates every window it shows, the keyboard
    // panels too; with no window manager on the X screen, a new window is not activated by itself.)
    QWidget *window = field->window();
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }))
        return false;
    field->setFocus();
    if (QApplication::focusWidget() != field)
        return false;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    return context()->isInputPanelVisible();
}

void TestKeyboardOnScreen::shouldPaintTheLanguageMenuWhole()
{
    // The menu opens at the press and runs until it is closed: it is looked at from inside.
    QImage shot;
    QRect lastEntry;
    QTimer::singleShot(0, m_panel.get(), [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shot = menu->grab().toImage();
        lastEntry = menu->actionGeometry(menu->actions().last());
        menu->close();
    });
    QTest::mousePress(m_panel->keyboardForm()->languageButton(), Qt::LeftButton);
    QVERIFY(!shot.isNull());
    // 21 entries do not fit one column on a 600-high screen; the second column ends above the first, and the cell
    // left below its last entry has the entries' colour.
    QVERIFY(lastEntry.left() > 0);
    const QPoint emptyCell(lastEntry.center().x(), lastEntry.bottom() + lastEntry.height() / 2);
    QVERIFY(shot.rect().contains(emptyCell));
    const QColor entryColour(162, 170, 189);
    QCOMPARE(shot.pixelColor(lastEntry.center().x(), lastEntry.bottom() - 2), entryColour);
    QCOMPARE(shot.pixelColor(emptyCell), entryColour);
}

void TestKeyboardOnScreen::shouldKeepTheLogInPasswordInView()
{
    // From here on the keyboard is the input context's own.
    m_panel->hide();
    const QPoint origin = m_window->pos();
    QWidget *login = press(m_window.get(), "loginBtn");
    QVERIFY(login);
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("passwdLineEdit"));
    auto *confirm = login->findChild<QAbstractButton *>(QStringLiteral("passwdConfirmBtn"));
    auto *ok = login->findChild<QAbstractButton *>(QStringLiteral("okToolBtn"));
    const QRect before = globalRect(password);

    // Covered by the keyboard where it stands (on the device's screen): the window goes up until the field and its
    // Confirm are clear of it. On a taller screen nothing needs to move.
    const bool covered = before.bottom() + 2 >= screenRect().height() - 400;
    if (isDeviceScreen())
        QVERIFY(covered);
    QVERIFY(tapField(password));
    KeyboardInputWidget *panel = context()->inputPanel();
    QCOMPARE(panel->geometry(), m_panel->geometry());
    QString why;
    QVERIFY2(inReach(password, &why), qPrintable(why));
    QVERIFY2(inReach(confirm, &why), qPrintable(why));
    QVERIFY(globalRect(password).bottom() + 2 < panel->y());
    QCOMPARE(globalRect(password).left(), before.left());
    if (covered)
        QVERIFY(m_window->y() < origin.y());
    else
        QCOMPARE(m_window->pos(), origin);

    // Typed on the keyboard, the letter lands in the field; the hide key brings back the window and its OK.
    for (MyViceToolButton *key : panel->keyboardForm()->keyButtons())
        if (key->text() == QLatin1String("a"))
            QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(password->text(), QStringLiteral("a"));
    QVERIFY2(inReach(panel->keyboardForm()->functionKey(KeyboardForm::FunctionKey::Hide), &why), qPrintable(why));
    QTest::mouseClick(panel->keyboardForm()->functionKey(KeyboardForm::FunctionKey::Hide), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_window->pos(), origin);
    QCOMPARE(globalRect(password), before);
    if (screenRect().contains(m_window->frameGeometry())) // the offscreen screen is narrower than the window
        QVERIFY2(inReach(ok, &why), qPrintable(why));

    // Up again, then the window closes under it: the main window goes back.
    QVERIFY(tapField(password));
    QCOMPARE(m_window->y() < origin.y(), covered);
    QTest::mouseClick(ok, Qt::LeftButton);
    QEvent any(QEvent::User);
    QCoreApplication::sendEvent(m_window.get(), &any);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_window->pos(), origin);
}

void TestKeyboardOnScreen::shouldKeepTheSaveAsNameInView()
{
    QVERIFY(m_window);
    QWidget *editor = press(m_window.get(), "creatFileBtn");
    QVERIFY(editor);
    press(editor, "saveAsBtn");
    auto *dialog = editor->findChild<QDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    const QPoint origin = dialog->pos();
    const QPoint windowOrigin = m_window->pos();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    auto *save = dialog->findChild<QAbstractButton *>(QStringLiteral("saveToolBtn"));
    auto *cancel = dialog->findChild<QAbstractButton *>(QStringLiteral("cancelToolBtn"));
    const QRect before = globalRect(name);

    QVERIFY(tapField(name));
    KeyboardInputWidget *panel = context()->inputPanel();
    QString why;
    QVERIFY2(inReach(name, &why), qPrintable(why));
    QVERIFY(globalRect(name).bottom() + 2 < panel->y());
    QCOMPARE(globalRect(name).left(), before.left());
    // Only the dialog goes up, if at all.
    if (before.bottom() + 2 >= panel->y())
        QVERIFY(dialog->y() < origin.y());
    else
        QCOMPARE(dialog->pos(), origin);
    QCOMPARE(m_window->pos(), windowOrigin);

    for (MyViceToolButton *key : panel->keyboardForm()->keyButtons())
        if (key->text() == QLatin1String("a"))
            QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("a"));
    QTest::mouseClick(panel->keyboardForm()->functionKey(KeyboardForm::FunctionKey::Hide), Qt::LeftButton);
    QCOMPARE(dialog->pos(), origin);
    QVERIFY2(inReach(save, &why), qPrintable(why));
    QVERIFY2(inReach(cancel, &why), qPrintable(why));

    // Cancelled while up, the dialog goes away and nothing stays moved.
    QVERIFY(tapField(name));
    cancel->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->pos(), origin);
    QCOMPARE(m_window->pos(), windowOrigin);
    editor->close();
}

QTEST_MAIN(TestKeyboardOnScreen)
#include "tst_keyboardonscreen.moc"
