/*
 * Tests NetPrintCtlCenter, the remote-control service, over loopback TCP. In server role (tcpMode
 * 1) it listens through a TcpServer child and test sockets act as hosts; in client role it
 * connects to a test QTcpServer. Hosts send frames of a 4-byte big-endian length and content; the
 * service turns host commands into requests emitted on sendDataToPrintCtrl, writes and loads label
 * files under Spray, and turns answers passed to protocalWithPrintctrl into reply frames for the
 * host whose request they answer, or drops them when no host has spoken. As everything is
 * asynchronous, sendAndSettle appends a frame whose request shows all earlier frames were handled,
 * and receivedUpToMarker injects an answer whose reply marks the end of what a host received.
 */
#include "curprintfile.h"
#include "filesizelimit.h"
#include "netaddress.h"
#include "netprintctlcenter.h"
#include "recordingcommandrunner.h"
#include "syncrecorder.h"
#include "tcpclientssocket.h"
#include "tcpserver.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using Lines = QList<QStringList>;
using Bytes = QList<QByteArray>;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A frame: 32-bit big-endian length, then the content.
QByteArray frame(const QByteArray &content)
{
    // The length goes most significant byte first: three content bytes give 00 00 00 03.
    const quint32 size = quint32(content.size());
    QByteArray bytes(4, '\0');
    bytes[0] = char(size >> 24);
    bytes[1] = char(size >> 16);
    bytes[2] = char(size >> 8);
    bytes[3] = char(size);
    return bytes + content;
}

// Host command 0x10: name length, name, 4 skipped bytes, contents.
QByteArray labelFrame(const QByteArray &name, const QByteArray &contents, int nameLength = -1)
{
    // Layout: 0x10, one name-length byte (the real size unless nameLength declares another), the
    // name, four zero bytes, then the contents.
    return frame(hex("10") + char(nameLength < 0 ? name.size() : nameLength) + name + hex("00000000") + contents);
}

// Collects the first argument of each emission as bytes, in emission order.
Bytes spied(const QSignalSpy &spy)
{
    Bytes values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.at(0).toByteArray();
    return values;
}

QStringList spiedTexts(const QSignalSpy &spy)
{
    QStringList values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.at(0).toString();
    return values;
}

// Command 0x21 becomes request 0x09, as the "0x21" row shows.
const QByteArray settleFrame = frame(hex("21")); // request 9: everything before it was handled
const QByteArray settleRequest = hex("09");
const QByteArray marker = hex("00ee"); // answer 0 ...
const QByteArray markerReply = frame(hex("20ee")); // ... gives this reply

} // namespace

// The remote-control service on loopback: a test host (server role) or a test server (client role) speaks raw
// frames with it; no real interface, route or clock is touched.
class TestNetPrintCtlCenter : public QObject
{
    Q_OBJECT

private slots:
    // Only the environment and runner are made here; tests create the service later so they can
    // fill the store or set globals first.
    void init();
    void cleanup();

    void shouldApplyOnlyStoredInterfaceValuesAtConstruction_data();
    void shouldApplyOnlyStoredInterfaceValuesAtConstruction();
    void shouldTurnHostCommandsIntoRequests_data();
    void shouldTurnHostCommandsIntoRequests();
    void shouldHandleEveryFrameOfABatchInOrder();
    void shouldCloseAConnectionThatDeclaresAnOversizedFrame();
    void shouldWriteOnlySafeCompleteLabels_data();
    void shouldWriteOnlySafeCompleteLabels();
    void shouldNotLoadALabelThatCouldNotBeWritten_data();
    void shouldNotLoadALabelThatCouldNotBeWritten();
    void shouldUploadTheCurrentLabel_data();
    void shouldUploadTheCurrentLabel();
    void shouldTurnAnswersIntoReplies_data();
    void shouldTurnAnswersIntoReplies();
    void shouldDropRepliesBeforeAnyHostSpoke();
    void shouldNotReplyToANewHostForOneThatLeft();
    void shouldReplyToTheHostThatAskedWhileAnotherSpeaks_data();
    void shouldReplyToTheHostThatAskedWhileAnotherSpeaks();
    void shouldDropAHostThatLeavesItsRepliesUntaken_data();
    void shouldDropAHostThatLeavesItsRepliesUntaken();
    void shouldBoundTheRepliesThatAllHostsLeaveUntaken();
    void shouldListenFromTheTimerAndThenStopIt();
    void shouldSpeakAsAClient();
    void shouldActOnlyInItsRole();
    void shouldEndTheServerRoleWithItsHosts();

private:
    void createService();
    // Return the first child of that type the service owns.
    TcpServer *server() const { return m_service->findChild<TcpServer *>(); }
    QTimer *timer() const { return m_service->findChild<QTimer *>(); }
    // Server role on a free port, with m_host connected.
    bool listenAndConnectHost();
    // Writes bytes and then a frame whose request shows that everything before it was handled.
    bool sendAndSettle(QTcpSocket &peer, const QByteArray &bytes);
    // Reads what the peer got until the marker reply arrives; empty when it never does.
    QByteArray receivedUpToMarker(QTcpSocket &peer);

