/*
 * Tests FrameReader, which cuts a byte stream into frames made of a 4-byte big-endian length and
 * then that many content bytes. The data-driven test feeds each stream whole, one byte at a time
 * and split in two at every position, and expects the same frames, the same oversized verdict and
 * the same pending length whatever the cutting. The other test shows that an oversized verdict
 * stays until reset is called.
 */
#include "framereader.h"

#include <QtTest>

using Frames = QList<QByteArray>;

class TestFrameReader : public QObject
{
    Q_OBJECT

private slots:
    void shouldTakeEveryCompleteFrameWhereverTheStreamIsCut_data();
    void shouldTakeEveryCompleteFrameWhereverTheStreamIsCut();
    void shouldStartAgainAfterReset();
};

void TestFrameReader::shouldTakeEveryCompleteFrameWhereverTheStreamIsCut_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<bool>("oversized");
    QTest::addColumn<uint>("waiting"); // the declared length of a frame still incomplete

    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };
    // Length 3 followed by three bytes gives one frame of those three bytes.
    QTest::newRow("one frame") << hex("0000000320aabb") << Frames { hex("20aabb") } << false << 0u;
    QTest::newRow("two frames") << hex("0000000121"
                                       "000000025001")
                                << Frames { hex("21"), hex("5001") } << false << 0u;
    // A length of 0 yields an empty frame in its place, not a skip.
    QTest::newRow("length 0 between frames") << hex("0000000121"
                                                    "00000000"
                                                    "0000000122")
                                             << Frames { hex("21"), QByteArray(), hex("22") } << false << 0u;
    // The second length, 5, is read but only one of its bytes arrives, so blockSize reports 5 and
    // no second frame is taken.
    QTest::newRow("frame then a partial one") << hex("0000000121"
                                                     "0000000522aa")
                                              << Frames { hex("21") } << false << 5u;
    // Three bytes can't make a length, so nothing is pending and blockSize stays 0.
    QTest::newRow("only part of a length") << hex("000000") << Frames {} << false << 0u;
    // 0x01000000 is still accepted and waited for; the next row shows one more is refused, and the
    // frame after the refused length is never taken.
    QTest::newRow("largest length waits") << hex("01000000"
                                                 "aa")
                                          << Frames {} << false << 0x01000000u;
    QTest::newRow("one byte too long") << hex("0000000121"
                                              "01000001"
                                              "aa"
                                              "0000000122")
                                       << Frames { hex("21") } << true << 0u;
    // A length with the top bit set is refused as well.
    QTest::newRow("top bit set") << hex("80000001"
                                        "20")
                                 << Frames {} << true << 0u;
}

void TestFrameReader::shouldTakeEveryCompleteFrameWhereverTheStreamIsCut()
{
    QFETCH(QByteArray, stream);
    QFETCH(Frames, frames);
    QFETCH(bool, oversized);
    QFETCH(uint, waiting);

    // Whole, byte by byte, and cut in two at every place.
    QList<QList<QByteArray>> cuttings { { stream } };
    // Together with the whole stream and the two-piece cuts this gives n + 1 cuttings for a stream
    // of n bytes.
    QList<QByteArray> bytes;
    for (char c : stream)
        bytes << QByteArray(1, c);
    cuttings << bytes;
    for (int at = 1; at < stream.size(); ++at)
        cuttings << QList<QByteArray> { stream.left(at), stream.mid(at) };

    for (const QList<QByteArray> &pieces : qAsConst(cuttings)) {
        FrameReader reader;
        Frames taken;
        bool refused = false;
        QByteArray content;
        for (const QByteArray &piece : pieces) {
            reader.append(piece);
            FrameReader::Result result;
            // Takes every complete frame after each append; the loop stops at NeedMore or
            // Oversized.
            while ((result = reader.next(&content)) == FrameReader::Frame)
                taken << content;
            // Once any piece was refused the verdict stays set for this cutting.
            refused = refused || result == FrameReader::Oversized;
        }
        // The piece count names the failing cutting: 1 for whole, 2 for a split, the stream size
        // for byte by byte.
        const QByteArray where = "cut into " + QByteArray::number(pieces.size());
        QVERIFY2(taken == frames, where);
        QVERIFY2(refused == oversized, where);
        QVERIFY2(reader.blockSize() == waiting, where);
    }
}

void TestFrameReader::shouldStartAgainAfterReset()
{
    FrameReader reader;
    QByteArray content;
    reader.append(QByteArray::fromHex("ffffffff00"));
    // After an oversized length the reader keeps answering Oversized, even for a valid frame
    // appended later.
    QCOMPARE(reader.next(&content), FrameReader::Oversized);
    reader.append(QByteArray::fromHex("0000000121"));
    QCOMPARE(reader.next(&content), FrameReader::Oversized);

    // reset clears the buffer and the verdict, so the next frame is read and an empty buffer then
    // gives NeedMore.
    reader.reset();
    reader.append(QByteArray::fromHex("0000000121"));
    QCOMPARE(reader.next(&content), FrameReader::Frame);
    QCOMPARE(content, QByteArray::fromHex("21"));
    QCOMPARE(reader.next(&content), FrameReader::NeedMore);
}

// No application object is needed, since FrameReader is used without an event loop.
QTEST_APPLESS_MAIN(TestFrameReader)
#include "tst_framereader.moc"
