// Writes the two Zhuyin dictionaries (syllables and followers) from Unihan, a word list with frequencies and
// OpenCC's phrase lists; the sources and the rules are described in dict/SOURCES.md. The same input always gives
// the same bytes.
//
// zhuyindict --readings Unihan_Readings.txt --mappings Unihan_OtherMappings.txt
//            --dictionary-like Unihan_DictionaryLikeData.txt --irg-sources Unihan_IRGSources.txt
//            --variants Unihan_Variants.txt --words words.txt --word-forms TWPhrases.txt
//            --phrase-values STPhrases.txt --phrase-values TWPhrases.txt --phrase-keys TSPhrases.txt
//            --zhuyin-out dict_zhuyin.dat --phrases-out dict_phrases.dat
// Exit code 0 when both files were written, 1 for unreadable input or unwritable output, 2 when the followers
// do not fit the 16-bit offsets of the phrase dictionary.
//
// zhuyindict --two-character-words dict.txt --words-out words.txt
// Writes the words of exactly two Chinese characters of a "word frequency [tag]" list as "word frequency" lines
// (the input of the conversion to Traditional characters, which is slow on the whole list). Exit code 0 or 1.

#include "zhuyinsyllabletable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

using Row = QVector<quint16>;
using Rows = QVector<Row>;

// Each syllable row starts with one count per tone, indexed as toZhuyin sets them (macron 0, no
// mark 1, acute 2, caron 3, grave 4); a reading key is row * 5 + tone.
constexpr int ToneCount = 5;
// phraseRows stores each key's start in rows[1] as a quint16, so it fails, and main exits with 2,
// once the kept followers outnumber this.
constexpr int MaxFollowers = 65535; // the phrase dictionary's starts are 16-bit values
// phraseRows keeps only this many of each key's sorted followers and drops the rest.
constexpr int FollowersPerKey = 20; // two or three pages of the candidate bar
// writeTwoCharacterWords drops words whose frequency is below this value.
constexpr qint64 LeastWordFrequency = 4; // jieba's list gives 3 and less to words its corpus hardly held
// Sorts after every real kFrequency value, because lower values rank first in Entry and Ranked.
constexpr int NoFrequency = 6; // kFrequency runs 1 (most frequent) to 5
// Characters without a stroke count sort after all others that tie on the keys before strokes.
constexpr int NoStrokes = INT_MAX;

// The readings and ranking data of one Big5 character, collected by readCharacters and turned into
// entries by zhuyinRows.
struct Character
{
    // zhuyinRows takes the last kMandarin reading as the one whose entry gets taiwan set.
    QStringList mandarin;
    QStringList otherReadings; // kXHC1983, kTGHZ2013
    QStringList hanyuPinyin;
    // (reading, count) pairs from kHanyuPinlu; the count ranks the reading and the character.
    QVector<QPair<QString, int>> pinlu;
    int frequency = NoFrequency;
    int strokes = NoStrokes;
};

// The whole file, or false with the reason on stderr.
bool readFile(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zhuyindict: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    *data = file.readAll();
    return true;
}

// Calls take(line start, line end) for each line of data.
void forEachLine(const QByteArray &data, const std::function<void(const char *, const char *)> &take)
{
    // Lines end at '\n' and keep any '\r', which readUnihan and wordLine strip or skip. "a\nb"
    // gives "a" and "b"; "a\n" gives only "a", because the loop stops at the end instead of taking
    // an empty last line.
    const char *pos = data.constData();
    const char *end = pos + data.size();
    while (pos < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(pos, '\n', size_t(end - pos)));
        if (!lineEnd)
            lineEnd = end;
        take(pos, lineEnd);
        // When the last line has no '\n', lineEnd is end, so pos passes end and the loop stops.
        pos = lineEnd + 1;
    }
}

// Calls take(code point, field, value) for each line "U+XXXX<TAB>field<TAB>value" of a Unihan file whose field
// is one of fields.
bool readUnihan(const QString &path, const QByteArrayList &fields,
    const std::function<void(uint, const QByteArray &, const QByteArray &)> &take)
{
    QByteArray data;
    if (!readFile(path, &data))
        return false;
    forEachLine(data, [&](const char *line, const char *lineEnd) {
        // Needs "U+" and at least one more byte; comment and header lines are skipped.
        if (lineEnd - line < 3 || line[0] != 'U' || line[1] != '+')
            return;
        const char *tab1 = static_cast<const char *>(std::memchr(line, '\t', size_t(lineEnd - line)));
        if (!tab1)
            return;
        const char *tab2 = static_cast<const char *>(std::memchr(tab1 + 1, '\t', size_t(lineEnd - tab1 - 1)));
        if (!tab2)
            return;
        // The field is compared in place as bytes, so no QByteArray is built for lines whose field
        // is not wanted.
        const int fieldSize = int(tab2 - tab1 - 1);
        const auto wanted = std::find_if(fields.cbegin(), fields.cend(), [&](const QByteArray &field) {
            return field.size() == fieldSize && std::memcmp(field.constData(), tab1 + 1, size_t(fieldSize)) == 0;
        });
        if (wanted == fields.cend())
            return;
        const QByteArray &field = *wanted;
        bool ok = false;
        // The hex digits between "U+" and the first tab: "U+4E00" gives 0x4E00. A malformed number
        // skips the line.
        const uint code = QByteArray(line + 2, int(tab1 - line - 2)).toUInt(&ok, 16);
        if (!ok)
            return;
        // A CRLF file leaves '\r' before '\n'; it is cut from a non-empty value so that
        // comparisons and number parsing see the value alone.
        const char *valueEnd = lineEnd > tab2 + 1 && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        take(code, field, QByteArray(tab2 + 1, int(valueEnd - tab2 - 1)));
    });
    return true;
}

