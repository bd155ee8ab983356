/*
 * Tests KeyboardForm's key area on its own and, for popups near the screen edges, inside a
 * KeyboardInputWidget. The tests cover the keys it builds, the keyPressed and hideKeyboardSig
 * signals its buttons emit, the language menu, the shift and symbol pages, and long-press popups
 * of alternate characters. Each test builds its own form, and init first resets the global
 * currentKeyboardLanguage, which a new form sets to 0 and the language tests compare. Rebuilds
 * leave old widgets to deferred deletion, so tests flush it before looking keys up or counting
 * them. Long-press tests go through longPress, which waits for the key's timer and for the popup's
 * painted cells before anything is moved or released.
 */
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "languagebtn.h"
#include "myvicetoolbutton.h"
#include "testenvironment.h"
#include "vicewidget.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

// Declared here and registered in initTestCase so that QSignalSpy can store the keyPressed
// arguments and value<Qt::Key>() can read them back.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// The key area's behaviour: function keys, language menu, shift and symbol toggles, taps after rebuilds,
// long-press alternates and Backspace repeat.
class TestKeyboardForm : public QObject
{
    Q_OBJECT

private:
    using Key = KeyboardForm::FunctionKey;

    static MyViceToolButton *keyWithText(const KeyboardForm &form, const QString &text)
    {
        // Returns the first key whose raw button text matches exactly, or null if none does; this
        // is why the ampersand must be looked up as "&&".
        for (MyViceToolButton *key : form.keyButtons())
            if (key->text() == text)
                return key;
        return nullptr;
    }

    // Runs pending deleteLater deletions now, so widgets dropped by a rebuild are gone and
    // QPointers to them read null.
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static void moveTo(QWidget *key, const QPoint &global)
    {
        // Converting from global coordinates lets the target lie anywhere, including over the
        // popup or off the key.
        const QPoint local = key->mapFromGlobal(global);
        // The left button is reported as held, as in a drag that continues a press.
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(key, &move);
    }

    // Presses a key and holds it until its long-press timer has run out and the popup it opened, if any, has been
    // painted.
    static ViceWidget *longPress(MyViceToolButton *key)
    {
        // The press is left held; the caller releases it.
        QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
        // Waits up to 10 s for the timer to stop. The result is null if it never stops or if it
        // stopped without a popup, for example on a key without alternates, whose timer never
        // starts.
        if (!QTest::qWaitFor([key] { return !key->longPressTimer().isActive(); }, 10000) || !key->popup())
            return nullptr;
        ViceWidget *popup = key->popup();
        (void)QTest::qWaitFor([popup] { return !popup->cellRects().isEmpty(); }, 10000);
        return popup;
    }

    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        qRegisterMetaType<Qt::Key>();
        qRegisterMetaType<Qt::KeyboardModifiers>();
    }
    // A fresh form must be the one that sets the language, so the global is cleared before every
    // test.
    void init() { currentKeyboardLanguage = InputContext::Unknown; }

    void shouldStartAtLanguageZeroWithEnglishKeys();
    void shouldCreateTheFunctionKeys();
    void shouldSendTheFunctionKeys();
    void shouldOfferTheLanguagesInMenuOrder();
    void shouldSignalOnlyARealLanguageChange();
    void shouldSendOneKeyPerTapAfterRebuilds();
    void shouldDeleteTheOldRowsKeysAndSpacers();
    void shouldBringLettersBackFromTheMenuAndLeaveTheToggleAsItWas();
    void shouldLabelKeysWithUpdateLetterKeys();
    void shouldOpenTheAlternatesPopupBesideTheKey_data();
    void shouldOpenTheAlternatesPopupBesideTheKey();
    void shouldKeepEveryAlternateOnTheScreen_data();
    void shouldKeepEveryAlternateOnTheScreen();
    void shouldSendTheAlternateUnderThePointerInsteadOfTheLetter();
    void shouldKeepTheCurrentAlternateWhenReleasedOverNoCell();
    void shouldSendTheLetterOnAShortTapAndNoPopupOnSymbols();
    void shouldSendTheAmpersandTheSymbolKeyShows_data();
    void shouldSendTheAmpersandTheSymbolKeyShows();
};

