/*
 * Exercises the InputContext singleton and its keyboard panel on the 800 x 600 offscreen screen.
 * It covers which focused widgets count as fields and how big the panel is and where it goes for
 * text and number fields. It also covers when the panel hides and comes back, which input method
 * each language mode wires, and how a composition ends when focus, language or field text change.
 * Password fields and lifting a field's window clear of the keyboard are tested too. Test widgets
 * are children of a full-screen host and are made through make(). cleanup() then hides the panel,
 * deletes them and reactivates the host. The panel is built by the first focused line edit in
 * initTestCase and is destroyed by the last test, so the order of the slots matters.
 */
#include "candidateslistwidget.h"
#include "hangulinputmethod.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "japaneseinputmethod.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "myvicetoolbutton.h"
#include "qpinyininputmethod.h"
#include "recordinglineedit.h"
#include "testenvironment.h"
#include "zhuyininputmethod.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

// The input context on the offscreen screen: which widgets get the keyboard, where the panel goes, which input
// method each language wires, and password fields.
class TestInputContext : public QObject
{
    Q_OBJECT

private:
    // panel() is null before the first field builds the keyboard and after the last test deletes
    // it.
    static InputContext *context() { return InputContext::instance(); }
    static KeyboardInputWidget *panel() { return context()->inputPanel(); }

    // A field of the full-screen host window at a global position, shown and focused.
    //
    // The offscreen platform activates every window it shows, the keyboard panel included (a real window system
    // honours the panel's Qt::WindowDoesNotAcceptFocus). So while the panel shows, these tests process no events:
    // the panel's activation stays queued and the host keeps the focus. cleanup() activates the host again.
    template <typename W> static W *focused(W *widget, const QPoint &pos = QPoint(100, 100))
    {
        // The global position is mapped into the parent's coordinates, so the field lands at pos
        // even while the host is lifted and no longer at (0, 0).
        widget->setGeometry(QRect(widget->parentWidget()->mapFromGlobal(pos), QSize(200, 40)));
        widget->show();
        widget->setFocus();
        return widget;
    }

