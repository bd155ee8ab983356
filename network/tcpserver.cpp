/*
 * Accepts hosts and routes frames between them and the owner. incomingConnection wraps each
 * descriptor in a listed TcpClientsSocket, whose frames reach the owner as receiveMsgFromSocket.
 * sendMsgToSocket finds the host again by its descriptor for each reply.
 */
#include "tcpserver.h"

#include "networktrace.h"
#include "tcpclientssocket.h"

TcpServer::TcpServer(QObject *parent)
    : QTcpServer(parent)
{
}

QString TcpServer::peerText(const QString &address)
{
    const int index = address.indexOf(QLatin1String("192"));
    qCDebug(lcNetwork) << "index :" << index;
    return index < 0 ? address : address.mid(index);
}

void TcpServer::sendMsgToSocket(int descript, QByteArray data)
{
    sendMsg(descript, data);
    qCDebug(lcNetwork) << "send data:" << data.toHex();
}

void TcpServer::incomingConnection(qintptr socketDescriptor)
{
    qCDebug(lcNetwork) << "this is socketdescript :" << socketDescriptor;
    // If the descriptor cannot be taken, the socket is deleted before it is listed, announced or
    // connected.
    auto *socket = new TcpClientsSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        qCDebug(lcNetwork) << "cannot take the connection:" << socket->errorString();
        delete socket;
        return;
    }
    const QString ip = peerText(socket->peerAddress().toString());
    qCDebug(lcNetwork) << "client ip:" << ip;
    socket->setPeerText(ip);
    m_clients.append(socket);
    emit addNewClientSocketSig(int(socketDescriptor), ip);
    connect(socket, &TcpClientsSocket::clientDisconnectedSig, this, &TcpServer::clientSocketDisconnectedSlot);
    connect(socket, &TcpClientsSocket::sendMsgToServer, this, &TcpServer::receiveMsg);
}

void TcpServer::sendMsg(int descrypt, QByteArray data)
{
    for (TcpClientsSocket *socket : qAsConst(m_clients)) {
        // An unknown descriptor writes nothing.
        if (socket->socketDescriptor() == descrypt) {
            // Beyond the bound in all, the host leaving the most untaken goes first, until the rest are within it:
            // many hosts that each leave less would make the program hold their replies all the same.
            for (;;) {
                qint64 untaken = 0;
                TcpClientsSocket *largest = nullptr;
                // The totals are recounted each round: abort discards a host's untaken bytes, so
                // the sum falls and the loop ends.
                const QList<TcpClientsSocket *> clients = m_clients;
                for (TcpClientsSocket *other : clients) {
                    untaken += other->bytesToWrite();
                    if (!largest || other->bytesToWrite() > largest->bytesToWrite())
                        largest = other;
                }
                // Say the bound were 100 and the hosts left 70, 50 and 20 untaken: the total of
                // 140 closes the host with 70, and the remaining 70 is within the bound.
                if (untaken <= FrameReader::maxUnsentBytes)
                    break;
                qCDebug(lcNetwork) << "replies not taken by" << largest->peerText() << ", closing";
                largest->abort();
                if (largest == socket)
                    return;
            }
            socket->write(data);
            return;
        }
    }
}

void TcpServer::receiveMsg(int descript, QByteArray receiveData)
{
    emit receiveMsgFromSocket(receiveData, descript);
}

void TcpServer::clientSocketDisconnectedSlot(QString ip)
{
    auto *socket = qobject_cast<TcpClientsSocket *>(sender());
    // sender() is null for a direct call; a socket already removed is neither announced nor
    // deleted again.
    if (!socket || !m_clients.removeOne(socket))
        return;
    emit reduceClientSocketSig(ip);
    // Deferred because this runs within the socket's own disconnected emission.
    socket->deleteLater();
}
