/*
 * Styles a navigation entry: borderless with 20 pixels of left padding. It has a near-white fill
 * and black text when checked, and a grey fill with grey text otherwise.
 */
#include "mynavigationtoolbtn.h"

MyNavigationToolBtn::MyNavigationToolBtn(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(
        QStringLiteral("QToolButton:checked "
                       "{background-color:rgb(250,250,250);color:black;}QToolButton:!checked{background-color:rgb(235,"
                       "235,235);color:rgb(113,116,125);}QToolButton{border:none;padding-left:20px; }"
                       "QToolButton:disabled{color:darkgray;}"));
}