    // On failure QVERIFY returns only from this helper. The calling test carries on, but the
    // failure is already recorded.
    void activateHost()
    {
        if (m_host->isActiveWindow())
            return;
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    static void setLanguage(int mode) { panel()->keyboardForm()->setLanguage(mode); }

    // Where a part of a widget lies on the screen as its window is placed. (The offscreen platform keeps a window's
    // frame from beginning above the screen: what it reports then lies lower than what was asked for.)
    static QRect onScreen(const QWidget *widget, const QRect &part)
    {
        // Adds the window's reported top-left to the widget's place within its window. For a host
        // lifted to y = -242, a field 400 down in it lies at 158.
        const QWidget *window = widget->window();
        return QRect(window->geometry().topLeft() + widget->mapTo(window, part.topLeft()), part.size());
    }
    static QRect onScreen(const QWidget *widget) { return onScreen(widget, widget->rect()); }

    static void type(const QString &letters)
    {
        // The key code is the upper-case letter's code, which for ASCII letters matches Qt::Key_A
        // to Qt::Key_Z, and the text is the letter as typed.
        for (const QChar c : letters)
            context()->currentInputMethod()->keyEvent(
                static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }

    std::unique_ptr<TestEnvironment> m_env;
    QList<QWidget *> m_widgets;

    std::unique_ptr<QWidget> m_host;

    // A widget made here and deleted by a test must first be removed from m_widgets; otherwise
    // cleanup() deletes it again.
    template <typename W> W *make()
    {
        auto *widget = new W(m_host.get());
        m_widgets << widget;
        return widget;
    }

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        // Hiding before any field exists leaves no panel, which the next line checks.
        context()->hideInputPanel(); // as at start-up: the panel is built by the first text field
        QVERIFY(!panel());
        m_host = std::make_unique<QWidget>();
        // The host covers the whole screen, so while it sits at (0, 0) global and host coordinates
        // are the same.
        m_host->setGeometry(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        // Focusing the first line edit builds the panel but does not show it; only a tap shows it.
        focused(make<QLineEdit>());
        QVERIFY(panel());
        QVERIFY(!panel()->isVisible());
    }
    void init() { activateHost(); }
    void cleanup()
    {
        // The panel hides first, so every lifted window goes back before the widgets are deleted.
        // Processing events then runs the panel's queued activation before the host is activated
        // again.
        context()->hideInputPanel();
        qDeleteAll(m_widgets);
        m_widgets.clear();
        QCoreApplication::processEvents();
        activateHost();
    }

    void shouldGiveTheKeyboardToTextAndNumberFieldsOnly_data();
    void shouldGiveTheKeyboardToTextAndNumberFieldsOnly();
    void shouldPlaceThePanelByTheField_data();
    void shouldPlaceThePanelByTheField();
    void shouldNeitherMoveNorSwitchAVisiblePanel();
    void shouldHideThePanelWhenTheFocusLeavesTheFields();
    void shouldComeBackOnlyForATapOnTheField_data();
    void shouldComeBackOnlyForATapOnTheField();
    void shouldForgetADeletedField();
    void shouldWireTheMethodOfEachLanguage_data();
    void shouldWireTheMethodOfEachLanguage();
    void shouldSetTheJapaneseModeOnEverySwitchAndTypeOneKeyPerTap();
    void shouldResetTheMethodWhenHidingEvenIfHidden();
    void shouldTypeTheKeypadDigitsIntoNumberFields_data();
    void shouldTypeTheKeypadDigitsIntoNumberFields();
    void shouldSendKeysStraightIntoPasswordFields_data();
    void shouldSendKeysStraightIntoPasswordFields();
    void shouldDropACompositionWhenAPasswordFieldTakesOver();
    void shouldEndACompositionInItsOwnField_data();
    void shouldEndACompositionInItsOwnField();
    void shouldEndACompositionWhereItWasWhenTheFieldIsTapped_data();
    void shouldEndACompositionWhereItWasWhenTheFieldIsTapped();
    void shouldDropACompositionWhenTheProgramRewritesTheField_data();
    void shouldDropACompositionWhenTheProgramRewritesTheField();
    void shouldLiftTheFieldsWindowClearOfTheKeyboard_data();
    void shouldLiftTheFieldsWindowClearOfTheKeyboard();
    void shouldPutTheWindowBackHoweverTheKeyboardHides_data();
    void shouldPutTheWindowBackHoweverTheKeyboardHides();
    void shouldFollowTheFocusIntoAnotherWindow();
    void shouldPutBackAWindowThatHidesWhileLifted();
    void shouldKeepTheCursorLineOfATallFieldInView();
    void shouldCarryOnWithoutAPanelOnceItIsDestroyed(); // last: the panel is gone for the rest of the run
};

void TestInputContext::shouldGiveTheKeyboardToTextAndNumberFieldsOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("field");
    QTest::addColumn<QSize>("panelSize");
    // The keyboard takes the whole width of the 800-wide screen.
    QTest::newRow("line edit") << "QLineEdit" << true << QSize(800, 400);
    QTest::newRow("line edit subclass") << "RecordingLineEdit" << true << QSize(800, 400);
    QTest::newRow("text edit") << "QTextEdit" << true << QSize(800, 400);
    // Number fields get the 500 x 500 keypad instead of the full-width keyboard.
    QTest::newRow("spin box") << "QSpinBox" << true << QSize(500, 500);
    QTest::newRow("double spin box") << "QDoubleSpinBox" << true << QSize(500, 500);
    QTest::newRow("push button") << "QPushButton" << false << QSize();
}

void TestInputContext::shouldGiveTheKeyboardToTextAndNumberFieldsOnly()
{
    QFETCH(QString, kind);
    QFETCH(bool, field);
    QFETCH(QSize, panelSize);

    QWidget *widget = nullptr;
    if (kind == QLatin1String("QLineEdit"))
        widget = make<QLineEdit>();
    else if (kind == QLatin1String("RecordingLineEdit"))
        widget = make<RecordingLineEdit>();
    else if (kind == QLatin1String("QTextEdit"))
        widget = make<QTextEdit>();
    else if (kind == QLatin1String("QSpinBox"))
        widget = make<QSpinBox>();
    else if (kind == QLatin1String("QDoubleSpinBox"))
        widget = make<QDoubleSpinBox>();
    else
        widget = make<QPushButton>();
    focused(widget);
    QCOMPARE(QApplication::focusWidget(), widget);
    // The context tracks only fields: for a push button its focus widget stays null.
    QCOMPARE(context()->focusWidget(), field ? widget : nullptr);
    if (field)
        QCOMPARE(context()->focusObject(), widget);

    // A press on the field (anywhere within its size) brings the panel.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(context()->isInputPanelVisible(), field);
    if (field) {
        QCOMPARE(panel()->size(), panelSize);
        // keyboardRect always carries the panel's size at the origin, whatever the panel's place
        // on the screen.
        QCOMPARE(context()->keyboardRect(), QRectF(QPointF(0, 0), QSizeF(panelSize)));
        // The field keeps the focus while the panel shows.
        QCOMPARE(QApplication::focusWidget(), widget);
    }
}

void TestInputContext::shouldPlaceThePanelByTheField_data()
{
    QTest::addColumn<bool>("numberField");
    QTest::addColumn<QPoint>("fieldPos");
    QTest::addColumn<QRect>("panel");

    // Offscreen screen: 800 x 600. Fields are 200 x 40.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(screen, QSize(800, 600));
    // 200 + 400 = 600: the keyboard fills the bottom of the screen.
    QTest::newRow("line edit: keyboard across the bottom") << false << QPoint(300, 500) << QRect(0, 200, 800, 400);
    // (800 - 500) / 2 = 150 and 600 - 500 = 100: centred at the bottom, below a field that ends at
    // 90.
    QTest::newRow("high spin box: keypad at the bottom centre") << true << QPoint(20, 50) << QRect(150, 100, 500, 500);
    // The field ends at 58 + 40 = 98, which leaves the 2 px gap above the keypad's top at 100.
    QTest::newRow("spin box 2 px clear of the keypad") << true << QPoint(20, 58) << QRect(150, 100, 500, 500);
    // Field top 540 - 500 = 40: the keypad ends at the field and starts at its left edge.
    QTest::newRow("low spin box: above, left-aligned") << true << QPoint(40, 540) << QRect(40, 40, 500, 500);
    // From x 500 the keypad would reach 1000, so it is pushed back to 800 - 500 = 300.
    QTest::newRow("low spin box on the right: right-aligned with the screen")
        << true << QPoint(500, 540) << QRect(300, 40, 500, 500);
    // Above these the keypad's digits would lie off the screen: it goes beside the field, at the bottom.
    QTest::newRow("spin box 1 px lower, no room above: right of it")
        << true << QPoint(20, 59) << QRect(220, 100, 500, 500);
    QTest::newRow("spin box on the right, no room above: left of it")
        << true << QPoint(580, 300) << QRect(80, 100, 500, 500);
    QTest::newRow("spin box in the middle, no room above: the side covering less of it")
        << true << QPoint(250, 300) << QRect(300, 100, 500, 500);
}

void TestInputContext::shouldPlaceThePanelByTheField()
{
    QFETCH(bool, numberField);
    QFETCH(QPoint, fieldPos);
    QFETCH(QRect, panel);

    QWidget *field = numberField ? static_cast<QWidget *>(make<QSpinBox>()) : make<QLineEdit>();
    focused(field, fieldPos);
    // Confirms that focused() placed the field exactly at the global point asked for.
    QCOMPARE(field->mapToGlobal(QPoint(0, 0)), fieldPos);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(context()->isInputPanelVisible());
    // this-> is needed because the fetched QRect named panel hides the function.
    QCOMPARE(this->panel()->geometry(), panel);
    // Every key of the keypad within reach.
    if (numberField)
        QVERIFY(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()).contains(this->panel()->geometry()));
}

