#ifndef ZHUYININPUTMETHOD_H
#define ZHUYININPUTMETHOD_H

#include "qabstractinputmethod.h"

class InputContext;

// The input method of the Zhuyin keyboard, in its least form until the Zhuyin dictionaries arrive: every key is
// passed on to the focused field as it is.
class ZhuyinInputMethod : public QAbstractInputMethod
{
    Q_OBJECT

public:
    explicit ZhuyinInputMethod(QObject *parent = nullptr);

    void setInputContext(InputContext *context) { m_context = context; }
    InputContext *inputContext() const { return m_context; }

public slots:
    bool keyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers) override;

private:
    InputContext *m_context = nullptr;
};

#endif // ZHUYININPUTMETHOD_H
