/*
 * Checks KanjiDictionary on the kanjifixture images. A search is started with startSearch or
 * startLinkedSearch, which return 1 when words were found, 0 when none were and -1220 for bad
 * arguments. Its words are then drained with fetchFoundWord until that returns null, and any
 * accepted slot change ends the fetching. enablePrediction resets slots and approximations and
 * binds slots 0 to 3, so searches see the same images in every test. The tests also cover slot
 * range checks, approximation tables and their 200-pair limit, parts of speech and the connection
 * matrix read from the rule image, images refused on load, and the built-in images used by the
 * default constructor.
 */
#include "kanjidictionary.h"
#include "kanjifixture.h"

#include <QTest>

using namespace kanjifixture;

namespace {

// Every word of the current search, as "reading candidate" texts.
QStringList fetchAll(KanjiDictionary &dictionary, int readingLength = 0)
{
    // A readingLength of 0 keeps every reading; a positive value keeps only readings of that
    // length, as fetchesOnlyReadingsOfTheAskedLength shows.
    QStringList words;
    while (const QSharedPointer<KanjiWord> word = dictionary.fetchFoundWord(readingLength))
        words << word->reading + QLatin1Char(' ') + word->candidate;
    return words;
}

void enablePrediction(KanjiDictionary &dictionary)
{
    // Clearing first makes the result independent of what the dictionary held before: no old slot
    // stays bound and no approximation widens the search.
    dictionary.clearDictionarySlots();
    dictionary.clearApproximations();
    // Slots 0 and 1 rank from 100 to 400, slot 2 at 245 only and slot 3 from 100 to 244;
    // tst_kanjienginejajp expects the engine to set the same ranges.
    dictionary.setDictionarySlot(0, 100, 400);
    dictionary.setDictionarySlot(1, 100, 400);
    dictionary.setDictionarySlot(2, 245, 245);
    dictionary.setDictionarySlot(3, 100, 244);
}

} // namespace

class TestKanjiDictionary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setsSlots_data();
    void setsSlots();
    void storesApproximations_data();
    void storesApproximations();
    void approximationsWidenThePrefixSearch();
    void checksSearchArguments_data();
    void checksSearchArguments();
    void fetchesOnlyReadingsOfTheAskedLength();
    void keepsCharactersOutsideTheBasicPlane();
    void followsThePreviousWordUntilTheNextLinkedSearch();
    void readsPartsOfSpeech_data();
    void readsPartsOfSpeech();
    void buildsTheConnectionMatrix();
    void leavesRefusedImagesUnbound();
    void bindsTheBuiltInImages();

private:
    // Loaded in initTestCase; tests that change bytes work on a copy and rebind it.
    Images m_images;
};

void TestKanjiDictionary::initTestCase()
{
    m_images = images();
    // Each image must have content, or the later tests would search nothing.
    for (const QByteArray &image : m_images.data)
        QVERIFY(!image.isEmpty());
}

void TestKanjiDictionary::setsSlots_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("result");
    // After slot 5 was set to (400, 500): what slot 5 holds then (-1: unchanged).
    QTest::addColumn<int>("base5");
    QTest::addColumn<int>("high5");
    QTest::addColumn<bool>("bound5");

    // A high below the base is accepted with 0, but it unbinds the slot and zeroes both values.
    QTest::newRow("5 high below base disables") << 5 << 500 << 400 << 0 << 0 << 0 << false;
    // Base 0 is valid, so slot 5 stays bound with the new range 0 to 10.
    QTest::newRow("5 reset") << 5 << 0 << 10 << 0 << 0 << 10 << true;
    // A base of -1 also disables the slot, while -2 below is rejected as an error.
    QTest::newRow("5 negative disables") << 5 << -1 << 10 << 0 << 0 << 0 << false;
    // Out-of-range values are rejected with -1030, and slot 5 keeps (400, 500) along with its
    // search.
    QTest::newRow("5 high over 1000") << 5 << 0 << 1001 << -1030 << 400 << 500 << true;
    QTest::newRow("5 base below -1") << 5 << -2 << 10 << -1030 << 400 << 500 << true;
    // Slot numbers 20 and -3 are outside the range and are rejected in the same way.
    QTest::newRow("slot 20") << 20 << 0 << 10 << -1030 << 400 << 500 << true;
    QTest::newRow("slot -3") << -3 << 0 << 10 << -1030 << 400 << 500 << true;
    // Slots -1 and -2 return 0, yet they touch neither slot 5 nor the running search.
    QTest::newRow("slot -1 ignored") << -1 << 500 << 500 << 0 << 400 << 500 << true;
    QTest::newRow("slot -2 ignored") << -2 << 600 << 600 << 0 << 400 << 500 << true;
    // Slot 7 is accepted but stays unbound, because the fixture has no image for it.
    QTest::newRow("slot 7 has no image") << 7 << 0 << 10 << 0 << 400 << 500 << true;
}