void TestInputContext::shouldNeitherMoveNorSwitchAVisiblePanel()
{
    QLineEdit *line = focused(make<QLineEdit>(), QPoint(10, 10));
    QTest::mouseClick(line, Qt::LeftButton);
    QCOMPARE(panel()->size(), QSize(800, 400));

    QSpinBox *spin = make<QSpinBox>();
    focused(spin, QPoint(10, 10));
    QCOMPARE(context()->focusWidget(), spin);
    QTest::mouseClick(spin, Qt::LeftButton);
    // A visible full keyboard stays as it is for a spin box; only once hidden does a tap bring the
    // 500 x 500 keypad.
    QCOMPARE(panel()->size(), QSize(800, 400));

    context()->hideInputPanel();
    QTest::mouseClick(spin, Qt::LeftButton);
    QCOMPARE(panel()->size(), QSize(500, 500));
}

void TestInputContext::shouldHideThePanelWhenTheFocusLeavesTheFields()
{
    QLineEdit *line = focused(make<QLineEdit>(), QPoint(10, 10));
    QTest::mouseClick(line, Qt::LeftButton);
    QVERIFY(panel()->isVisible());

    // Another widget: hidden with the next event; no press brings it back until a field has the focus.
    QPushButton *button = focused(make<QPushButton>(), QPoint(10, 300));
    QEvent any(QEvent::User);
    // Any event reaching the button lets the context see that the focus has left the fields.
    QCoreApplication::sendEvent(button, &any);
    QVERIFY(!panel()->isVisible());
    QVERIFY(!context()->focusWidget());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!panel()->isVisible());

    // No widget at all: hidden at once, the field remembered, a press within its size shows it again.
    focused(line, QPoint(10, 10));
    QTest::mouseClick(line, Qt::LeftButton);
    QVERIFY(panel()->isVisible());
    line->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    QVERIFY(!panel()->isVisible());
    // With no focus widget at all, the context still remembers the field, so a tap on it can bring
    // the panel back.
    QCOMPARE(context()->focusWidget(), line);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(panel()->isVisible());
}

void TestInputContext::shouldComeBackOnlyForATapOnTheField_data()
{
    QTest::addColumn<bool>("numberField");
    QTest::newRow("text field") << false;
    QTest::newRow("number field") << true;
}

// A hidden keyboard stays hidden for a tap on a button beside the field that takes no focus (the editor's Zoom),
// wherever that tap falls within the button, and comes back for a tap into the field.
void TestInputContext::shouldComeBackOnlyForATapOnTheField()
{
    QFETCH(bool, numberField);
    QWidget *field = numberField ? static_cast<QWidget *>(make<QSpinBox>()) : make<QLineEdit>();
    focused(field, QPoint(10, 10));
    // A spin box takes taps on its text in its line edit.
    QWidget *text = numberField ? field->findChild<QLineEdit *>() : field;
    auto *button = make<QToolButton>();
    // NoFocus keeps the field focused while the button is tapped.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(10, 300, 100, 40);
    button->show();
    QSignalSpy clicked(button, &QToolButton::clicked);

    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(panel()->isVisible());
    panel()->keyboardForm()->functionKey(KeyboardForm::FunctionKey::Hide)->click();
    QVERIFY(!panel()->isVisible());

    // Taps at the top-left, the centre and the bottom-right of the 100 x 40 button.
    for (const QPoint pos : { QPoint(5, 5), QPoint(50, 20), QPoint(95, 35) })
        QTest::mouseClick(button, Qt::LeftButton, {}, pos);
    QCOMPARE(clicked.count(), 3);
    QVERIFY(!panel()->isVisible());
    QCOMPARE(QApplication::focusWidget(), field);

    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(panel()->isVisible());
}

void TestInputContext::shouldForgetADeletedField()
{
    auto *line = focused(new QLineEdit(m_host.get()), QPoint(10, 10));
    QTest::mouseClick(line, Qt::LeftButton);
    QVERIFY(panel()->isVisible());

    delete line; // a page that deletes itself while it holds the keyboard
    QVERIFY(!context()->focusWidget());
    QVERIFY(!context()->focusObject());
    QPushButton *other = focused(make<QPushButton>(), QPoint(10, 300));
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!panel()->isVisible());
    // With the field gone, a commit has nowhere to go and the context answers no query.
    context()->commit(QStringLiteral("x"));
    QVERIFY(!context()->inputMethodQuery(Qt::ImSurroundingText).isValid());
}

