// Damaged dictionary images: every byte of small images of each layout flipped and every truncation, checked by
// the full check and, where that passes, searched and read. Also built with the sanitizers as its own test.

#include "kjdcharness.h"
#include "kjdcwriter.h"

#include <QtTest>

#include <memory>

using kjdc::Word;

namespace {

// Builds one dictionary entry. Unless the caller passes them, both connection classes are 1 and
// the entry is neither linked nor katakana.
Word word(const QString &reading, const QString &candidate, int level, int left = 1, int right = 1, bool linked = false,
    bool katakana = false)
{
    Word w;
    w.reading = reading;
    w.candidate = candidate;
    w.level = level;
    w.left = left;
    w.right = right;
    w.linked = linked;
    w.katakana = katakana;
    return w;
}

// Seven entries. Two candidates share the reading かき with their connection classes swapped. One
// entry has an empty candidate, one is linked, one is katakana, and a longer reading shares the
// prefix かき.
QVector<Word> fixtureWords()
{
    return {
        word("かき", "柿", 40, 1, 2),
        word("かき", "牡蠣", 50, 2, 1),
        word("かきくけこ", "", 20, 2, 2),
        word("か", "蚊", 63, 1, 1),
        word("は", "は", 10, 2, 2, true),
        word("てれび", "", 30, 1, 2, false, true),
        word("がっこう", "学校", 33, 1, 1),
    };
}

// Search keys: whole readings, prefixes such as かきく that match no whole reading, が for the
// approximation of か set in exercise, and ぬ, which no entry holds.
const QStringList keys = { "か", "かき", "かきく", "が", "がっこう", "は", "て", "てれび", "ぬ" };

// A small rule image with 3 left and 2 right connection classes. The first right class connects to
// every left class, the second only to left class 1.
kjdc::Rules fixtureRules()
{
    kjdc::Rules rules;
    rules.leftCount = 3;
    rules.rightCount = 2;
    rules.byRight = { QBitArray(3, true), QBitArray(3) };
    rules.byRight[1].setBit(1);
    rules.classes[4] = 1;
    rules.classes[10] = 2;
    return rules;
}

} // namespace

class TestKjdcRobustness : public QObject
{
    Q_OBJECT

private slots:
    void damagedImages_data();
    void damagedImages();

private:
    // Searches everything a caller could ask of the image; all results must stay sane.
    void exercise(const quint8 *image, bool rules);
};

// One row per image layout the writers produce. The flag marks the rule image, which exercise
// reads through the rule calls instead of as a word slot.
void TestKjdcRobustness::damagedImages_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("rules");
    const QVector<Word> words = fixtureWords();
    kjdc::IndexedOptions stored;
    stored.type = 3;
    stored.storeReadings = true;
    stored.extraBit = true;
    QTest::newRow("indexed, stored readings, extra bit") << kjdc::writeIndexed(words, stored) << false;
    kjdc::IndexedOptions raw;
    raw.characterTable = false;
    raw.storeReadings = true;
    QTest::newRow("indexed, raw bytes") << kjdc::writeIndexed(words, raw) << false;
    QTest::newRow("word list, compressed") << kjdc::writeWordList(words, true) << false;
    QTest::newRow("word list, plain") << kjdc::writeWordList(words, false) << false;
    kjdc::RecordOptions ring;
    ring.recordSize = 9;
    ring.ringStart = 3;
    QTest::newRow("records, wrapping") << kjdc::writeRecords(words, ring) << false;
    // Only the type changes, so the user record image keeps the record size of 9 and the ring
    // start of 3.
    ring.type = DscTypeUserRecords;
    QTest::newRow("user records") << kjdc::writeRecords(words, ring) << false;
    QTest::newRow("rules") << kjdc::writeRules(fixtureRules()) << true;
}

