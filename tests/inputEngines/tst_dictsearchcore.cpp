// The search core: frequency scaling, merging across slots, error codes, the incremental caches and their overflow,
// cached prefix searches against a plain filter, next-word searches and the previous word.

#include "kjdcharness.h"
#include "kjdcwriter.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using kjdc::Word;

namespace {

// Builds a test word. left and right default to 1 and linked to false; only the next-word and
// previous-word tests change them.
Word word(const QString &reading, const QString &candidate, int level, int left = 1, int right = 1, bool linked = false)
{
    Word w;
    w.reading = reading;
    w.candidate = candidate;
    w.level = level;
    w.left = left;
    w.right = right;
    w.linked = linked;
    return w;
}

// Writes the words to an indexed image with readings stored. Type 4 is used unless a test passes
// another type, as scaling does with 0.
QByteArray indexed(const QVector<Word> &words, quint32 type = 4)
{
    kjdc::IndexedOptions options;
    options.type = type;
    options.storeReadings = true;
    return kjdc::writeIndexed(words, options);
}

// Keeps only the candidate texts in fetch order, so results can be compared as string lists.
QStringList candidates(const QVector<KjdcFound> &found)
{
    QStringList out;
    for (const KjdcFound &f : found)
        out.append(f.candidate);
    return out;
}

// Every way of writing key with the approximation pairs (one code unit each way).
QStringList expansions(const QString &key, const QVector<QPair<QChar, QChar>> &pairs)
{
    QStringList out = { QString() };
    // Each key character multiplies the list. For "かき" with か→が and き→ぎ, the first pass gives か, が
    // and the second gives かき, かぎ, がき, がぎ.
    for (QChar c : key) {
        QStringList next;
        for (const QString &head : out) {
            next.append(head + c);
            for (const auto &pair : pairs) {
                if (pair.first == c)
                    next.append(head + pair.second);
            }
        }
        // Every form has exactly as many units as key, because each replacement is one code unit.
        out = next;
    }
    return out;
}

} // namespace

// Each test builds its own harness. Tests that reuse one harness across starts do so to check what
// carries over between searches.
class TestDictSearchCore : public QObject
{
    Q_OBJECT

private slots:
    void scaling_data();
    void scaling();
    void mergingAcrossSlots();
    void errorCodes();
    void cachesKeptAndRebuilt();
    void overflowRetry();
    void cachedPrefixMatchesFilter_data();
    void cachedPrefixMatchesFilter();
    void typedCharactersFirst();
    void longerReplacement();
    void orderByReading();
    void nextWordSearch();
    void previousWord();
};

void TestDictSearchCore::scaling_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("frequency");
    // The expected values fit base + (high − base) × level / 63, truncated. For example, 400 + 100
    // × 62 / 63 = 498, and for 0–10, 10 × 6 / 63 = 0 while 10 × 7 / 63 = 1.
    QTest::newRow("400-500, 62") << 400 << 500 << 62 << 498;
    QTest::newRow("400-500, 63") << 400 << 500 << 63 << 500;
    QTest::newRow("400-500, 0") << 400 << 500 << 0 << 400;
    QTest::newRow("0-10, 0") << 0 << 10 << 0 << 0;
    QTest::newRow("0-10, 6") << 0 << 10 << 6 << 0;
    QTest::newRow("0-10, 7") << 0 << 10 << 7 << 1;
    QTest::newRow("245-245, 40") << 245 << 245 << 40 << 245;
}

void TestDictSearchCore::scaling()
{
    QFETCH(int, base);
    QFETCH(int, high);
    QFETCH(int, level);
    QFETCH(int, frequency);
    KjdcHarness h;
    // A one-word type-0 image goes in slot 5. start returns 1 when words are found and 0 when none
    // are, as the tests below use it.
    h.setSlot(5, indexed({ word("き", "木", level) }, 0), base, high);
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("き")), 1);
    const QVector<KjdcFound> found = h.fetch();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().frequency, frequency);
}

