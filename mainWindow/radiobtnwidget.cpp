/*
 * Gives the container a light grey, round-cornered style sheet and paints it through
 * paintStyledBackground.
 */
#include "radiobtnwidget.h"

#include "styledbackground.h"

RadioBtnWidget::RadioBtnWidget(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{background-color:rgb(220,220,220);}QWidget{border-radius:5px;}"));
}

void RadioBtnWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}
