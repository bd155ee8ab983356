/*
 * Gives each standard button the shared style sheet. standardStyleSheet hands the same sheet to
 * pages that restore it.
 */
#include "mystandardtoolbtn.h"

MyStandardToolBtn::MyStandardToolBtn(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(standardStyleSheet());
}

// A rounded light button with a thin grey border that drops while pressed.
QString MyStandardToolBtn::standardStyleSheet()
{
    return QStringLiteral(
        "QToolButton{background-color:rgb(220, 230, 240);color:black;border:1px solid "
        "rgb(220,220,220);border-radius:8px;}QToolButton:pressed{background-color:darkgray;border:none;}"
        "QToolButton:disabled{color:darkgray;}");
}
