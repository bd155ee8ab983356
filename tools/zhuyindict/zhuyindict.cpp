// Writes the two Zhuyin dictionaries (syllables and followers) from Unihan and OpenCC's phrase lists; the sources
// and the rules are described in dict/SOURCES.md. The same input always gives the same bytes.
//
// zhuyindict --readings Unihan_Readings.txt --mappings Unihan_OtherMappings.txt
//            --dictionary-like Unihan_DictionaryLikeData.txt --irg-sources Unihan_IRGSources.txt
//            --phrase-values STPhrases.txt --phrase-values TWPhrases.txt --phrase-keys TSPhrases.txt
//            --zhuyin-out dict_zhuyin.dat --phrases-out dict_phrases.dat
// Exit code 0 when both files were written, 1 for unreadable input or unwritable output, 2 when the followers
// do not fit the 16-bit offsets of the phrase dictionary.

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

constexpr int ToneCount = 5;
constexpr int MaxFollowers = 65535; // the phrase dictionary's starts are 16-bit values
constexpr int NoFrequency = 6; // kFrequency runs 1 (most frequent) to 5
constexpr int NoStrokes = INT_MAX;

struct Character
{
    QStringList mandarin;
    QStringList otherReadings; // kXHC1983, kTGHZ2013
    QStringList hanyuPinyin;
    QVector<QPair<QString, int>> pinlu;
    int frequency = NoFrequency;
    int strokes = NoStrokes;
};

// Calls take(code point, field, value) for each line "U+XXXX<TAB>field<TAB>value" of a Unihan file whose field
// is one of fields.
bool readUnihan(const QString &path, const QByteArrayList &fields,
    const std::function<void(uint, const QByteArray &, const QByteArray &)> &take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zhuyindict: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    const char *pos = data.constData();
    const char *end = pos + data.size();
    while (pos < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(pos, '\n', size_t(end - pos)));
        if (!lineEnd)
            lineEnd = end;
        const char *line = pos;
        pos = lineEnd + 1;
        if (lineEnd - line < 3 || line[0] != 'U' || line[1] != '+')
            continue;
        const char *tab1 = static_cast<const char *>(std::memchr(line, '\t', size_t(lineEnd - line)));
        if (!tab1)
            continue;
        const char *tab2 = static_cast<const char *>(std::memchr(tab1 + 1, '\t', size_t(lineEnd - tab1 - 1)));
        if (!tab2)
            continue;
        const QByteArray field(tab1 + 1, int(tab2 - tab1 - 1));
        if (!fields.contains(field))
            continue;
        bool ok = false;
        const uint code = QByteArray(line + 2, int(tab1 - line - 2)).toUInt(&ok, 16);
        if (!ok)
            continue;
        const char *valueEnd = lineEnd > tab2 + 1 && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        take(code, field, QByteArray(tab2 + 1, int(valueEnd - tab2 - 1)));
    }
    return true;
}

// The readings of "location:reading,reading location:reading" (kXHC1983, kTGHZ2013, kHanyuPinyin).
QStringList locatedReadings(const QByteArray &value)
{
    QStringList readings;
    for (const QByteArray &entry : value.split(' ')) {
        const int colon = entry.indexOf(':');
        for (const QByteArray &reading : entry.mid(colon + 1).split(','))
            if (!reading.isEmpty())
                readings << QString::fromUtf8(reading);
    }
    return readings;
}

// One Hanyu Pinyin syllable with its tone mark as Bopomofo: the syllable's letters and the tone index (macron 0,
// none 1, acute 2, caron 3, grave 4). False for what has no Bopomofo spelling (syllabic m, n, ng).
bool toZhuyin(const QString &pinyin, QString &zhuyin, int &tone)
{
    tone = 1;
    QString letters; // a-z, with "v" for ü and "E" for ê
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
            if (!letters.endsWith(QLatin1Char('u')))
                return false;
            letters.back() = QLatin1Char('v');
            break;
        case 0x0302:
            if (!letters.endsWith(QLatin1Char('e')))
                return false;
            letters.back() = QLatin1Char('E');
            break;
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
        const QString rest = letters.mid(1);
        letters = rest.startsWith(QLatin1Char('u')) ? rest : QLatin1Char('u') + rest;
    }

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
    const char16_t first = initial.isEmpty() ? 0 : initial.at(0).unicode();
    if (first >= 0x3113 && first <= 0x3119 && final == QLatin1String("i")) {
        zhuyin = initial; // zhi chi shi ri zi ci si
        return true;
    }
    const bool palatal = first >= 0x3110 && first <= 0x3112; // j q x
    if (palatal && final.startsWith(QLatin1Char('u')))
        final = QLatin1Char('v') + final.mid(1);
    if ((first == 0x310B || first == 0x310C) && final == QLatin1String("ue")) // nue, lue for nüe, lüe
        final = QStringLiteral("ve");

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
    const auto found = finals.constFind(final);
    if (found == finals.constEnd())
        return false;
    zhuyin = initial + found.value();
    return ZhuyinSyllableTable::syllableIndexOf(zhuyin) >= 0;
}

