#ifndef INPUTCONTEXT_H
#define INPUTCONTEXT_H

#include <QInputMethodEvent>
#include <QPointer>
#include <qpa/qplatforminputcontext.h>

// The one object that joins the on-screen keyboard to the application's text fields. A plain process-wide
// singleton (never installed as the platform's input context); created on the first instance() call and kept
// until the process ends.
//
// The input methods reach the focused field only through its text delivery: commit, sendPreeditText,
// sendKeyEvent and inputMethodQuery. Input-method events go to the focus object, key events to the focus window;
// without a receiver they are dropped.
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

    static InputContext *instance();

    // The panel is no longer wanted: it is hidden and the input method reset.
    void hideInputPanel() override;
    bool isInputPanelVisible() const override;

    // Stores the receiver of input-method events and queries. A deleted object reads as none.
    void setFocusObject(QObject *object) override;
    QObject *focusObject() const;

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

private:
    InputContext();

    void sendInputMethodEvent(
        const QString &text, const QList<QInputMethodEvent::Attribute> &attributes, int replaceFrom, int replaceLength);
    void sendEventToFocusObject(QEvent *event);
    void sendEventToFocusWindow(QEvent *event);

    QPointer<QObject> m_focusObject;
    QEvent *m_eventInFlight = nullptr;
    bool m_panelWanted = false;
};

// The keyboard language (an InputContext::LanguageMode): 0 at start, written only by the key area.
extern int currentKeyboardLanguage;

#endif // INPUTCONTEXT_H
