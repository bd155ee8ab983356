#include "networkset.h"
#include "ui_networkset.h"

#include "accesslevel.h"
#include "mymessagebox.h"
#include "netaddress.h"
#include "networktrace.h"
#include "pagegate.h"
#include "styledbackground.h"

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
    disconnect(this, nullptr, nullptr, nullptr);
    qCDebug(lcNetwork) << "networkset Destruction!";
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

void NetWorkSet::socketStateChanged(QAbstractSocket::SocketState state)
{
    ui->clientConnectBtn->setText(state == QAbstractSocket::ConnectedState ? tr("Disconnect") : tr("Connect"));
}

void NetWorkSet::showReceiveData(QByteArray data)
{
    ui->textBrowser->append(QString::fromLatin1(data.toHex()));
    qCDebug(lcNetwork) << "textbrowers 1";
}

void NetWorkSet::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

// The interface gets its address before its netmask and the netmask before the default route: changing the
// address or netmask drops the routes of the interface.
void NetWorkSet::on_applyBtn_clicked()
{
    setLocalIP(ui->localIPlineEdit->text());
    setServerAddress(ui->serverIPlineEdit->text(), ui->serverPortlineEdit->text().toInt());
    setNetmask(ui->netmaskLineedit->text());
    setGateway(ui->gatewayLineedit->text());
    saveNetAddress();
    // A port out of range was not taken: show the one in use.
    ui->serverPortlineEdit->setText(QString::number(serverPort));
}

// The role buttons only choose what is shown; the role itself (tcpMode) stays as stored.
void NetWorkSet::on_asClientRadioBtn_clicked()
{
    ui->serverIPlabel->show();
    ui->serverIPlineEdit->show();
    ui->clientConnectBtn->show();
    ui->serverListenBtn->hide();
}

void NetWorkSet::on_asServerRadioBtn_clicked()
{
    ui->serverIPlabel->hide();
    ui->serverIPlineEdit->hide();
    ui->clientConnectBtn->hide();
    ui->serverListenBtn->show();
}

void NetWorkSet::on_autoStartCheckbox_stateChanged(int state)
{
    if (state == Qt::Checked)
        isAutoStart = true;
    else if (state == Qt::Unchecked)
        isAutoStart = false;
}

void NetWorkSet::on_pingBtn_clicked() { }

void NetWorkSet::on_clientConnectBtn_clicked() { }

void NetWorkSet::on_serverListenBtn_clicked() { }