// The readings of "location:reading,reading location:reading" (kXHC1983, kTGHZ2013, kHanyuPinyin).
QStringList locatedReadings(const QByteArray &value)
{
    // Splits on spaces, then takes each entry's text after the colon, split on commas. Without a
    // colon, indexOf gives -1 and mid(0) keeps the whole entry. "1.1:a,b 2.2:c" gives a, b, c.
    // Duplicates stay; zhuyinRows merges them by key.
    QStringList readings;
    for (const QByteArray &entry : value.split(' ')) {
        const int colon = entry.indexOf(':');
        for (const QByteArray &reading : entry.mid(colon + 1).split(','))
            if (!reading.isEmpty())
                readings << QString::fromUtf8(reading);
    }
    return readings;
}

// A line "word frequency [more fields]" (fields separated by spaces or tabs): the word and its frequency; false
// when the line has no word or no positive frequency.
bool wordLine(const char *line, const char *end, QByteArray &word, qint64 &frequency)
{
    // '\r' counts as a blank so that CRLF lines parse. For "天氣 120 n" the word is 天氣 and the
    // frequency is 120. A leading blank makes the word empty and rejects the line.
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    const char *wordEnd = std::find_if(line, end, isBlank);
    const char *number = std::find_if_not(wordEnd, end, isBlank);
    const char *numberEnd = std::find_if(number, end, isBlank);
    if (wordEnd == line || number == numberEnd)
        return false;
    bool ok = false;
    // fromRawData reads the digits in place. A token that is not a whole number fails, and so does
    // zero or a negative value.
    frequency = QByteArray::fromRawData(number, int(numberEnd - number)).toLongLong(&ok);
    if (!ok || frequency <= 0)
        return false;
    word = QByteArray(line, int(wordEnd - line));
    return true;
}

