// Dictionary images: what the writer produces, the readers give back, layout by layout; the header and full checks.

#include "kanjiimages.h"
#include "kjdcharness.h"
#include "kjdcimage.h"
#include "kjdcwriter.h"

#include <QtTest>

#include <algorithm>

using kjdc::Word;

namespace {

// With katakana set, the expected candidate is the katakana form of the reading and the candidate
// text is ignored, as key() shows.
Word word(const QString &reading, const QString &candidate, int left, int right, int level, bool katakana = false)
{
    Word w;
    w.reading = reading;
    w.candidate = candidate;
    w.left = left;
    w.right = right;
    w.level = level;
    w.katakana = katakana;
    return w;
}

// Readings that share long non-branching stretches, several words per reading, katakana and plain candidates.
QVector<Word> indexedWords()
{
    return {
        word("かき", "柿", 1, 2, 40),
        word("かき", "牡蠣", 1, 3, 50),
        word("かき", "夏期", 2, 2, 40),
        word("かきくけこさしす", "書き口", 3, 4, 10),
        word("かきくけこさしすせ", "", 3, 5, 20),
        word("か", "蚊", 1, 1, 63),
        word("あ", "亜", 4, 4, 0),
        word("てれび", "テレビ", 5, 6, 30),
        word("ぱーてぃー", "", 5, 6, 30, true),
        word("ん", "ん", 1, 2, 5),
        word("わたし", "私", 300, 2, 60),
        word("ゆうびんきょく", "郵便局", 6, 7, 33),
    };
}

QString key(const Word &w)
{
    // An empty candidate stands for the reading itself, so かきくけこさしすせ expects the candidate
    // かきくけこさしすせ.
    const QString candidate
        = w.katakana ? kjdc::toKatakana(w.reading) : (w.candidate.isEmpty() ? w.reading : w.candidate);
    // Builds reading/candidate/left/right/level, e.g. "かき/柿/1/2/40".
    return w.reading + QLatin1Char('/') + candidate + QStringLiteral("/%1/%2/%3").arg(w.left).arg(w.right).arg(w.level);
}

QString key(const KjdcFound &f)
{
    // The frequency takes the level's place, so the two key forms compare equal only when the slot
    // range makes the frequency equal the level, as 0 to 63 does in the round trip.
    return f.reading + QLatin1Char('/') + f.candidate
        + QStringLiteral("/%1/%2/%3").arg(f.left).arg(f.right).arg(f.frequency);
}

QStringList keys(const QVector<KjdcFound> &found)
{
    QStringList out;
    for (const KjdcFound &f : found)
        out.append(key(f));
    return out;
}

const quint8 *bytes(const QByteArray &image)
{
    // Reinterprets the array's own storage without copying, so the pointer is valid only while the
    // image is alive and unchanged.
    return reinterpret_cast<const quint8 *>(image.constData());
}

quint32 be32(const QByteArray &image, int offset)
{
    return kjdcimage::be32(bytes(image) + offset);
}

void setBe32(QByteArray &image, int offset, quint32 value)
{
    // Writes the most significant byte first, e.g. 0x00020003 becomes 00 02 00 03.
    for (int i = 0; i < 4; ++i)
        image[offset + i] = char(value >> (24 - 8 * i));
}

kjdc::Rules allowAll(int left, int right)
{
    // One row per right id with every left bit set, so any word may follow any other.
    kjdc::Rules rules;
    rules.leftCount = left;
    rules.rightCount = right;
    for (int r = 0; r < right; ++r)
        rules.byRight.append(QBitArray(left, true));
    return rules;
}

} // namespace

class TestKjdcImage : public QObject
{
    Q_OBJECT

private slots:
    void indexedRoundTrip_data();
    void indexedRoundTrip();
    void multiCharacterNodes();
    void secondEntryPoint_data();
    void secondEntryPoint();
    void katakanaCandidates_data();
    void katakanaCandidates();
    void recordsWrapToRecordZero();
    void wordList_data();
    void wordList();
    void ruleImage();
    void writerRefusals();
    void builtinImageIndexes();
    void checkImage_data();
    void checkImage();
    void verifyImage_data();
    void verifyImage();
};

void TestKjdcImage::indexedRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("storeReadings");
    QTest::addColumn<bool>("extraBit");
    QTest::addColumn<bool>("characterTable");
    // The rows cover image types 0 to 4 with and without stored readings, the extra bit and the
    // character table.
    QTest::newRow("type 4, stored readings") << 4 << true << false << true;
    QTest::newRow("type 0, plain") << 0 << false << false << true;
    QTest::newRow("type 2, extra bit, stored readings") << 2 << true << true << true;
    QTest::newRow("type 1, raw bytes") << 1 << false << false << false;
    QTest::newRow("type 3, raw bytes, stored readings, extra bit") << 3 << true << true << false;
}