void TestKeyboardForm::shouldStartAtLanguageZeroWithEnglishKeys()
{
    // The default form is language 0, with 29 character keys starting at "q" and a 1000 by 292
    // size.
    KeyboardForm form;
    QCOMPARE(form.language(), 0);
    QCOMPARE(currentKeyboardLanguage, 0);
    QCOMPARE(form.keyButtons().size(), 29);
    QCOMPARE(form.keyButtons().first()->text(), QStringLiteral("q"));
    QCOMPARE(form.functionKey(Key::Space)->text(), QStringLiteral("English(UK)"));
    QCOMPARE(form.size(), QSize(1000, 292));
    QCOMPARE(form.contextMenuPolicy(), Qt::ActionsContextMenu);
}

void TestKeyboardForm::shouldCreateTheFunctionKeys()
{
    KeyboardForm form;
    struct Expected
    {
        // named means the object name is "function_button"; iconFont means the button uses the
        // FontAwesome family at 18 px.
        Key key;
        QString text;
        bool named;
        bool iconFont;
    };
    const Expected keys[] = {
        { Key::Backspace, QString(QChar(0xF060)), true, true },
        { Key::Enter, QStringLiteral("Enter"), true, false },
        { Key::Shift, QString(QChar(0xF062)), true, true },
        { Key::SymbolToggle, QStringLiteral(".?123"), true, false },
        { Key::Space, QStringLiteral("English(UK)"), false, false },
        { Key::T, QStringLiteral("T"), false, false },
        { Key::Hide, QString(QChar(0xF11C)) + QChar(0xF103), true, true },
    };
    // A negative id means the font was not loaded.
    const int fontId = KeyboardForm::iconFontId();
    QVERIFY2(fontId >= 0, "the key font resource was not added");
    QCOMPARE(QFontDatabase::applicationFontFamilies(fontId), QStringList { QStringLiteral("FontAwesome") });
    for (const Expected &e : keys) {
        QToolButton *button = form.functionKey(e.key);
        QCOMPARE(button->text(), e.text);
        QCOMPARE(button->objectName(), e.named ? QStringLiteral("function_button") : QString());
        QCOMPARE(button->parentWidget(), &form);
        QCOMPARE(button->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
        if (e.iconFont) {
            QCOMPARE(button->font().family(), QStringLiteral("FontAwesome"));
            QCOMPARE(button->font().pixelSize(), 18);
        }
    }
    LanguageBtn *language = form.languageButton();
    QCOMPARE(language->text(), QString(QChar(0xF0AC)));
    QCOMPARE(language->objectName(), QStringLiteral("function_button"));
    QCOMPARE(language->popupMode(), QToolButton::InstantPopup);

    // Backspace repeats: the first repeat after 500 ms, then every 50 ms.
    QToolButton *backspace = form.functionKey(Key::Backspace);
    QVERIFY(backspace->autoRepeat());
    QCOMPARE(backspace->autoRepeatDelay(), 500);
    QCOMPARE(backspace->autoRepeatInterval(), 50);

    // Only the character keys are grouped.
    const QButtonGroup *group = form.findChild<QButtonGroup *>();
    QCOMPARE(group->buttons().size(), form.keyButtons().size());
    // Every grouped button is a character key.
    for (QAbstractButton *button : group->buttons())
        QVERIFY(qobject_cast<MyViceToolButton *>(button));
}

void TestKeyboardForm::shouldSendTheFunctionKeys()
{
    KeyboardForm form;
    QSignalSpy keys(&form, &KeyboardForm::keyPressed);
    QSignalSpy hide(&form, &KeyboardForm::hideKeyboardSig);

    form.functionKey(Key::Enter)->click();
    form.functionKey(Key::Space)->click();
    // Key::T's click records no keyPressed, which is why only three keys are expected below.
    form.functionKey(Key::T)->click();
    // Backspace sends at the press (and at each repeat), not at the release.
    QTest::mousePress(form.functionKey(Key::Backspace), Qt::LeftButton);
    QCOMPARE(keys.size(), 3);
    QTest::mouseRelease(form.functionKey(Key::Backspace), Qt::LeftButton);
    QCOMPARE(keys.size(), 3);

    // In order, the keys recorded are Enter, Space and the Backspace press.
    const QList<Qt::Key> sent = { Qt::Key_Return, Qt::Key_Space, Qt::Key_Backspace };
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(keys.at(i).at(0).value<Qt::Key>(), sent.at(i));
        // Function keys send a single space as their text, and no modifiers.
        QCOMPARE(keys.at(i).at(1).toString(), QStringLiteral(" "));
        QCOMPARE(keys.at(i).at(2).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::NoModifier));
    }
    QCOMPARE(hide.size(), 0);
    form.functionKey(Key::Hide)->click();
    QCOMPARE(hide.size(), 1);
}

