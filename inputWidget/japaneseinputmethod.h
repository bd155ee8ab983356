#ifndef JAPANESEINPUTMETHOD_H
#define JAPANESEINPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;

// The input method of the Japanese keyboard, in its least form until the Japanese engine arrives: every key is
// passed on to the focused field as it is; the input mode (7 hiragana, 8 full-width katakana) is kept.
class JapaneseInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    explicit JapaneseInputMethod(QObject *parent = nullptr);

    void setInputContext(InputContext *context) { m_context = context; }
    InputContext *inputContext() const { return m_context; }
    int inputMode() const { return m_inputMode; }

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;
    bool setInputMode(const QString &locale, int mode) override;

private:
    InputContext *m_context = nullptr;
    int m_inputMode = 0;
};

#endif // JAPANESEINPUTMETHOD_H