void TestKjdcImage::indexedRoundTrip()
{
    QFETCH(int, type);
    QFETCH(bool, storeReadings);
    QFETCH(bool, extraBit);
    QFETCH(bool, characterTable);
    const QVector<Word> words = indexedWords();
    kjdc::IndexedOptions options;
    options.type = quint32(type);
    options.storeReadings = storeReadings;
    options.extraBit = extraBit;
    options.characterTable = characterTable;
    QString error;
    // An empty result means the writer refused, and the error text explains why.
    const QByteArray image = kjdc::writeIndexed(words, options, &error);
    QVERIFY2(!image.isEmpty(), qPrintable(error));
    QCOMPARE(dscVerifyImage(bytes(image), quint32(image.size())), 0);
    // A second write without an error pointer must produce the same bytes.
    QCOMPARE(kjdc::writeIndexed(words, options), image); // deterministic
    // The byte at 28 holds the option flags, 0x80 for stored readings and 0x02 for the extra bit,
    // so both together give 0x82.
    QCOMPARE(quint8(image[28]), quint8((storeReadings ? 0x80 : 0) | (extraBit ? 0x02 : 0)));
    // 18 matches nine characters at two bytes each.
    QCOMPARE(be32(image, 20), 18u); // かきくけこさしすせ
    QCOMPARE(be32(image, 24), 18u); // ... which is its own candidate
    if (extraBit) {
        // With the extra bit, the field at 82 (the word area, going by the verification rows) must
        // equal the image size less 4.
        QCOMPARE(be32(image, 82), quint32(image.size() - 4));
    }

    KjdcHarness h;
    // The range 0 to 63 makes each reported frequency equal the stored level, so key() of a word
    // matches key() of its result.
    h.setSlot(0, image, 0, 63);
    QSet<QString> readings;
    for (const Word &w : words)
        readings.insert(w.reading);
    for (const QString &reading : readings) {
        QVector<Word> expected;
        for (const Word &w : words) {
            if (w.reading == reading)
                expected.append(w);
        }
        // Exact results come by descending level, and the stable sort keeps equal levels in input
        // order: for かき, 牡蠣 (50) comes first, then 柿 and 夏期 (both 40).
        std::stable_sort(
            expected.begin(), expected.end(), [](const Word &a, const Word &b) { return a.level > b.level; });
        QStringList expectedKeys;
        for (const Word &w : expected)
            expectedKeys.append(key(w));
        QCOMPARE(h.start(DscExact, DscByFrequency, reading), 1);
        const QVector<KjdcFound> found = h.fetch();
        QCOMPARE(keys(found), expectedKeys);
        // Only type 3 reports its words with the records tag; the other types report the indexed
        // tag.
        QCOMPARE(found.first().tag, quint16(type == 3 ? DscTagRecords : DscTagIndexed));
        QCOMPARE(found.first().word.reading, h.condition->key); // the key is the reading
    }
    // Prefix searches: every word whose reading starts with the key, needing the stored readings.
    QSet<QString> prefixes;
    for (const QString &reading : readings) {
        for (int n = 1; n <= reading.size(); ++n)
            prefixes.insert(reading.left(n));
    }
    for (const QString &prefix : prefixes) {
        QStringList expected;
        for (const Word &w : words) {
            if (w.reading.startsWith(prefix))
                expected.append(key(w));
        }
        for (int order : { 0, 1 }) {
            const qint32 started = h.start(DscPrefix, order, prefix);
            // Without stored readings, a prefix search starts nothing, fetches nothing and marks
            // cursor 0 as not applicable in the low four bits of its state.
            if (!storeReadings) {
                QCOMPARE(started, 0);
                QVERIFY(h.fetch().isEmpty());
                QCOMPARE(h.condition->cursors[0].state & 0x0F, int(DscCursorNotApplicable));
                continue;
            }
            QCOMPARE(started, 1);
            QStringList got = keys(h.fetch());
            if (order == 0 && got.size() > 1 && got[0] == got[1])
                got.removeFirst(); // the first word may come twice
            // Only the set of words is compared, not their order, so both lists are sorted first.
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            QCOMPARE(got, expected);
        }
    }
    // An empty key: a prefix search of the whole image for type 3 only.
    const qint32 whole = h.start(DscPrefix, DscByReading, QString());
    // For type 3 with stored readings every word comes back, 12 with indexedWords; every other row
    // gets none.
    QCOMPARE(h.fetch().size(), type == 3 && storeReadings ? words.size() : 0);
    QCOMPARE(whole, type == 3 && storeReadings ? 1 : 0);
    // A key character the image does not hold finds nothing, without an error.
    QCOMPARE(h.start(DscExact, DscByFrequency, QStringLiteral("かず")), 0);
    QCOMPARE(h.start(DscPrefix, DscByFrequency, QStringLiteral("ぬ")), 0);
}