    // Spies and the host socket are declared after the service but reset before it in cleanup.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
    std::unique_ptr<NetPrintCtlCenter> m_service;
    std::unique_ptr<QTcpSocket> m_host;
    std::unique_ptr<QSignalSpy> m_requests;
    std::unique_ptr<QSignalSpy> m_loads;
    std::unique_ptr<QSignalSpy> m_raw;
    std::unique_ptr<QSignalSpy> m_added;
};

void TestNetPrintCtlCenter::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
}

void TestNetPrintCtlCenter::cleanup()
{
    // Host socket and spies go before the service they watch; then the globals tests changed are
    // reset, since they outlive the environment.
    m_host.reset();
    m_requests.reset();
    m_loads.reset();
    m_raw.reset();
    m_added.reset();
    m_service.reset();
    curPrintFilePath.clear();
    tcpMode = 0;
    isAutoStart = false;
    m_runner.reset();
    m_env.reset();
}

// Spies are attached right after construction so they catch every emission, including request 0
// when a client connection is made.
void TestNetPrintCtlCenter::createService()
{
    m_service = std::make_unique<NetPrintCtlCenter>();
    m_requests = std::make_unique<QSignalSpy>(m_service.get(), &NetPrintCtlCenter::sendDataToPrintCtrl);
    m_loads = std::make_unique<QSignalSpy>(m_service.get(), &NetPrintCtlCenter::loadCurrentFile);
    m_raw = std::make_unique<QSignalSpy>(m_service.get(), &NetPrintCtlCenter::socketRawData);
    m_added = std::make_unique<QSignalSpy>(m_service.get(), &NetPrintCtlCenter::addNewClientSocketSig);
}

bool TestNetPrintCtlCenter::listenAndConnectHost()
{
    // An existing service is kept, so a test can construct it first and set things up before
    // listening.
    if (!m_service)
        createService();
    tcpMode = 1;
    // Port 0 lets the system pick a free port; the real one is read back from the server.
    serverPort = 0;
    m_service->listenClient();
    if (!server()->isListening())
        return false;
    m_host = std::make_unique<QTcpSocket>();
    m_host->connectToHost(QHostAddress::LocalHost, server()->serverPort());
    // Success means the service announced the new client, not merely that the socket connected.
    return QTest::qWaitFor([this] { return m_added->count() == 1; }, 5000);
}

bool TestNetPrintCtlCenter::sendAndSettle(QTcpSocket &peer, const QByteArray &bytes)
{
    // Frames are handled in order, so once the settle request shows up, every frame written before
    // it was handled too.
    peer.write(bytes + settleFrame);
    peer.flush();
    if (!QTest::qWaitFor(
            [this] { return !m_requests->isEmpty() && m_requests->last().at(0).toByteArray() == settleRequest; }, 5000))
        return false;
    // The settle request is removed so the spy holds only the requests the test is about.
    m_requests->removeLast();
    return true;
}

QByteArray TestNetPrintCtlCenter::receivedUpToMarker(QTcpSocket &peer)
{
    // Answer 0 with ee gives the reply frame 20ee, which the host receives after every earlier
    // reply.
    m_service->protocalWithPrintctrl(marker);
    QByteArray got;
    const bool marked = QTest::qWaitFor(
        [&] {
            got += peer.readAll();
            return got.endsWith(markerReply);
        },
        5000);
    // "(no marker)" makes a missing marker fail differently from a host that received nothing.
    return marked ? got.left(got.size() - markerReply.size()) : QByteArray("(no marker)");
}

void TestNetPrintCtlCenter::shouldApplyOnlyStoredInterfaceValuesAtConstruction_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<Lines>("expected");

    // Only stored, valid interface values run commands at construction; serverIP and serverPort
    // run none, and an empty localIP or a three-field netmask run nothing.
    QTest::newRow("empty store") << QVariantMap() << Lines {};
    QTest::newRow("full store") << QVariantMap { { "localIP", "10.0.0.7" }, { "serverIP", "10.0.0.2" },
        { "gateway", "10.0.0.1" }, { "netmask", "255.255.255.0" }, { "serverPort", 9100 } }
                                << Lines { { "ifconfig", "eth0", "10.0.0.7" },
                                       { "ifconfig", "eth0", "netmask", "255.255.255.0" },
                                       { "route", "add", "default", "gw", "10.0.0.1" } };
    QTest::newRow("gateway only") << QVariantMap { { "gateway", "10.0.0.1" } }
                                  << Lines { { "route", "add", "default", "gw", "10.0.0.1" } };
    QTest::newRow("stored values that fail the check")
        << QVariantMap { { "localIP", "" }, { "netmask", "255.255.255" } } << Lines {};
}

void TestNetPrintCtlCenter::shouldApplyOnlyStoredInterfaceValuesAtConstruction()
{
    QFETCH(QVariantMap, stored);
    QFETCH(Lines, expected);
    QSettings settings;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(QStringLiteral("NetAddress/") + it.key(), it.value());
    settings.sync();

    createService();

    QCOMPARE(m_runner->lines(), expected);
    // Auto-start was never stored, so the connect timer stays off.
    QVERIFY(!timer()->isActive());
    QVERIFY(m_requests->isEmpty());
}