void TestDictSearchCore::mergingAcrossSlots()
{
    // Levels 0 to 6 of a 0-10 slot all scale to 0: they tie with each other and with a 0-0 slot.
    KjdcHarness h;
    // Both slot 1 words scale to 0, the 0–0 slot gives 気 0 and slot 7 gives 期 300. So 期 leads and
    // the three ties follow by slot, with slot 1 keeping its image order.
    h.setSlot(1, indexed({ word("き", "木", 6), word("き", "黄", 0) }), 0, 10);
    h.setSlot(3, indexed({ word("き", "気", 63) }), 0, 0);
    h.setSlot(7, indexed({ word("き", "期", 63) }), 300, 300);
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("き")), 1);
    QVector<KjdcFound> found = h.fetch();
    QCOMPARE(candidates(found), QStringList({ "期", "木", "黄", "気" }));
    QCOMPARE(found[0].slot, 7);
    QCOMPARE(found[3].slot, 3);
    // The same images in the other slots: the lower slot still wins the tie.
    KjdcHarness swapped;
    swapped.setSlot(3, indexed({ word("き", "木", 6), word("き", "黄", 0) }), 0, 10);
    swapped.setSlot(1, indexed({ word("き", "気", 63) }), 0, 0);
    QCOMPARE(swapped.start(DscExact, 0, QStringLiteral("き")), 1);
    QCOMPARE(candidates(swapped.fetch()), QStringList({ "気", "木", "黄" }));
    // A slot whose key is longer than half its longest reading takes no part.
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("きき")), 0);
    // The low four bits of a cursor's state hold its status: here not applicable rather than
    // merely empty.
    QCOMPARE(h.condition->cursors[1].state & 0x0F, int(DscCursorNotApplicable));
    // The operation of the last fetch is kept in the cursor's state.
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("き")), 1);
    h.fetch(1);
    // The high four bits hold the operation, prefix here, for slot 7.
    QCOMPARE(h.condition->cursors[7].state >> 4, int(DscPrefix));
}