void TestKjdcImage::multiCharacterNodes()
{
    // Thirty characters with no branch force a chain of several multi-character nodes.
    const QString long30 = QStringLiteral("なにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげ");
    // あお and あいうえおかき split right after あ, and あいうえおかき and あいうえおかきく split after き, which yields the
    // one-character node and the six-character node checked below.
    const QVector<Word> words = {
        word("あお", "青", 1, 1, 50),
        word("あいうえおかき", "甲", 1, 1, 10),
        word("あいうえおかきく", "乙", 1, 1, 20),
        word("さ", "丙", 1, 1, 30),
        word(long30, "長", 1, 1, 40),
    };
    kjdc::IndexedOptions options;
    options.storeReadings = true;
    const QByteArray image = kjdc::writeIndexed(words, options);
    QCOMPARE(dscVerifyImage(bytes(image), quint32(image.size())), 0);
    kjdcimage::Indexed d;
    kjdcimage::loadIndexed(bytes(image), &d);
    kjdcimage::Node node;
    QVERIFY(kjdcimage::readNode(d, d.index, &node));
    QCOMPARE(node.count, 1); // あ branches into the two paths below it
    QVERIFY(node.hasChildren);
    QVERIFY(!node.hasWords);
    QVERIFY(kjdcimage::readNode(d, node.child, &node));
    QVERIFY(node.count > 1); // いうえおかき: one multi-character node
    // いうえおかき is six characters long.
    QCOMPARE(node.count, 6);

    KjdcHarness h;
    h.setSlot(0, image, 0, 63);
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("あいう")), 0); // ends inside the node
    QCOMPARE(h.start(DscPrefix, 1, QStringLiteral("あいう")), 1);
    QCOMPARE(keys(h.fetch()), QStringList({ "あいうえおかき/甲/1/1/10", "あいうえおかきく/乙/1/1/20" }));
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("あいうえおかき")), 1);
    QCOMPARE(keys(h.fetch()), QStringList({ "あいうえおかき/甲/1/1/10" }));
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("あいうえおかく")), 0); // differs inside the node
    QCOMPARE(h.start(DscExact, 0, long30), 1); // 30 characters without a branch: 17 and 13
    QCOMPARE(h.fetch().first().candidate, QStringLiteral("長"));
    // Twenty characters run past the first 17-character node, so the prefix ends inside the second
    // node and still finds the single word.
    QCOMPARE(h.start(DscPrefix, 1, long30.left(20)), 1);
    QCOMPARE(h.fetch().size(), 1);
}

void TestKjdcImage::secondEntryPoint_data()
{
    QTest::addColumn<bool>("characterTable");
    QTest::newRow("character table") << true;
    QTest::newRow("raw bytes") << false;
}

void TestKjdcImage::secondEntryPoint()
{
    QFETCH(bool, characterTable);
    // Nine one-character readings give the first level nine siblings; こども adds a longer path under
    // こ.
    const QString firsts = QStringLiteral("あいうえかきくけこ");
    QVector<Word> words;
    for (QChar c : firsts)
        words.append(word(QString(c), QString(c) + QStringLiteral("字"), 1, 1, 5));
    words.append(word("こども", "子供", 1, 1, 9));
    kjdc::IndexedOptions options;
    options.characterTable = characterTable;
    const QByteArray image = kjdc::writeIndexed(words, options);
    QCOMPARE(dscVerifyImage(bytes(image), quint32(image.size())), 0);
    kjdcimage::Indexed d;
    kjdcimage::loadIndexed(bytes(image), &d);
    kjdcimage::Node node;
    QVERIFY(kjdcimage::readNode(d, d.index + d.secondEntry, &node));
    quint8 expected[2];
    // treeChars gives か's bytes in the image's character form; the node at the second entry must
    // start with them.
    kjdcimage::treeChars(d, QChar(u'か').unicode(), expected); // sibling 9 / 2 = 4 of the first level
    QCOMPARE(node.chars[0], expected[0]);

    KjdcHarness h;
    h.setSlot(0, image, 0, 63);
    for (QChar c : firsts) {
        QCOMPARE(h.start(DscExact, 0, QString(c)), 1);
        QCOMPARE(h.fetch().first().candidate, QString(c) + QStringLiteral("字"));
    }
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("こども")), 1);
    // ぁ comes before あ, お lies between え and か, and さ comes after こ, so lookups fail on both sides
    // of the second entry.
    for (const char16_t missing : { u'ぁ', u'お', u'が', u'さ' })
        QCOMPARE(h.start(DscExact, 0, QString(QChar(missing))), 0);
}