void TestNetPrintCtlCenter::shouldTurnHostCommandsIntoRequests_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Bytes>("requests");
    QTest::addColumn<Bytes>("raw");
    QTest::addColumn<QStringList>("loads");
    QTest::addColumn<QByteArray>("reply");

    // The command byte becomes the request byte and the arguments follow, e.g. 11aabb gives
    // 03aabb; 0x14 and 0x50 also emit their arguments on socketRawData.
    QTest::newRow("0x11") << hex("11aabb") << Bytes { hex("03aabb") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x12") << hex("12cc") << Bytes { hex("04cc") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x14") << hex("140102") << Bytes { hex("080102") } << Bytes { hex("0102") } << QStringList()
                          << QByteArray();
    // 0x20 drops its argument, and 0x30 without one gets a zero byte added.
    QTest::newRow("0x20") << hex("20ff") << Bytes { hex("00") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x21") << hex("21") << Bytes { hex("09") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x22") << hex("22") << Bytes { hex("0a") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x23") << hex("23") << Bytes { hex("0b") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x24") << hex("24") << Bytes { hex("0d") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x30") << hex("3005") << Bytes { hex("0105") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x30 empty") << hex("30") << Bytes { hex("0100") } << Bytes {} << QStringList() << QByteArray();
    // 0x31 loads Spray plus the name and echoes the whole frame back as its reply.
    QTest::newRow("0x31") << QByteArray("\x31"
                                        "abc.spr")
                          << Bytes {} << Bytes {} << QStringList { "Spray/abc.spr" }
                          << frame(QByteArray("\x31"
                                              "abc.spr"));
    // The name ends at the first NUL, but the echo keeps every byte, the junk included.
    QTest::newRow("0x31 up to NUL") << QByteArray("\x31"
                                                  "abc.spr\0junk",
        13) << Bytes {} << Bytes {} << QStringList { "Spray/abc.spr" }
                                    << frame(QByteArray("\x31"
                                                        "abc.spr\0junk",
                                           13));
    // Names with a folder part, the log, a hidden name, invalid UTF-8 or no name still get the
    // echo but load nothing.
    QTest::newRow("0x31 path") << QByteArray("\x31"
                                             "../abc.spr")
                               << Bytes {} << Bytes {} << QStringList()
                               << frame(QByteArray("\x31"
                                                   "../abc.spr"));
    QTest::newRow("0x31 log") << QByteArray("\x31"
                                            "Log.txt")
                              << Bytes {} << Bytes {} << QStringList()
                              << frame(QByteArray("\x31"
                                                  "Log.txt"));
    QTest::newRow("0x31 hidden") << QByteArray("\x31"
                                               ".abc.spr")
                                 << Bytes {} << Bytes {} << QStringList()
                                 << frame(QByteArray("\x31"
                                                     ".abc.spr"));
    QTest::newRow("0x31 not UTF-8") << QByteArray("\x31\xc3\xe6\xb0\xfc.spr") << Bytes {} << Bytes {} << QStringList()
                                    << frame(QByteArray("\x31\xc3\xe6\xb0\xfc.spr"));
    QTest::newRow("0x31 empty") << hex("31") << Bytes {} << Bytes {} << QStringList() << frame(hex("31"));
    QTest::newRow("0x41") << hex("41") << Bytes { hex("02") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x42") << hex("42") << Bytes { hex("0e") } << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("0x50") << hex("5099") << Bytes { hex("0599") } << Bytes { hex("99") } << QStringList()
                          << QByteArray();
    // An unknown command and an empty frame produce nothing at all.
    QTest::newRow("unknown") << hex("99aabb") << Bytes {} << Bytes {} << QStringList() << QByteArray();
    QTest::newRow("length 0") << QByteArray() << Bytes {} << Bytes {} << QStringList() << QByteArray();
}

void TestNetPrintCtlCenter::shouldTurnHostCommandsIntoRequests()
{
    QFETCH(QByteArray, content);
    QFETCH(Bytes, requests);
    QFETCH(Bytes, raw);
    QFETCH(QStringList, loads);
    QFETCH(QByteArray, reply);
    QVERIFY(listenAndConnectHost());

    // A fresh service and host per row; the reply is checked last, through the marker.
    QVERIFY(sendAndSettle(*m_host, frame(content)));

    QCOMPARE(spied(*m_requests), requests);
    QCOMPARE(spied(*m_raw), raw);
    QCOMPARE(spiedTexts(*m_loads), loads);
    QCOMPARE(receivedUpToMarker(*m_host), reply);
}

void TestNetPrintCtlCenter::shouldHandleEveryFrameOfABatchInOrder()
{
    QVERIFY(listenAndConnectHost());
    // 0x77 is unknown and produces no request, but the frames after it are still handled.
    const QByteArray batch = frame(hex("11aa")) + frame(hex("77")) + frame(hex("5001")) + frame(hex("12bb"));

    // One write holding them all, then the same cut into pieces inside frames.
    QVERIFY(sendAndSettle(*m_host, batch));
    // Watches the server-side socket so each piece is written only after the previous one was
    // read, giving the service separate reads.
    QSignalSpy read(server()->clients().first(), &QIODevice::readyRead);
    // The first frame is six bytes, so the cuts fall inside its length and then across the end of
    // the first frame into the second.
    for (const QByteArray &piece : { batch.left(3), batch.mid(3, 7), batch.mid(10) }) {
        const int before = read.count();
        m_host->write(piece);
        m_host->flush();
        QTRY_VERIFY_WITH_TIMEOUT(read.count() > before, 10000);
    }
    // Settling with an empty frame proves the pieces were all handled; the requests are expected
    // twice, once per way of sending.
    QVERIFY(sendAndSettle(*m_host, QByteArray()));

    const Bytes once { hex("03aa"), hex("0501"), hex("04bb") };
    QCOMPARE(spied(*m_requests), once + once);
    // An unknown command does not close the connection.
    QCOMPARE(m_host->state(), QAbstractSocket::ConnectedState);
}