void TestInputContext::shouldWireTheMethodOfEachLanguage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("method");
    // These modes share the pinyin method; 12, 15 and 21 each have a method of their own.
    for (int mode : { 1, 2, 3, 8, 9, 11, 13, 17, 22 })
        QTest::addRow("%d", mode) << mode << "QPinyinInputMethod";
    QTest::newRow("Korean") << 12 << "HangulInputMethod";
    QTest::newRow("Zhuyin") << 15 << "ZhuyinInputMethod";
    QTest::newRow("Japanese") << 21 << "JapaneseInputMethod";
}

void TestInputContext::shouldWireTheMethodOfEachLanguage()
{
    QFETCH(int, mode);
    QFETCH(QString, method);

    // Starting from another pinyin mode makes before the pinyin object, so each row switches from
    // a different language.
    setLanguage(mode == 2 ? 3 : 2);
    QAbstractInputMethod *before = context()->currentInputMethod();
    setLanguage(mode);
    QAbstractInputMethod *current = context()->currentInputMethod();
    QCOMPARE(QString::fromLatin1(current->metaObject()->className()), method);
    QCOMPARE(current->parent(), context());
    if (method == QLatin1String("QPinyinInputMethod")) {
        QCOMPARE(current, before); // one pinyin object for every language without a method of its own
        QCOMPARE(qobject_cast<QPinyinInputMethod *>(current)->inputContext(), context());
    }
    // Wired to the panel: its candidate list reaches the bar; the previous method no longer does.
    emit current->showCandidateList({ QStringLiteral("x") });
    QCOMPARE(panel()->candidatesList()->candidates(), QStringList { QStringLiteral("x") });
    // For Korean, Zhuyin and Japanese, before is the pinyin method, whose signals must no longer
    // reach the candidate bar.
    if (before != current) {
        emit before->showCandidateList({ QStringLiteral("y") });
        QCOMPARE(panel()->candidatesList()->candidates(), QStringList { QStringLiteral("x") });
    }
}

void TestInputContext::shouldSetTheJapaneseModeOnEverySwitchAndTypeOneKeyPerTap()
{
    RecordingLineEdit *field = focused(make<RecordingLineEdit>());
    setLanguage(InputContext::Japanese);
    auto *japanese = qobject_cast<JapaneseInputMethod *>(context()->currentInputMethod());
    QVERIFY(japanese);
    QCOMPARE(japanese->inputMode(), 7);
    // Mode 8 is set by hand. Leaving Japanese and coming back must reset it to 7 on the same
    // method object.
    japanese->setInputMode(QString(), 8);
    setLanguage(InputContext::English);
    setLanguage(InputContext::Japanese);
    QCOMPARE(context()->currentInputMethod(), japanese);
    QCOMPARE(japanese->inputMode(), 7);

    // Each language is passed through once. Deferred deletes are then flushed, so only live
    // objects are connected when the "a" key is tapped, and one tap must type exactly one letter.
    for (int mode : { 3, 12, 15, 21, 1, 2 })
        setLanguage(mode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (MyViceToolButton *key : panel()->keyboardForm()->keyButtons())
        if (key->text() == QLatin1String("a"))
            key->click();
    QCOMPARE(field->text(), QStringLiteral("a"));
}

void TestInputContext::shouldResetTheMethodWhenHidingEvenIfHidden()
{
    RecordingLineEdit *field = focused(make<RecordingLineEdit>());
    setLanguage(InputContext::Chinese);
    field->clearEvents();
    type(QStringLiteral("ni"));
    // The method composes into the field even though no tap has shown the panel.
    QVERIFY(field->sawPreedit());
    QVERIFY(!panel()->isVisible());

    // Hiding an already hidden panel still ends the composition, leaving an empty preedit as the
    // field's last event.
    context()->hideInputPanel();
    QCOMPARE(field->events.last().preedit, QString());
    // Nothing is composed any more: Return reaches the field as a key.
    context()->currentInputMethod()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
    QVERIFY(field->commits().isEmpty());
    // The composed letters passed no key on, so both key records come from Return alone.
    QCOMPARE(field->keyEvents.size(), 2);
}

void TestInputContext::shouldTypeTheKeypadDigitsIntoNumberFields_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(InputContext::English);
    QTest::newRow("Chinese") << int(InputContext::Chinese);
    QTest::newRow("Korean") << int(InputContext::Korean);
    QTest::newRow("Zhuyin") << int(InputContext::Zhuyin);
    QTest::newRow("Japanese") << int(InputContext::Japanese);
}

void TestInputContext::shouldTypeTheKeypadDigitsIntoNumberFields()
{
    // The keypad's keys go to the method of the keyboard language; a number field takes them as typed.
    QFETCH(int, language);
    setLanguage(language);
    QDoubleSpinBox *spin = focused(make<QDoubleSpinBox>());
    spin->setRange(-100, 100);
    spin->setDecimals(2);
    // Selecting all lets the typed digits replace the spin box's starting value.
    spin->selectAll();
    const auto tap = [](const char *name) {
        auto *button = panel()->findChild<QToolButton *>(QLatin1String(name));
        QVERIFY(button);
        button->click();
    };
    tap("toolButton_10"); // 1
    tap("toolButton_12"); // 2
    tap("toolButton_15"); // .
    tap("toolButton_8"); // 5
    tap("toolButton_5"); // Enter
    // Two decimals turn the typed "12.5" into 12.50.
    QCOMPARE(spin->text(), QStringLiteral("12.50"));
    QCOMPARE(spin->value(), 12.5);
}

