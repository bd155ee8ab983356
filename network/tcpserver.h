#ifndef TCPSERVER_H
#define TCPSERVER_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>

class TcpClientsSocket;

// The server side of the remote-control transport: accepts hosts, keeps one TcpClientsSocket per connected
// host (children of the server), hands each received frame's content on with the host's socket descriptor and
// writes complete frames to a host. A host that disconnects leaves the list and its socket is deleted.
class TcpServer : public QTcpServer
{
    Q_OBJECT

public:
    enum PrintHeadNum { Head1 = 0, Head2 = 1, Head3 = 2, Head4 = 3 };
    Q_ENUM(PrintHeadNum)

    explicit TcpServer(QObject *parent = nullptr);

    // The listed hosts, in the order of acceptance.
    QList<TcpClientsSocket *> clients() const { return m_clients; }

    // How a host is named: its peer address text from the first "192" on, or whole when there is none
    // ("::ffff:192.0.2.5" gives "192.0.2.5", "::ffff:10.0.0.7" stays whole).
    static QString peerText(const QString &address);

signals:
    void addNewClientSocketSig(int descriptor, QString ip);
    // A host disconnected and was unlisted; the peer text taken when it was accepted.
    void reduceClientSocketSig(QString ip);
    void printDone(); // never emitted
    void receiveMsgFromSocket(QByteArray data, int descript);

public slots:
    // data is a complete frame; written unchanged to the host with that descriptor. While the hosts leave more than
    // FrameReader::maxUnsentBytes untaken in all, the connection of the one leaving the most is closed first (no
    // write when that is this host).
    void sendMsgToSocket(int descript, QByteArray data);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

protected slots:
    void sendMsg(int descrypt, QByteArray data);
    void receiveMsg(int descript, QByteArray receiveData);
    // Unlists the socket that sent the disconnection (never another host of the same peer text).
    void clientSocketDisconnectedSlot(QString ip);

private:
    QList<TcpClientsSocket *> m_clients;
};

#endif // TCPSERVER_H