void TestNetPrintCtlCenter::shouldCloseAConnectionThatDeclaresAnOversizedFrame()
{
    QVERIFY(listenAndConnectHost());

    // The declared length is one more than the largest accepted; the frame before it is handled,
    // the 0x12 after it never is.
    m_host->write(frame(hex("11aa")) + hex("01000001") + hex("12"));
    m_host->flush();

    QTRY_COMPARE_WITH_TIMEOUT(m_host->state(), QAbstractSocket::UnconnectedState, 5000);
    QCOMPARE(spied(*m_requests), Bytes { hex("03aa") });
    // The closed host is also removed from the server's client list.
    QTRY_VERIFY_WITH_TIMEOUT(server()->clients().isEmpty(), 5000);
}

void TestNetPrintCtlCenter::shouldWriteOnlySafeCompleteLabels_data()
{
    // Only a plain, visible, valid UTF-8 name that is not the log in any case, with the four
    // skipped bytes present and a name length that fits, is written.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("written"); // the file that must hold "{}" afterwards; empty: nothing written

    QTest::newRow("good") << labelFrame("abc.spr", "{}") << "Spray/abc.spr";
    QTest::newRow("name up to NUL") << labelFrame(QByteArray("abc.spr\0\0", 9), "{}") << "Spray/abc.spr";
    QTest::newRow("replaces a longer file") << labelFrame("old.spr", "{}") << "Spray/old.spr";
    // Only three of the four skipped bytes are present.
    QTest::newRow("skipped bytes missing") << frame(hex("10") + char(7) + "abc.spr" + hex("000000")) << "";
    // The declared name length of 40 runs past the end of the frame.
    QTest::newRow("name longer than payload") << labelFrame("abc.spr", "", 40) << "";
    QTest::newRow("empty name") << labelFrame("", "{}") << "";
    QTest::newRow("dot dot") << labelFrame("..", "{}") << "";
    QTest::newRow("up a folder") << labelFrame("../a.spr", "{}") << "";
    QTest::newRow("backslash") << labelFrame("sub\\a.spr", "{}") << "";
    // Hidden files are listed nowhere: the operator could neither see nor delete such a label.
    QTest::newRow("hidden") << labelFrame(".abc.spr", "{}") << "";
    QTest::newRow("extension only") << labelFrame(".spr", "{}") << "";
    QTest::newRow("log") << labelFrame("log.txt", "{}") << "";
    QTest::newRow("log in capitals") << labelFrame("LOG.TXT", "{}") << "";
    // GBK for "bread": decoded, it would be the same name as any other four invalid characters.
    QTest::newRow("not UTF-8") << labelFrame("\xc3\xe6\xb0\xfc.spr", "{}") << "";
}

