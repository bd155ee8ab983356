#include "tcpclientssocket.h"

#include "networktrace.h"

#include <QPointer>

TcpClientsSocket::TcpClientsSocket(QObject *parent)
    : QTcpSocket(parent)
{
    connect(this, &QTcpSocket::readyRead, this, &TcpClientsSocket::receiveDataSlot);
    connect(this, &QTcpSocket::disconnected, this, &TcpClientsSocket::clientDisconnectedSlot);
}

TcpClientsSocket::~TcpClientsSocket()
{
    // A socket still connected closes in the base destructor, when this class is gone: its own handlers must
    // not run then.
    disconnect(this, nullptr, this, nullptr);
}

void TcpClientsSocket::receiveBytes(const QByteArray &bytes)
{
    m_reader.append(bytes);
    // Whoever handles a frame may close or delete this socket.
    const QPointer<TcpClientsSocket> alive(this);
    const bool connected = state() == QAbstractSocket::ConnectedState;
    QByteArray content;
    for (;;) {
        const FrameReader::Result result = m_reader.next(&content);
        if (result == FrameReader::NeedMore)
            return;
        if (result == FrameReader::Oversized) {
            qCDebug(lcNetwork) << "frame too long from" << m_peerText << ", closing";
            abort();
            return;
        }
        qCDebug(lcNetwork) << "receive data:" << content.toHex();
        emit sendMsgToServer(int(socketDescriptor()), content);
        // The remaining frames of a connection closed meanwhile are not handled.
        if (!alive || (connected && state() != QAbstractSocket::ConnectedState))
            return;
    }
}

void TcpClientsSocket::receiveDataSlot()
{
    receiveBytes(readAll());
}

void TcpClientsSocket::clientDisconnectedSlot()
{
    emit clientDisconnectedSig(m_peerText);
}
