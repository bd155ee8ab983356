#ifndef HANGULINPUTMETHOD_H
#define HANGULINPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;

// The input method of the Korean keyboard. It composes syllables directly in the focused field, with no pre-edit
// text and no candidates: a typed letter is joined with the character before the cursor, which it replaces, and
// Backspace takes the last letter off the syllable before the cursor. It keeps nothing between keys and asks the
// field for its cursor and text at every key. Other keys, keys in password fields and keys while text is
// selected go on to the field as key events.
class HangulInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    explicit HangulInputMethod(QObject *parent = nullptr);

    void setInputContext(InputContext *context) { m_context = context; }
    InputContext *inputContext() const { return m_context; }

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;
    void reset() override;
    void update() override;
    void chooseCandidate(int index) override;
    bool setInputMode(const QString &locale, int mode) override;

private:
    bool backspace(int cursor, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers);

    InputContext *m_context = nullptr;
};

#endif // HANGULINPUTMETHOD_H