void TestNetPrintCtlCenter::shouldWriteOnlySafeCompleteLabels()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, written);
    // The log and a longer old label exist first; old.spr's row shows the new file fully replaces
    // it, with no tail left.
    m_env->writeFile(QStringLiteral("Spray/log.txt"), "[log]\r\n");
    m_env->writeFile(QStringLiteral("Spray/old.spr"), "a much longer label");
    // Listing the files before lets refused rows prove nothing was created or removed.
    const QStringList before = QDir(m_env->path()).entryList(QDir::Files) + QDir(m_env->filePath("Spray")).entryList();
    QVERIFY(listenAndConnectHost());
    QStringList loadedContents;
    // Reads the file at the moment the load is emitted, so it shows the file was complete before
    // the load.
    connect(m_service.get(), &NetPrintCtlCenter::loadCurrentFile, this, [&](const QString &path) {
        QFile file(path);
        loadedContents << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("?"));
    });

    // Records file syncs while the frame is handled; the events are printed if the check fails.
    SyncRecorder syncs;
    QVERIFY(sendAndSettle(*m_host, bytes));

    QCOMPARE(spiedTexts(*m_loads), written.isEmpty() ? QStringList() : QStringList { written });
    // Durable before it is loaded: a power cut soon after must not bring back the file it replaced.
    if (!written.isEmpty())
        QVERIFY2(syncs.folderSyncedOnceInPlace(written), qPrintable(syncs.events().join(QLatin1Char('\n'))));
    QCOMPARE(loadedContents, written.isEmpty() ? QStringList() : QStringList { "{}" });
    QFile log(m_env->filePath("Spray/log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log file keeps its contents in every row.
    QCOMPARE(log.readAll(), QByteArray("[log]\r\n"));
    if (written.isEmpty()) {
        QCOMPARE(QDir(m_env->path()).entryList(QDir::Files) + QDir(m_env->filePath("Spray")).entryList(), before);
    }
    // Writing a label emits no request.
    QVERIFY(m_requests->isEmpty());
}

void TestNetPrintCtlCenter::shouldNotLoadALabelThatCouldNotBeWritten_data()
{
    QTest::addColumn<int>("fault");
    // A folder at the file's path, a size limit of 0 bytes, and a limit of 8 bytes that the
    // 202-byte contents exceed partway.
    QTest::newRow("a folder where the file goes") << 0;
    QTest::newRow("disk full") << 1;
    QTest::newRow("disk fills during the write") << 2;
}

void TestNetPrintCtlCenter::shouldNotLoadALabelThatCouldNotBeWritten()
{
    QFETCH(int, fault);
    const QByteArray good = "{\"TextItemInfo\": []}";
    if (fault == 0)
        QVERIFY(QDir(m_env->path()).mkpath(QStringLiteral("Spray/abc.spr")));
    else
        m_env->writeFile(QStringLiteral("Spray/abc.spr"), good);
    QVERIFY(listenAndConnectHost());

    {
        // The limit ends with this block, before the checks read any file.
        std::unique_ptr<FileSizeLimit> limit;
        if (fault != 0)
            limit = std::make_unique<FileSizeLimit>(fault == 1 ? 0 : 8);
        QVERIFY(sendAndSettle(*m_host, labelFrame("abc.spr", QByteArray(200, ' ') + "{}")));
    }

    if (fault == 0) {
        QVERIFY(QFileInfo(m_env->filePath("Spray/abc.spr")).isDir());
    } else {
        QFile kept(m_env->filePath("Spray/abc.spr"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), good);
        // Hidden files are listed too, so only abc.spr may remain after a failed write.
        QCOMPARE(QDir(m_env->filePath("Spray")).entryList(QDir::Files | QDir::Hidden), QStringList { "abc.spr" });
    }
    QVERIFY(m_loads->isEmpty());
}

void TestNetPrintCtlCenter::shouldUploadTheCurrentLabel_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QByteArray>("contents"); // of "Spray/" + name; null: no file
    QTest::addColumn<QByteArray>("payload");

    // A reply holds 0x40, a name-length byte, the last part of the current path, a 4-byte
    // big-endian size and the contents; the file is read from Spray whatever folder the path
    // names.
    QTest::newRow("label") << "/somewhere/abc.spr" << QByteArray("DATA")
                           << QByteArray("\x40\x07"
                                         "abc.spr")
            + hex("00000004") + "DATA";
    // Without a current label the name length is 0 and the size ffffffff.
    QTest::newRow("no current label") << "" << QByteArray() << hex("4000ffffffff");
    // A missing, empty or oversized file gives the name with size ffffffff and no contents.
    QTest::newRow("file missing") << "Spray/abc.spr" << QByteArray()
                                  << QByteArray("\x40\x07"
                                                "abc.spr")
            + hex("ffffffff");
    QTest::newRow("file empty") << "Spray/abc.spr" << QByteArray("")
                                << QByteArray("\x40\x07"
                                              "abc.spr")
            + hex("ffffffff");
    // A file over the label limit (copied from a stick over the current label) is no label, and is not read.
    QTest::newRow("file over 16 MB") << "Spray/abc.spr" << QByteArray("{}").leftJustified(16 * 1024 * 1024 + 1, ' ')
                                     << QByteArray("\x40\x07"
                                                   "abc.spr")
            + hex("ffffffff");
    // 251 characters plus ".spr" are 255 bytes, the most one length byte can give, written as ff.
    const QString longest = QString(251, QLatin1Char('n')) + QStringLiteral(".spr");
    QTest::newRow("255-byte name") << "Spray/" + longest << QByteArray("X")
                                   << hex("40ff") + longest.toUtf8() + hex("00000001") + "X";
    const QString tooLong = QString(100, QChar(0x6253)); // 300 UTF-8 bytes
    // Too long for the length byte, the name is left out just as with no current label.
    QTest::newRow("300-byte name") << "Spray/" + tooLong << QByteArray() << hex("4000ffffffff");
}

void TestNetPrintCtlCenter::shouldUploadTheCurrentLabel()
{
    QFETCH(QString, current);
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, payload);
    curPrintFilePath = current;
    // The file goes into Spray under the last part of the current path only.
    if (!contents.isNull())
        m_env->writeFile(QStringLiteral("Spray/") + current.mid(current.lastIndexOf(QLatin1Char('/')) + 1), contents);
    QVERIFY(listenAndConnectHost());

    // 0x40 becomes request 07 and its argument is dropped.
    QVERIFY(sendAndSettle(*m_host, frame(hex("40ff"))));

    QCOMPARE(spied(*m_requests), Bytes { hex("07") });
    QCOMPARE(receivedUpToMarker(*m_host), frame(payload));
}

void TestNetPrintCtlCenter::shouldTurnAnswersIntoReplies_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Bytes>("raw");

    // The answer code becomes the reply command, e.g. 00aa gives 20aa; answers 2, 5 and 6 also
    // emit their payload on socketRawData.
    QTest::newRow("0") << hex("00aa") << frame(hex("20aa")) << Bytes {};
    QTest::newRow("2") << hex("02bb") << frame(hex("41bb")) << Bytes { hex("bb") };
    QTest::newRow("5") << hex("05cc") << frame(hex("50cc")) << Bytes { hex("cc") };
    // Answer 6 leaves the first payload byte out of the reply but keeps it in the raw data.
    QTest::newRow("6 one byte") << hex("0601") << frame(hex("06")) << Bytes { hex("01") };
    QTest::newRow("6") << hex("060102") << frame(hex("0602")) << Bytes { hex("0102") };
    QTest::newRow("9") << hex("09") << frame(hex("21")) << Bytes {};
    QTest::newRow("10") << hex("0a01") << frame(hex("2201")) << Bytes {};
    QTest::newRow("11") << hex("0b") << frame(hex("23")) << Bytes {};
    QTest::newRow("13") << hex("0d") << frame(hex("24")) << Bytes {};
    QTest::newRow("14") << hex("0e11") << frame(hex("4211")) << Bytes {};
    // These codes and an empty answer produce no reply.
    for (const char *code : { "01ff", "03", "04", "07", "08", "0c", "0f", "ff", "" })
        QTest::newRow(code) << hex(code) << QByteArray() << Bytes {};
}

