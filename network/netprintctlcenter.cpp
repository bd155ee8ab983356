#include "netprintctlcenter.h"

#include "curprintfile.h"
#include "filewrite.h"
#include "graphicsview.h"
#include "netaddress.h"
#include "networktrace.h"
#include "tcpclientssocket.h"
#include "tcpserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSaveFile>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int autoConnectInterval = 3000;
constexpr int connectWaitMs = 50;
constexpr quint32 noFile = 0xFFFFFFFF;

// Host commands.
enum : quint8 {
    WriteLabel = 0x10,
    LoadLabel = 0x31,
    UploadLabel = 0x40,
};

const QString labelFolder = QStringLiteral("Spray/");

// A name from the host: UTF-8 up to the first NUL byte. A name that is not UTF-8 is none (empty): decoded, its
// invalid bytes would become the same replacement characters as those of another name, and the two one file.
QString hostFileName(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    const QByteArray utf8 = end < 0 ? bytes : bytes.left(end);
    const QString name = QString::fromUtf8(utf8);
    return name.toUtf8() == utf8 ? name : QString();
}

// A host may only name a plain file of the label folder, never the operation log kept there, and no hidden file
// (".", ".." and names that no list of the program shows, so the operator could neither see nor delete them).
bool isAcceptedLabelName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    return name.compare(QLatin1String("log.txt"), Qt::CaseInsensitive) != 0;
}

QDataStream &writeRaw(QDataStream &out, const QByteArray &bytes)
{
    out.writeRawData(bytes.constData(), bytes.size());
    return out;
}

} // namespace

NetPrintCtlCenter::NetPrintCtlCenter(QObject *parent)
    : QObject(parent)
{
    loadNetAddress();
    // Only stored interface values are applied, never built-in ones; the netmask before the default route,
    // which a netmask change drops.
    QSettings settings;
    settings.beginGroup(QStringLiteral("NetAddress"));
    if (settings.contains(QStringLiteral("localIP")))
        setLocalIP(localIP);
    if (settings.contains(QStringLiteral("netmask")))
        setNetmask(netmask);
    if (settings.contains(QStringLiteral("gateway")))
        setGateway(gateway);
    settings.endGroup();

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetPrintCtlCenter::readTcpSocketMsg);
    connect(m_socket, &QTcpSocket::connected, this, &NetPrintCtlCenter::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetPrintCtlCenter::onDisconnected);
    connect(m_socket, &QTcpSocket::stateChanged, this, &NetPrintCtlCenter::socketStateChanged);

    m_server = new TcpServer(this);
    connect(m_server, &TcpServer::receiveMsgFromSocket, this, &NetPrintCtlCenter::processTcpMsg);
    connect(m_server, &TcpServer::addNewClientSocketSig, this, &NetPrintCtlCenter::addNewClientSocketSig);
    // A new host given the descriptor of the last sender means that sender has gone: its replies reach nobody.
    connect(m_server, &TcpServer::addNewClientSocketSig, this, [this](int descriptor) {
        if (descriptor == m_replyDescriptor)
            m_replyDescriptor = 0;
    });

    m_autoConnectTimer = new QTimer(this);
    m_autoConnectTimer->setInterval(autoConnectInterval);
    connect(m_autoConnectTimer, &QTimer::timeout, this, &NetPrintCtlCenter::onAutoConnectTimeout);

    startAutoConnect();
}

NetPrintCtlCenter::~NetPrintCtlCenter()
{
    // The socket closes as a child after this object is gone: its last signals must find no handler here.
    m_socket->disconnect(this);
}

void NetPrintCtlCenter::sendMsgToHost(int command, const QByteArray &payload)
{
    sendReply(command, payload, m_replyDescriptor);
}

void NetPrintCtlCenter::sendReply(int command, const QByteArray &payload, int descriptor)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(FrameReader::streamVersion);
    out << quint32(0) << quint8(command);
    writeRaw(out, payload);
    out.device()->seek(0);
    out << quint32(frame.size() - 4);

    if (tcpMode == 1) {
        if (m_server->isListening())
            m_server->sendMsgToSocket(descriptor, frame);
    } else if (m_socket->state() == QAbstractSocket::ConnectedState) {
        if (m_socket->bytesToWrite() > FrameReader::maxUnsentBytes) {
            qCDebug(lcNetwork) << "replies not taken by the server, closing";
            m_socket->abort();
            return;
        }
        m_socket->write(frame);
        m_socket->flush();
    }
}