void TestKeyboardForm::shouldOfferTheLanguagesInMenuOrder()
{
    // Each menu text is paired with the language number it selects. There is no 14, so from the
    // fourteenth entry on, the number is one more than the entry's position.
    const QList<QPair<QString, int>> entries = {
        { QStringLiteral("\u7B80\u4F53\u4E2D\u6587"), 1 },
        { QStringLiteral("English"), 2 },
        { QStringLiteral("Deutsche"), 3 },
        { QStringLiteral("Portugu\u00EAs"), 4 },
        { QStringLiteral("Italiano"), 5 },
        { QStringLiteral("Espa\u00F1ol"), 6 },
        { QStringLiteral("Nederlands"), 7 },
        { QStringLiteral("P\u0443\u0441\u0441\u043A\u0438\u0439"), 8 },
        { QStringLiteral("\u0639\u0631\u0628\u064A"), 9 },
        { QStringLiteral("Fran\u00E7ais"), 10 },
        { QStringLiteral("\u0E44\u0E17\u0E22"), 11 },
        { QStringLiteral("\uD55C\uAD6D\uC5B4"), 12 },
        { QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"), 13 },
        { QStringLiteral("\u6CE8\u97F3"), 15 },
        { QStringLiteral("Ti\u1EBFng Vi\u1EC7t"), 16 },
        { QStringLiteral("\u0641\u0627\u0631\u0633\u06CC"), 17 },
        { QStringLiteral("T\u00FCrkiye"), 18 },
        { QStringLiteral("Magyar"), 19 },
        { QStringLiteral("\u041C\u043E\u043D\u0433\u043E\u043B"), 20 },
        { QStringLiteral("\u65E5\u672C\u8A9E"), 21 },
        { QStringLiteral("Swedish"), 22 },
    };
    KeyboardForm form;
    QSignalSpy changed(&form, &KeyboardForm::languageChanged);
    const QList<QAction *> actions = form.languageButton()->actions();
    QCOMPARE(actions.size(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(actions.at(i)->text(), entries.at(i).first);
        // Each action selects a language different from the one before it, starting from 0, so
        // each trigger adds exactly one languageChanged.
        actions.at(i)->trigger();
        QCOMPARE(form.language(), entries.at(i).second);
        QCOMPARE(currentKeyboardLanguage, entries.at(i).second);
        QCOMPARE(changed.size(), i + 1);
    }
}

void TestKeyboardForm::shouldSignalOnlyARealLanguageChange()
{
    KeyboardForm form;
    QSignalSpy changed(&form, &KeyboardForm::languageChanged);
    // From language 0 to German is a real change, which gives the one signal.
    form.setLanguage(InputContext::German);
    QCOMPARE(changed.size(), 1);
    form.functionKey(Key::Shift)->click();
    QVERIFY(form.isShiftOn());
    // A guarded pointer, so the comparison below still works after the old key has been deleted.
    const QPointer<MyViceToolButton> oldKey = form.keyButtons().first();

    // The language already shown: rebuilt in lower case, no signal.
    form.setLanguage(InputContext::German);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!form.isShiftOn());
    QVERIFY(!form.functionKey(Key::Shift)->isChecked());
    QCOMPARE(form.keyButtons().first()->text(), QStringLiteral("q"));
    QVERIFY(form.keyButtons().first() != oldKey);
}

void TestKeyboardForm::shouldSendOneKeyPerTapAfterRebuilds()
{
    KeyboardForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Several rebuilds, including a repeat of an earlier language. Shift and the symbol toggle are
    // then clicked twice each, so the form ends on the lower-case letter page.
    for (int mode : { 3, 8, 2, 1, 13, 2 })
        form.setLanguage(mode);
    form.functionKey(Key::Shift)->click();
    form.functionKey(Key::Shift)->click();
    form.functionKey(Key::SymbolToggle)->click();
    form.functionKey(Key::SymbolToggle)->click();
    // Only the keys of the last build are left, so a tap can be counted only through their
    // connections.
    flushDeletions();

    QSignalSpy keys(&form, &KeyboardForm::keyPressed);
    QTest::mouseClick(keyWithText(form, QStringLiteral("a")), Qt::LeftButton);
    QCOMPARE(keys.size(), 1);
    // Letter keys in this language send code 0 and carry the letter as text.
    QCOMPARE(keys.at(0).at(0).toInt(), 0);
    QCOMPARE(keys.at(0).at(1).toString(), QStringLiteral("a"));

    // An alternate is sent once too, through the one connection of its key.
    MyViceToolButton *e = keyWithText(form, QStringLiteral("e"));
    QVERIFY(longPress(e));
    // Releasing over the key once its popup is open sends the current alternate in place of the
    // letter, once.
    QTest::mouseRelease(e, Qt::LeftButton, {}, e->rect().center());
    QCOMPARE(keys.size(), 2);

    // Chinese keys send their key code.
    form.setLanguage(InputContext::Chinese);
    // Selecting the same language again still rebuilds the keys, so a tap after that rebuild must
    // also be counted once.
    form.setLanguage(InputContext::Chinese);
    flushDeletions();
    QTest::mouseClick(keyWithText(form, QStringLiteral("n")), Qt::LeftButton);
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keys.at(2).at(0).toInt(), int(Qt::Key_N));
    QCOMPARE(keys.at(2).at(1).toString(), QStringLiteral("n"));
}