void TestNetPrintCtlCenter::shouldTurnAnswersIntoReplies()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, reply);
    QFETCH(Bytes, raw);
    QVERIFY(listenAndConnectHost());
    // An empty frame is enough for the host to count as having spoken.
    QVERIFY(sendAndSettle(*m_host, QByteArray())); // the host spoke: replies go to it

    m_service->protocalWithPrintctrl(answer);

    QCOMPARE(receivedUpToMarker(*m_host), reply);
    QCOMPARE(spied(*m_raw), raw);
}

void TestNetPrintCtlCenter::shouldDropRepliesBeforeAnyHostSpoke()
{
    QVERIFY(listenAndConnectHost());

    // Both the answer path and a direct sendMsgToHost are dropped while no host has spoken, and
    // the host speaking later does not bring them back.
    m_service->protocalWithPrintctrl(hex("00aa"));
    m_service->sendMsgToHost(0x20, hex("bb"));
    QVERIFY(sendAndSettle(*m_host, QByteArray()));

    QCOMPARE(receivedUpToMarker(*m_host), QByteArray());
}

void TestNetPrintCtlCenter::shouldNotReplyToANewHostForOneThatLeft()
{
    QVERIFY(listenAndConnectHost());
    QVERIFY(sendAndSettle(*m_host, QByteArray())); // replies now go to this host
    // Dropping the socket closes it; the service must remove the client before the next one
    // connects.
    m_host.reset();
    QTRY_VERIFY_WITH_TIMEOUT(server()->clients().isEmpty(), 5000);

    // The next host is given the socket descriptor that the one that left had.
    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, server()->serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(m_added->count(), 2, 5000);
    // The case only exists when the descriptor is reused; otherwise the test is skipped.
    if (m_added->at(1).at(0) != m_added->at(0).at(0))
        QSKIP("the system did not hand the same descriptor to the next host");

    // An answer to the host that left reaches nobody.
    m_service->protocalWithPrintctrl(hex("0201"));
    // The new host speaks, yet the answer meant for the old one must not have reached it.
    QVERIFY(sendAndSettle(next, QByteArray()));
    QCOMPARE(receivedUpToMarker(next), QByteArray());
}

void TestNetPrintCtlCenter::shouldReplyToTheHostThatAskedWhileAnotherSpeaks_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    // Whoever takes the load or the request may wait for the operator (a question window) meanwhile.
    QTest::newRow("load") << QByteArray("\x31"
                                        "a.spr")
                          << frame(QByteArray("\x31"
                                              "a.spr"));
    // With no current label the upload reply has name length 0 and size ffffffff.
    QTest::newRow("upload") << hex("40") << frame(hex("4000ffffffff"));
}

void TestNetPrintCtlCenter::shouldReplyToTheHostThatAskedWhileAnotherSpeaks()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QVERIFY(listenAndConnectHost());
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, server()->serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(m_added->count(), 2, 5000);
    bool otherSpoke = false;
    // Sends one frame from the other host and waits until its request appears; called from inside
    // the service's signals, it runs at most once.
    const auto waitForOther = [&] {
        if (otherSpoke)
            return;
        other.write(frame(hex("11ee")));
        other.flush();
        otherSpoke = QTest::qWaitFor([this] { return spied(*m_requests).contains(hex("03ee")); }, 5000);
    };
    // The load is emitted, and request 07 for an upload, while the service still has the first
    // host's request in hand.
    connect(m_service.get(), &NetPrintCtlCenter::loadCurrentFile, this, waitForOther);
    connect(m_service.get(), &NetPrintCtlCenter::sendDataToPrintCtrl, this, [&](const QByteArray &data) {
        if (data == hex("07"))
            waitForOther();
    });

    QVERIFY(sendAndSettle(*m_host, frame(request)));
    QVERIFY(otherSpoke);

    QCOMPARE(receivedUpToMarker(*m_host), reply);
    // The reply reaches the host that asked and nothing reaches the host that spoke in between.
    QCOMPARE(other.readAll(), QByteArray());
}

void TestNetPrintCtlCenter::shouldDropAHostThatLeavesItsRepliesUntaken_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("server role") << true;
    QTest::newRow("client role") << false;
}