void TestKanjiDictionary::setsSlots()
{
    QFETCH(int, slot);
    QFETCH(int, base);
    QFETCH(int, high);
    QFETCH(int, result);
    QFETCH(int, base5);
    QFETCH(int, high5);
    QFETCH(bool, bound5);

    KanjiDictionary dictionary(m_images.images);
    // Slot 5 is bound first and a search started, so the last check can tell whether the call
    // under test ended fetching.
    QCOMPARE(dictionary.setDictionarySlot(5, 400, 500), 0);
    QVERIFY(dictionary.startSearch(0, 0, QStringLiteral("かき")) == 1);
    QCOMPARE(dictionary.setDictionarySlot(slot, base, high), result);
    const KanjiDictionary::SlotState five = dictionary.slotState(5);
    QCOMPARE(five.base, base5);
    QCOMPARE(five.high, high5);
    QCOMPARE(five.image == m_images.images[5].data, bound5);
    if (!bound5)
        QVERIFY(!five.image);
    // Whatever the row, slot 7 never gets an image.
    QVERIFY(!dictionary.slotState(7).image);
    // Every accepted change ends fetching from the last search; slots -1 and -2 change nothing.
    QCOMPARE(dictionary.fetchFoundWord().isNull(), result == 0 && slot >= 0);
}

void TestKanjiDictionary::storesApproximations_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QList<int>>("tables");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<int>("count");

    // One source character with a replacement of one to three characters is the only shape
    // accepted; the other shapes return -1034 and store nothing.
    QTest::newRow("pair") << "a"
                          << "abc" << QList<int>() << QList<int> { 0 } << 1;
    QTest::newRow("two-character source") << "ab"
                                          << "c" << QList<int>() << QList<int> { -1034 } << 0;
    QTest::newRow("four-character replacement") << "a"
                                                << "abcd" << QList<int>() << QList<int> { -1034 } << 0;
    QTest::newRow("empty replacement") << "a" << QString() << QList<int>() << QList<int> { -1034 } << 0;
    // Tables 0 and 1 together store 52 pairs.
    QTest::newRow("tables 0 and 1") << QString() << QString() << QList<int> { 0, 1 } << QList<int> { 0, 0 } << 52;
    // Table 2 stores 110 pairs. A second use would make 220, over the 200-pair limit, so it
    // returns -1290 and the count stays at 110.
    QTest::newRow("table 2 twice") << QString() << QString() << QList<int> { 2, 2 } << QList<int> { 0, -1290 } << 110;
    QTest::newRow("tables 3 and 4") << QString() << QString() << QList<int> { 3, 4 } << QList<int> { 0, 0 } << 147;
    // Tables 5 and -1 are rejected with -1034.
    QTest::newRow("table 5") << QString() << QString() << QList<int> { 5 } << QList<int> { -1034 } << 0;
    QTest::newRow("table -1") << QString() << QString() << QList<int> { -1 } << QList<int> { -1034 } << 0;
}