// One Hanyu Pinyin syllable with its tone mark as Bopomofo: the syllable's letters and the tone index (macron 0,
// none 1, acute 2, caron 3, grave 4). False for what has no Bopomofo spelling (syllabic m, n, ng).
bool toZhuyin(const QString &pinyin, QString &zhuyin, int &tone)
{
    // A syllable with no tone mark keeps index 1.
    tone = 1;
    QString letters; // a-z, with "v" for ü and "E" for ê
    // NFD splits each accented vowel into its letter and the combining marks that follow it: "lǚ"
    // becomes l, u, U+0308, U+030C, which gives letters "lv" and tone 3.
    for (const QChar c : pinyin.normalized(QString::NormalizationForm_D).toLower()) {
        switch (c.unicode()) {
        case 0x0304:
            tone = 0;
            break;
        case 0x0301:
            tone = 2;
            break;
        case 0x030C:
            tone = 3;
            break;
        case 0x0300:
            tone = 4;
            break;
        case 0x0308:
            // A diaeresis is only accepted on u, which it turns into v (ü).
            if (!letters.endsWith(QLatin1Char('u')))
                return false;
            letters.back() = QLatin1Char('v');
            break;
        // A circumflex is only accepted on e, which it turns into E (ê).
        case 0x0302:
            if (!letters.endsWith(QLatin1Char('e')))
                return false;
            letters.back() = QLatin1Char('E');
            break;
        // Any other character, such as a digit, apostrophe or space, rejects the syllable.
        default:
            if (c < QLatin1Char('a') || c > QLatin1Char('z'))
                return false;
            letters += c;
        }
    }
    if (letters.isEmpty())
        return false;

    // y and w spellings stand for the medials.
    if (letters.startsWith(QLatin1Char('y'))) {
        const QString rest = letters.mid(1);
        if (rest.startsWith(QLatin1Char('u')))
            letters = QLatin1Char('v') + rest.mid(1);
        else if (rest.startsWith(QLatin1Char('i')))
            letters = rest;
        else if (rest == QLatin1String("ong"))
            letters = QStringLiteral("iong");
        else
            letters = QLatin1Char('i') + rest;
    } else if (letters.startsWith(QLatin1Char('w'))) {
        // "wu" becomes "u" and "wei" becomes "uei", which the finals table maps like "ui".
        const QString rest = letters.mid(1);
        letters = rest.startsWith(QLatin1Char('u')) ? rest : QLatin1Char('u') + rest;
    }

    // zh, ch and sh come before z, c and s because the first prefix that matches wins: "zhang"
    // must give ㄓ + "ang" and not ㄗ + "hang".
    static const char *const initials[] = { "zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
        "j", "q", "x", "r", "z", "c", "s" };
    static const char16_t initialLetters[] = { 0x3113, 0x3114, 0x3115, 0x3105, 0x3106, 0x3107, 0x3108, 0x3109, 0x310A,
        0x310B, 0x310C, 0x310D, 0x310E, 0x310F, 0x3110, 0x3111, 0x3112, 0x3116, 0x3117, 0x3118, 0x3119 };
    QString initial;
    QString final = letters;
    for (size_t i = 0; i < std::size(initials); ++i) {
        if (letters.startsWith(QLatin1String(initials[i]))) {
            initial = QChar(initialLetters[i]);
            final = letters.mid(int(std::strlen(initials[i])));
            break;
        }
    }
    // first is 0 when there is no initial, which keeps the range checks below false.
    const char16_t first = initial.isEmpty() ? 0 : initial.at(0).unicode();
    // ㄓ through ㄙ in the table (zh ch sh r z c s) with final "i" are spelled by the initial alone,
    // with no vowel letter.
    if (first >= 0x3113 && first <= 0x3119 && final == QLatin1String("i")) {
        zhuyin = initial; // zhi chi shi ri zi ci si
        return true;
    }
    // After j, q and x a written u stands for ü: "juan" becomes final "van" (ㄩㄢ).
    const bool palatal = first >= 0x3110 && first <= 0x3112; // j q x
    if (palatal && final.startsWith(QLatin1Char('u')))
        final = QLatin1Char('v') + final.mid(1);
    // n and l are the initials where both u and ü can occur, so only their "ue" is rewritten as ü.
    if ((first == 0x310B || first == 0x310C) && final == QLatin1String("ue")) // nue, lue for nüe, lüe
        final = QStringLiteral("ve");

    // Both the shortened pinyin spellings (iu, ui, un) and the full ones (iou, uei, uen) map to
    // the same Bopomofo, because the y and w rules above produce the full ones.
    static const QHash<QString, QString> finals = {
        { "a", "\u311A" },
        { "o", "\u311B" },
        { "e", "\u311C" },
        { "E", "\u311D" },
        { "ai", "\u311E" },
        { "ei", "\u311F" },
        { "ao", "\u3120" },
        { "ou", "\u3121" },
        { "an", "\u3122" },
        { "en", "\u3123" },
        { "ang", "\u3124" },
        { "eng", "\u3125" },
        { "er", "\u3126" },
        { "ong", "\u3128\u3125" },
        { "i", "\u3127" },
        { "ia", "\u3127\u311A" },
        { "io", "\u3127\u311B" },
        { "ie", "\u3127\u311D" },
        { "iai", "\u3127\u311E" },
        { "iao", "\u3127\u3120" },
        { "iu", "\u3127\u3121" },
        { "iou", "\u3127\u3121" },
        { "ian", "\u3127\u3122" },
        { "in", "\u3127\u3123" },
        { "iang", "\u3127\u3124" },
        { "ing", "\u3127\u3125" },
        { "iong", "\u3129\u3125" },
        { "u", "\u3128" },
        { "ua", "\u3128\u311A" },
        { "uo", "\u3128\u311B" },
        { "uai", "\u3128\u311E" },
        { "ui", "\u3128\u311F" },
        { "uei", "\u3128\u311F" },
        { "uan", "\u3128\u3122" },
        { "un", "\u3128\u3123" },
        { "uen", "\u3128\u3123" },
        { "uang", "\u3128\u3124" },
        { "ueng", "\u3128\u3125" },
        { "v", "\u3129" },
        { "ve", "\u3129\u311D" },
        { "van", "\u3129\u3122" },
        { "vn", "\u3129\u3123" },
    };
    // A final missing from the table, such as "ng" alone, has no Bopomofo spelling.
    const auto found = finals.constFind(final);
    if (found == finals.constEnd())
        return false;
    zhuyin = initial + found.value();
    // Even a spelling built from known parts is refused unless ZhuyinSyllableTable lists the
    // syllable; zhuyin is already set when this returns false.
    return ZhuyinSyllableTable::syllableIndexOf(zhuyin) >= 0;
}

