/*
 * Styles the function button: a flat light blue-grey fill, dark grey while pressed, and grey text
 * when disabled.
 */
#include "myfuctiontoolbtn.h"

MyFuctionToolBtn::MyFuctionToolBtn(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(QStringLiteral("QToolButton{background-color:rgb(220, 230, "
                                 "240);border:none;}QToolButton:pressed{background-color:darkgray;}"
                                 "QToolButton:disabled{color:darkgray;}"));
}