void TestKanjiDictionary::storesApproximations()
{
    QFETCH(QString, source);
    QFETCH(QString, replacement);
    QFETCH(QList<int>, tables);
    QFETCH(QList<int>, results);
    QFETCH(int, count);

    KanjiDictionary dictionary(m_images.images);
    // Rows without tables test a single pair; the others apply each table in turn and check each
    // result.
    if (tables.isEmpty()) {
        QCOMPARE(dictionary.addApproximation(source, replacement), results.first());
    } else {
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(dictionary.useApproximationTable(tables.at(i)), results.at(i));
    }
    QCOMPARE(dictionary.approximationCount(), count);
    // Clearing empties the store, whatever filled it.
    dictionary.clearApproximations();
    QCOMPARE(dictionary.approximationCount(), 0);
}

void TestKanjiDictionary::approximationsWidenThePrefixSearch()
{
    KanjiDictionary dictionary(m_images.images);
    enablePrediction(dictionary);
    // Without approximations, かっこ matches no reading, so the search finds nothing and fetching
    // gives null at once.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("かっこ")), 0);
    QVERIFY(dictionary.fetchFoundWord().isNull());

    // Table 4 lets か also match が.
    QCOMPARE(dictionary.useApproximationTable(4), 0);
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("かっこ")), 1);
    QStringList found = fetchAll(dictionary);
    found.removeDuplicates(); // the first word of a prefix search may come twice
    QCOMPARE(found, QStringList { QStringLiteral("がっこう 学校") });

    // The 200th pair is the last one stored.
    QCOMPARE(dictionary.useApproximationTable(2), 0);
    // Tables 4 and 2 together leave 147 pairs.
    QCOMPARE(dictionary.approximationCount(), 147);
    // 53 more pairs bring the count to exactly 200.
    for (int i = 147; i < 200; ++i)
        QCOMPARE(dictionary.addApproximation(QStringLiteral("z"), QStringLiteral("y")), 0);
    // The 201st pair is refused with -1290, and the count stays at 200.
    QCOMPARE(dictionary.addApproximation(QStringLiteral("z"), QStringLiteral("y")), -1290);
    QCOMPARE(dictionary.approximationCount(), 200);
}

void TestKanjiDictionary::checksSearchArguments_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("result");

    // An empty key, an operation outside 0 to 2 or an order outside 0 to 1 all return -1220.
    QTest::newRow("empty key") << 0 << 0 << QString() << -1220;
    QTest::newRow("operation 3") << 3 << 0 << "かい" << -1220;
    QTest::newRow("operation -1") << -1 << 0 << "かい" << -1220;
    QTest::newRow("order 2") << 1 << 2 << "かい" << -1220;
    // A key over 50 characters is not an argument error here; it only finds nothing, like the
    // 50-character one.
    QTest::newRow("51 characters") << 1 << 0 << QString(51, QChar(u'か')) << 0;
    QTest::newRow("50 characters") << 1 << 0 << QString(50, QChar(u'か')) << 0;
    QTest::newRow("prefix") << 1 << 0 << "かい" << 1;
    QTest::newRow("exact") << 0 << 0 << "かい" << 1;
    // Order 1 with an exact search finds nothing, where order 0 finds かい.
    QTest::newRow("no exact search by reading") << 0 << 1 << "かい" << 0;
    QTest::newRow("nothing found") << 1 << 0 << "ぬ" << 0;
}

void TestKanjiDictionary::checksSearchArguments()
{
    QFETCH(int, operation);
    QFETCH(int, order);
    QFETCH(QString, key);
    QFETCH(int, result);

    KanjiDictionary dictionary(m_images.images);
    enablePrediction(dictionary);
    // A successful search runs first, so each row shows what the next startSearch does to
    // fetching.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("か")), 1);
    QCOMPARE(dictionary.startSearch(operation, order, key), result);
    // Only a search that found something may be fetched from.
    if (result >= 0)
        QCOMPARE(dictionary.fetchFoundWord().isNull(), result == 0);
}