// Row and tone of a reading as one number (row * 5 + tone); -1 without a Bopomofo spelling.
int readingKey(const QString &pinyin)
{
    QString zhuyin;
    int tone = 0;
    if (!toZhuyin(pinyin, zhuyin, tone))
        return -1;
    // A syllable at row r with tone 2 gives r * 5 + 2. toZhuyin has already checked the row, so
    // the key is never negative here.
    return ZhuyinSyllableTable::syllableIndexOf(zhuyin) * ToneCount + tone;
}

// One (character, reading) pair of the syllable dictionary. The ordering puts key first so that
// all the entries of one row and tone are adjacent, which zhuyinRows relies on when it builds
// rows. Within a key it puts higher Pinlu counts first, then lower kFrequency values, then the
// taiwan reading, then fewer strokes, then the lower code point.
struct Entry
{
    int key; // row * 5 + tone
    int pinlu;
    int frequency;
    bool taiwan;
    int strokes;
    uint code;

    bool operator<(const Entry &other) const
    {
        if (key != other.key)
            return key < other.key;
        if (pinlu != other.pinlu)
            return pinlu > other.pinlu;
        if (frequency != other.frequency)
            return frequency < other.frequency;
        // true sorts before false.
        if (taiwan != other.taiwan)
            return taiwan;
        if (strokes != other.strokes)
            return strokes < other.strokes;
        return code < other.code;
    }
};

// The calls depend on each other's state. readCharacters fills m_big5, which every later filter
// needs. zhuyinRows fills m_rank, which phraseRows uses. readVariants must precede readWords,
// which reads m_sharers. readWords and readPhrases feed phraseRows. main calls them in this order.
class Generator
{
public:
    bool readCharacters(const QCommandLineParser &args);
    Rows zhuyinRows();
    bool readVariants(const QString &path);
    bool readWords(const QStringList &wordFiles, const QStringList &formFiles);
    bool readPhrases(const QStringList &valueFiles, const QStringList &keyFiles);
    bool phraseRows(Rows &rows);

private:
    // Code points above the BMP never count as Big5 here.
    bool isBig5(uint code) const { return code < 0x10000 && m_big5[code]; }

    // Indexed by BMP code point; set from the kBigFive mapping.
    std::vector<bool> m_big5 = std::vector<bool>(0x10000, false);
    std::map<uint, Character> m_characters; // Big5 characters with readings or ranking data
    // Filled and sorted by zhuyinRows.
    std::vector<Entry> m_entries;
    // Characters never ranked keep INT_MAX and sort after all others among followers that tie on
    // count.
    std::vector<int> m_rank = std::vector<int>(0x10000, INT_MAX); // place of a character in syllable order
    QHash<quint16, QVector<quint16>> m_sharers; // a character to the characters that take its pairs too
    // The high 16 bits hold the first character and the low 16 bits the follower.
    QHash<quint32, qint64> m_wordPairs; // key << 16 | follower to the summed frequency of its words
    // A set, so a phrase found in several lists or files counts once.
    QSet<QString> m_phrases;
};

bool Generator::readCharacters(const QCommandLineParser &args)
{
    // The mappings are read first because each later callback drops characters without a kBigFive
    // mapping. A failure here returns at once.
    const bool read = readUnihan(args.value(QStringLiteral("mappings")), { "kBigFive" },
        [this](uint code, const QByteArray &, const QByteArray &) {
            if (code < 0x10000)
                m_big5[code] = true;
        });
    if (!read)
        return false;

    // The three later reads all run even if one fails; their results are combined only at the end.
    const bool readings = readUnihan(args.value(QStringLiteral("readings")),
        { "kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin" },
        [&](uint code, const QByteArray &field, const QByteArray &value) {
            if (!isBig5(code))
                return;
            // Accessing the map creates the character's record even when the value yields no
            // readings.
            Character &character = m_characters[code];
            if (field == "kMandarin") {
                character.mandarin = QString::fromUtf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            } else if (field == "kHanyuPinlu") {
                // Entries have the form "reading(count)": "xíng(12) háng(3)" gives (xíng, 12) and
                // (háng, 3). The mid call cuts off both '(' and the closing ')'.
                for (const QByteArray &entry : value.split(' ')) {
                    const int open = entry.indexOf('(');
                    if (open > 0)
                        character.pinlu.append({ QString::fromUtf8(entry.left(open)),
                            entry.mid(open + 1, entry.size() - open - 2).toInt() });
                }
            } else if (field == "kHanyuPinyin") {
                // Assigned, not appended: kHanyuPinyin readings are only used by zhuyinRows when
                // no other field gives any.
                character.hanyuPinyin = locatedReadings(value);
            } else {
                // kXHC1983 and kTGHZ2013 readings are pooled.
                character.otherReadings += locatedReadings(value);
            }
        });
    const bool frequencies = readUnihan(args.value(QStringLiteral("dictionary-like")), { "kFrequency" },
        [&](uint code, const QByteArray &, const QByteArray &value) {
            // Characters without kFrequency keep NoFrequency.
            if (isBig5(code))
                m_characters[code].frequency = value.toInt();
        });
    // Of two counts (mainland, then Taiwan) the Taiwan one fits these Traditional characters.
    const bool strokes = readUnihan(args.value(QStringLiteral("irg-sources")), { "kTotalStrokes" },
        [&](uint code, const QByteArray &, const QByteArray &value) {
            if (isBig5(code))
                m_characters[code].strokes = value.split(' ').constLast().toInt();
        });
    return readings && frequencies && strokes;
}