void TestKjdcImage::katakanaCandidates_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("indexed") << 0;
    QTest::newRow("word list, compressed readings") << 1;
    QTest::newRow("word list, plain readings") << 2;
    QTest::newRow("records") << 3;
}

void TestKjdcImage::katakanaCandidates()
{
    QFETCH(int, layout);
    const QVector<Word> words = {
        word("ぱーてぃー", "", 1, 1, 10, true), // long-vowel marks stay
        word("ゔぃーな", "", 1, 1, 11, true), // ゔ (U+3094) lies outside the converted range
        word("てれび", "テレビ", 1, 1, 12), // equal to the katakana form: stored as the flag
        word("ひらがな", "", 1, 1, 13), // the reading itself
        word("ab", "", 1, 1, 14, true), // letters stay
    };
    // Each expected string lines up by index with the word it should come from.
    const QStringList expected = { "パーティー", QStringLiteral("ゔィーナ"), "テレビ", "ひらがな", "ab" };
    QByteArray image;
    if (layout == 0) {
        kjdc::IndexedOptions options;
        options.storeReadings = true;
        image = kjdc::writeIndexed(words, options);
    } else if (layout == 3) {
        // Records are written with default options; the other layouts differ only in how they are
        // written, and the checks below are the same.
        image = kjdc::writeRecords(words, kjdc::RecordOptions());
    } else {
        image = kjdc::writeWordList(words, layout == 1);
    }
    QCOMPARE(dscVerifyImage(bytes(image), quint32(image.size())), 0);
    KjdcHarness h;
    // Allowing every connection lets the word list answer once a previous word is set.
    h.setRules(kjdc::writeRules(allowAll(3, 3)));
    h.setSlot(2, image, 0, 63);
    if (layout == 1 || layout == 2) {
        QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("ひ")), 0); // the word list waits for a previous word
        // The second argument is the previous word's right id, as the wordList test shows.
        h.setPrevious(1, 1);
    }
    for (int i = 0; i < words.size(); ++i) {
        // Word lists are searched by prefix, while every other layout is searched exactly; each
        // full reading must give exactly one word.
        QCOMPARE(h.start(layout == 1 || layout == 2 ? DscPrefix : DscExact, 0, words[i].reading), 1);
        const QVector<KjdcFound> found = h.fetch();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().reading, words[i].reading);
        QCOMPARE(found.first().candidate, expected[i]);
    }
    if (layout == 1) {
        // Only the katakana flag distinguishes テレビ: no candidate text is stored for it.
        QVERIFY(!image.contains(KjdcHarness::utf16be(QStringLiteral("テレビ")).chopped(2)));
    }
}

void TestKjdcImage::recordsWrapToRecordZero()
{
    // 8-byte records: 3 text bytes in a word's first record, 7 in each continuation, so each word takes 3 records.
    const QVector<Word> words = {
        word("あいうえ", "一二三四", 1, 2, 0),
        word("かきくけ", "五六七八", 3, 4, 0),
        word("さしすせ", "九十百千", 5, 6, 0),
        word("たちつて", "万億兆京", 7, 8, 0),
    };
    kjdc::RecordOptions options;
    options.recordSize = 8;
    options.ringStart = 2;
    const QByteArray image = kjdc::writeRecords(words, options);
    QCOMPARE(dscVerifyImage(bytes(image), quint32(image.size())), 0);
    kjdcimage::Records d;
    kjdcimage::loadRecords(bytes(image), &d);
    // Four words at three records each fill 12 records.
    QCOMPARE(d.recordCount, 12u);
    QCOMPARE(image[int(d.table)] & 3, 0); // record 0 continues たちつて, which starts at record 11
    // With ringStart 2 the words start at records 2, 5, 8 and 11, so たちつて starts at record 11 and
    // wraps into records 0 and 1.
    QCOMPARE(image[int(d.table + 11 * 8)] & 3, 1);

    KjdcHarness h;
    h.setSlot(2, image, 0, 110);
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("たちつて")), 1);
    const QVector<KjdcFound> found = h.fetch();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().candidate, QStringLiteral("万億兆京"));
    QCOMPARE(found.first().left, 7);
    QCOMPARE(found.first().right, 8);
    // Record 11 less the ring start of 2 gives ring position 9, and 9 * 110 / 11 = 90.
    QCOMPARE(found.first().frequency, 9 * 110 / 11); // ring position 9 of 0..11
    QCOMPARE(found.first().tag, quint16(DscTagRecords));
    // By frequency the later words (higher ring positions) come first.
    QCOMPARE(h.start(DscPrefix, 0, QString()), 1);
    QStringList candidates;
    for (const KjdcFound &f : h.fetch())
        candidates.append(f.candidate);
    // Ring positions 9, 6, 3 and 0 give frequencies 90, 60, 30 and 0, which is the order shown.
    QCOMPARE(candidates, QStringList({ "万億兆京", "九十百千", "五六七八", "一二三四" }));
    // The user variant keeps every word at the slot's base.
    options.type = DscTypeUserRecords;
    const QByteArray user = kjdc::writeRecords(words, options);
    QCOMPARE(dscVerifyImage(bytes(user), quint32(user.size())), 0);
    KjdcHarness u;
    // The range is 300 to 400, yet every user word must report exactly 300.
    u.setSlot(0, user, 300, 400);
    QCOMPARE(u.start(DscExact, 0, QStringLiteral("さしすせ")), 1);
    const QVector<KjdcFound> userFound = u.fetch();
    QCOMPARE(userFound.size(), 1);
    QCOMPARE(userFound.first().frequency, 300);
    QCOMPARE(userFound.first().tag, quint16(DscTagUser));
}