void TestKanjiDictionary::fetchesOnlyReadingsOfTheAskedLength()
{
    KanjiDictionary dictionary(m_images.images);
    enablePrediction(dictionary);
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("か")), 1);
    // A length of 2 keeps just the three words whose readings have two characters.
    QStringList two = fetchAll(dictionary, 2);
    two.removeDuplicates();
    two.sort();
    QCOMPARE(two, (QStringList { QStringLiteral("かい 会"), QStringLiteral("かい 貝"), QStringLiteral("かき 柿") }));

    // Starting the same search again resets fetching, and length 0 lists all nine distinct words
    // whose readings begin with か.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("か")), 1);
    QStringList all = fetchAll(dictionary);
    all.removeDuplicates();
    QVERIFY(all.contains(QStringLiteral("かいしゃいん 会社員")));
    QVERIFY(all.contains(QStringLiteral("かいもの 買い物")));
    QVERIFY(all.contains(QStringLiteral("か 蚊")));
    QCOMPARE(all.size(), 9);
}

void TestKanjiDictionary::keepsCharactersOutsideTheBasicPlane()
{
    KanjiDictionary dictionary(m_images.images);
    enablePrediction(dictionary);
    // The candidate 𠮷 lies outside the basic plane and must come back whole as its surrogate pair,
    // not cut to one code unit.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("よ")), 1);
    const QSharedPointer<KanjiWord> word = dictionary.fetchFoundWord();
    QVERIFY(word);
    QCOMPARE(word->candidate, QStringLiteral("𠮷"));
    QCOMPARE(word->reading, QStringLiteral("よし"));
    QCOMPARE(word->partOfSpeech, PartOfSpeechPair(Noun, NounRight));
    // Its frequency falls within the 100 to 400 range that enablePrediction gives slots 0 and 1.
    QVERIFY(word->frequency >= 100 && word->frequency <= 400);
}

void TestKanjiDictionary::followsThePreviousWordUntilTheNextLinkedSearch()
{
    KanjiDictionary dictionary(m_images.images);
    enablePrediction(dictionary);
    // Before any linked search the word list takes no part.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("かな")), 0);

    // The stored phrase 私は: は follows 私; of the word list what may follow a noun.
    const KanjiWord watashi(0, QStringLiteral("私"), QStringLiteral("わたし"), PartOfSpeechPair(Noun, NounRight), 0, 0);
    // Operation 2 with an empty key lists what may follow 私: the stored は first, then かな from the
    // word list.
    QCOMPARE(dictionary.startLinkedSearch(2, 0, QString(), watashi), 1);
    QCOMPARE(fetchAll(dictionary), (QStringList { QStringLiteral("は は"), QStringLiteral("かな かな") }));
    // A linked search accepts operation 2 here but rejects operation 1 as an argument error.
    QCOMPARE(dictionary.startLinkedSearch(1, 0, QString(), watashi), -1220);

    // Plain searches keep following the noun: the word list offers what may follow it.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("かな")), 1);
    QCOMPARE(fetchAll(dictionary), QStringList { QStringLiteral("かな かな") });
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("かい")), 1);
    // Among the かい words, 回 is not offered after the noun.
    QVERIFY(!fetchAll(dictionary).contains(QStringLiteral("かい 回")));
}

void TestKanjiDictionary::readsPartsOfSpeech_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    // The expected (left, right) pair for each of kinds 0 to 9, in kind order.
    const int expected[10][2]
        = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 0, 8 }, { 12, 9 }, { 0, 9 }, { 5, 2 }, { 11, 3 }, { 6, 4 }, { 7, 8 } };
    for (int kind = 0; kind < 10; ++kind)
        QTest::addRow("kind %d", kind) << kind << expected[kind][0] << expected[kind][1];
    // A kind outside 0 to 9 returns -1042 as left and -1043 as right.
    QTest::newRow("kind 10") << 10 << -1042 << -1043;
    QTest::newRow("kind -1") << -1 << -1042 << -1043;
}

void TestKanjiDictionary::readsPartsOfSpeech()
{
    QFETCH(int, kind);
    QFETCH(int, left);
    QFETCH(int, right);

    KanjiDictionary dictionary(m_images.images);
    QCOMPARE(dictionary.partOfSpeech(kind), PartOfSpeechPair(left, right));
}