void NetPrintCtlCenter::processTcpMsg(QByteArray content, int descriptor)
{
    if (descriptor != 0)
        m_replyDescriptor = descriptor;
    qCDebug(lcNetwork) << "receive data:" << content.toHex();

    const quint8 command = content.isEmpty() ? 0 : quint8(content.at(0));
    const QByteArray p = content.mid(1);
    const auto request = [this](char code, const QByteArray &data = QByteArray()) {
        emit sendDataToPrintCtrl(QByteArray(1, code) + data);
    };
    // Whoever takes a request or a load may run the event loop, and another host may speak meanwhile: the
    // reply still goes to this frame's host, and nowhere once that host has gone.
    QPointer<TcpClientsSocket> asker;
    if (descriptor != 0) {
        const QList<TcpClientsSocket *> clients = m_server->clients();
        for (TcpClientsSocket *socket : clients) {
            if (socket->socketDescriptor() == descriptor) {
                asker = socket;
                break;
            }
        }
    }
    const auto reply = [&](int command, const QByteArray &payload) {
        if (descriptor == 0)
            sendMsgToHost(command, payload);
        else
            sendReply(command, payload, asker && asker->socketDescriptor() == descriptor ? descriptor : 0);
    };

    switch (command) {
    case WriteLabel:
        writeLabelFile(p);
        break;
    case 0x11:
        request(3, p);
        break;
    case 0x12:
        request(4, p);
        break;
    case 0x14:
        request(8, p);
        emit socketRawData(p);
        break;
    case 0x20:
        request(0);
        break;
    case 0x21:
        request(9);
        break;
    case 0x22:
        request(10);
        break;
    case 0x23:
        request(11);
        break;
    case 0x24:
        request(13);
        break;
    case 0x30:
        request(1, QByteArray(1, p.isEmpty() ? '\0' : p.at(0)));
        break;
    case LoadLabel: {
        const QString name = hostFileName(p);
        if (isAcceptedLabelName(name))
            emit loadCurrentFile(labelFolder + name);
        else
            qCDebug(lcNetwork) << "refused label name" << name;
        reply(LoadLabel, p);
        break;
    }
    case UploadLabel:
        request(7);
        reply(UploadLabel, labelUpload());
        break;
    case 0x41:
        request(2);
        break;
    case 0x42:
        request(14);
        break;
    case 0x50:
        request(5, p);
        emit socketRawData(p);
        break;
    default:
        // Only this frame is dropped; the frames around it stand.
        qCDebug(lcNetwork) << "unknown host command" << command;
        break;
    }
}

// Payload: byte n, n bytes of name (up to the first NUL), 4 skipped bytes, the file contents.
void NetPrintCtlCenter::writeLabelFile(const QByteArray &payload)
{
    const int nameLength = payload.isEmpty() ? 0 : quint8(payload.at(0));
    if (payload.isEmpty() || payload.size() < 1 + nameLength + 4) {
        qCDebug(lcNetwork) << "label frame too short:" << payload.size() << "bytes";
        return;
    }
    const QString name = hostFileName(payload.mid(1, nameLength));
    if (!isAcceptedLabelName(name)) {
        qCDebug(lcNetwork) << "refused label name" << name;
        return;
    }
    const QString path = labelFolder + name;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(lcNetwork) << "cannot write" << path << file.errorString();
        return;
    }
    // A short write (a full disk) leaves the label that was there.
    QString error;
    if (!FileWrite::commit(file, payload.mid(1 + nameLength + 4), &error)) {
        qCDebug(lcNetwork) << "cannot write" << path << error;
        return;
    }
    emit loadCurrentFile(path);
}

// Byte name length, the name (UTF-8), then the file "Spray/" + name as a 32-bit count and its bytes; a missing or
// empty file, one over the label limit, or a name longer than a length byte can say, gives the count 0xFFFFFFFF and no
// bytes.
QByteArray NetPrintCtlCenter::labelUpload() const
{
    const QString name = curPrintFilePath.mid(curPrintFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray utf8 = name.toUtf8();
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(FrameReader::streamVersion);
    if (utf8.size() > 255) {
        out << quint8(0) << noFile;
        return payload;
    }
    out << quint8(utf8.size());
    writeRaw(out, utf8);
    QByteArray contents;
    if (!name.isEmpty()) {
        QFile file(labelFolder + name);
        // A file over the label limit is no label (loading refuses it): sent as none, and not read whole.
        if (file.open(QIODevice::ReadOnly))
            contents = file.read(GraphicsView::MaxLabelFileSize + 1);
        if (contents.size() > GraphicsView::MaxLabelFileSize)
            contents.clear();
    }
    if (contents.isEmpty())
        out << noFile;
    else
        writeRaw(out << quint32(contents.size()), contents);
    return payload;
}

void NetPrintCtlCenter::startAutoConnect()
{
    if (isAutoStart)
        m_autoConnectTimer->start(autoConnectInterval);
    else
        m_autoConnectTimer->stop();
}

void NetPrintCtlCenter::setTcpMode(int mode)
{
    tcpMode = mode;
    if (mode == 1) {
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->abort();
            m_socket->disconnectFromHost();
        }
    } else {
        if (m_server->isListening())
            m_server->close();
        // Hosts accepted in server role would go on acting, and their replies would go to the client role's server.
        const QList<TcpClientsSocket *> clients = m_server->clients();
        for (TcpClientsSocket *socket : clients)
            socket->abort();
    }
}

