/*
 * Styles the item button: no fill or border, light grey while pressed, and grey text when
 * disabled.
 */
#include "myitemtoolbtn.h"

MyItemToolBtn::MyItemToolBtn(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(QStringLiteral("QToolButton{background-color:transparent;color:black;border:none;}QToolButton:"
                                 "pressed{background-color:rgb(220,220,220);}QToolButton:disabled{color:darkgray;}"));
}