// A label upload request of a few bytes asks for the whole label: requests sent faster than their replies are
// taken would otherwise make the program hold replies without end.
void TestNetPrintCtlCenter::shouldDropAHostThatLeavesItsRepliesUntaken()
{
    // In server role the host is m_host; in client role the test server accepts the service's
    // connection and acts as the host.
    QFETCH(bool, server);
    curPrintFilePath = QStringLiteral("Spray/big.spr");
    m_env->writeFile(curPrintFilePath, QByteArray(1024 * 1024, 'x'));
    QByteArray uploads;
    // 64 uploads of a 1 MiB label that the host never reads.
    for (int i = 0; i < 64; ++i)
        uploads += frame(hex("40"));

    QTcpServer hostServer;
    QTcpSocket *host = nullptr;
    std::unique_ptr<QTcpSocket> peer;
    if (server) {
        QVERIFY(listenAndConnectHost());
        host = m_host.get();
    } else {
        QVERIFY(hostServer.listen(QHostAddress::LocalHost, 0));
        createService();
        serverIP = QStringLiteral("127.0.0.1");
        serverPort = hostServer.serverPort();
        m_service->connectServer();
        QVERIFY(hostServer.waitForNewConnection(5000));
        peer.reset(hostServer.nextPendingConnection());
        host = peer.get();
        // Connecting as a client emits request 00.
        QTRY_COMPARE_WITH_TIMEOUT(m_requests->count(), 1, 5000); // request 0 on connecting
    }
    const int before = m_requests->count();
    host->write(uploads);
    host->flush();

    // The service closes the host that leaves its replies untaken.
    QTRY_COMPARE_WITH_TIMEOUT(host->state(), QAbstractSocket::UnconnectedState, 10000);
    QVERIFY(m_requests->count() - before < 64); // the frames behind the drop are not handled
    if (server)
        QTRY_VERIFY_WITH_TIMEOUT(this->server()->clients().isEmpty(), 5000);
}

// Each host asks once for an 8 MiB label and never reads: each stays under the bound of one host, but together
// they would make the program hold a reply for every one.
void TestNetPrintCtlCenter::shouldBoundTheRepliesThatAllHostsLeaveUntaken()
{
    // Twelve 8 MiB replies would be 96 MiB; the bound is maxUnsentBytes plus one label and 64
    // bytes of framing.
    const int labelSize = 8 * 1024 * 1024;
    const int hostCount = 12;
    curPrintFilePath = QStringLiteral("Spray/big.spr");
    m_env->writeFile(curPrintFilePath, QByteArray(labelSize, 'x'));
    createService();
    tcpMode = 1;
    serverPort = 0;
    m_service->listenClient();
    QVERIFY(server()->isListening());

    std::vector<std::unique_ptr<QTcpSocket>> hosts;
    for (int i = 0; i < hostCount; ++i) {
        auto host = std::make_unique<QTcpSocket>();
        host->connectToHost(QHostAddress::LocalHost, server()->serverPort());
        hosts.push_back(std::move(host));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_added->count(), hostCount, 5000);
    const int before = m_requests->count();
    for (const auto &host : hosts) {
        host->write(frame(hex("40")));
        host->flush();
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_requests->count() - before, hostCount, 10000);
    // A short wait lets the service queue the replies before they are counted.
    QTest::qWait(50);

    qint64 untaken = 0;
    const QList<TcpClientsSocket *> clients = server()->clients();
    for (TcpClientsSocket *socket : clients)
        untaken += socket->bytesToWrite();
    QVERIFY2(untaken <= FrameReader::maxUnsentBytes + labelSize + 64,
        qPrintable(QStringLiteral("%1 bytes untaken by %2 hosts").arg(untaken).arg(clients.size())));
}

void TestNetPrintCtlCenter::shouldListenFromTheTimerAndThenStopIt()
{
    // With auto-start and server role stored, construction starts a 3000 ms timer.
    QSettings().setValue(QStringLiteral("NetAddress/isAutoStart"), true);
    QSettings().setValue(QStringLiteral("NetAddress/tcpMode"), 1);
    createService();
    QVERIFY(timer()->isActive());
    QCOMPARE(timer()->interval(), 3000);
    serverPort = 0;

    // Emits the timer's signal at once instead of waiting 3 s.
    QMetaObject::invokeMethod(timer(), "timeout");
    QVERIFY(server()->isListening());
    QVERIFY(timer()->isActive());
    // The second timeout, already listening, stops the timer.
    QMetaObject::invokeMethod(timer(), "timeout");
    QVERIFY(!timer()->isActive());

    tcpMode = 0; // the role is read at each use
    m_service->listenClient();
    m_service->stopListen();
    // With mode 0, listenClient does nothing and stopListen leaves the server listening; only
    // setTcpMode(0) stops it.
    QVERIFY(server()->isListening());
    m_service->setTcpMode(0);
    QVERIFY(!server()->isListening());
}