void TestKjdcImage::wordList_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("compressed readings") << true;
    QTest::newRow("plain readings") << false;
}

void TestKjdcImage::wordList()
{
    QFETCH(bool, compressed);
    const QVector<Word> words = {
        word("ほん", "本", 1, 2, 50),
        word("ほんだな", "本棚", 2, 2, 40),
        word("ほ", "", 3, 1, 30),
        word("まい", "枚", 1, 3, 20),
    };
    const QByteArray image = kjdc::writeWordList(words, compressed);
    QCOMPARE(dscVerifyImage(bytes(image), quint32(image.size())), 0);
    // Right 1 may be followed by lefts 1 and 3, right 2 by every left.
    kjdc::Rules rules = allowAll(3, 3);
    // Bit index 1 is left 2, so a previous right 1 may not be followed by left 2.
    rules.byRight[0].clearBit(1);
    KjdcHarness h;
    h.setRules(kjdc::writeRules(rules));
    h.setSlot(3, image, 0, 63);
    // Without a previous word, a next-word search returns 0 and cursor 3 is marked not applicable.
    QCOMPARE(h.start(DscNextWordSearch, 0, QString()), 0);
    QCOMPARE(h.condition->cursors[3].state & 0x0F, int(DscCursorNotApplicable));
    // After right 1, ほん (left 1) and ほ (left 3) are allowed but ほんだな (left 2) is not, and まい does
    // not match the prefix.
    h.setPrevious(9, 1);
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("ほ")), 1);
    QCOMPARE(keys(h.fetch()), QStringList({ "ほん/本/1/2/50", "ほ/ほ/3/1/30" }));
    h.setPrevious(9, 2);
    // Right 2 allows every left, so both words starting with ほん are returned.
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("ほん")), 1);
    QCOMPARE(keys(h.fetch()), QStringList({ "ほん/本/1/2/50", "ほんだな/本棚/2/2/40" }));
    QCOMPARE(h.start(DscNextWordSearch, 0, QStringLiteral("x")), 1); // every connecting word, in stored order
    QCOMPARE(h.fetch().size(), 4);
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("ほん")), 0); // no exact search in a word list
    // Order 1 is not served by a word list either.
    QCOMPARE(h.start(DscPrefix, 1, QStringLiteral("ほん")), 0);
    // Resetting the link drops the previous word, so the list waits again and the same search
    // returns 0.
    dscResetLink(h.context.get());
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("ほ")), 0);
}