Rows Generator::zhuyinRows()
{
    // The character-wide ranking: the highest Pinlu count over the character's readings, then
    // frequency, strokes and code point. It fills m_rank.
    struct Ranked
    {
        int pinlu;
        int frequency;
        int strokes;
        uint code;
    };
    std::vector<Ranked> ranked;
    for (const auto &item : m_characters) {
        const uint code = item.first;
        const Character &character = item.second;
        // kHanyuPinyin is a fallback used only when kMandarin, kXHC1983, kTGHZ2013 and kHanyuPinlu
        // give no reading.
        QStringList readings = character.mandarin;
        readings += character.otherReadings;
        for (const auto &count : character.pinlu)
            readings << count.first;
        if (readings.isEmpty())
            readings = character.hanyuPinyin;
        // -1 when there is no kMandarin reading, so that no entry of the character gets taiwan
        // set.
        const int taiwanKey = character.mandarin.isEmpty() ? -1 : readingKey(character.mandarin.constLast());
        // Keyed by row and tone, so readings that several fields give, or that spell the same
        // syllable, yield one entry. The ordered map also fixes the order of the pushes.
        std::map<int, int> pinluOf; // reading key to its count
        for (const QString &reading : qAsConst(readings)) {
            const int key = readingKey(reading);
            // emplace leaves an existing count alone; every reading starts at 0.
            if (key >= 0)
                pinluOf.emplace(key, 0);
        }
        // Each Pinlu reading is already among the readings. If two Pinlu readings reach the same
        // key, the larger count wins.
        for (const auto &count : character.pinlu) {
            const int key = readingKey(count.first);
            if (key >= 0)
                pinluOf[key] = qMax(pinluOf[key], count.second);
        }
        // 0 when the character has no Pinlu data, which ranks it after every character that has
        // some.
        int best = 0;
        for (const auto &reading : pinluOf) {
            m_entries.push_back({ reading.first, reading.second, character.frequency, reading.first == taiwanKey,
                character.strokes, code });
            best = qMax(best, reading.second);
        }
        // Characters whose readings all failed to convert are still ranked, so m_rank covers every
        // character in m_characters.
        ranked.push_back({ best, character.frequency, character.strokes, code });
    }
    std::sort(m_entries.begin(), m_entries.end());
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.pinlu != b.pinlu)
            return a.pinlu > b.pinlu;
        if (a.frequency != b.frequency)
            return a.frequency < b.frequency;
        if (a.strokes != b.strokes)
            return a.strokes < b.strokes;
        return a.code < b.code;
    });
    // Codes are below 0x10000 because only Big5 BMP characters enter m_characters.
    for (size_t i = 0; i < ranked.size(); ++i)
        m_rank[ranked[i].code] = int(i);

    // One row per table syllable; a syllable with no character stays an empty row.
    Rows rows(ZhuyinSyllableTable::SyllableCount);
    // Each row is five per-tone counts followed by the codes in tone order, since the sort groups
    // by row * 5 + tone. Two tone-0 characters and one tone-3 character give [2,0,0,1,0,
    // c1,c2,c3]; the codes of tone t begin after the counts plus the counts of the tones below t.
    for (size_t i = 0; i < m_entries.size();) {
        const int row = m_entries[i].key / ToneCount;
        Row &values = rows[row];
        // Resizes the row to five zero counts before codes are appended.
        values.fill(0, ToneCount);
        for (; i < m_entries.size() && m_entries[i].key / ToneCount == row; ++i) {
            ++values[m_entries[i].key % ToneCount];
            values << quint16(m_entries[i].code);
        }
    }
    return rows;
}