void TestDictSearchCore::errorCodes()
{
    // One image is reused in every setSlot call, so only the limits and arguments vary.
    const QByteArray image = indexed({ word("き", "木", 6) });
    KjdcHarness h;
    h.setSlot(0, image, 0, 10);
    // 51 units is one more than the accepted key length, as the 50-unit key further down shows.
    const QString longKey(51, QChar(u'き'));
    QCOMPARE(quint32(h.start(DscExact, 0, longKey)), 0xFFFF8623u);
    // The second key is length-checked too and fails with its own code.
    QCOMPARE(quint32(h.start(DscPrefix, 0, QStringLiteral("き"), longKey)), 0xFFFF8C23u);
    // Operation 3 and mode 2 are outside the accepted values.
    QCOMPARE(quint32(h.start(3, 0, QStringLiteral("き"))), 0xFFFF8923u);
    QCOMPARE(quint32(h.start(0, 2, QStringLiteral("き"))), 0xFFFF8A23u);
    QCOMPARE(h.start(DscExact, 0, QString(50, QChar(u'き'))), 0); // 50 units are fine

    // A null context and a null condition are each rejected with a separate code.
    QCOMPARE(quint32(dscSearchWords(nullptr, h.condition.get())), 0xFFFFAE23u);
    QCOMPARE(quint32(dscSearchWords(h.context.get(), nullptr)), 0xFFFF8D23u);
    h.condition->key = nullptr;
    // Nulling the key makes the direct call fail. The following start supplies a key again before
    // set is nulled.
    QCOMPARE(quint32(dscSearchWords(h.context.get(), h.condition.get())), 0xFFFF8123u);
    h.start(DscExact, 0, QStringLiteral("き"));
    h.condition->set = nullptr;
    QCOMPARE(quint32(dscSearchWords(h.context.get(), h.condition.get())), 0xFFFF8023u);

    // The limits are checked on start: a base above high is refused, and so is a high of 1001.
    h.setSlot(0, image, 11, 10);
    QCOMPARE(quint32(h.start(DscExact, 0, QStringLiteral("き"))), 0xFFFFAB23u);
    h.setSlot(0, image, 0, 1001);
    QCOMPARE(quint32(h.start(DscExact, 0, QStringLiteral("き"))), 0xFFFFAB23u);
    // Slot 0 is restored first, so a rule image in word slot 9 is the only fault left.
    h.setSlot(0, image, 0, 10);
    h.setSlot(9, kjdc::writeRules(kjdc::Rules()), 0, 10);
    QCOMPARE(quint32(h.start(DscExact, 0, QStringLiteral("き"))), 0xFFFF8E3Cu); // a rule image in a word slot
    // An empty image with zero limits clears slot 9 again.
    h.setSlot(9, QByteArray(), 0, 0);

    QCOMPARE(h.start(DscExact, 0, QStringLiteral("き")), 1);
    FoundWord found;
    // dscNextWord rejects a null output word and a null context.
    QCOMPARE(quint32(dscNextWord(h.context.get(), h.condition.get(), nullptr)), 0xFFFF8524u);
    QCOMPARE(quint32(dscNextWord(nullptr, h.condition.get(), &found)), 0xFFFFAE24u);
    QCOMPARE(dscNextWord(h.context.get(), h.condition.get(), &found), 1);
    quint8 buffer[DscTextBytes];
    // For the one-unit reading き, a 3-byte buffer fails and 4 bytes succeed. The candidate 木 fails
    // at 2 and succeeds at 4.
    QCOMPARE(quint32(dscReadingText(h.context.get(), &found, buffer, 3)), 0xFFFF942Au);
    QCOMPARE(dscReadingText(h.context.get(), &found, buffer, 4), 1);
    QCOMPARE(quint32(dscCandidateText(h.context.get(), &found, buffer, 2)), 0xFFFF942Bu);
    QCOMPARE(dscCandidateText(h.context.get(), &found, buffer, 4), 1);
    QCOMPARE(quint32(dscReadingText(h.context.get(), nullptr, buffer, 4)), 0xFFFF852Au);
    QCOMPARE(quint32(dscSetPreviousWord(nullptr, &found)), 0xFFFFAE40u);
    QCOMPARE(quint32(dscResetLink(nullptr)), 0xFFFFAE41u);
    // The slot holds only one matching word, so the second fetch returns 0.
    QCOMPARE(dscNextWord(h.context.get(), h.condition.get(), &found), 0);
    // A previous word needs the rule image.
    h.setPrevious(1, 1);
    // Setting any previous word makes start require a rule image, and this harness has none.
    QCOMPARE(quint32(h.start(DscExact, 0, QStringLiteral("き"))), 0xFFFF8823u);
}

