#ifndef LANGUAGEBTN_H
#define LANGUAGEBTN_H

#include "inputcontext.h"

#include <QToolButton>

// The globe key of the keyboard: a press shows the 21 keyboard languages at once as a menu; choosing one emits
// triggerLanguage with its mode.
class LanguageBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit LanguageBtn(QWidget *parent = nullptr);

signals:
    void triggerLanguage(InputContext::LanguageMode mode);
};

#endif // LANGUAGEBTN_H
