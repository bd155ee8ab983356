#ifndef HANGULINPUTMETHOD_H
#define HANGULINPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;

// The input method of the Korean keyboard, in its least form until the Hangul composer arrives: every key is
// passed on to the focused field as it is.
class HangulInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    explicit HangulInputMethod(QObject *parent = nullptr);

    void setInputContext(InputContext *context) { m_context = context; }
    InputContext *inputContext() const { return m_context; }

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;
    bool setInputMode(const QString &locale, int mode) override;

private:
    InputContext *m_context = nullptr;
};

#endif // HANGULINPUTMETHOD_H
