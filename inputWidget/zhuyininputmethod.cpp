#include "zhuyininputmethod.h"

#include "inputcontext.h"

ZhuyinInputMethod::ZhuyinInputMethod(QObject *parent)
    : QAbstractInputMethod(parent)
{
}

bool ZhuyinInputMethod::keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (m_context)
        m_context->sendKeyEvent(key, text, modifiers);
    return false;
}