void TestKanjiDictionary::buildsTheConnectionMatrix()
{
    KanjiDictionary dictionary(m_images.images);
    const QList<QBitArray> rows = dictionary.connectionRows();
    // There is one row per left part of speech plus row 0, and each row has one bit per right part
    // of speech plus bit 0.
    QCOMPARE(rows.size(), LeftCount + 1);
    const kjdc::Rules rules = kanjifixture::rules();
    for (int left = 0; left <= LeftCount; ++left) {
        QCOMPARE(rows.at(left).size(), RightCount + 1);
        // Bit 0 of every row and every bit of row 0 stay clear. Otherwise, bit right of row left
        // mirrors bit left - 1 of byRight entry right - 1, so left 3 and right 5 read byRight[4]
        // bit 2.
        QVERIFY(!rows.at(left).testBit(0));
        for (int right = 1; right <= RightCount; ++right) {
            const bool allowed = left > 0 && rules.byRight.at(right - 1).testBit(left - 1);
            QVERIFY2(rows.at(left).testBit(right) == allowed, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        }
    }
}

void TestKanjiDictionary::leavesRefusedImagesUnbound()
{
    Images broken = m_images;
    // Setting byte 8 of slot 0's image to an unknown type makes the dictionary refuse that image;
    // the rule image also loses its last byte.
    broken.data[0][8] = 0x7F; // an unknown type
    broken.data[KanjiRuleImage].chop(1); // the trailer cut short
    broken.bind();
    KanjiDictionary dictionary(broken.images);
    enablePrediction(dictionary);
    // Slot 0 stays unbound although enablePrediction asked for it, while slot 1 binds as usual.
    QVERIFY(!dictionary.slotState(0).image);
    QCOMPARE(dictionary.slotState(1).image, static_cast<const void *>(broken.images[1].data));
    // The search still works on the images that were accepted.
    QCOMPARE(dictionary.startSearch(1, 0, QStringLiteral("かい")), 1);
    QStringList found = fetchAll(dictionary);
    found.removeDuplicates();
    found.sort();
    QCOMPARE(found,
        (QStringList { QStringLiteral("かいけい 会計"), QStringLiteral("かいしゃいん 会社員"),
            QStringLiteral("かいもの 買い物") }));

    // Without the rule image, parts of speech read as (0, 0) and the matrix is a single empty row.
    QCOMPARE(dictionary.partOfSpeech(6), PartOfSpeechPair(0, 0));
    QCOMPARE(dictionary.connectionRows(), QList<QBitArray> { QBitArray() });
}

void TestKanjiDictionary::bindsTheBuiltInImages()
{
    // Every built-in image exists.
    for (int index = 0; index < KanjiImageCount; ++index)
        QVERIFY(kanjiBuiltinImage(index).data);
    KanjiDictionary dictionary;
    // The default constructor takes the built-in images, and slot n binds built-in image n.
    for (int slot = 0; slot < 7; ++slot) {
        QCOMPARE(dictionary.setDictionarySlot(slot, 0, 1000), 0);
        QCOMPARE(dictionary.slotState(slot).image, static_cast<const void *>(kanjiBuiltinImage(slot).data));
    }
    // The built-in rule image gives a matrix of more than 100 rows and a nonzero left part of
    // speech for kind 6.
    QVERIFY(dictionary.connectionRows().size() > 100);
    QVERIFY(dictionary.partOfSpeech(6).left > 0);

    dictionary.clearDictionarySlots();
    // With only slot 5 bound, an exact search for がっこう must rank 学校 among its first three words.
    dictionary.setDictionarySlot(5, 400, 500);
    QCOMPARE(dictionary.startSearch(0, 0, QStringLiteral("がっこう")), 1);
    QStringList candidates;
    while (const QSharedPointer<KanjiWord> word = dictionary.fetchFoundWord())
        candidates << word->candidate;
    QVERIFY2(candidates.mid(0, 3).contains(QStringLiteral("学校")), qPrintable(candidates.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestKanjiDictionary)
#include "tst_kanjidictionary.moc"