void NetPrintCtlCenter::busyWait(const int &msec)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() <= msec) { }
}

void NetPrintCtlCenter::receiveBytes(const QByteArray &bytes)
{
    m_reader.append(bytes);
    // Whoever handles a frame may drop the connection or delete the service.
    const QPointer<NetPrintCtlCenter> alive(this);
    const bool connected = m_socket->state() == QAbstractSocket::ConnectedState;
    QByteArray content;
    for (;;) {
        const FrameReader::Result result = m_reader.next(&content);
        if (result == FrameReader::NeedMore)
            return;
        if (result == FrameReader::Oversized) {
            qCDebug(lcNetwork) << "frame too long from the server, closing";
            m_socket->abort();
            return;
        }
        processTcpMsg(content, 0);
        // The remaining frames of a connection closed meanwhile are not handled.
        if (!alive || (connected && m_socket->state() != QAbstractSocket::ConnectedState))
            return;
    }
}

void NetPrintCtlCenter::connectServer()
{
    if (tcpMode != 0)
        return;
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        connectAttempt();
    else
        m_autoConnectTimer->stop();
}

void NetPrintCtlCenter::diconnectServer()
{
    if (tcpMode != 0)
        return;
    m_reader.reset();
    m_socket->abort();
    m_socket->disconnectFromHost();
}

void NetPrintCtlCenter::stopAutoConnectTimer()
{
    m_autoConnectTimer->stop();
}

void NetPrintCtlCenter::listenClient()
{
    if (tcpMode != 1)
        return;
    if (m_server->isListening())
        m_autoConnectTimer->stop();
    else if (!m_server->listen(QHostAddress::Any, quint16(serverPort)))
        qCDebug(lcNetwork) << "cannot listen:" << m_server->errorString();
}

void NetPrintCtlCenter::stopListen()
{
    if (tcpMode == 1)
        m_server->close();
}

void NetPrintCtlCenter::protocalWithPrintctrl(QByteArray data)
{
    if (data.isEmpty())
        return;
    const quint8 code = quint8(data.at(0));
    const QByteArray r = data.mid(1);
    switch (code) {
    case 0:
        sendMsgToHost(0x20, r);
        break;
    case 2:
        sendMsgToHost(0x41, r);
        emit socketRawData(r);
        break;
    case 5:
        sendMsgToHost(0x50, r);
        emit socketRawData(r);
        break;
    case 6:
        sendMsgToHost(0x06, r.mid(1));
        emit socketRawData(r);
        break;
    case 9:
        sendMsgToHost(0x21, r);
        break;
    case 10:
        sendMsgToHost(0x22, r);
        break;
    case 11:
        sendMsgToHost(0x23, r);
        break;
    case 13:
        sendMsgToHost(0x24, r);
        break;
    case 14:
        sendMsgToHost(0x42, r);
        break;
    default:
        break;
    }
}

void NetPrintCtlCenter::readTcpSocketMsg()
{
    receiveBytes(m_socket->readAll());
}

void NetPrintCtlCenter::socketErroSlot(QAbstractSocket::SocketError error)
{
    Q_UNUSED(error)
    qCDebug(lcNetwork) << "error :" << m_socket->errorString();
}

void NetPrintCtlCenter::onConnected()
{
    m_autoConnectTimer->stop();
    qCDebug(lcNetwork) << "Connected.";
    emit serverConnected();
    emit sendDataToPrintCtrl(QByteArray(1, '\0'));
}

void NetPrintCtlCenter::onDisconnected()
{
    emit serverDisconnected();
    qCDebug(lcNetwork) << "Disonnected.Now it's going to reconnected.";
    startAutoConnect();
    emit sendDataToPrintCtrl(QByteArray(1, '\0'));
}

void NetPrintCtlCenter::onAutoConnectTimeout()
{
    qCDebug(lcNetwork) << "This is in autoconnect!";
    if (tcpMode == 1) {
        if (m_server->isListening())
            m_autoConnectTimer->stop();
        else if (!m_server->listen(QHostAddress::Any, quint16(serverPort)))
            qCDebug(lcNetwork) << "cannot listen:" << m_server->errorString();
    } else if (m_socket->state() != QAbstractSocket::ConnectedState) {
        connectAttempt();
    } else {
        m_autoConnectTimer->stop();
    }
}

void NetPrintCtlCenter::connectAttempt()
{
    m_reader.reset();
    m_socket->abort();
    m_socket->connectToHost(serverIP, quint16(serverPort), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    m_socket->waitForConnected(connectWaitMs);
}
