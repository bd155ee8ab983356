#include "japaneseinputmethod.h"

#include "inputcontext.h"

JapaneseInputMethod::JapaneseInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
{
}

bool JapaneseInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (m_context)
        m_context->sendKeyEvent(key, text, modifiers);
    return false;
}

bool JapaneseInputMethod::setInputMode(const QString &locale, int mode)
{
    Q_UNUSED(locale)
    m_inputMode = mode;
    return true;
}