// A Big5 character that is both the simplified form and a semantic variant of another Big5 character (台 of 臺)
// is written for it in Taiwan as well, so it takes that character's pairs too.
bool Generator::readVariants(const QString &path)
{
    std::map<uint, QVector<uint>> simplified;
    std::map<uint, QVector<uint>> semantic;
    const bool read = readUnihan(path, { "kSimplifiedVariant", "kSemanticVariant" },
        [&](uint code, const QByteArray &field, const QByteArray &value) {
            if (!isBig5(code))
                return;
            // kSimplifiedVariant values go to simplified, and kSemanticVariant values go to
            // semantic, under the character of the line.
            QVector<uint> &variants = field == "kSimplifiedVariant" ? simplified[code] : semantic[code];
            // Entries look like "U+53F0" or "U+53F0<source,…"; the hex digits run from offset 2 to
            // the '<' or to the end.
            for (const QByteArray &entry : value.split(' ')) {
                const int sources = entry.indexOf('<');
                bool ok = false;
                const uint variant = entry.mid(2, sources < 0 ? -1 : sources - 2).toUInt(&ok, 16);
                // Variants that are the character itself, or not Big5, are skipped.
                if (ok && entry.startsWith("U+") && variant != code && isBig5(variant))
                    variants << variant;
            }
        });
    // A pair holds when a character's simplified variant is also a semantic variant in either
    // direction; the variant is then recorded as a sharer of the character, and readWords also
    // credits the character's word pairs to it.
    for (const auto &item : simplified) {
        for (const uint form : item.second) {
            if (semantic[form].contains(item.first) || semantic[item.first].contains(form))
                m_sharers[quint16(item.first)] << quint16(form);
        }
    }
    return read;
}

