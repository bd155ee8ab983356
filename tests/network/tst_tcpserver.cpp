/*
 * Drives a TcpServer listening on loopback, with a real QTcpSocket acting as the host. The host
 * writes raw bytes, while signal spies on the server record each new client and each frame handed
 * on. The rows encode a frame as a four-byte big-endian length followed by that many payload
 * bytes. This lets the tests check reassembly across split writes, rejection of an oversized
 * length, teardown of a single client and the peer text derived from an address. init creates a
 * fresh server on a free port together with its spies, and cleanup destroys the spies before the
 * server they watch.
 */
#include "tcpclientssocket.h"
#include "tcpserver.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using Frames = QList<QByteArray>;

// The server side of the transport on loopback: a test host writes raw bytes, the server hands on frames.
class TestTcpServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldHandOnEveryCompleteFrameInOrder_data();
    void shouldHandOnEveryCompleteFrameInOrder();
    void shouldCloseAConnectionThatDeclaresAnOversizedFrame();
    void shouldUnlistAndDeleteOnlyTheHostThatLeft();
    void shouldNameHostsFromTheirFirst192_data();
    void shouldNameHostsFromTheirFirst192();

private:
    // Connects a host and returns its socket descriptor on the server side.
    int connectHost(QTcpSocket &host);

    std::unique_ptr<TcpServer> m_server;
    std::unique_ptr<QSignalSpy> m_added;
    std::unique_ptr<QSignalSpy> m_received;
};

void TestTcpServer::init()
{
    m_server = std::make_unique<TcpServer>();
    // Port 0 lets the system choose a free port; connectHost reads it back through serverPort().
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_added = std::make_unique<QSignalSpy>(m_server.get(), &TcpServer::addNewClientSocketSig);
    m_received = std::make_unique<QSignalSpy>(m_server.get(), &TcpServer::receiveMsgFromSocket);
}

void TestTcpServer::cleanup()
{
    // The spies are reset first so that neither outlives the server whose signals it records.
    m_received.reset();
    m_added.reset();
    m_server.reset();
}

int TestTcpServer::connectHost(QTcpSocket &host)
{
    // Waits for a new addNewClientSocketSig emission rather than the host's own connected state,
    // because the descriptor comes from the server side. After 5 seconds it returns -1, so the
    // callers' descriptor > 0 checks fail.
    const int before = m_added->count();
    host.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    if (!QTest::qWaitFor([&] { return m_added->count() > before; }, 5000))
        return -1;
    return m_added->last().at(0).toInt();
}

void TestTcpServer::shouldHandOnEveryCompleteFrameInOrder_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<Frames>("frames");

    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
    // The length-5 header arrives split over two writes and the payload over three more; exactly
    // one five-byte frame must come out.
    QTest::newRow("split in pieces") << QList<QByteArray> { hex("0000"), hex("00052011"), hex("22"), hex("3344") }
                                     << Frames { hex("2011223344") };
    // Two complete frames back to back in one write must give two emissions, in order.
    QTest::newRow("two frames in one write") << QList<QByteArray> { hex("0000000121"
                                                                        "000000033001ff") }
                                             << Frames { hex("21"), hex("3001ff") };
    // The middle write ends frame one and starts frame two's header, so a frame boundary falls
    // inside a single read.
    QTest::newRow("end of one with start of next") << QList<QByteArray> { hex("0000000221"),
        hex("aa"
            "00000002"),
        hex("22bb") } << Frames { hex("21aa"), hex("22bb") };
    // A zero length yields an empty frame, and parsing must carry on with the frame that follows.
    QTest::newRow("length 0") << QList<QByteArray> { hex("00000000"
                                                         "0000000120") }
                              << Frames { QByteArray(), hex("20") };
    // The payloads are not filtered here: the byte the row calls an unknown command is handed on
    // in sequence like the others.
    QTest::newRow("unknown command between two") << QList<QByteArray> { hex("0000000120"
                                                                            "0000000199"
                                                                            "0000000121") }
                                                 << Frames { hex("20"), hex("99"), hex("21") };
}