void TestDictSearchCore::cachesKeptAndRebuilt()
{
    KjdcHarness h;
    // Three readings start with か, two of them with かき, and さか starts elsewhere.
    h.setSlot(0,
        indexed({ word("かき", "柿", 30), word("かきくけ", "書", 20), word("かさ", "傘", 10), word("さか", "坂", 5) }),
        0, 63);
    // A reference to the harness's slot 0 cache, so each check sees what the latest start left.
    const SearchCache &cache = h.caches[0];
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("か")), 1);
    // positions counts one cached range list per key character.
    QCOMPARE(int(cache.positions), 1);
    h.caches[0].ranges[0].keyUnits = 77; // a mark the indexed search does not touch
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("かき")), 1);
    QCOMPARE(int(cache.positions), 2);
    QCOMPARE(int(cache.ranges[0].keyUnits), 77); // position 0 kept
    // The first result is the word picked by literal match and may come again, so mid(1) drops it.
    // Then 柿 at level 30 precedes 書 at 20.
    QCOMPARE(candidates(h.fetch()).mid(1), QStringList({ "柿", "書" }));
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("かきく")), 1);
    QCOMPARE(int(cache.ranges[0].keyUnits), 77);
    // Only 書 matches かきく, once as the leading word and once in frequency order.
    QCOMPARE(candidates(h.fetch()), QStringList({ "書", "書" }));
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("かさ")), 1); // shares position 0 only
    QCOMPARE(int(cache.ranges[0].keyUnits), 77);
    QCOMPARE(candidates(h.fetch()).last(), QStringLiteral("傘"));
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("さ")), 1); // another first character: all rebuilt
    // The rebuild wipes the mark, so keyUnits back at 0 shows position 0 was recomputed.
    QCOMPARE(int(cache.ranges[0].keyUnits), 0);
    QCOMPARE(int(cache.positions), 1);
    QCOMPARE(candidates(h.fetch()).last(), QStringLiteral("坂"));
    // An exact search leaves the lists alone; a shorter key keeps what it shares.
    h.caches[0].ranges[0].keyUnits = 77;
    QCOMPARE(h.start(DscExact, 0, QStringLiteral("さか")), 1);
    // The exact search leaves positions at 1.
    QCOMPARE(int(cache.positions), 1);
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("さ")), 1);
    // Prefix さ shares position 0 with the cached list, so the mark survives.
    QCOMPARE(int(cache.ranges[0].keyUnits), 77);
}

void TestDictSearchCore::overflowRetry()
{
    // 餓鬼 can only be reached through the か→が approximation.
    const QVector<Word> words
        = { word("かき", "柿", 30), word("がき", "餓鬼", 50), word("かさ", "傘", 10), word("さか", "坂", 5) };
    // The same checks run against an indexed image and a record image.
    for (const QByteArray &image : { indexed(words), kjdc::writeRecords(words, kjdc::RecordOptions()) }) {
        KjdcHarness h;
        h.setSlot(2, image, 0, 63);
        // Adding the same pair DscMaxApproximations times overfills the position-0 range list.
        for (int i = 0; i < DscMaxApproximations; ++i)
            h.addApproximation(QStringLiteral("か"), QStringLiteral("が"));
        // 1 + 200 ranges at position 0: searched again without approximations.
        QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("か")), 1);
        // Bit 0 of the flags records that the cache was rebuilt without approximations.
        QCOMPARE(h.caches[2].flags & 0x01, 1);
        // After the retry, this span of the bounds holds a single range.
        QCOMPARE(h.caches[2].bounds[2] - h.caches[2].bounds[1], 1);
        QStringList found = candidates(h.fetch());
        // Duplicates are removed because the leading word may repeat. 餓鬼 is absent because the
        // retry dropped the approximations.
        found.removeDuplicates();
        std::sort(found.begin(), found.end());
        QCOMPARE(found, QStringList({ "傘", "柿" }));
        // The next search start switches approximations on again (a new list makes the front forget the key).
        h.clearApproximations();
        h.addApproximation(QStringLiteral("か"), QStringLiteral("が"));
        // Zeroing previousKey makes the next start treat か as a new key rather than a
        // continuation.
        h.set->previousKey[0] = h.set->previousKey[1] = 0;
        QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("か")), 1);
        // One approximation fits, so the flag stays clear and 餓鬼 comes back.
        QCOMPARE(h.caches[2].flags & 0x01, 0);
        found = candidates(h.fetch());
        found.removeDuplicates();
        std::sort(found.begin(), found.end());
        QCOMPARE(found, QStringList({ "傘", "柿", "餓鬼" }));
    }
}

void TestDictSearchCore::cachedPrefixMatchesFilter_data()
{
    QTest::addColumn<bool>("records");
    QTest::addColumn<bool>("approximations");
    QTest::newRow("indexed") << false << false;
    QTest::newRow("indexed, approximations") << false << true;
    QTest::newRow("records") << true << false;
    QTest::newRow("records, approximations") << true << true;
}