void TestKeyboardForm::shouldDeleteTheOldRowsKeysAndSpacers()
{
    KeyboardForm form;
    QList<QPointer<QObject>> old;
    // Collects each row's layout and every character key, so the check below can see that all of
    // them were deleted.
    for (int r = 0; r < form.layout()->count(); ++r)
        old << form.layout()->itemAt(r)->layout();
    for (MyViceToolButton *key : form.keyButtons())
        old << key;
    // The first item of row 1 is a spacer, which the rebuild must also remove.
    QLayoutItem *spacer = static_cast<QBoxLayout *>(form.layout()->itemAt(1)->layout())->itemAt(0);
    QVERIFY(spacer->spacerItem());

    form.setLanguage(InputContext::Thai);
    flushDeletions();
    for (const QPointer<QObject> &object : old)
        QVERIFY(!object);
    // The Thai layout has five rows and 43 character keys.
    QCOMPARE(form.layout()->count(), 5);
    QCOMPARE(form.findChildren<MyViceToolButton *>().size(), 43);
    // The function keys live on, placed in the new rows.
    QCOMPARE(form.functionKey(Key::Backspace)->parentWidget(), &form);
    // Backspace sits in the new first row.
    QVERIFY(
        static_cast<QBoxLayout *>(form.layout()->itemAt(0)->layout())->indexOf(form.functionKey(Key::Backspace)) >= 0);
}

