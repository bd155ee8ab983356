#ifndef TCPCLIENTSSOCKET_H
#define TCPCLIENTSSOCKET_H

#include "framereader.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

// One host accepted by TcpServer: reads the host's frames and hands each frame's content to the server with
// the socket's descriptor. A frame declaring more than FrameReader::maxFrameLength closes the connection; once
// the connection is closed, the frames still received are not handed on.
class TcpClientsSocket : public QTcpSocket
{
    Q_OBJECT

public:
    explicit TcpClientsSocket(QObject *parent = nullptr);
    ~TcpClientsSocket() override;

    // The host's peer text, taken when the server accepted it (see TcpServer::peerText).
    QString peerText() const { return m_peerText; }
    void setPeerText(const QString &text) { m_peerText = text; }

    // The frame reader: takes received bytes, emits sendMsgToServer for every complete frame in order and keeps
    // a partial one for the next bytes. receiveDataSlot feeds it what the socket received.
    void receiveBytes(const QByteArray &bytes);

signals:
    // The content (command byte and payload) of one received frame.
    void sendMsgToServer(int descript, QByteArray data);
    // The peer text taken at acceptance, on disconnection.
    void clientDisconnectedSig(QString ip);

protected slots:
    void receiveDataSlot();
    void clientDisconnectedSlot();

private:
    FrameReader m_reader;
    QString m_peerText;
};

#endif // TCPCLIENTSSOCKET_H
