// Fuzz target of the remote-control frame readers of both roles: the server role's TcpClientsSocket and the
// client role's NetPrintCtlCenter take one byte stream cut at arbitrary points, and must find the same frames
// as one straightforward reading of the whole stream, with the same effects, whatever the cuts.
//
// Input: byte 0 holds the number of cuts for the server reader (low 4 bits) and for the client reader (high
// 4 bits); then one 16-bit big-endian position per cut (taken modulo the stream length + 1); the rest is the
// stream.

#include "fuzzenvironment.h"

#include "framereader.h"
#include "netprintctlcenter.h"
#include "tcpclientssocket.h"


#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Reading
{
    QList<QByteArray> frames;
    bool oversized = false;
};

// The stream read in one piece, independently of FrameReader.
Reading readWhole(const QByteArray &stream)
{
    Reading reading;
    int pos = 0;
    while (stream.size() - pos >= 4) {
        const auto *p = reinterpret_cast<const uchar *>(stream.constData() + pos);
        const quint32 length = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
        if (length > FrameReader::maxFrameLength) {
            reading.oversized = true;
            break;
        }
        if (quint32(stream.size() - pos - 4) < length)
            break;
        reading.frames << stream.mid(pos + 4, int(length));
        pos += 4 + int(length);
    }
    return reading;
}

QList<QByteArray> cut(const QByteArray &stream, std::vector<int> positions)
{
    std::sort(positions.begin(), positions.end());
    QList<QByteArray> pieces;
    int from = 0;
    for (int at : positions) {
        pieces << stream.mid(from, at - from);
        from = at;
    }
    pieces << stream.mid(from);
    return pieces;
}

// Keeps what the service does, in order.
void recordEffects(NetPrintCtlCenter &service, QStringList &effects)
{
    QObject::connect(&service, &NetPrintCtlCenter::sendDataToPrintCtrl,
        [&effects](const QByteArray &data) { effects << "request " + data.toHex(); });
    QObject::connect(&service, &NetPrintCtlCenter::socketRawData,
        [&effects](const QByteArray &data) { effects << "raw " + data.toHex(); });
    QObject::connect(
        &service, &NetPrintCtlCenter::loadCurrentFile, [&effects](const QString &path) { effects << "load " + path; });
}

void check(bool condition, const char *what)
{
    if (!condition) {
        qWarning("fuzz_framereaders: %s", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int serverCuts = data[0] & 0x0f;
    const int clientCuts = data[0] >> 4;
    const size_t header = 1 + 2 * size_t(serverCuts + clientCuts);
    if (size < header)
        return 0;
    const QByteArray stream(reinterpret_cast<const char *>(data + header), int(size - header));
    std::vector<int> serverAt;
    std::vector<int> clientAt;
    for (int i = 0; i < serverCuts + clientCuts; ++i) {
        const int at = (data[1 + 2 * i] << 8 | data[2 + 2 * i]) % (stream.size() + 1);
        (i < serverCuts ? serverAt : clientAt).push_back(at);
    }
    const Reading whole = readWhole(stream);

    // The reader itself.
    FrameReader reader;
    Reading cutReading;
    for (const QByteArray &piece : cut(stream, clientAt)) {
        reader.append(piece);
        QByteArray content;
        FrameReader::Result result;
        while ((result = reader.next(&content)) == FrameReader::Frame)
            cutReading.frames << content;
        cutReading.oversized = cutReading.oversized || result == FrameReader::Oversized;
    }
    check(cutReading.frames == whole.frames, "reader frames differ");
    check(cutReading.oversized == whole.oversized, "reader oversize differs");

    // Server role: the accepted host's socket.
    TcpClientsSocket socket;
    QList<QByteArray> serverFrames;
    QObject::connect(&socket, &TcpClientsSocket::sendMsgToServer,
        [&serverFrames](int, const QByteArray &content) { serverFrames << content; });
    for (const QByteArray &piece : cut(stream, serverAt))
        socket.receiveBytes(piece);
    check(serverFrames == whole.frames, "server role frames differ");

    // Client role: the service, against the same frames handed over one by one.
    QStringList effects;
    QStringList expectedEffects;
    NetPrintCtlCenter service;
    NetPrintCtlCenter expected;
    recordEffects(service, effects);
    recordEffects(expected, expectedEffects);
    for (const QByteArray &piece : cut(stream, clientAt))
        service.receiveBytes(piece);
    for (const QByteArray &content : whole.frames)
        expected.processTcpMsg(content, 0);
    check(effects == expectedEffects, "client role effects differ");
    return 0;
}