void TestDictSearchCore::cachedPrefixMatchesFilter()
{
    QFETCH(bool, records);
    QFETCH(bool, approximations);
    // The alphabet mixes plain kana with their voiced and half-voiced forms, so the approximation
    // pairs have something to match.
    const QString alphabet = QStringLiteral("かがきぎくぐはばぱしじ");
    // A fixed seed keeps the word list the same on every run.
    QRandomGenerator random(20261214);
    QVector<Word> words;
    QSet<QString> readingSet;
    for (int i = 0; i < 400; ++i) {
        QString reading;
        const int length = 1 + int(random.bounded(5));
        for (int k = 0; k < length; ++k)
            reading.append(alphabet[int(random.bounded(alphabet.size()))]);
        // The candidates W0 to W399 are unique, so any missing or extra word shows up in the
        // comparison.
        words.append(word(reading, QStringLiteral("W%1").arg(i), int(random.bounded(64))));
        readingSet.insert(reading);
    }
    kjdc::RecordOptions recordOptions;
    // A non-default record size and ring start run the record layout with other parameters.
    recordOptions.recordSize = 11;
    recordOptions.ringStart = 17;
    const QByteArray image = records ? kjdc::writeRecords(words, recordOptions) : indexed(words);
    QVERIFY(!image.isEmpty());
    // The image must pass dscVerifyImage before any search.
    QCOMPARE(dscVerifyImage(reinterpret_cast<const quint8 *>(image.constData()), quint32(image.size())), 0);
    // は has two replacements, so expansions gives three forms for it.
    const QVector<QPair<QChar, QChar>> pairs = { { u'か', u'が' }, { u'き', u'ぎ' }, { u'く', u'ぐ' }, { u'は', u'ば' },
        { u'は', u'ぱ' }, { u'し', u'じ' } };
    KjdcHarness h;
    h.setSlot(0, image, 100, 400);
    if (approximations) {
        for (const auto &pair : pairs)
            h.addApproximation(QString(pair.first), QString(pair.second));
    }
    // Sorting fixes the sampled subset, since QSet iteration order is not fixed.
    QStringList readings(readingSet.cbegin(), readingSet.cend());
    std::sort(readings.begin(), readings.end());
    int checked = 0;
    // Only every seventh reading is typed, which keeps the run short but still above the floor of
    // 100 checked keys.
    for (int r = 0; r < readings.size(); r += 7) {
        // Typed character by character, so the caches carry over.
        for (int n = 1; n <= readings[r].size(); ++n) {
            const QString key = readings[r].left(n);
            // The expected list is built by brute force. Forms all have the key's length and
            // differ from each other, so a reading starts with at most one of them and each word
            // counts at most once.
            const QStringList forms = approximations ? expansions(key, pairs) : QStringList({ key });
            QStringList expected;
            for (int i = 0; i < words.size(); ++i) {
                for (const QString &form : forms) {
                    if (words[i].reading.startsWith(form))
                        expected.append(words[i].candidate);
                }
            }
            // start returns 0 when nothing matches; only negative codes fail the test.
            QVERIFY(h.start(DscPrefix, 0, key) >= 0);
            const QVector<KjdcFound> found = h.fetch();
            QStringList got = candidates(found);
            // The leading word is dropped only when it appears again later.
            if (got.size() > 1 && got.indexOf(got.first(), 1) > 0)
                got.removeFirst(); // the prepared word may come again
            // By frequency after the first word, which is chosen by its literal match.
            for (int i = 2; i < found.size(); ++i)
                QVERIFY2(found[i].frequency <= found[i - 1].frequency || i == 1, qPrintable(key));
            // Both lists are sorted because only membership is compared here.
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            QCOMPARE(got, expected);
            ++checked;
        }
    }
    QVERIFY(checked > 100);
}