void TestInputContext::shouldSendKeysStraightIntoPasswordFields_data()
{
    QTest::addColumn<int>("echoMode");
    QTest::addColumn<int>("language");
    for (int language : { 1, 2 }) {
        QTest::addRow("Password, %d", language) << int(QLineEdit::Password) << language;
        QTest::addRow("NoEcho, %d", language) << int(QLineEdit::NoEcho) << language;
        QTest::addRow("PasswordEchoOnEdit, %d", language) << int(QLineEdit::PasswordEchoOnEdit) << language;
    }
}

void TestInputContext::shouldSendKeysStraightIntoPasswordFields()
{
    QFETCH(int, echoMode);
    QFETCH(int, language);

    RecordingLineEdit *field = make<RecordingLineEdit>();
    field->setEchoMode(static_cast<QLineEdit::EchoMode>(echoMode));
    focused(field);
    setLanguage(language);
    // All three echo modes count as password fields, PasswordEchoOnEdit included.
    QVERIFY(context()->isPasswordField());
    field->clearEvents();
    QSignalSpy lists(context()->currentInputMethod(), &QAbstractInputMethod::showCandidateList);

    type(QStringLiteral("nihao"));
    context()->currentInputMethod()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
    // The letters and the space go in as typed. chooseCandidate(0) then has no candidate and adds
    // nothing.
    context()->currentInputMethod()->chooseCandidate(0);
    QCOMPARE(field->text(), QStringLiteral("nihao "));
    QVERIFY(!field->sawPreedit());
    QVERIFY(field->commits().isEmpty());
    // Any candidate list the method sends while in a password field is empty.
    for (const QList<QVariant> &list : lists)
        QVERIFY(list.at(0).toStringList().isEmpty());
}

void TestInputContext::shouldDropACompositionWhenAPasswordFieldTakesOver()
{
    RecordingLineEdit *plain = focused(make<RecordingLineEdit>(), QPoint(10, 10));
    QVERIFY(!context()->isPasswordField());
    setLanguage(InputContext::Chinese);
    QSignalSpy lists(context()->currentInputMethod(), &QAbstractInputMethod::showCandidateList);
    type(QStringLiteral("ni"));
    QVERIFY(plain->sawPreedit());
    QVERIFY(!lists.last().at(0).toStringList().isEmpty());

    RecordingLineEdit *password = make<RecordingLineEdit>();
    password->setEchoMode(QLineEdit::Password);
    focused(password, QPoint(10, 300));
    type(QStringLiteral("a"));
    // Taking the focus to the password field empties the candidate bar, and the half-typed "ni" is
    // not committed into the plain field.
    QCOMPARE(lists.last().at(0).toStringList(), QStringList());
    QCOMPARE(password->text(), QStringLiteral("a"));
    QVERIFY(!password->sawPreedit());
    QVERIFY(plain->commits().isEmpty());

    // Back in the plain field the keys compose again, from nothing.
    focused(plain, QPoint(10, 10));
    plain->clearEvents();
    type(QStringLiteral("ni"));
    context()->currentInputMethod()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
    // Return commits the letters as typed, as one commit: nothing of the first "ni" is left over.
    QCOMPARE(plain->commits(), QStringList { QStringLiteral("ni") });
}

void TestInputContext::shouldEndACompositionInItsOwnField_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("kept"); // what the first field holds once the composition has ended
    QTest::newRow("pinyin") << int(InputContext::Chinese) << QStringLiteral("ni") << QString();
    QTest::newRow("Zhuyin") << int(InputContext::Zhuyin) << QStringLiteral("\u3105") << QString();
    // Japanese leaves the kana composed so far in the field; pinyin and Zhuyin leave nothing.
    QTest::newRow("Japanese") << int(InputContext::Japanese) << QStringLiteral("ka") << QStringLiteral("\u304B");
}

