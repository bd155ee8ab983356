/*
 * Styles a choice button: rounded and borderless, blue with white text when checked, and light
 * grey with grey text otherwise.
 */
#include "myradiotoolbtn.h"

MyRadioToolBtn::MyRadioToolBtn(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(QStringLiteral(
        "QToolButton:checked{background-color:rgb(50,101,254);color:white;border:none;border-radius:5px;}QToolButton:!"
        "checked{background-color:rgb(220,220,220);color:gray;border:none;border-radius:5px;}"
        "QToolButton:disabled{color:darkgray;}"));
}