// Row and tone of a reading as one number (row * 5 + tone); -1 without a Bopomofo spelling.
int readingKey(const QString &pinyin)
{
    QString zhuyin;
    int tone = 0;
    if (!toZhuyin(pinyin, zhuyin, tone))
        return -1;
    return ZhuyinSyllableTable::syllableIndexOf(zhuyin) * ToneCount + tone;
}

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
        if (taiwan != other.taiwan)
            return taiwan;
        if (strokes != other.strokes)
            return strokes < other.strokes;
        return code < other.code;
    }
};

class Generator
{
public:
    bool readCharacters(const QCommandLineParser &args);
    Rows zhuyinRows();
    bool readPhrases(const QStringList &valueFiles, const QStringList &keyFiles);
    bool phraseRows(Rows &rows);

private:
    std::vector<bool> m_big5 = std::vector<bool>(0x10000, false);
    std::map<uint, Character> m_characters; // Big5 characters with readings or ranking data
    std::vector<Entry> m_entries;
    std::vector<int> m_rank = std::vector<int>(0x10000, INT_MAX); // place of a character in syllable order
    QSet<QString> m_phrases;
};

bool Generator::readCharacters(const QCommandLineParser &args)
{
    const bool read = readUnihan(args.value(QStringLiteral("mappings")), { "kBigFive" },
        [this](uint code, const QByteArray &, const QByteArray &) {
            if (code < 0x10000)
                m_big5[code] = true;
        });
    if (!read)
        return false;
    auto big5 = [this](uint code) { return code < 0x10000 && m_big5[code]; };

    const bool readings = readUnihan(args.value(QStringLiteral("readings")),
        { "kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin" },
        [&](uint code, const QByteArray &field, const QByteArray &value) {
            if (!big5(code))
                return;
            Character &character = m_characters[code];
            if (field == "kMandarin") {
                character.mandarin = QString::fromUtf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            } else if (field == "kHanyuPinlu") {
                for (const QByteArray &entry : value.split(' ')) {
                    const int open = entry.indexOf('(');
                    if (open > 0)
                        character.pinlu.append({ QString::fromUtf8(entry.left(open)),
                            entry.mid(open + 1, entry.size() - open - 2).toInt() });
                }
            } else if (field == "kHanyuPinyin") {
                character.hanyuPinyin = locatedReadings(value);
            } else {
                character.otherReadings += locatedReadings(value);
            }
        });
    const bool frequencies = readUnihan(args.value(QStringLiteral("dictionary-like")), { "kFrequency" },
        [&](uint code, const QByteArray &, const QByteArray &value) {
            if (big5(code))
                m_characters[code].frequency = value.toInt();
        });
    // Of two counts (mainland, then Taiwan) the Taiwan one fits these Traditional characters.
    const bool strokes = readUnihan(args.value(QStringLiteral("irg-sources")), { "kTotalStrokes" },
        [&](uint code, const QByteArray &, const QByteArray &value) {
            if (big5(code))
                m_characters[code].strokes = value.split(' ').constLast().toInt();
        });
    return readings && frequencies && strokes;
}