void TestInputContext::shouldEndACompositionInItsOwnField()
{
    QFETCH(int, language);
    QFETCH(QString, letters);
    QFETCH(QString, kept);

    // Moving to another field, directly, by way of a button, or after the field has gone with its window.
    enum Route { Direct, ViaButton, FieldDeleted };
    // Each route starts afresh: cleanup() is called by hand at the end of each pass, and the
    // framework calls it again after the test.
    for (Route route : { Direct, ViaButton, FieldDeleted }) {
        RecordingLineEdit *first = focused(make<RecordingLineEdit>(), QPoint(10, 10));
        setLanguage(language);
        type(letters);
        QVERIFY(first->sawPreedit());
        if (route != Direct)
            focused(make<QPushButton>(), QPoint(300, 10));
        if (route == FieldDeleted) {
            // Taken out of m_widgets so that cleanup() does not delete it a second time.
            m_widgets.removeOne(first);
            delete first;
            first = nullptr;
        }
        RecordingLineEdit *second = focused(make<RecordingLineEdit>(), QPoint(10, 300));
        if (first) {
            QCOMPARE(first->text(), kept);
            QCOMPARE(first->events.last().preedit, QString());
        }

        context()->currentInputMethod()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
        context()->currentInputMethod()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
        // Space types a space into the second field and Return adds nothing to it; neither lets
        // the old composition out there.
        QVERIFY2(second->commits().isEmpty(), qPrintable(second->commits().join(QLatin1Char('|'))));
        QCOMPARE(second->text(), QStringLiteral(" "));
        if (first)
            QCOMPARE(first->text(), kept);
        cleanup();
    }

    // Switching the language: the composition ends in its field and does not come back on the way back.
    RecordingLineEdit *first = focused(make<RecordingLineEdit>(), QPoint(10, 10));
    setLanguage(language);
    type(letters);
    // Switching the language ends the composition in its own field.
    setLanguage(InputContext::English);
    QCOMPARE(first->text(), kept);
    QCOMPARE(first->events.last().preedit, QString());
    RecordingLineEdit *second = focused(make<RecordingLineEdit>(), QPoint(10, 300));
    type(QStringLiteral("x"));
    // Coming back to the language must not bring the old composition into the second field.
    setLanguage(language);
    QCOMPARE(second->text(), QStringLiteral("x"));
    QCOMPARE(first->text(), kept);
}

void TestInputContext::shouldEndACompositionWhereItWasWhenTheFieldIsTapped_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("kept"); // what the composition leaves where it was
    QTest::addColumn<bool>("multiLine");
    for (bool multiLine : { false, true }) {
        const char *field = multiLine ? "text edit" : "line edit";
        QTest::addRow("pinyin, %s", field)
            << int(InputContext::Chinese) << QStringLiteral("ni") << QString() << multiLine;
        QTest::addRow("Zhuyin, %s", field)
            << int(InputContext::Zhuyin) << QStringLiteral("\u3107\u311A") << QString() << multiLine;
        QTest::addRow("Japanese, %s", field)
            << int(InputContext::Japanese) << QStringLiteral("ka") << QStringLiteral("\u304B") << multiLine;
    }
}

void TestInputContext::shouldEndACompositionWhereItWasWhenTheFieldIsTapped()
{
    QFETCH(int, language);
    QFETCH(QString, letters);
    QFETCH(QString, kept);
    QFETCH(bool, multiLine);

    // A tap at the start of a field that holds "abc", while a syllable is composed at its end.
    QWidget *field;
    QWidget *surface;
    QPoint start;
    std::function<QString()> text;
    if (multiLine) {
        auto *edit = focused(make<QTextEdit>());
        edit->setPlainText(QStringLiteral("abc"));
        // The cursor goes to the end, so the composition follows "abc".
        edit->moveCursor(QTextCursor::End);
        field = edit;
        surface = edit->viewport();
        QTextCursor first(edit->document());
        // A tap at the centre of the first position's cursor rectangle, before "a".
        start = edit->cursorRect(first).center();
        text = [edit] { return edit->toPlainText(); };
    } else {
        auto *edit = focused(make<QLineEdit>());
        edit->setText(QStringLiteral("abc"));
        field = edit;
        surface = edit;
        // x = 2 lies before the first character of the line edit.
        start = QPoint(2, edit->height() / 2);
        text = [edit] { return edit->text(); };
    }
    QCOMPARE(context()->focusObject(), field);
    setLanguage(language);
    QSignalSpy lists(context()->currentInputMethod(), &QAbstractInputMethod::showCandidateList);
    type(letters);
    QVERIFY(!lists.isEmpty());

    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, start);
    // The composition ends at the end of the text, where it was, not at the tapped start.
    QCOMPARE(text(), QStringLiteral("abc") + kept);
    QCOMPARE(lists.last().at(0).toStringList(), QStringList());

    // Nothing of the composition comes out at the tapped place.
    context()->currentInputMethod()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
    // The space goes in at the tapped start, before "abc".
    QCOMPARE(text(), QStringLiteral(" abc") + kept);
}

void TestInputContext::shouldDropACompositionWhenTheProgramRewritesTheField_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("rewrite");
    for (const char *rewrite : { "line setText", "line clear", "text setPlainText", "text clear" }) {
        QTest::addRow("pinyin, %s", rewrite) << int(InputContext::Chinese) << QStringLiteral("ni") << rewrite;
        QTest::addRow("Zhuyin, %s", rewrite) << int(InputContext::Zhuyin) << QStringLiteral("\u3107\u311A") << rewrite;
        QTest::addRow("Japanese, %s", rewrite) << int(InputContext::Japanese) << QStringLiteral("ka") << rewrite;
    }
}

