#ifndef INPUTCONTEXT_H
#define INPUTCONTEXT_H

#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>
#include <qpa/qplatforminputcontext.h>

class HangulInputMethod;
class JapaneseInputMethod;
class KeyboardInputWidget;
class QAbstractInputMethod;
class QPinyinInputMethod;
class ZhuyinInputMethod;

// The one object that joins the on-screen keyboard to the application's text fields. A plain process-wide
// singleton (never installed as the platform's input context; Qt never calls it): it follows the focus, filters
// every event of the application, places the keyboard panel beside the focused text or number field, wires the
// input method of the keyboard language to the panel, and delivers text to the focused field.
//
// The keyboard lies across the bottom of the screen. While it shows, the focused field's window is moved up as far
// as the field needs to stay clear of it, the way phones pan a window, and goes back when the keyboard hides, the
// field's window hides or a field of another window takes the focus.
//
// Text delivery: the input methods reach the focused field only through commit, sendPreeditText, sendKeyEvent
// and inputMethodQuery. Input-method events go to the focus object, key events to the focus window; without a
// receiver they are dropped.
class InputContext : public QPlatformInputContext
{
    Q_OBJECT

public:
    // The keyboard language; one program-wide value (currentKeyboardLanguage), never stored.
    enum LanguageMode {
        Unknown = 0,
        Chinese = 1,
        English = 2,
        German = 3,
        Portuguese = 4,
        Italian = 5,
        Spanish = 6,
        Dutch = 7,
        Russian = 8,
        Arabic = 9,
        French = 10,
        Thai = 11,
        Korean = 12,
        Greek = 13,
        Cangjie = 14,
        Zhuyin = 15,
        Vietnamese = 16,
        Persian = 17,
        Turkey = 18,
        Hungarian = 19,
        Mongolian = 20,
        Japanese = 21,
        Swedish = 22
    };
    Q_ENUM(LanguageMode)

    ~InputContext() override;

    // The singleton, created on the first call (after the application object).
    static InputContext *instance();

    bool isValid() const override;
    Q_INVOKABLE void commit() override;
    // Asks the focus object whether it takes input-method input; the answer is not used.
    void update(Qt::InputMethodQueries queries) override;
    QRectF keyboardRect() const override;
    bool isAnimating() const override;
    // The panel is wanted: shown beside the focused field (keyboard, or keypad for a spin box).
    void showInputPanel() override;
    // The panel is no longer wanted: it is hidden and the current input method reset.
    void hideInputPanel() override;
    bool isInputPanelVisible() const override;
    // Stores the receiver of input-method events and queries. A deleted object reads as none.
    void setFocusObject(QObject *object) override;
    QObject *focusObject() const;

    // The focused text or number field; null for any other widget and once the field is deleted.
    QWidget *focusWidget() const { return m_focusWidget; }
    // The keyboard panel, once a text field has asked for it; null after it was destroyed.
    KeyboardInputWidget *inputPanel() const { return m_panel; }
    // The input method wired to the panel.
    QAbstractInputMethod *currentInputMethod() const { return m_currentMethod; }
    // Ends the current method's composition as a move to another field would, for a field that keeps the focus
    // while what it edits changes.
    void endComposition();
    // Ends the composition when it goes to field, for a field whose edits go to an item or row that is about to
    // change: the field keeps the focus, or gets it back after the change, and would carry the composition over.
    void endCompositionIn(const QObject *field);
    // The same for the focused field when it lies in page: for a button that takes no focus and reads the fields.
    void endCompositionWithin(const QWidget *page);

    // Whether the focused field takes secret text (its Qt::ImHints hold Qt::ImhHiddenText or
    // Qt::ImhSensitiveData: password, no-echo and password-echo-on-edit line edits). Every input method then sends
    // keys on as key events: no pre-edit text, candidates, dictionary search or choice.
    bool isPasswordField();

    // Inserts text at the cursor of the focused field (replacing the given range relative to it) and removes
    // any pre-edit text there.
    Q_INVOKABLE void commit(const QString &text, int replaceFrom = 0, int replaceLength = 0);
    // Shows pre-edit text in the focused field (an empty text clears it); a non-empty text without a caller's
    // TextFormat attribute is underlined as a whole.
    void sendPreeditText(const QString &text, QList<QInputMethodEvent::Attribute> attributes = {}, int replaceFrom = 0,
        int replaceLength = 0);
    // A key press and its release to the focus window.
    void sendKeyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The focused field's answer; an invalid QVariant without a focus object.
    QVariant inputMethodQuery(Qt::InputMethodQuery query);
    // Sends an event to the focus window while the application exists.
    void sendEvent(QEvent *event);

    // Wires the input method of currentKeyboardLanguage to the panel (after clearing any pre-edit text and ending
    // the outgoing method's composition).
    void setLanguage();

signals:
    void inputMethodHintsChanged(); // never emitted

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void hideKeyboard();
    void focusChanged(QWidget *old, QWidget *now);
    void fieldTextChanged();

private:
    InputContext();

    void createInputPanel();
    void connectInputMethod();
    void watchFieldText(QWidget *field);
    // Drops the current method's composition without committing any of it, and clears the pre-edit text of the
    // focused field.
    void dropComposition();
    void updateInputPanel();
    // While the keyboard shows, moves the focused field's window up just enough for the field to lie above it,
    // and puts a window moved so back when it is no longer needed.
    void keepFieldInView();
    void restorePannedWindow();
    void sendInputMethodEvent(
        const QString &text, const QList<QInputMethodEvent::Attribute> &attributes, int replaceFrom, int replaceLength);
    void sendEventToFocusObject(QEvent *event);
    void sendEventToFocusWindow(QEvent *event);

    static InputContext *m_instance;

    QPointer<QWidget> m_focusWidget;
    KeyboardInputWidget *m_panel = nullptr;
    bool m_panelCreated = false;
    QAbstractInputMethod *m_currentMethod = nullptr;
    bool m_panelWanted = false;
    QPinyinInputMethod *m_pinyinMethod = nullptr;
    JapaneseInputMethod *m_japaneseMethod = nullptr;
    HangulInputMethod *m_hangulMethod = nullptr;
    ZhuyinInputMethod *m_zhuyinMethod = nullptr;
    QPointer<QObject> m_focusObject;
    QEvent *m_eventInFlight = nullptr;
    // The field the last non-empty pre-edit text went to, until an input-method event without one goes there.
    QPointer<QObject> m_preeditIn;
    QMetaObject::Connection m_fieldTextWatch;
    // The window moved up for its field, and where it was.
    QPointer<QWidget> m_pannedWindow;
    QPoint m_panOrigin;
};

// The keyboard language (an InputContext::LanguageMode): 0 at start, written only by the key area.
extern int currentKeyboardLanguage;

#endif // INPUTCONTEXT_H