void TestKeyboardForm::shouldBringLettersBackFromTheMenuAndLeaveTheToggleAsItWas()
{
    KeyboardForm form;
    QToolButton *toggle = form.functionKey(Key::SymbolToggle);
    toggle->click();
    QVERIFY(!form.isLetterMode());
    // Symbol keys have long press turned off.
    QVERIFY(!form.keyButtons().first()->isLongPressEnabled());

    form.languageButton()->actions().at(2)->trigger(); // Deutsche
    QVERIFY(form.isLetterMode());
    QCOMPARE(form.keyButtons().first()->text(), QStringLiteral("q"));
    // Letters come back, but the toggle keeps the label it had on the symbol page.
    QCOMPARE(toggle->text(), QStringLiteral("abc"));

    toggle->click();
    QVERIFY(!form.isLetterMode());
    // The toggle's next click goes to the symbol page as usual, so it was left in its old state.
    QCOMPARE(form.functionKey(Key::Shift)->text(), QStringLiteral("1/4"));
    QCOMPARE(form.keyButtons().first()->text(), QStringLiteral("1"));
}

void TestKeyboardForm::shouldLabelKeysWithUpdateLetterKeys()
{
    KeyboardForm form;
    form.setLanguage(InputContext::Russian);
    form.functionKey(Key::Shift)->click();
    // With shift on, updateLetterKeys relabels the keys from the 26-letter list: keys 0 to 25 get
    // "Q" to "M".
    form.updateLetterKeys();
    QCOMPARE(form.keyButtons().at(0)->text(), QStringLiteral("Q"));
    QCOMPARE(form.keyButtons().at(25)->text(), QStringLiteral("M"));
    QCOMPARE(form.keyButtons().at(26)->text(), QStringLiteral("\u0418")); // past the 26 letters: untouched
    QVERIFY(form.functionKey(Key::Shift)->isChecked());

    // On the last page the keys past the end of the list show nothing.
    form.setLanguage(InputContext::English);
    form.functionKey(Key::SymbolToggle)->click();
    // On the first symbol page, three Shift clicks move to the last symbol page.
    for (int i = 0; i < 3; ++i)
        form.functionKey(Key::Shift)->click();
    form.updateLetterKeys();
    QCOMPARE(form.keyButtons().at(6)->text(), QStringLiteral("\u2265"));
    // The last page's list ends after key 6, so keys 7 to 28 are blank.
    for (int i = 7; i < 29; ++i)
        QCOMPARE(form.keyButtons().at(i)->text(), QString());
}

void TestKeyboardForm::shouldOpenTheAlternatesPopupBesideTheKey_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("below");
    QTest::addColumn<bool>("atLeftEdge");

    // A top-row key gets its popup below the key; e's alternates need a popup 322 px wide.
    QTest::newRow("top row: below") << QStringLiteral("e") << QSize(322, 68) << true << false;
    QTest::newRow("third row: above") << QStringLiteral("c") << QSize(74, 68) << false << false;
    // The popup is too wide to centre on "a", so it is pushed to x 0.
    QTest::newRow("wide popup: kept off the left edge") << QStringLiteral("a") << QSize(508, 68) << false << true;
}

void TestKeyboardForm::shouldOpenTheAlternatesPopupBesideTheKey()
{
    QFETCH(QString, letter);
    QFETCH(QSize, size);
    QFETCH(bool, below);
    QFETCH(bool, atLeftEdge);

    KeyboardForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    MyViceToolButton *key = keyWithText(form, letter);
    ViceWidget *popup = longPress(key);
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->parentWidget(), &form);
    QCOMPARE(popup->size(), size);
    const QRect k = key->geometry();
    // There is a 5 px gap either way. Below a key at y 0 that is 60 high, the popup is at 65;
    // above a key at y 150, a 68-high popup is at 77.
    QCOMPARE(popup->y(), below ? k.y() + k.height() + 5 : k.y() - size.height() - 5);
    if (atLeftEdge)
        QCOMPARE(popup->x(), 0);
    else
        QVERIFY(qAbs(popup->geometry().center().x() - k.center().x()) <= 1);
    // The popup must lie wholly inside the form.
    QVERIFY(QRect(QPoint(0, 0), form.size()).contains(popup->geometry()));
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    QVERIFY(popup->isHidden());
}