void TestInputContext::shouldDropACompositionWhenTheProgramRewritesTheField()
{
    QFETCH(int, language);
    QFETCH(QString, letters);
    QFETCH(QString, rewrite);

    // A syllable is composed after "abc"; the program then puts "xyz" (or nothing) into the field, which keeps the
    // focus and no longer shows the syllable.
    const QString written = rewrite.endsWith(QLatin1String("clear")) ? QString() : QStringLiteral("xyz");
    std::function<QString()> text;
    std::function<void()> rewriteField;
    if (rewrite.startsWith(QLatin1String("text"))) {
        auto *edit = focused(make<QTextEdit>());
        edit->setPlainText(QStringLiteral("abc"));
        edit->moveCursor(QTextCursor::End);
        text = [edit] { return edit->toPlainText(); };
        rewriteField = [edit, written] {
            // The cursor goes to the end so later keys land after the written text.
            written.isEmpty() ? edit->clear() : edit->setPlainText(written);
            edit->moveCursor(QTextCursor::End);
        };
    } else {
        auto *edit = focused(make<QLineEdit>());
        edit->setText(QStringLiteral("abc"));
        text = [edit] { return edit->text(); };
        rewriteField = [edit, written] { written.isEmpty() ? edit->clear() : edit->setText(written); };
    }
    setLanguage(language);
    QSignalSpy lists(context()->currentInputMethod(), &QAbstractInputMethod::showCandidateList);
    type(letters);
    QVERIFY(!lists.isEmpty());

    rewriteField();
    QCOMPARE(text(), written);
    QCOMPARE(lists.last().at(0).toStringList(), QStringList());

    // Space and Enter add themselves, and nothing of the syllable; it does not come out in the next field either.
    context()->currentInputMethod()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
    context()->currentInputMethod()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
    // Return adds a new line only in a text edit, so it is removed before comparing both kinds.
    QCOMPARE(text().remove(QLatin1Char('\n')), written + QLatin1Char(' '));
    RecordingLineEdit *next = focused(make<RecordingLineEdit>(), QPoint(10, 300));
    context()->currentInputMethod()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
    QVERIFY2(next->commits().isEmpty(), qPrintable(next->commits().join(QLatin1Char('|'))));
    QCOMPARE(next->text(), QStringLiteral(" "));
}

void TestInputContext::shouldLiftTheFieldsWindowClearOfTheKeyboard_data()
{
    QTest::addColumn<bool>("numberField");
    QTest::addColumn<int>("fieldTop");
    QTest::addColumn<int>("lift");
    // The keyboard's top is at 200; fields are 40 high and stay 2 px clear of it.
    QTest::newRow("high field: not moved") << false << 100 << 0;
    QTest::newRow("2 px clear: not moved") << false << 158 << 0;
    QTest::newRow("1 px lower: 1 px up") << false << 159 << 1;
    QTest::newRow("middle of the screen, as the log-in password") << false << 240 << 82;
    QTest::newRow("bottom of the screen") << false << 540 << 382;
    // The keypad is placed clear of the spin box, so its window stays where it is.
    QTest::newRow("spin box: the keypad finds room beside it") << true << 540 << 0;
}

void TestInputContext::shouldLiftTheFieldsWindowClearOfTheKeyboard()
{
    QFETCH(bool, numberField);
    QFETCH(int, fieldTop);
    QFETCH(int, lift);

    QWidget *field = numberField ? static_cast<QWidget *>(make<QSpinBox>()) : make<QLineEdit>();
    focused(field, QPoint(100, fieldTop));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(context()->isInputPanelVisible());
    QCOMPARE(m_host->pos(), QPoint(0, -lift));
    const QRect shown = onScreen(field);
    QCOMPARE(shown.left(), 100);
    QVERIFY(!shown.intersects(panel()->geometry()));
    QVERIFY(shown.top() >= 0);

    // Typing leaves it there; the window goes back as the keyboard hides.
    context()->currentInputMethod()->keyEvent(static_cast<Qt::Key>(0), QStringLiteral("1"), Qt::NoModifier);
    QCOMPARE(m_host->pos(), QPoint(0, -lift));
    context()->hideInputPanel();
    QCOMPARE(m_host->pos(), QPoint(0, 0));
}

void TestInputContext::shouldPutTheWindowBackHoweverTheKeyboardHides_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("its own hide key") << "hide key";
    QTest::newRow("focus to no widget") << "no focus";
    QTest::newRow("focus to a button") << "button";
    QTest::newRow("no longer wanted") << "hideInputPanel";
    QTest::newRow("Enter in a one-line field") << "enter";
}

void TestInputContext::shouldPutTheWindowBackHoweverTheKeyboardHides()
{
    QFETCH(QString, how);

    QLineEdit *field = focused(make<QLineEdit>(), QPoint(100, 400));
    QTest::mouseClick(field, Qt::LeftButton);
    // The field ends at 440, and 440 - 198 = 242.
    QCOMPARE(m_host->pos(), QPoint(0, -242));

    if (how == QLatin1String("hide key")) {
        panel()->keyboardForm()->functionKey(KeyboardForm::FunctionKey::Hide)->click();
    } else if (how == QLatin1String("no focus")) {
        field->clearFocus();
    } else if (how == QLatin1String("enter")) {
        setLanguage(InputContext::English);
        panel()->keyboardForm()->functionKey(KeyboardForm::FunctionKey::Enter)->click();
        // Enter in a one-line field hides the keyboard while the field keeps the focus.
        QCOMPARE(QApplication::focusWidget(), field);
    } else if (how == QLatin1String("button")) {
        auto *button = make<QPushButton>();
        button->show();
        button->setFocus();
        QEvent any(QEvent::User);
        // The event lets the context see that the focus is on a button and not a field.
        QCoreApplication::sendEvent(button, &any);
    } else {
        context()->hideInputPanel();
    }
    QVERIFY(!panel()->isVisible());
    QCOMPARE(m_host->pos(), QPoint(0, 0));

    // Tapped again, the field goes up again.
    focused(field, QPoint(100, 400));
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(panel()->isVisible());
    QCOMPARE(m_host->pos(), QPoint(0, -242));
}

