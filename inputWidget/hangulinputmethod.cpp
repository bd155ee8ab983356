#include "hangulinputmethod.h"

#include "inputcontext.h"

HangulInputMethod::HangulInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
{
}

bool HangulInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (m_context)
        m_context->sendKeyEvent(key, text, modifiers);
    return false;
}

bool HangulInputMethod::setInputMode(const QString &locale, int mode)
{
    Q_UNUSED(locale)
    Q_UNUSED(mode)
    return true;
}