void TestDictSearchCore::typedCharactersFirst()
{
    KjdcHarness h;
    // 傘 is the only literal match for か. 画さ and 額 arrive through the approximation with higher
    // levels.
    h.setSlot(0, indexed({ word("かさ", "傘", 10), word("がさ", "画さ", 60), word("がく", "額", 40) }), 0, 63);
    h.addApproximation(QStringLiteral("か"), QStringLiteral("が"));
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("か")), 1);
    // The typed characters' best word first, then by frequency (that word may come again).
    QCOMPARE(candidates(h.fetch()), QStringList({ "傘", "画さ", "額", "傘" }));
    // Across slots: the literal match decides before the frequency.
    h.setSlot(1, indexed({ word("がい", "害", 63) }), 500, 600);
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("か")), 1);
    QCOMPARE(candidates(h.fetch()).first(), QStringLiteral("傘"));
}

void TestDictSearchCore::longerReplacement()
{
    KjdcHarness h;
    h.setSlot(0, indexed({ word("ははおや", "母親", 10), word("ぱん", "パン", 20) }), 0, 63);
    // The replacement has two units for one typed unit.
    h.addApproximation(QStringLiteral("ぱ"), QStringLiteral("はは"));
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("ぱ")), 1);
    // Duplicates are removed because the leading word may repeat.
    QStringList found = candidates(h.fetch());
    found.removeDuplicates();
    QCOMPARE(found, QStringList({ "パン", "母親" }));
    QCOMPARE(h.start(DscPrefix, 0, QStringLiteral("ぱお")), 1);
    // ぱお matches ははお through the replacement, so 母親 becomes the leading word.
    QCOMPARE(candidates(h.fetch()).first(), QStringLiteral("母親"));
}

void TestDictSearchCore::orderByReading()
{
    KjdcHarness h;
    h.setSlot(0, indexed({ word("かさ", "傘", 10), word("かき", "柿", 60) }), 0, 63);
    // Slot 2 holds level-0 records alongside the indexed slot, so the reading order has to span
    // both kinds of image.
    h.setSlot(
        2, kjdc::writeRecords({ word("かく", "書く", 0), word("かき", "夏季", 0) }, kjdc::RecordOptions()), 0, 63);
    QCOMPARE(h.start(DscPrefix, DscByReading, QStringLiteral("か")), 1);
    QStringList readings;
    for (const KjdcFound &f : h.fetch())
        readings.append(f.reading + f.candidate);
    // Results are ordered by reading, not frequency. For the shared reading かき, 柿 from slot 0
    // precedes 夏季 from slot 2.
    QCOMPARE(readings, QStringList({ "かき柿", "かき夏季", "かく書く", "かさ傘" }));
}

void TestDictSearchCore::nextWordSearch()
{
    // Order matters: a next word is the record right after a match for the previous word, and only
    // linked records are returned.
    const QVector<Word> words = {
        word("きょう", "今日", 0),
        word("は", "は", 0, 2, 2, true),
        word("きょう", "京", 0),
        word("と", "都", 0),
        word("きょう", "今日", 0),
        word("も", "も", 0, 3, 3, true),
        word("あした", "明日", 0, 1, 1),
        word("きょう", "今日", 0),
    };
    kjdc::RecordOptions options;
    options.recordSize = 9;
    const QByteArray image = kjdc::writeRecords(words, options);
    KjdcHarness h;
    h.setSlot(2, image, 0, 70);
    // The second key is the previous word's candidate, so reading and candidate together choose
    // which records to follow.
    QCOMPARE(h.start(DscNextWordSearch, 0, QStringLiteral("きょう"), QStringLiteral("今日")), 1);
    const QVector<KjdcFound> found = h.fetch();
    QStringList texts;
    for (const KjdcFound &f : found)
        texts.append(f.reading + QLatin1Char('/') + f.candidate);
    std::sort(texts.begin(), texts.end());
    QCOMPARE(texts, QStringList({ "は/は", "も/も" })); // 京 is followed by an unlinked word; the last 今日 by none
    QCOMPARE(found.first().word.location.chain & 0xF0, 0x20);
    QCOMPARE(found.first().frequency >= found.last().frequency, true);
    // 京 is followed only by the unlinked と, so nothing is found.
    QCOMPARE(h.start(DscNextWordSearch, 0, QStringLiteral("きょう"), QStringLiteral("京")), 0);
    // Mode 1 finds nothing for a next-word search.
    QCOMPARE(h.start(DscNextWordSearch, 1, QStringLiteral("きょう"), QStringLiteral("今日")), 0);
    // Indexed dictionaries and the user variant take no part.
    kjdc::RecordOptions user = options;
    // The user record type is refused for next-word search, as is the indexed image placed in slot
    // 0.
    user.type = DscTypeUserRecords;
    h.setSlot(2, kjdc::writeRecords(words, user), 0, 70);
    h.setSlot(0, indexed(words), 0, 70);
    QCOMPARE(h.start(DscNextWordSearch, 0, QStringLiteral("きょう"), QStringLiteral("今日")), 0);
    QCOMPARE(h.condition->cursors[2].state & 0x0F, int(DscCursorNotApplicable));
    QCOMPARE(h.condition->cursors[0].state & 0x0F, int(DscCursorNotApplicable));
}