void TestInputContext::shouldFollowTheFocusIntoAnotherWindow()
{
    // A second window right of the first; it is activated before the keyboard shows (see focused()).
    QWidget other;
    other.setGeometry(500, 0, 300, 600);
    auto *otherHigh = new QLineEdit(&other);
    otherHigh->setGeometry(10, 50, 200, 40);
    auto *otherLow = new QLineEdit(&other);
    otherLow->setGeometry(10, 400, 200, 40);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    activateHost();
    const QPoint origin = other.pos();

    QLineEdit *field = focused(make<QLineEdit>(), QPoint(100, 500));
    QTest::mouseClick(field, Qt::LeftButton);
    // The field ends at 540, and 540 - 198 = 342; the other window is not touched.
    QCOMPARE(m_host->pos(), QPoint(0, -342));
    QVERIFY(other.pos() == origin);

    // The keyboard stays; the first window goes back, the other one up as far as its field needs.
    otherLow->setFocus();
    QApplication::setActiveWindow(&other);
    QCOMPARE(QApplication::focusWidget(), otherLow);
    QVERIFY(panel()->isVisible());
    QCOMPARE(m_host->pos(), QPoint(0, 0));
    QCOMPARE(other.x(), origin.x());
    // QRect::bottom is the last pixel row, so bottom + 3 equal to the panel's top leaves the same
    // 2 px gap.
    QCOMPARE(onScreen(otherLow).bottom() + 3, panel()->y()); // just clear of it
    otherHigh->setFocus();
    // The high field needs no lift, so the other window goes back to where it was.
    QCOMPARE(other.pos(), origin);

    otherLow->setFocus();
    field->setFocus();
    QApplication::setActiveWindow(m_host.get());
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(other.pos(), origin);
    // Back in the host, its field is lifted by 342 again while the other window stays put.
    QCOMPARE(m_host->pos(), QPoint(0, -342));
}

void TestInputContext::shouldPutBackAWindowThatHidesWhileLifted()
{
    auto *dialog = new QDialog(m_host.get());
    dialog->resize(400, 500);
    auto *field = new QLineEdit(dialog);
    field->setGeometry(20, 420, 200, 40);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QApplication::setActiveWindow(dialog);
    const QPoint origin = dialog->pos();
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(panel()->isVisible());
    QVERIFY(dialog->pos().y() < origin.y());
    QVERIFY(!onScreen(field).intersects(panel()->geometry()));
    // Only the dialog, the field's own window, is lifted; the host stays at its place.
    QCOMPARE(m_host->pos(), QPoint(0, 0));

    // Closed while lifted, it comes back where it was.
    dialog->reject();
    // Rejecting hides the dialog and puts it back at its place; showing it again keeps that place.
    QCOMPARE(dialog->pos(), origin);
    dialog->show();
    QCOMPARE(dialog->pos(), origin);

    // Deleted while lifted: nothing is left to put back.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QApplication::setActiveWindow(dialog);
    field->setFocus();
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(dialog->pos().y() < origin.y());
    delete dialog;
    // The lifted dialog is gone, so hiding must not touch it, and the host stays at (0, 0).
    context()->hideInputPanel();
    QCOMPARE(m_host->pos(), QPoint(0, 0));
}

void TestInputContext::shouldKeepTheCursorLineOfATallFieldInView()
{
    // Taller than the room above the keyboard: the line being typed stays in view.
    auto *field = make<QTextEdit>();
    // The field runs from 300 to 580, taller than the 198 px above the keyboard, so the whole
    // field cannot be lifted clear.
    field->setGeometry(QRect(m_host->mapFromGlobal(QPoint(100, 300)), QSize(200, 280)));
    field->show();
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(panel()->isVisible());
    const auto cursorLine = [field] { return onScreen(field->viewport(), field->cursorRect()); };
    // The cursor line is in view when it lies between the screen's top and the panel's top.
    const auto inView = [this, &cursorLine] { return cursorLine().top() >= 0 && cursorLine().bottom() < panel()->y(); };
    QVERIFY(inView());
    const int firstLift = -m_host->y();
    QVERIFY(firstLift > 0);

    setLanguage(InputContext::English);
    for (int i = 0; i < 8; ++i)
        context()->currentInputMethod()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
    // Eight Returns make nine lines. The cursor line moves down, so the host must be lifted
    // further than at first.
    QCOMPARE(field->document()->blockCount(), 9);
    // Enter is a new line here: the keyboard stays.
    QVERIFY(panel()->isVisible());
    QVERIFY(inView());
    QVERIFY(-m_host->y() > firstLift);
}

void TestInputContext::shouldCarryOnWithoutAPanelOnceItIsDestroyed()
{
    RecordingLineEdit *field = focused(make<RecordingLineEdit>());
    setLanguage(InputContext::English);
    delete panel();
    QVERIFY(!panel());
    QTest::mouseClick(field, Qt::LeftButton);
    context()->showInputPanel();
    QVERIFY(!context()->isInputPanelVisible());
    // Without a panel there is no keyboard area, and showing it does nothing.
    QCOMPARE(context()->keyboardRect(), QRectF());
    // Applying the language with no panel still leaves a method that types into the field.
    context()->setLanguage();
    context()->currentInputMethod()->keyEvent(Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
    QCOMPARE(field->text(), QStringLiteral("a"));
    QVERIFY(!panel()); // not built again
}

// QTEST_MAIN creates the QApplication that the widgets and the panel need.
QTEST_MAIN(TestInputContext)
#include "tst_inputcontext.moc"
