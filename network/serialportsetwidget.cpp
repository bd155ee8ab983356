#include "serialportsetwidget.h"
#include "ui_serialportsetwidget.h"

SerialportSetWidget::SerialportSetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SerialportSetWidget)
{
    ui->setupUi(this);
}

SerialportSetWidget::~SerialportSetWidget()
{
    delete ui;
}