Rows Generator::zhuyinRows()
{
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
        QStringList readings = character.mandarin;
        readings += character.otherReadings;
        for (const auto &count : character.pinlu)
            readings << count.first;
        if (readings.isEmpty())
            readings = character.hanyuPinyin;
        const int taiwanKey = character.mandarin.isEmpty() ? -1 : readingKey(character.mandarin.constLast());
        std::map<int, int> pinluOf; // reading key to its count
        for (const QString &reading : qAsConst(readings)) {
            const int key = readingKey(reading);
            if (key >= 0)
                pinluOf.emplace(key, 0);
        }
        for (const auto &count : character.pinlu) {
            const int key = readingKey(count.first);
            if (key >= 0)
                pinluOf[key] = qMax(pinluOf[key], count.second);
        }
        int best = 0;
        for (const auto &reading : pinluOf) {
            m_entries.push_back({ reading.first, reading.second, character.frequency, reading.first == taiwanKey,
                character.strokes, code });
            best = qMax(best, reading.second);
        }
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
    for (size_t i = 0; i < ranked.size(); ++i)
        m_rank[ranked[i].code] = int(i);

    Rows rows(ZhuyinSyllableTable::SyllableCount);
    for (size_t i = 0; i < m_entries.size();) {
        const int row = m_entries[i].key / ToneCount;
        Row &values = rows[row];
        values.fill(0, ToneCount);
        for (; i < m_entries.size() && m_entries[i].key / ToneCount == row; ++i) {
            ++values[m_entries[i].key % ToneCount];
            values << quint16(m_entries[i].code);
        }
    }
    return rows;
}

bool Generator::readPhrases(const QStringList &valueFiles, const QStringList &keyFiles)
{
    auto read = [this](const QString &path, bool values) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "zhuyindict: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            return false;
        }
        for (const QByteArray &line : file.readAll().split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab <= 0)
                continue;
            if (!values) {
                m_phrases.insert(QString::fromUtf8(line.left(tab)));
                continue;
            }
            const QString texts = QString::fromUtf8(line.mid(tab + 1)).trimmed();
            for (const QString &phrase : texts.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                m_phrases.insert(phrase);
        }
        return true;
    };
    bool ok = true;
    for (const QString &path : valueFiles)
        ok = read(path, true) && ok;
    for (const QString &path : keyFiles)
        ok = read(path, false) && ok;
    return ok;
}

bool Generator::phraseRows(Rows &rows)
{
    QHash<quint32, int> pairs; // key << 16 | follower to the number of phrases holding it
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
            ++pairs[pair];
        }
    }
    struct Follower
    {
        quint16 key;
        quint16 code;
        int count;
        int rank;
    };
    std::vector<Follower> followers;
    followers.reserve(size_t(pairs.size()));
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const quint16 code = quint16(it.key() & 0xFFFF);
        followers.push_back({ quint16(it.key() >> 16), code, it.value(), m_rank[code] });
    }
    std::sort(followers.begin(), followers.end(), [](const Follower &a, const Follower &b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (a.count != b.count)
            return a.count > b.count;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.code < b.code;
    });
    if (followers.size() > size_t(MaxFollowers)) {
        std::fprintf(stderr,
            "zhuyindict: %zu followers do not fit the phrase dictionary, whose starts are 16-bit (at most %d)\n",
            followers.size(), MaxFollowers);
        return false;
    }
    rows = Rows(3);
    for (size_t i = 0; i < followers.size(); ++i) {
        if (i == 0 || followers[i].key != followers[i - 1].key) {
            rows[0] << followers[i].key;
            rows[1] << quint16(i);
        }
        rows[2] << followers[i].code;
    }
    return true;
}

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
        { QStringLiteral("phrase-values"), QStringLiteral("A phrase list whose values are phrases (repeatable)"),
            QStringLiteral("file") },
        { QStringLiteral("phrase-keys"), QStringLiteral("A phrase list whose keys are phrases (repeatable)"),
            QStringLiteral("file") },
        { QStringLiteral("zhuyin-out"), QStringLiteral("The syllable dictionary to write"), QStringLiteral("file") },
        { QStringLiteral("phrases-out"), QStringLiteral("The phrase dictionary to write"), QStringLiteral("file") },
    };
    parser.addOptions(options);
    parser.process(app);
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
    const Rows zhuyin = generator.zhuyinRows();
    if (!generator.readPhrases(
            parser.values(QStringLiteral("phrase-values")), parser.values(QStringLiteral("phrase-keys"))))
        return 1;
    Rows phrases;
    if (!generator.phraseRows(phrases))
        return 2;
    if (!writeRows(parser.value(QStringLiteral("zhuyin-out")), zhuyin)
        || !writeRows(parser.value(QStringLiteral("phrases-out")), phrases))
        return 1;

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