void TestDictSearchCore::previousWord()
{
    kjdc::Rules rules;
    // 200 left and 40 right classes; byRight holds one 200-bit row per right class.
    rules.leftCount = 200;
    rules.rightCount = 40;
    for (int r = 0; r < 40; ++r)
        rules.byRight.append(QBitArray(200));
    rules.byRight[36].setBit(0); // right 37: only left 1 may follow
    rules.byRight[31].setBit(1); // right 32: only left 2
    // When the previous word is 186/32, the values at classes 4 and 5, the context stores the
    // substitutes at 10 and 11 instead: 190/37.
    rules.classes[4] = 186;
    rules.classes[5] = 32;
    rules.classes[10] = 190;
    rules.classes[11] = 37;
    KjdcHarness h;
    h.setRules(kjdc::writeRules(rules));
    h.setSlot(3, kjdc::writeWordList({ word("の", "の", 10, 1, 1), word("が", "が", 10, 2, 2) }, true), 0, 63);
    // setPrevious takes the left class and then the right class, as the context fields show.
    h.setPrevious(186, 32);
    QCOMPARE(h.context->hasPreviousWord, quint8(1));
    QCOMPARE(h.context->previousLeft, quint16(190));
    QCOMPARE(h.context->previousRight, quint16(37));
    // With an empty key, the search lists words whose left class may follow the previous right
    // class. Right 37 allows left 1, so の.
    QCOMPARE(h.start(DscNextWordSearch, 0, QString()), 1);
    QCOMPARE(candidates(h.fetch()), QStringList({ "の" }));
    // 185/31 matches no substitute and is stored as given. Right 31 has no bits set, so nothing
    // may follow.
    h.setPrevious(185, 31);
    QCOMPARE(h.context->previousLeft, quint16(185));
    QCOMPARE(h.context->previousRight, quint16(31));
    QCOMPARE(h.start(DscNextWordSearch, 0, QString()), 0);
    // A null word clears the previous word, leaving nothing to connect to.
    QCOMPARE(dscSetPreviousWord(h.context.get(), nullptr), 0);
    QCOMPARE(h.context->hasPreviousWord, quint8(0));
    QCOMPARE(h.start(DscNextWordSearch, 0, QString()), 0);
    // Without substitutes in the rule image the parts of speech stay.
    rules.classes[10] = rules.classes[11] = 0;
    h.setRules(kjdc::writeRules(rules));
    // Now 186/32 is kept, and right 32 allows only left 2, so が.
    h.setPrevious(186, 32);
    QCOMPARE(h.context->previousLeft, quint16(186));
    QCOMPARE(h.context->previousRight, quint16(32));
    QCOMPARE(h.start(DscNextWordSearch, 0, QString()), 1);
    QCOMPARE(candidates(h.fetch()), QStringList({ "が" }));
}

QTEST_APPLESS_MAIN(TestDictSearchCore)
#include "tst_dictsearchcore.moc"
