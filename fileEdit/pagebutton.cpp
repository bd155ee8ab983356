/*
 * Creates a MyStandardToolBtn under parent with the given object name, text and minimum size.
 */
#include "pagebutton.h"

MyStandardToolBtn *pageButton(const QString &name, const QString &text, QWidget *parent, int minWidth)
{
    auto *b = new MyStandardToolBtn(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setMinimumSize(minWidth, 45);
    return b;
}
