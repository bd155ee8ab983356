#ifndef NETPRINTCTLCENTER_H
#define NETPRINTCTLCENTER_H

#include "framereader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;
class TcpServer;

// The remote-control service: exchanges frames with a host, as a client of serverIP:serverPort (tcpMode other
// than 1) or as a server on serverPort (tcpMode 1, through TcpServer). The role, address, port and auto start
// are the process-wide values of netaddress.h, read at each use.
//
// Host commands become print-control requests (sendDataToPrintCtrl), label files written into "Spray/",
// label loads (loadCurrentFile) or replies; print-control answers given to protocalWithPrintctrl become replies.
// Nothing in the program creates the service: whoever does owns it and connects what it needs.
//
// Constructing it applies the stored interface settings (address, netmask, gateway: only those present in
// "NetAddress") through the command runner.
class NetPrintCtlCenter : public QObject
{
    Q_OBJECT

public:
    explicit NetPrintCtlCenter(QObject *parent = nullptr);
    ~NetPrintCtlCenter() override;

    // Frames and sends a reply: to the host of the last received frame (server role) or to the server.
    // Dropped when no server listens, that host has gone or no connection is up.
    void sendMsgToHost(int command, const QByteArray &payload);
    // Handles the content of one frame; descriptor is the sending host's socket in server role, 0 in client role.
    void processTcpMsg(QByteArray content, int descriptor);
    // Runs the 3000 ms auto-connect timer when isAutoStart is set, else stops it.
    void startAutoConnect();
    // Sets tcpMode and ends the other role: 1 drops the client connection, anything else closes the server and
    // drops the hosts it accepted.
    void setTcpMode(int mode);
    // Spins for more than msec milliseconds.
    void busyWait(const int &msec);

    // The client role's frame reader: takes received bytes and handles every complete frame in order, keeping
    // a partial one for the next bytes, until the connection closes; an oversized frame closes it, as do more
    // than FrameReader::maxUnsentBytes of replies left untaken. readTcpSocketMsg feeds it what the socket received.
    void receiveBytes(const QByteArray &bytes);

signals:
    void serverConnected();
    void serverDisconnected();
    void socketRawData(QByteArray data);
    void loadCurrentFile(QString filepath);
    void sendDataToPrintCtrl(QByteArray data);
    void addNewClientSocketSig(int descriptor, QString ip);
    void socketStateChanged(QAbstractSocket::SocketState state);

public slots:
    // Client role (tcpMode 0): one connection attempt unless connected (then the timer stops).
    void connectServer();
    // Client role (tcpMode 0): drops the connection.
    void diconnectServer();
    void stopAutoConnectTimer();
    // Server role (tcpMode 1): listens on any address at serverPort unless listening (then the timer stops).
    void listenClient();
    // Server role (tcpMode 1): stops listening; accepted hosts stay connected.
    void stopListen();
    // Turns a print-control answer (code byte, data) into a reply to the host.
    void protocalWithPrintctrl(QByteArray data);

private slots:
    void readTcpSocketMsg();
    void socketErroSlot(QAbstractSocket::SocketError error);
    void onConnected();
    void onDisconnected();
    void onAutoConnectTimeout();

private:
    // sendMsgToHost, in server role to the host with that descriptor.
    void sendReply(int command, const QByteArray &payload, int descriptor);
    void connectAttempt();
    void writeLabelFile(const QByteArray &payload);
    QByteArray labelUpload() const;

    QTcpSocket *m_socket = nullptr;
    FrameReader m_reader; // holds blockSize, the length of the frame being read on m_socket
    QTimer *m_autoConnectTimer = nullptr;
    TcpServer *m_server = nullptr;
    int m_replyDescriptor = 0;
};

#endif // NETPRINTCTLCENTER_H