void TestKeyboardForm::shouldKeepEveryAlternateOnTheScreen_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("letter");

    // The panel overhangs the screen on both sides.
    QTest::newRow("English a, at the left end") << int(InputContext::English) << QStringLiteral("a");
    QTest::newRow("German a") << int(InputContext::German) << QStringLiteral("a");
    QTest::newRow("French a, first key of its row") << int(InputContext::French) << QStringLiteral("a");
    QTest::newRow("Portuguese e") << int(InputContext::Portuguese) << QStringLiteral("e");
    QTest::newRow("Portuguese o, towards the right end") << int(InputContext::Portuguese) << QStringLiteral("o");
    QTest::newRow("Hungarian a") << int(InputContext::Hungarian) << QStringLiteral("a");
    // Wider than the screen.
    QTest::newRow("Vietnamese o") << int(InputContext::Vietnamese) << QStringLiteral("o");
    QTest::newRow("Vietnamese a") << int(InputContext::Vietnamese) << QStringLiteral("a");
}

// The panel where the input context puts it: every cell of a long-press popup lies on the screen and is shown
// whole, so the finger can slide onto each alternate.
void TestKeyboardForm::shouldKeepEveryAlternateOnTheScreen()
{
    QFETCH(int, language);
    QFETCH(QString, letter);

    KeyboardInputWidget panel;
    // Selects the letter keyboard before the panel is shown.
    panel.setNumberPadMode(false);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    KeyboardForm *form = panel.keyboardForm();
    form->setLanguage(language);
    flushDeletions();
    MyViceToolButton *key = keyWithText(*form, letter);
    QVERIFY(key);
    ViceWidget *popup = longPress(key);
    QVERIFY(popup);
    // There is one cell per alternate character of the key.
    QCOMPARE(popup->cellRects().size(), key->viceText().size());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // No part of the popup is clipped: its visible region covers its whole rect.
    QCOMPARE(popup->visibleRegion().boundingRect(), popup->rect());
    for (int i = 0; i < popup->cellRects().size(); ++i) {
        const QRect cell = popup->cellRects().at(i);
        const QRect global(popup->mapToGlobal(cell.topLeft()), cell.size());
        QVERIFY2(screen.contains(global),
            qPrintable(QStringLiteral("cell %1 at %2..%3").arg(i).arg(global.left()).arg(global.right())));
        // Sliding there picks it.
        moveTo(key, global.center());
        // Each cell's centre, reached through the key, selects that cell.
        QCOMPARE(popup->currentIndex(), i);
    }
    QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
    QVERIFY(popup->isHidden());
}

void TestKeyboardForm::shouldSendTheAlternateUnderThePointerInsteadOfTheLetter()
{
    KeyboardForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy keys(&form, &KeyboardForm::keyPressed);
    MyViceToolButton *e = keyWithText(form, QStringLiteral("e"));
    ViceWidget *popup = longPress(e);
    QVERIFY(popup);
    // The popup opens with the first alternate selected.
    QCOMPARE(popup->currentIndex(), 0);

    // Slide right to the fourth cell; the height of the pointer does not matter.
    const QRect cell = popup->cellRects().at(3);
    const QPoint target(popup->mapToGlobal(cell.center()).x(), e->mapToGlobal(QPoint(0, 0)).y() - 200);
    moveTo(e, target);
    QCOMPARE(popup->currentIndex(), 3);
    QTest::mouseRelease(e, Qt::LeftButton, {}, e->mapFromGlobal(target));

    QCOMPARE(keys.size(), 1);
    // The fourth alternate of "e" is sent, and not the letter itself.
    QCOMPARE(keys.at(0).at(1).toString(), QStringLiteral("\u00E8"));
    QVERIFY(popup->isHidden());
    // The key's picked state is cleared after the release.
    QVERIFY(!e->isPicked());
}

