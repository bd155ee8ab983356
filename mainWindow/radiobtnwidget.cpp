#include "radiobtnwidget.h"

#include <QPainter>
#include <QStyleOption>

RadioBtnWidget::RadioBtnWidget(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{background-color:rgb(220,220,220);}QWidget{border-radius:5px;}"));
}

void RadioBtnWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