// Lines "word frequency" (more fields may follow). A word counts in its own form and in the forms a form file
// gives for it (key, tab, forms separated by spaces); each two-character form of Big5 characters adds the word's
// frequency to its pair once, and to the pairs of the characters that take its first character's pairs (read the
// variants first).
bool Generator::readWords(const QStringList &wordFiles, const QStringList &formFiles)
{
    // A key that occurs on several lines or in several files collects all of their forms.
    QHash<QString, QStringList> forms;
    for (const QString &path : formFiles) {
        QByteArray data;
        if (!readFile(path, &data))
            return false;
        for (const QByteArray &line : data.split('\n')) {
            const int tab = line.indexOf('\t');
            // Lines without a tab, or with an empty key, are skipped.
            if (tab > 0)
                forms[QString::fromUtf8(line.left(tab))]
                    += QString::fromUtf8(line.mid(tab + 1)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    for (const QString &path : wordFiles) {
        QByteArray data;
        if (!readFile(path, &data))
            return false;
        forEachLine(data, [&](const char *line, const char *end) {
            QByteArray bytes;
            qint64 frequency = 0;
            if (!wordLine(line, end, bytes, frequency))
                return;
            const QString word = QString::fromUtf8(bytes);
            // The pairs already credited for this word line. A pair reached again through a listed
            // form or a sharer adds the frequency only once.
            QVarLengthArray<quint32, 8> counted;
            auto add = [&](quint32 pair) {
                if (std::find(counted.cbegin(), counted.cend(), pair) != counted.cend())
                    return;
                counted.append(pair);
                m_wordPairs[pair] += frequency;
            };
            auto count = [&](const QString &form) {
                // Only forms of exactly two UTF-16 units, both Big5, give pairs; longer words add
                // nothing.
                if (form.size() != 2 || !isBig5(form.at(0).unicode()) || !isBig5(form.at(1).unicode()))
                    return;
                // A first character U+AAAA and a second U+BBBB give the key 0xAAAABBBB.
                add(quint32(form.at(0).unicode()) << 16 | form.at(1).unicode());
                // Only the first character is swapped for its sharers; the follower stays as
                // written.
                for (const quint16 sharer : m_sharers.value(form.at(0).unicode()))
                    add(quint32(sharer) << 16 | form.at(1).unicode());
            };
            count(word);
            for (const QString &form : forms.value(word))
                count(form);
        });
    }
    return true;
}

bool Generator::readPhrases(const QStringList &valueFiles, const QStringList &keyFiles)
{
    // With values set, each line's text after the tab is split on spaces into phrases. Otherwise
    // the key before the tab is the phrase.
    auto read = [this](const QString &path, bool values) {
        QByteArray data;
        if (!readFile(path, &data))
            return false;
        for (const QByteArray &line : data.split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab <= 0)
                continue;
            if (!values) {
                m_phrases.insert(QString::fromUtf8(line.left(tab)));
                continue;
            }
            // trimmed also drops the '\r' of CRLF lines.
            const QString texts = QString::fromUtf8(line.mid(tab + 1)).trimmed();
            for (const QString &phrase : texts.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                m_phrases.insert(phrase);
        }
        return true;
    };
    bool ok = true;
    // read comes before && so every file is attempted even after a failure; ok ends false if any
    // file failed.
    for (const QString &path : valueFiles)
        ok = read(path, true) && ok;
    for (const QString &path : keyFiles)
        ok = read(path, false) && ok;
    return ok;
}

bool Generator::phraseRows(Rows &rows)
{
    const QHash<quint32, qint64> &frequencies = m_wordPairs;
    QHash<quint32, int> phrases; // key << 16 | follower to the number of phrases holding it
    // Each adjacent pair of Big5 characters in a phrase counts once per phrase: "ABAB" gives AB
    // and BA once each.
    for (const QString &phrase : qAsConst(m_phrases)) {
        QVarLengthArray<quint32, 16> seen;
        for (int i = 0; i + 1 < phrase.size(); ++i) {
            const char16_t first = phrase.at(i).unicode();
            const char16_t second = phrase.at(i + 1).unicode();
            if (!m_big5[first] || !m_big5[second])
                continue;
            const quint32 pair = quint32(first) << 16 | second;
            if (std::find(seen.cbegin(), seen.cend(), pair) != seen.cend())
                continue;
            seen.append(pair);
            ++phrases[pair];
        }
    }
    struct Follower
    {
        quint16 key;
        quint16 code;
        qint64 frequency;
        int count;
        int rank;
    };
    std::vector<Follower> followers;
    followers.reserve(size_t(frequencies.size() + phrases.size()));
    // Word pairs carry their summed frequency and the number of phrases that hold them.
    for (auto it = frequencies.cbegin(); it != frequencies.cend(); ++it) {
        const quint16 code = quint16(it.key() & 0xFFFF);
        followers.push_back({ quint16(it.key() >> 16), code, it.value(), phrases.value(it.key()), m_rank[code] });
    }
    // Pairs found only in phrases get frequency 0. Word frequencies are positive, so these sort
    // after every word pair of the same key.
    for (auto it = phrases.cbegin(); it != phrases.cend(); ++it) {
        const quint16 code = quint16(it.key() & 0xFFFF);
        if (!frequencies.contains(it.key()))
            followers.push_back({ quint16(it.key() >> 16), code, 0, it.value(), m_rank[code] });
    }
    // The pairs of words by frequency first, then those of phrases only.
    std::sort(followers.begin(), followers.end(), [](const Follower &a, const Follower &b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (a.frequency != b.frequency)
            return a.frequency > b.frequency;
        if (a.count != b.count)
            return a.count > b.count;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.code < b.code;
    });
    // Row 0 holds the keys, row 1 each key's start in row 2, and row 2 the followers of all keys
    // in turn.
    rows = Rows(3);
    int kept = 0;
    for (size_t i = 0; i < followers.size(); ++i) {
        // A new key records where its followers begin. A key with 25 sorted followers keeps 20, so
        // the next key's start is 20 higher.
        if (i == 0 || followers[i].key != followers[i - 1].key) {
            rows[0] << followers[i].key;
            rows[1] << quint16(rows[2].size());
            kept = 0;
        }
        if (kept++ < FollowersPerKey)
            rows[2] << followers[i].code;
    }
    // Checked after building, so the quint16 starts above are only written out when every start
    // fits.
    if (rows[2].size() > MaxFollowers) {
        std::fprintf(stderr,
            "zhuyindict: %d followers do not fit the phrase dictionary, whose starts are 16-bit (at most %d)\n",
            int(rows[2].size()), MaxFollowers);
        return false;
    }
    return true;
}

// The words of exactly two Chinese characters of a "word frequency [tag]" list, as "word frequency" lines.
bool writeTwoCharacterWords(const QString &in, const QString &out)
{
    QByteArray data;
    if (!readFile(in, &data))
        return false;
    // CJK Extension A, the Unified Ideographs block, and Compatibility Ideographs.
    auto isHan = [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF)
            || (code >= 0xF900 && code <= 0xFAFF);
    };
    QByteArray words;
    forEachLine(data, [&](const char *line, const char *end) {
        QByteArray bytes;
        qint64 frequency = 0;
        // Two characters of the BMP take six bytes.
        if (!wordLine(line, end, bytes, frequency) || frequency < LeastWordFrequency || bytes.size() != 6)
            return;
        const QString word = QString::fromUtf8(bytes);
        // Six bytes can also be three two-byte characters or other mixes, so the decoded word is
        // checked for exactly two Han characters.
        if (word.size() == 2 && isHan(word.at(0)) && isHan(word.at(1)))
            words += bytes + ' ' + QByteArray::number(frequency) + '\n';
    });
    // Creates the output directory. QSaveFile writes to a temporary file and replaces the target
    // only on commit, so a failed run leaves an existing file untouched.
    QDir().mkpath(QFileInfo(out).absolutePath());
    QSaveFile output(out);
    if (!output.open(QIODevice::WriteOnly) || output.write(words) != words.size() || !output.commit()) {
        std::fprintf(stderr, "zhuyindict: cannot write %s: %s\n", qPrintable(out), qPrintable(output.errorString()));
        return false;
    }
    return true;
}

// Writes the rows with QDataStream: a count before each vector, every quint16 big-endian. The
// fixed Qt 5.15 format keeps the bytes independent of the Qt version that builds the tool.
bool writeRows(const QString &path, const Rows &rows)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "zhuyindict: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << rows;
    return file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the Zhuyin syllable and phrase dictionaries."));
    parser.addHelpOption();
    const QList<QCommandLineOption> options = {
        { QStringLiteral("readings"), QStringLiteral("Unihan_Readings.txt"), QStringLiteral("file") },
        { QStringLiteral("mappings"), QStringLiteral("Unihan_OtherMappings.txt (kBigFive)"), QStringLiteral("file") },
        { QStringLiteral("dictionary-like"), QStringLiteral("Unihan_DictionaryLikeData.txt (kFrequency)"),
            QStringLiteral("file") },
        { QStringLiteral("irg-sources"), QStringLiteral("Unihan_IRGSources.txt (kTotalStrokes)"),
            QStringLiteral("file") },
        { QStringLiteral("variants"), QStringLiteral("Unihan_Variants.txt (kSimplifiedVariant, kSemanticVariant)"),
            QStringLiteral("file") },
        { QStringLiteral("words"),
            QStringLiteral("A list of \"word frequency\" lines in Traditional characters (repeatable)"),
            QStringLiteral("file") },
        { QStringLiteral("word-forms"), QStringLiteral("A phrase list that gives other forms of a word (repeatable)"),
            QStringLiteral("file") },
        { QStringLiteral("phrase-values"), QStringLiteral("A phrase list whose values are phrases (repeatable)"),
            QStringLiteral("file") },
        { QStringLiteral("phrase-keys"), QStringLiteral("A phrase list whose keys are phrases (repeatable)"),
            QStringLiteral("file") },
        { QStringLiteral("zhuyin-out"), QStringLiteral("The syllable dictionary to write"), QStringLiteral("file") },
        { QStringLiteral("phrases-out"), QStringLiteral("The phrase dictionary to write"), QStringLiteral("file") },
        { QStringLiteral("two-character-words"),
            QStringLiteral("Only pick the two-character words of this \"word frequency\" list"),
            QStringLiteral("file") },
        { QStringLiteral("words-out"), QStringLiteral("Where the picked words go"), QStringLiteral("file") },
    };
    parser.addOptions(options);
    parser.process(app);
    // Word picking runs alone; the dictionary options are ignored in this mode.
    if (parser.isSet(QStringLiteral("two-character-words"))) {
        if (!parser.isSet(QStringLiteral("words-out"))) {
            std::fprintf(stderr, "zhuyindict: --words-out is missing\n");
            return 1;
        }
        return writeTwoCharacterWords(
                   parser.value(QStringLiteral("two-character-words")), parser.value(QStringLiteral("words-out")))
            ? 0
            : 1;
    }
    // The variant, word and phrase files are optional; without word files, every follower comes
    // from phrases alone.
    for (const char *required :
        { "readings", "mappings", "dictionary-like", "irg-sources", "zhuyin-out", "phrases-out" }) {
        if (!parser.isSet(QLatin1String(required))) {
            std::fprintf(stderr, "zhuyindict: --%s is missing\n", required);
            return 1;
        }
    }

    Generator generator;
    if (!generator.readCharacters(parser))
        return 1;
    // zhuyinRows must run before phraseRows because it fills the ranks used to order followers.
    const Rows zhuyin = generator.zhuyinRows();
    // Variants are read before the words so that the sharers take part in the word pairs.
    if (parser.isSet(QStringLiteral("variants")) && !generator.readVariants(parser.value(QStringLiteral("variants"))))
        return 1;
    if (!generator.readWords(parser.values(QStringLiteral("words")), parser.values(QStringLiteral("word-forms")))
        || !generator.readPhrases(
            parser.values(QStringLiteral("phrase-values")), parser.values(QStringLiteral("phrase-keys"))))
        return 1;
    Rows phrases;
    if (!generator.phraseRows(phrases))
        return 2;
    // The syllable dictionary is written first; if the phrase dictionary then fails, the first
    // file stays written and the exit code is 1.
    if (!writeRows(parser.value(QStringLiteral("zhuyin-out")), zhuyin)
        || !writeRows(parser.value(QStringLiteral("phrases-out")), phrases))
        return 1;

    // A non-empty row holds at least one character. A character with several readings is counted
    // once per reading.
    int filled = 0;
    int characters = 0;
    for (const Row &row : zhuyin) {
        filled += row.isEmpty() ? 0 : 1;
        characters += qMax(0, row.size() - ToneCount);
    }
    std::printf("zhuyindict: %d syllables with %d characters; %d keys with %d followers\n", filled, characters,
        int(phrases[0].size()), int(phrases[2].size()));
    return 0;
}
