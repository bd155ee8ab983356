#include "networkset.h"
#include "ui_networkset.h"

#include "accesslevel.h"
#include "mymessagebox.h"
#include "netaddress.h"
#include "pagegate.h"

NetWorkSet::NetWorkSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NetWorkSet)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    initLineEdits();
}

NetWorkSet::~NetWorkSet()
{
    saveNetAddress();
    delete ui;
}

void NetWorkSet::initLineEdits()
{
    ui->localIPlineEdit->setText(localIP);
    ui->serverIPlineEdit->setText(serverIP);
    ui->serverPortlineEdit->setText(QString::number(serverPort));
    ui->gatewayLineedit->setText(gateway);
    ui->netmaskLineedit->setText(netmask);
}

void NetWorkSet::checkAccessLevel()
{
    if (!applyAccessGate({ this }, networkSetLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}