void TestKeyboardForm::shouldKeepTheCurrentAlternateWhenReleasedOverNoCell()
{
    KeyboardForm form;
    form.setLanguage(InputContext::Vietnamese);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy keys(&form, &KeyboardForm::keyPressed);
    MyViceToolButton *o = keyWithText(form, QStringLiteral("o"));
    ViceWidget *popup = longPress(o);
    QVERIFY(popup);
    const int before = popup->currentIndex();
    // The point is 50 px past the popup's right edge at its top row, so it is over no cell.
    const QPoint outside(popup->mapToGlobal(QPoint(popup->width() + 50, 0)));
    moveTo(o, outside);
    QCOMPARE(popup->currentIndex(), before);
    QTest::mouseRelease(o, Qt::LeftButton, {}, o->mapFromGlobal(outside));
    QCOMPARE(keys.size(), 1);
    // The alternate at the index selected before the move is the one sent.
    QCOMPARE(keys.at(0).at(1).toString(), o->viceText().mid(before, 1));
}

void TestKeyboardForm::shouldSendTheLetterOnAShortTapAndNoPopupOnSymbols()
{
    KeyboardForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy keys(&form, &KeyboardForm::keyPressed);
    MyViceToolButton *e = keyWithText(form, QStringLiteral("e"));
    QTest::mousePress(e, Qt::LeftButton);
    // Keys with alternates start the long-press timer on press.
    QVERIFY(e->longPressTimer().isActive());
    QTest::mouseRelease(e, Qt::LeftButton);
    QVERIFY(!e->longPressTimer().isActive());
    // A release before the timer fires stops it and opens no popup.
    QVERIFY(!e->popup());
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.at(0).at(1).toString(), QStringLiteral("e"));

    // A key without alternates never starts the timer.
    MyViceToolButton *w = keyWithText(form, QStringLiteral("w"));
    QTest::mousePress(w, Qt::LeftButton);
    QVERIFY(!w->longPressTimer().isActive());
    // This short tap sends "w", the second recorded key.
    QTest::mouseRelease(w, Qt::LeftButton);

    // On a symbol page the held key keeps its alternates but opens nothing, and sends its symbol.
    form.functionKey(Key::SymbolToggle)->click();
    QCOMPARE(e->text(), QStringLiteral("3"));
    // longPress returns null because no popup opens, but the button is still held.
    QVERIFY(!longPress(e));
    QTest::mouseRelease(e, Qt::LeftButton);
    // The three keys recorded are "e", "w" and "3".
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keys.at(2).at(1).toString(), QStringLiteral("3"));
}

void TestKeyboardForm::shouldSendTheAmpersandTheSymbolKeyShows_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(InputContext::English);
    QTest::newRow("Chinese") << int(InputContext::Chinese);
    QTest::newRow("Arabic") << int(InputContext::Arabic);
    QTest::newRow("Persian") << int(InputContext::Persian);
}

void TestKeyboardForm::shouldSendTheAmpersandTheSymbolKeyShows()
{
    QFETCH(int, language);
    KeyboardForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setLanguage(language);
    form.functionKey(Key::SymbolToggle)->click();
    form.functionKey(Key::Shift)->click(); // the second page holds the ampersand
    flushDeletions();
    // The key text escapes the button's mnemonic: "&&" shows one "&".
    MyViceToolButton *ampersand = keyWithText(form, QStringLiteral("&&"));
    QVERIFY(ampersand);
    QSignalSpy keys(&form, &KeyboardForm::keyPressed);
    QTest::mouseClick(ampersand, Qt::LeftButton);
    QCOMPARE(keys.size(), 1);
    // The signal carries a single "&", not the escaped button text.
    QCOMPARE(keys.at(0).at(1).toString(), QStringLiteral("&"));
}

QTEST_MAIN(TestKeyboardForm)
#include "tst_keyboardform.moc"