void TestKjdcImage::ruleImage()
{
    kjdc::Rules rules;
    rules.leftCount = 10;
    rules.rightCount = 3;
    for (int r = 0; r < 3; ++r)
        rules.byRight.append(QBitArray(10));
    rules.byRight[0].setBit(0);
    rules.byRight[0].setBit(9);
    rules.byRight[2].setBit(4);
    // Classes 0 to 16 are set to 100 + c.
    for (int c = 0; c < 17; ++c)
        rules.classes[c] = quint16(100 + c);
    QString error;
    const QByteArray image = kjdc::writeRules(rules, &error);
    QVERIFY2(!image.isEmpty(), qPrintable(error));
    const quint8 *p = bytes(image);
    QCOMPARE(dscVerifyImage(p, quint32(image.size())), 0);
    int left = 0, right = 0;
    QCOMPARE(dscPosCounts(p, &left, &right), 0);
    QCOMPARE(left, 10);
    QCOMPARE(right, 3);
    for (int c = 0; c <= 17; ++c)
        QCOMPARE(dscRulePos(p, c), quint16(c == 1 || c == 2 || c == 17 ? 0 : 100 + c));
    QCOMPARE(dscRulePos(nullptr, 4), quint16(0));

    const quint8 *row = nullptr;
    // By right, the row for right 1 has left 1 as bit 0x80 of byte 0 and left 10 as bit 0x40 of
    // byte 1 (index 9: byte 9 / 8 = 1, shift 7 - 1 = 6).
    QCOMPARE(dscConnectionRow(p, 1, 0, &row), 1);
    QCOMPARE(row[0], quint8(0x80));
    QCOMPARE(row[1], quint8(0x40)); // left 10
    // Left 5 is index 4, i.e. 0x80 >> 4 = 0x08.
    QCOMPARE(dscConnectionRow(p, 3, 0, &row), 1);
    QCOMPARE(row[0], quint8(0x08)); // left 5
    // Side 1 returns rows by left, one bit per right id, the reverse view of the same table.
    QCOMPARE(dscConnectionRow(p, 10, 1, &row), 1);
    QCOMPARE(row[0], quint8(0x80)); // by left: left 10 may follow right 1
    // Right 3 is index 2 in the row for left 5, giving 0x80 >> 2 = 0x20.
    QCOMPARE(dscConnectionRow(p, 5, 1, &row), 1);
    QCOMPARE(row[0], quint8(0x20)); // ... and left 5 right 3
    // Past the counts, 0 or a null image: nothing is stored.
    const quint8 marker = 0;
    for (const auto &[pos, side] :
        std::initializer_list<std::pair<int, int>> { { 4, 0 }, { 11, 1 }, { 0, 0 }, { -1, 1 }, { 1, 2 } }) {
        // The output pointer is preset to a marker so each failing lookup is shown to leave it
        // untouched; the cases are right 4 of 3, left 11 of 10, id 0, id -1 and side 2.
        row = &marker;
        QCOMPARE(dscConnectionRow(p, pos, side, &row), 0);
        QCOMPARE(row, &marker);
    }
    QCOMPARE(dscConnectionRow(nullptr, 1, 0, &row), 0);
    QCOMPARE(row, &marker);
}