// Each image is first checked whole, then damaged one byte at a time, then cut at every length. A
// damaged image that still passes dscVerifyImage must survive a full search.
void TestKjdcRobustness::damagedImages()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, rules);
    QVERIFY(!image.isEmpty());
    const quint32 size = quint32(image.size());
    // Each copy is a fresh heap block of exactly the requested length, so a read past its end
    // leaves the block instead of reaching more of the source array.
    auto copy = [&](quint32 length) {
        std::unique_ptr<quint8[]> out(new quint8[length]);
        memcpy(out.get(), image.constData(), length);
        return out;
    };
    {
        const std::unique_ptr<quint8[]> intact = copy(size);
        QCOMPARE(dscVerifyImage(intact.get(), size), 0);
        exercise(intact.get(), rules);
    }
    int passed = 0;
    for (quint32 i = 0; i < size; ++i) {
        // Three damages per byte: every bit, the lowest bit and the highest bit.
        for (const quint8 mask : { quint8(0xFF), quint8(0x01), quint8(0x80) }) {
            const std::unique_ptr<quint8[]> damaged = copy(size);
            damaged[i] ^= mask;
            SearchContext context = {};
            // The check runs on every damaged copy although its result is ignored, so it must
            // accept any byte value without reading out of bounds.
            dscCheckImage(&context, damaged.get(), 0, size);
            if (dscVerifyImage(damaged.get(), size) != 0)
                continue;
            ++passed;
            exercise(damaged.get(), rules);
            // Stops at the first failure and logs the byte and mask that caused it.
            if (QTest::currentTestFailed()) {
                qWarning("byte %u flipped with 0x%02x", i, mask);
                return;
            }
        }
    }
    // At least one damaged image must pass verification, or the search code never runs on a
    // damaged image.
    QVERIFY(passed > 0);
    for (quint32 length = 0; length < size; ++length) {
        const std::unique_ptr<quint8[]> truncated = copy(length);
        SearchContext context = {};
        // No prefix shorter than the whole image may pass the check. The empty prefix is passed as
        // a null pointer.
        QVERIFY(dscCheckImage(&context, length ? truncated.get() : nullptr, 0, length) < 0);
        if (length >= 32) // the header's own fields must lie inside
            QVERIFY(dscVerifyImage(truncated.get(), length) < 0);
    }
}

void TestKjdcRobustness::exercise(const quint8 *image, bool rules)
{
    const QByteArray goodRules = kjdc::writeRules(fixtureRules());
    KjdcHarness h;
    h.addApproximation(QStringLiteral("か"), QStringLiteral("が"));
    h.addApproximation(QStringLiteral("は"), QStringLiteral("ぱぱ"));
    if (rules) {
        // Class numbers from -1 to 17 reach past both ends of the classes the image knows. Only
        // that the calls return matters here.
        for (int c = -1; c <= 17; ++c)
            dscRulePos(image, c);
        int left = 0, right = 0;
        QCOMPARE(dscPosCounts(image, &left, &right), 0);
        volatile quint8 sink = 0;
        for (int side = 0; side < 2; ++side) {
            // Side 0 has one row per right class with one bit per left class, and side 1 the
            // reverse. p runs two past the last row to probe requests out of range.
            const int rows = side == 0 ? right : left;
            const int bits = side == 0 ? left : right;
            for (int p = 0; p <= rows + 1; ++p) {
                const quint8 *row = nullptr;
                if (dscConnectionRow(image, p, side, &row)) {
                    // Reads every byte a row must hold, rounded up: 3 bits give (3 + 7) / 8 = 1
                    // byte. The volatile sink keeps these reads from being dropped.
                    for (int b = 0; b < (bits + 7) / 8; ++b)
                        sink = sink ^ row[b];
                }
            }
        }
        // As the rule image of a search through a sound word list.
        h.set->rules = image;
        // The damaged image becomes the rules for a search over an intact compressed word list.
        h.setSlot(3, kjdc::writeWordList(fixtureWords(), true), 0, 63);
    } else {
        h.setRules(goodRules);
        // The word image sits in two slots with different ranges, while the rule image stays
        // intact.
        h.setSlotRaw(0, image, 100, 400);
        h.setSlotRaw(1, image, 0, 1000);
    }
    // The second pass repeats every search with a previous word set.
    for (int previous = 0; previous < 2; ++previous) {
        if (previous)
            h.setPrevious(1, rules ? 1 : 2);
        for (const QString &key : keys) {
            for (int operation = 0; operation <= 2; ++operation) {
                for (int order = 0; order <= 1; ++order) {
                    const qint32 started = h.start(operation, order, key, QStringLiteral("柿"));
                    // start returns at most 1, and only a return of 1 leads to a fetch.
                    QVERIFY(started <= 1);
                    if (started != 1)
                        continue;
                    qint32 error = 0;
                    const QVector<KjdcFound> found = h.fetch(2000, &error);
                    // Asking for 2000 results and getting fewer shows the search ended by itself
                    // instead of running on through damaged data.
                    QVERIFY2(found.size() < 2000, qPrintable(key));
                    QVERIFY(error == 0 || (error & 0x8000));
                    for (const KjdcFound &f : found) {
                        QVERIFY(f.reading.size() <= DscMaxKeyUnits);
                        QVERIFY(f.candidate.size() <= DscMaxKeyUnits);
                    }
                }
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestKjdcRobustness)
#include "tst_kjdcrobustness.moc"