void TestNetPrintCtlCenter::shouldSpeakAsAClient()
{
    QTcpServer hostServer;
    QVERIFY(hostServer.listen(QHostAddress::LocalHost, 0));
    QSettings().setValue(QStringLiteral("NetAddress/isAutoStart"), true);
    // Auto-start is stored and the mode is left at 0, so the timer drives client connection
    // attempts.
    createService();
    QSignalSpy connected(m_service.get(), &NetPrintCtlCenter::serverConnected);
    QSignalSpy disconnected(m_service.get(), &NetPrintCtlCenter::serverDisconnected);
    serverIP = QStringLiteral("127.0.0.1");
    serverPort = hostServer.serverPort();

    QMetaObject::invokeMethod(timer(), "timeout"); // an attempt, as the timer makes it
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 5000);
    // A successful connection stops the timer and emits request 00.
    QVERIFY(!timer()->isActive());
    QCOMPARE(spied(*m_requests), Bytes { hex("00") });
    QVERIFY(hostServer.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(hostServer.nextPendingConnection());
    m_requests->clear();

    // Frames cut anywhere, two in one write, an unknown command between them.
    const QByteArray bytes = frame(hex("11aa")) + frame(hex("99"))
        + frame(QByteArray("\x31"
                           "a.spr"));
    // The service's direct-child QTcpSocket is its client connection.
    QSignalSpy read(m_service->findChild<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly), &QIODevice::readyRead);
    peer->write(bytes.left(2));
    peer->flush();
    // Waits for the first two bytes to be read so the rest of the frame arrives in a separate
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(!read.isEmpty(), 10000); // the service reads the cut frame first
    QVERIFY(sendAndSettle(*peer, bytes.mid(2)));
    // The unknown 0x99 between the two frames produces nothing.
    QCOMPARE(spied(*m_requests), Bytes { hex("03aa") });
    QCOMPARE(spiedTexts(*m_loads), QStringList { "Spray/a.spr" });
    QCOMPARE(receivedUpToMarker(*peer),
        frame(QByteArray("\x31"
                         "a.spr")));

    // The host goes: the service says so and keeps trying.
    m_requests->clear();
    // When the host leaves, the service emits serverDisconnected and request 00 and starts the
    // timer again.
    peer->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, 5000);
    QCOMPARE(spied(*m_requests), Bytes { hex("00") });
    QVERIFY(timer()->isActive());

    // An oversized frame closes the connection.
    m_service->connectServer();
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, 5000);
    QVERIFY(hostServer.waitForNewConnection(5000));
    peer.reset(hostServer.nextPendingConnection());
    // A length of ffffffff is oversized, so the service closes the connection and never handles
    // the 0x11 behind it.
    peer->write(hex("ffffffff") + hex("11"));
    peer->flush();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(!spied(*m_requests).contains(hex("11")));

    // The next connection reads frames again.
    m_service->connectServer();
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 3, 5000);
    QVERIFY(hostServer.waitForNewConnection(5000));
    peer.reset(hostServer.nextPendingConnection());
    m_requests->clear();
    // A frame on the new connection is handled, so the refusal did not carry over.
    QVERIFY(sendAndSettle(*peer, frame(hex("12cc"))));
    QCOMPARE(spied(*m_requests), Bytes { hex("04cc") });
}

void TestNetPrintCtlCenter::shouldActOnlyInItsRole()
{
    createService();
    QSignalSpy states(m_service.get(), &NetPrintCtlCenter::socketStateChanged);
    serverIP = QStringLiteral("127.0.0.1");
    serverPort = 1;

    // In server role connectServer does nothing: no socket state change is seen.
    tcpMode = 1;
    m_service->connectServer();
    QVERIFY(states.isEmpty());

    // In client role listenClient does nothing, even with a free port asked for.
    tcpMode = 0;
    serverPort = 0;
    m_service->listenClient();
    QVERIFY(!server()->isListening());

    m_service->protocalWithPrintctrl(hex("00aa")); // nobody to reply to: dropped
    QVERIFY(m_raw->isEmpty());
}

// A host accepted in server role that stays connected after the switch to client role would still act, and its
// replies (here the current label) would go to the server of the client role, which never asked.
void TestNetPrintCtlCenter::shouldEndTheServerRoleWithItsHosts()
{
    // A current label, so an upload request would get a non-empty reply.
    curPrintFilePath = QStringLiteral("Spray/abc.spr");
    m_env->writeFile(curPrintFilePath, "LABEL");
    QVERIFY(listenAndConnectHost());
    QTcpServer hostServer;
    QVERIFY(hostServer.listen(QHostAddress::LocalHost, 0));

    // Switches to client role while the server-role host is still connected.
    m_service->setTcpMode(0);
    serverIP = QStringLiteral("127.0.0.1");
    serverPort = hostServer.serverPort();
    m_service->connectServer();
    QVERIFY(hostServer.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(hostServer.nextPendingConnection());
    // Request 00 comes from the client connection and is cleared so it doesn't count.
    QTRY_COMPARE_WITH_TIMEOUT(m_requests->count(), 1, 5000); // request 0 on connecting
    m_requests->clear();

    if (m_host->state() == QAbstractSocket::ConnectedState) {
        // An upload request and a label frame (name x.spr, four zero bytes, then {}); if handled,
        // either would show as a request, a load or a reply.
        m_host->write(frame(hex("40")) + frame(QByteArray("\x10\x05x.spr\0\0\0\0{}", 12)));
        m_host->flush();
        // Whatever the service did with them, it did before the connection closed.
        QTRY_COMPARE_WITH_TIMEOUT(m_host->state(), QAbstractSocket::UnconnectedState, 10000);
    }
    QVERIFY(sendAndSettle(*peer, QByteArray()));

    // The client-role server gets no reply, and no request or load was made.
    QCOMPARE(receivedUpToMarker(*peer), QByteArray());
    QVERIFY(m_requests->isEmpty());
    QVERIFY(m_loads->isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_host->state(), QAbstractSocket::UnconnectedState, 5000);
    // The server role ends with no client left in its list.
    QVERIFY(server()->clients().isEmpty());
}

// Uses a core application only, since no widgets are built.
QTEST_GUILESS_MAIN(TestNetPrintCtlCenter)
#include "tst_netprintctlcenter.moc"