void TestKjdcImage::writerRefusals()
{
    QString error;
    // Level 64 is refused, one past the 63 used as the slot high elsewhere.
    QVERIFY(kjdc::writeIndexed({ word("か", "蚊", 1, 1, 64) }, kjdc::IndexedOptions(), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    kjdc::IndexedOptions table;
    // With a frequency table only its listed levels are accepted: 2 is refused and 4 is written.
    table.frequencyTable = { 0, 1, 4, 8 };
    QVERIFY(kjdc::writeIndexed({ word("か", "蚊", 1, 1, 2) }, table, &error).isEmpty());
    QVERIFY(!kjdc::writeIndexed({ word("か", "蚊", 1, 1, 4) }, table, &error).isEmpty());
    // A reading of 51 characters is refused.
    QVERIFY(kjdc::writeIndexed({ word(QString(51, QChar(u'あ')), "x", 1, 1, 0) }, kjdc::IndexedOptions(), &error)
                .isEmpty());
    // The word list refuses left 512.
    QVERIFY(kjdc::writeWordList({ word("か", "蚊", 512, 1, 0) }, true, &error).isEmpty());
    kjdc::RecordOptions ring;
    ring.ringStart = 1;
    // A ring start of 1 is refused for this single-word record image.
    QVERIFY(kjdc::writeRecords({ word("か", "蚊", 1, 1, 0) }, ring, &error).isEmpty());
    kjdc::Rules rules;
    rules.leftCount = 2;
    rules.rightCount = 1;
    // The row holds 3 bits while leftCount is 2, so the writer refuses it.
    rules.byRight.append(QBitArray(3));
    QVERIFY(kjdc::writeRules(rules, &error).isEmpty());
}

void TestKjdcImage::builtinImageIndexes()
{
    // Indexes below 0 or past the built-in images give a null pointer and size 0.
    for (int index : { -1, 8, 100 }) {
        const KanjiImage image = kanjiBuiltinImage(index);
        QVERIFY(!image.data);
        QCOMPARE(image.size, 0u);
    }
    // Whatever is compiled in is handed out whole and in place.
    for (int index = 0; index < KanjiImageCount; ++index) {
        const KanjiImage image = kanjiBuiltinImage(index);
        if (image.data) {
            QCOMPARE(dscVerifyImage(image.data, image.size), 0);
            // A second call must hand out the same pointer, not a copy.
            QCOMPARE(kanjiBuiltinImage(index).data, image.data);
        }
    }
}

void TestKjdcImage::checkImage_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("size"); // -1: the image's size
    QTest::addColumn<quint32>("expected");

    kjdc::IndexedOptions options;
    const QByteArray indexed = kjdc::writeIndexed(indexedWords(), options);
    options.type = 5;
    const QByteArray type5 = kjdc::writeIndexed(indexedWords(), options);
    const QByteArray records = kjdc::writeRecords(indexedWords(), kjdc::RecordOptions());
    kjdc::RecordOptions userOptions;
    userOptions.type = DscTypeUserRecords;
    const QByteArray user = kjdc::writeRecords(indexedWords(), userOptions);
    const QByteArray list = kjdc::writeWordList(indexedWords(), true);
    const QByteArray rules = kjdc::writeRules(allowAll(2, 2));

    QTest::newRow("indexed") << indexed << -1 << 0u;
    QTest::newRow("word list") << list << -1 << 0u;
    QTest::newRow("rules") << rules << -1 << 0u;
    QTest::newRow("user records") << user << -1 << 0u;
    // A null image is checked with size 0.
    QTest::newRow("null image") << QByteArray() << 0 << 0xFFFF8F28u;
    // Both 28 bytes and one byte less than the real size produce the size error.
    QTest::newRow("size 28") << indexed << 28 << 0xFFFF9328u;
    QTest::newRow("size short") << indexed << indexed.size() - 1 << 0xFFFF9328u;
    QByteArray bad = indexed;
    bad[0] = 'k';
    QTest::newRow("magic") << bad << -1 << 0xFFFF9028u;
    bad = indexed;
    // The rows from here on each change one byte or field of a valid image, so any error can only
    // come from that change.
    setBe32(bad, 4, 0x00020003);
    QTest::newRow("version") << bad << -1 << 0xFFFF9028u;
    bad = indexed;
    setBe32(bad, 20, 101);
    QTest::newRow("maximum reading") << bad << -1 << 0xFFFF9028u;
    bad = indexed;
    bad[bad.size() - 1] = 'X';
    QTest::newRow("trailer") << bad << -1 << 0xFFFF9028u;
    bad = list;
    setBe32(bad, 4, 0x00020000);
    QTest::newRow("word list with the version of word dictionaries") << bad << -1 << 0xFFFF9028u;
    bad = indexed;
    setBe32(bad, 4, 0x00030000);
    QTest::newRow("indexed with version 3") << bad << -1 << 0xFFFF9028u;
    // Type 5 and default records both pass full verification below but are refused here as unknown
    // types.
    QTest::newRow("type 5 unknown") << type5 << -1 << 0xFFFF8E28u;
    QTest::newRow("record type unknown") << records << -1 << 0xFFFF8E28u;
    bad = user;
    // Byte 52 of a user records image is raised by one.
    bad[52] = char(bad[52] + 1);
    QTest::newRow("user field 52") << bad << -1 << 0xFFFF901Fu;
}

void TestKjdcImage::checkImage()
{
    QFETCH(QByteArray, image);
    QFETCH(int, size);
    QFETCH(quint32, expected);
    SearchContext context = {};
    // A null QByteArray is passed as a null pointer, not as a pointer to empty data.
    const quint8 *data = image.isNull() ? nullptr : bytes(image);
    QCOMPARE(quint32(dscCheckImage(&context, data, 0, quint32(size < 0 ? image.size() : size))), expected);
    // A null context gives its own result even with a valid image.
    QCOMPARE(quint32(dscCheckImage(nullptr, bytes(image), 0, quint32(image.size()))), 0xFFFFAE28u);
}

void TestKjdcImage::verifyImage_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<quint32>("expected");

    kjdc::IndexedOptions options;
    options.storeReadings = true;
    options.extraBit = true;
    const QByteArray indexed = kjdc::writeIndexed(indexedWords(), options);
    options.type = 5;
    const QByteArray type5 = kjdc::writeIndexed(indexedWords(), options);
    const QByteArray records = kjdc::writeRecords(indexedWords(), kjdc::RecordOptions());
    kjdc::RecordOptions userOptions;
    userOptions.type = DscTypeUserRecords;
    const QByteArray user = kjdc::writeRecords(indexedWords(), userOptions);
    const QByteArray list = kjdc::writeWordList(indexedWords(), true);
    const QByteArray rules = kjdc::writeRules(allowAll(9, 17));

    QTest::newRow("indexed") << indexed << 0u;
    QTest::newRow("type 5") << type5 << 0u;
    QTest::newRow("records") << records << 0u;
    QTest::newRow("user records") << user << 0u;
    QTest::newRow("word list") << list << 0u;
    QTest::newRow("rules") << rules << 0u;

    // 31 bytes, and an image one byte longer than its header states, both give the size error.
    QTest::newRow("short") << indexed.left(31) << 0xFFFF9330u;
    QTest::newRow("longer than the header says") << indexed + QByteArray(1, '\0') << 0xFFFF9330u;
    QByteArray bad = indexed;
    bad[1] = 'j';
    QTest::newRow("magic") << bad << 0xFFFF9030u;
    bad = indexed;
    bad[bad.size() - 2] = 'j';
    QTest::newRow("trailer") << bad << 0xFFFF9030u;
    bad = indexed;
    setBe32(bad, 8, 6);
    QTest::newRow("type 6") << bad << 0xFFFF8E30u;
    bad = records;
    setBe32(bad, 4, 0x00010000);
    QTest::newRow("records with the word-list version") << bad << 0xFFFF9030u;
    bad = rules;
    setBe32(bad, 4, 0x00020000);
    QTest::newRow("rules with a dictionary version") << bad << 0xFFFF9030u;
    bad = indexed;
    // Moves 4 bytes from the field at 12 to the field at 16, so their sum is unchanged and only
    // the split between them is wrong.
    setBe32(bad, 16, be32(bad, 16) + 4);
    setBe32(bad, 12, be32(bad, 12) - 4);
    QTest::newRow("type header too long for its tables") << bad << 0xFFFF9030u;

    kjdcimage::Indexed d;
    kjdcimage::loadIndexed(bytes(indexed), &d);
    bad = indexed;
    // Swapping the first two 2-byte entries puts the character table out of order.
    std::swap(bad.data()[d.characterTable], bad.data()[d.characterTable + 2]);
    std::swap(bad.data()[d.characterTable + 1], bad.data()[d.characterTable + 3]);
    QTest::newRow("character table out of order") << bad << 0xFFFFA230u;
    bad = indexed;
    // The first frequency-table entry becomes 64, one above the 63 allowed.
    bad[int(d.frequencyTable)] = 64;
    QTest::newRow("level 64") << bad << 0xFFFFA230u;
    bad = indexed;
    setBe32(bad, 29, quint32(bad.size()));
    QTest::newRow("part-of-speech table outside") << bad << 0xFFFF9030u;
    bad = indexed;
    bad[37] = 3;
    QTest::newRow("part-of-speech width 3") << bad << 0xFFFF9030u;
    bad = indexed;
    bad[48] = 17;
    QTest::newRow("left width 17") << bad << 0xFFFF9030u;
    bad = indexed;
    bad[76] = 33;
    QTest::newRow("word offset width 33") << bad << 0xFFFF9030u;
    bad = indexed;
    // The second entry is pointed at the word area's distance from the index, i.e. past the end of
    // the index.
    setBe32(bad, 78, d.wordArea - d.index);
    QTest::newRow("second entry past the index") << bad << 0xFFFF9030u;
    bad = indexed;
    setBe32(bad, 82, quint32(bad.size()));
    QTest::newRow("word area past the data") << bad << 0xFFFF9030u;
    bad = indexed;
    bad[71] = 1;
    QTest::newRow("character width 1") << bad << 0xFFFF9030u;

    kjdcimage::Records r;
    kjdcimage::loadRecords(bytes(records), &r);
    bad = records;
    // The first index entry's leading byte becomes 0xFF, which points past the last record.
    bad[int(r.firstIndex)] = char(0xFF);
    QTest::newRow("index entry past the records") << bad << 0xFFFFA230u;
    bad = records;
    // The big-endian record size at 46 and 47 becomes 5.
    bad[46] = 0;
    bad[47] = 5;
    QTest::newRow("record size 5") << bad << 0xFFFF9030u;
    bad = records;
    bad[50] = char(0xFF);
    QTest::newRow("ring start past the records") << bad << 0xFFFF9030u;
    bad = user;
    // Flips the low bit of byte 53 of a user image; unlike the change checkImage makes to byte 52,
    // this one is caught only by full verification.
    bad[53] = char(bad[53] ^ 1);
    QTest::newRow("user field 52") << bad << 0xFFFF9030u;

    bad = list;
    // One extra byte leaves the word-list table length no longer a whole number of records.
    setBe32(bad, 40, be32(bad, 40) + 1);
    QTest::newRow("word-list table not whole records") << bad << 0xFFFF9030u;
    bad = list;
    bad[35] = 1;
    QTest::newRow("word-list character width") << bad << 0xFFFF9030u;
    bad = list;
    setBe32(bad, 44, quint32(bad.size()));
    QTest::newRow("word-list readings outside") << bad << 0xFFFF9030u;

    bad = rules;
    bad[28] = 0x10;
    QTest::newRow("rule rows outside") << bad << 0xFFFF9030u;
}

void TestKjdcImage::verifyImage()
{
    QFETCH(QByteArray, image);
    QFETCH(quint32, expected);
    QCOMPARE(quint32(dscVerifyImage(bytes(image), quint32(image.size()))), expected);
    // A null image is refused even when a size of 100 is given.
    QCOMPARE(quint32(dscVerifyImage(nullptr, 100)), 0xFFFF8F30u);
}

QTEST_APPLESS_MAIN(TestKjdcImage)
#include "tst_kjdcimage.moc"