void TestTcpServer::shouldHandOnEveryCompleteFrameInOrder()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(Frames, frames);
    QTcpSocket host;
    const int descriptor = connectHost(host);
    QVERIFY(descriptor > 0);

    // Watches readyRead on the server-side socket so each write is known to have arrived before
    // the next is sent. Without this, TCP could merge the pieces and the split cases would not be
    // tested.
    QSignalSpy read(m_server->clients().first(), &QIODevice::readyRead);
    for (const QByteArray &bytes : writes) {
        const int before = read.count();
        host.write(bytes);
        host.flush();
        QTRY_VERIFY_WITH_TIMEOUT(read.count() > before, 10000); // the server sees the pieces one by one
    }

    // Waits for the expected count, then pauses and counts again so that a surplus emission would
    // be caught.
    QTRY_COMPARE_WITH_TIMEOUT(m_received->count(), frames.size(), 5000);
    QTest::qWait(50); // and nothing more
    QCOMPARE(m_received->count(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        QCOMPARE(m_received->at(i).at(0).toByteArray(), frames.at(i));
        // The second signal argument must equal the descriptor from connectHost, which ties each
        // frame to its sender.
        QCOMPARE(m_received->at(i).at(1).toInt(), descriptor);
    }
    // Well-formed input must not make the server drop the host.
    QCOMPARE(host.state(), QAbstractSocket::ConnectedState);
}

void TestTcpServer::shouldCloseAConnectionThatDeclaresAnOversizedFrame()
{
    QSignalSpy left(m_server.get(), &TcpServer::reduceClientSocketSig);
    QTcpSocket host;
    QVERIFY(connectHost(host) > 0);

    // A valid one-byte frame, then a header declaring 0x01000001 bytes, then one stray byte. The
    // first frame must still be handed on (count 1) before the server closes the connection and
    // unlists the client.
    host.write(QByteArray::fromHex("0000000121"
                                   "01000001"
                                   "20"));
    host.flush();

    QTRY_COMPARE_WITH_TIMEOUT(host.state(), QAbstractSocket::UnconnectedState, 5000);
    QCOMPARE(m_received->count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, 5000);
    QVERIFY(m_server->clients().isEmpty());
}

void TestTcpServer::shouldUnlistAndDeleteOnlyTheHostThatLeft()
{
    QSignalSpy left(m_server.get(), &TcpServer::reduceClientSocketSig);
    QTcpSocket first;
    QTcpSocket second;
    const int firstDescriptor = connectHost(first);
    QVERIFY(firstDescriptor > 0);
    QVERIFY(connectHost(second) > 0);
    QCOMPARE(m_added->at(0).at(1).toString(), m_added->at(1).at(1).toString()); // same peer text
    QCOMPARE(m_server->findChildren<TcpClientsSocket *>().size(), 2);

    second.disconnectFromHost();

    QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, 5000);
    QCOMPARE(left.at(0).at(0).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(m_server->clients().size(), 1);
    // Unlisting from clients() is checked at once, but the socket object's deletion is polled
    // rather than assumed immediate.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->findChildren<TcpClientsSocket *>().size(), 1, 5000);
    // Sending to the remaining descriptor proves the surviving host still works. got accumulates
    // readAll() across retries because the bytes may arrive in pieces.
    m_server->sendMsgToSocket(firstDescriptor, QByteArray("still here"));
    QByteArray got;
    QTRY_COMPARE_WITH_TIMEOUT(got += first.readAll(), QByteArray("still here"), 5000);
}

void TestTcpServer::shouldNameHostsFromTheirFirst192_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");

    // The text starts at the first "192" found anywhere in the address, even mid-address as in the
    // third row. With no "192", the full address is kept.
    QTest::newRow("mapped 192") << "::ffff:192.0.2.5"
                                << "192.0.2.5";
    QTest::newRow("no 192") << "::ffff:10.0.0.7"
                            << "::ffff:10.0.0.7";
    QTest::newRow("192 inside") << "::ffff:10.192.0.1"
                                << "192.0.1";
}

void TestTcpServer::shouldNameHostsFromTheirFirst192()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QCOMPARE(TcpServer::peerText(address), text);
}

QTEST_GUILESS_MAIN(TestTcpServer)
#include "tst_tcpserver.moc"
