#ifndef NETWORKSET_H
#define NETWORKSET_H

#include <QAbstractSocket>
#include <QByteArray>
#include <QWidget>

namespace Ui {
class NetWorkSet;
}

// The "Network" page of the settings menu: edits the network values in memory (netaddress.h); Apply stores
// them and configures the interface. Also carries the controls of the remote-control service, which nothing
// connects. Deletes itself on close; its destructor stores the values ("NetAddress").
class NetWorkSet : public QWidget
{
    Q_OBJECT

public:
    explicit NetWorkSet(QWidget *parent = nullptr);
    ~NetWorkSet() override;

    // Fills the five fields from the values in memory (the role and auto start are not shown).
    void initLineEdits();
    // Enables the page for users of at least the "NetworkSet" level; otherwise disables it and says so.
    void checkAccessLevel();

signals:
    // Declared for the service's owner; never emitted.
    void connectServer();
    void disconnectServer();

public slots:
    // Receive entry points matching NetPrintCtlCenter::socketStateChanged and ::socketRawData.
    void socketStateChanged(QAbstractSocket::SocketState state);
    // Appends the bytes as lower-case hexadecimal, one paragraph each.
    void showReceiveData(QByteArray data);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_applyBtn_clicked();
    void on_asClientRadioBtn_clicked();
    void on_asServerRadioBtn_clicked();
    void on_autoStartCheckbox_stateChanged(int state);
    void on_pingBtn_clicked();
    void on_clientConnectBtn_clicked();
    void on_serverListenBtn_clicked();

private:
    Ui::NetWorkSet *ui;
};

#endif // NETWORKSET_H
