/*
 * Writes word lists and connection rules as KJDC images, with every integer big-endian and all
 * text UTF-16BE. Each image starts with a 28-byte common header and a type header. A writer
 * creates both, zeroed, with commonHeader, appends its tables and data, patches the type-header
 * fields with put8, put16 and put32, and calls finish last to add the closing magic and the data
 * size. writeIndexed packs a character tree and a bit-packed word area; writeWordList uses fixed
 * 10-byte records pointing into text areas; writeRecords fills a rotated ring of fixed-size
 * records with two sorted indexes; writeRules stores the connection bits both ways. Every writer
 * checks its input and returns an empty array, with *error set, when something does not fit.
 */
#include "kjdcwriter.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <functional>

namespace kjdc {

namespace {

// Written at byte 0 by commonHeader and again as the last four bytes by finish.
const char magic[] = "KJDC";

// Bits needed to hold value (0 for 0).
int bitsFor(quint32 value)
{
    // For example 5 (binary 101) takes three rounds and gives 3, and 256 gives 9.
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// These patch bytes that already exist, high byte first, once the data has been appended. Offsets
// count from the start of the image.
void put8(QByteArray &out, int offset, quint32 value)
{
    out[offset] = char(value & 0xFF);
}
void put16(QByteArray &out, int offset, quint32 value)
{
    out[offset] = char((value >> 8) & 0xFF);
    out[offset + 1] = char(value & 0xFF);
}
void put32(QByteArray &out, int offset, quint32 value)
{
    put16(out, offset, value >> 16);
    put16(out, offset + 2, value & 0xFFFF);
}
// Appends rather than patches, high byte first.
void append16(QByteArray &out, quint32 value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

// Each UTF-16 code unit becomes two bytes, high first, so a surrogate pair takes four; the length
// fields elsewhere count the same units.
QByteArray utf16be(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text)
        append16(out, c.unicode());
    return out;
}

// Most significant bit first, across byte boundaries.
class BitWriter
{
public:
    // Writes the low width bits of value, highest first. A zero byte is appended whenever the bit
    // count reaches a byte boundary, so the last byte is padded with zeros. For example, put(5, 3)
    // on a new writer gives 0xA0.
    void put(quint32 value, int width)
    {
        for (int i = width - 1; i >= 0; --i) {
            if (m_bits % 8 == 0)
                m_bytes.append('\0');
            if ((value >> i) & 1)
                m_bytes[m_bits / 8] = char(quint8(m_bytes[m_bits / 8]) | (0x80 >> (m_bits % 8)));
            ++m_bits;
        }
    }
    // The whole bytes holding the bits.
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_bits = 0;
};

// Same pattern as elsewhere: sets *error when given and returns false.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The common header; data size and type-header size are filled by finish().
QByteArray commonHeader(quint32 version, quint32 type, int typeHeaderSize, int maxReading, int maxCandidate)
{
    // The common 28 bytes hold the magic, the version at 4, the type at 8, the data size at 12
    // (set by finish), the type-header size at 16, and the longest reading and longest candidate
    // in bytes at 20 and 24. The type header that follows starts zeroed so the writer can patch
    // it.
    QByteArray out(28 + typeHeaderSize, '\0');
    out.replace(0, 4, magic, 4);
    put32(out, 4, version);
    put32(out, 8, type);
    put32(out, 16, quint32(typeHeaderSize));
    put32(out, 20, quint32(maxReading));
    put32(out, 24, quint32(maxCandidate));
    return out;
}

void finish(QByteArray &image)
{
    // The trailing magic is appended before the size is taken, so the data size at byte 12
    // includes these four bytes.
    image.append(magic, 4);
    // Reads back the size that commonHeader stored. For example, an image of 100 bytes after the
    // trailer with a 20-byte type header records 100 - 28 - 20 = 52.
    const quint32 typeHeaderSize
        = (quint8(image[16]) << 24) | (quint8(image[17]) << 16) | (quint8(image[18]) << 8) | quint8(image[19]);
    put32(image, 12, quint32(image.size()) - 28 - typeHeaderSize);
}

bool checkWord(const Word &word, QString *error)
{
    // Lengths count UTF-16 code units, so 50 units make at most 100 bytes. The level must fit the
    // 6-bit fields and each part of speech 16 bits.
    if (word.reading.isEmpty() || word.reading.size() > 50)
        return fail(error, QStringLiteral("reading \"%1\" is empty or longer than 50 code units").arg(word.reading));
    if (word.candidate.size() > 50)
        return fail(error, QStringLiteral("candidate \"%1\" is longer than 50 code units").arg(word.candidate));
    if (word.level < 0 || word.level > 63)
        return fail(error, QStringLiteral("level %1 of \"%2\" is outside 0..63").arg(word.level).arg(word.reading));
    if (word.left < 0 || word.right < 0 || word.left > 0xFFFF || word.right > 0xFFFF)
        return fail(error, QStringLiteral("part of speech of \"%1\" out of range").arg(word.reading));
    return true;
}

// Word lists and record dictionaries hold parts of speech in 9 bits.
bool checkListWord(const Word &word, QString *error)
{
    if (!checkWord(word, error))
        return false;
    if (word.left > 511 || word.right > 511)
        return fail(error, QStringLiteral("part of speech of \"%1\" above 511").arg(word.reading));
    return true;
}

// The distinct characters of the readings, ascending; a compressed reading stores each character's position + 1.
QVector<quint16> characterTable(const QVector<Word> &words)
{
    // A set collects each code unit once, and sorting gives the order that tablePosition's binary
    // search relies on.
    QSet<quint16> seen;
    for (const Word &word : words) {
        for (QChar c : word.reading)
            seen.insert(c.unicode());
    }
    QVector<quint16> characters(seen.cbegin(), seen.cend());
    std::sort(characters.begin(), characters.end());
    return characters;
}

char tablePosition(const QVector<quint16> &characters, QChar c)
{
    // Returns the position in the sorted table plus one, so positions run 1..255 and 0 never
    // stands for a character. c is always found because the table was built from the same words.
    // For example, with the table {あ, い, う}, い gives 2.
    return char(std::lower_bound(characters.cbegin(), characters.cend(), c.unicode()) - characters.cbegin() + 1);
}

// How a candidate is stored: the text (empty for length 0) and whether the katakana flag is set.
struct StoredCandidate
{
    QString text;
    bool katakana = false;
};

// Picks the shortest way to store the candidate. A katakana word stores nothing when the flag is
// possible; otherwise its reading is spelled out in katakana. A candidate that is empty or equal
// to the reading stores nothing and sets no flag. A candidate equal to the katakana reading
// becomes the flag when the flag is possible.
StoredCandidate storedCandidate(const Word &word, bool katakanaPossible)
{
    if (word.katakana && katakanaPossible)
        return { QString(), true };
    if (word.katakana)
        return { toKatakana(word.reading), false };
    if (word.candidate.isEmpty() || word.candidate == word.reading)
        return {};
    if (katakanaPossible && word.candidate == toKatakana(word.reading))
        return { QString(), true };
    return { word.candidate, false };
}

// The text a reader of the image ends up showing. It feeds the longest-candidate header field and
// the candidate order of record dictionaries.
QString effectiveCandidate(const Word &word)
{
    if (word.katakana)
        return toKatakana(word.reading);
    return word.candidate.isEmpty() ? word.reading : word.candidate;
}

// ---- indexed dictionary ----

struct TreeNode
{
    QByteArray chars; // tree characters: character-table positions or raw UTF-16BE bytes
    int group = -1; // index of the reading group ending here
    QVector<int> children; // ascending by first character
};

// Folds chains of nodes that have no group and one child into the first node of the chain, so a
// path か→ん→じ becomes one node of three characters. The root (id 0) holds no characters and is
// never folded. The limit of 17 comes from the index storing the length minus 2 in 4 bits. A
// folded node takes over its child's group and children, and the recursion then continues into
// those.
void compress(QVector<TreeNode> &nodes, int id)
{
    if (id != 0) {
        while (nodes[id].group < 0 && nodes[id].children.size() == 1) {
            const TreeNode child = nodes[nodes[id].children.first()];
            if (nodes[id].chars.size() + child.chars.size() > 17)
                break;
            nodes[id].chars += child.chars;
            nodes[id].group = child.group;
            nodes[id].children = child.children;
        }
    }
    for (int child : nodes[id].children)
        compress(nodes, child);
}

} // namespace

// Shifts hiragana ぁ (U+3041) to ん (U+3093) by 0x60 onto the matching katakana, for example か
// U+304B to カ U+30AB; every other character is kept.
QString toKatakana(const QString &reading)
{
    QString out = reading;
    for (QChar &c : out) {
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3093)
            c = QChar(c.unicode() + 0x60);
    }
    return out;
}

QByteArray writeIndexed(const QVector<Word> &words, const IndexedOptions &options, QString *error)
{
    // The type is written unchanged into the common header, so only 0..5 are accepted.
    if (options.type > 5) {
        fail(error, QStringLiteral("indexed type %1 is not 0..5").arg(options.type));
        return {};
    }
    // The tree and tables below rely on at least one word, so lefts.last() and the root's run
    // always exist.
    if (words.isEmpty()) {
        fail(error, QStringLiteral("no words"));
        return {};
    }
    for (const Word &word : words) {
        if (!checkWord(word, error))
            return {};
    }

    // Groups in reading order (code units), each stable-sorted by descending level.
    QMap<QString, QVector<int>> groupMap;
    // QMap keeps the readings ascending by code unit. Because keys are built in that order, each
    // node's children are added in ascending order of their first character.
    for (int i = 0; i < words.size(); ++i)
        groupMap[words[i].reading].append(i);
    QVector<QString> readings;
    QVector<QVector<int>> groups;
    for (auto it = groupMap.cbegin(); it != groupMap.cend(); ++it) {
        QVector<int> group = it.value();
        // Within one reading the highest level comes first; words with equal levels keep the
        // caller's order.
        std::stable_sort(group.begin(), group.end(), [&](int a, int b) { return words[a].level > words[b].level; });
        readings.append(it.key());
        groups.append(group);
    }

    // Character table.
    QVector<quint16> characters;
    if (options.characterTable) {
        characters = characterTable(words);
        if (characters.size() > 255) {
            fail(error, QStringLiteral("%1 reading characters: at most 255 fit the index").arg(characters.size()));
            return {};
        }
    }
    // Builds the key a reading is stored under in the tree: one table position per character, or
    // two bytes per character, high first, without a table.
    auto treeChars = [&](const QString &reading) {
        QByteArray out;
        for (QChar c : reading) {
            if (options.characterTable) {
                out.append(tablePosition(characters, c));
            } else {
                out.append(char(c.unicode() >> 8));
                out.append(char(c.unicode() & 0xFF));
            }
        }
        return out;
    };

    // Tables.
    QVector<int> frequencies = options.frequencyTable;
    // Without a given table, the frequency table is the distinct levels of the words, ascending.
    // Records store an index into it, not the level itself.
    if (frequencies.isEmpty()) {
        QSet<int> levels;
        for (const Word &word : words)
            levels.insert(word.level);
        frequencies = QVector<int>(levels.cbegin(), levels.cend());
        std::sort(frequencies.begin(), frequencies.end());
    }
    if (frequencies.size() > 255) {
        fail(error, QStringLiteral("more than 255 frequency-table entries"));
        return {};
    }
    for (int level : frequencies) {
        if (level < 0 || level > 63) {
            fail(error, QStringLiteral("frequency-table level %1 is outside 0..63").arg(level));
            return {};
        }
    }
    // The left and right tables likewise hold each distinct part-of-speech number once, ascending,
    // and records store indexes into them.
    QSet<int> leftSet, rightSet;
    for (const Word &word : words) {
        leftSet.insert(word.left);
        rightSet.insert(word.right);
        if (!frequencies.contains(word.level)) {
            fail(error, QStringLiteral("level %1 is not in the frequency table").arg(word.level));
            return {};
        }
    }
    QVector<int> lefts(leftSet.cbegin(), leftSet.cend()), rights(rightSet.cbegin(), rightSet.cend());
    std::sort(lefts.begin(), lefts.end());
    std::sort(rights.begin(), rights.end());
    // Table entries take two bytes once either table holds a number above 255.
    const bool widePos = lefts.last() > 255 || rights.last() > 255;

    // Record field widths.
    int maxCandidateBytes = 0, maxStoredReading = 0, maxReadingBytes = 0, maxEffectiveCandidate = 0;
    for (const Word &word : words) {
        maxCandidateBytes = qMax(maxCandidateBytes, int(storedCandidate(word, true).text.size() * 2));
        maxReadingBytes = qMax(maxReadingBytes, int(word.reading.size() * 2));
        maxEffectiveCandidate = qMax(maxEffectiveCandidate, int(effectiveCandidate(word).size() * 2));
        maxStoredReading = qMax(maxStoredReading, int(word.reading.size() * (options.characterTable ? 1 : 2)));
    }
    // Each field is just wide enough for its largest index. For example, 5 levels need bitsFor(4)
    // = 3 bits, and a single level needs no bits at all.
    const int frequencyBits = bitsFor(quint32(frequencies.size() - 1));
    const int leftBits = bitsFor(quint32(lefts.size() - 1));
    const int rightBits = bitsFor(quint32(rights.size() - 1));
    // The candidate field holds the stored candidate's length in bytes. The reading field, present
    // only with storeReadings, holds the key length in bytes.
    const int candidateBits = bitsFor(quint32(maxCandidateBytes));
    const int readingBits = options.storeReadings ? bitsFor(quint32(maxStoredReading)) : 0;
    const int flagBits = 1;

    // The character tree, then its non-branching paths as multi-character nodes.
    QVector<TreeNode> nodes(1);
    // Builds a trie over the keys, one byte per node. A group is set on the node where its key
    // ends, and that node may still have children when one reading is a prefix of another.
    QVector<QByteArray> keys;
    for (int g = 0; g < readings.size(); ++g) {
        const QByteArray key = treeChars(readings[g]);
        keys.append(key);
        int at = 0;
        for (char c : key) {
            int next = -1;
            for (int child : nodes[at].children) {
                if (nodes[child].chars.at(0) == c)
                    next = child;
            }
            if (next < 0) {
                TreeNode node;
                node.chars = QByteArray(1, c);
                nodes.append(node);
                next = nodes.size() - 1;
                nodes[at].children.append(next);
            }
            at = next;
        }
        nodes[at].group = g;
    }
    compress(nodes, 0);

    // Word area in depth-first order (a node's own group before its descendants').
    QByteArray wordArea;
    QVector<quint32> groupOffset(groups.size());
    // Preorder traversal writes a node's group before those of its descendants, so readings that
    // share a prefix lie next to each other. groupOffset keeps the byte where each group's first
    // word starts.
    std::function<void(int)> writeGroups = [&](int id) {
        const TreeNode &node = nodes[id];
        if (node.group >= 0) {
            const int g = node.group;
            groupOffset[g] = quint32(wordArea.size());
            const QVector<int> &group = groups[g];
            for (int i = 0; i < group.size(); ++i) {
                const Word &word = words[group[i]];
                const bool last = i == group.size() - 1;
                const StoredCandidate stored = storedCandidate(word, true);
                // Each word begins with a bit-packed head padded to whole bytes: the last-of-group
                // flag, the katakana flag, the optional zero bit, then the frequency, left and
                // right indexes and the candidate's byte length. Only a group's last word also
                // carries the key length and, after its candidate, the key bytes.
                BitWriter bits;
                bits.put(last ? 1 : 0, 1);
                bits.put(stored.katakana ? 1 : 0, 1);
                if (options.extraBit)
                    bits.put(0, 1);
                bits.put(quint32(frequencies.indexOf(word.level)), frequencyBits);
                bits.put(quint32(lefts.indexOf(word.left)), leftBits);
                bits.put(quint32(rights.indexOf(word.right)), rightBits);
                bits.put(quint32(stored.text.size() * 2), candidateBits);
                if (last && options.storeReadings)
                    bits.put(quint32(keys[g].size()), readingBits);
                wordArea += bits.bytes();
                wordArea += utf16be(stored.text);
                if (last && options.storeReadings)
                    wordArea += keys[g];
            }
        }
        for (int child : node.children)
            writeGroups(child);
    };
    writeGroups(0);
    // The root has no group, so nodes 1 onward decide how many bits a word-area offset needs. A
    // single group at offset 0 needs none.
    quint32 maxWordOffset = 0;
    bool anyChildren = false;
    for (int i = 1; i < nodes.size(); ++i) {
        if (nodes[i].group >= 0)
            maxWordOffset = qMax(maxWordOffset, groupOffset[nodes[i].group]);
        anyChildren = anyChildren || !nodes[i].children.isEmpty();
    }
    const int wordBits = bitsFor(maxWordOffset);

    // Index: sibling runs laid out breadth first, so every child offset points forward.
    QVector<QVector<int>> runs;
    // Runs are sibling lists in breadth-first order, starting with the root's children. A node's
    // children are queued after its own run, so every child lies after its parent.
    runs.append(nodes[0].children);
    for (int r = 0; r < runs.size(); ++r) {
        for (int id : runs[r]) {
            if (!nodes[id].children.isEmpty())
                runs.append(nodes[id].children);
        }
    }
    // A node's size in bits is four flag bits, four length bits for a multi-character node, the
    // child offset, the group offset and one byte per character. Each node is rounded up to whole
    // bytes.
    auto nodeBits = [&](int id, int childBits) {
        const TreeNode &node = nodes[id];
        return 4 + (node.chars.size() > 1 ? 4 : 0) + (node.children.isEmpty() ? 0 : childBits)
            + (node.group >= 0 ? wordBits : 0) + 8 * node.chars.size();
    };
    QVector<quint32> nodeOffset(nodes.size());
    // Child offsets are relative to the node, and their width changes node sizes and therefore the
    // offsets. The layout is redone with one more bit until the largest offset fits: if the
    // largest distance comes to 300 with 8 bits, bitsFor(300) = 9 and the next round uses 9. With
    // no child offsets at all the width stays 0.
    int childBits = anyChildren ? 1 : 0;
    for (;; ++childBits) {
        quint32 at = 0;
        for (const QVector<int> &run : runs) {
            for (int id : run) {
                nodeOffset[id] = at;
                at += quint32((nodeBits(id, childBits) + 7) / 8);
            }
        }
        quint32 maxChild = 0;
        for (int i = 1; i < nodes.size(); ++i) {
            if (!nodes[i].children.isEmpty())
                maxChild = qMax(maxChild, nodeOffset[nodes[i].children.first()] - nodeOffset[i]);
        }
        if (bitsFor(maxChild) <= childBits)
            break;
        // Gives up when even 32 bits, the most put can write, do not fit.
        if (childBits >= 32) {
            fail(error, QStringLiteral("index too large"));
            return {};
        }
    }
    QByteArray index;
    for (const QVector<int> &run : runs) {
        for (int k = 0; k < run.size(); ++k) {
            const TreeNode &node = nodes[run[k]];
            BitWriter bits;
            // Node head: last-in-run flag, has-children flag, has-group flag and multi-character
            // flag, then the length minus 2 in 4 bits for nodes of 2..17 characters.
            bits.put(k == run.size() - 1 ? 1 : 0, 1);
            bits.put(node.children.isEmpty() ? 0 : 1, 1);
            bits.put(node.group >= 0 ? 1 : 0, 1);
            bits.put(node.chars.size() > 1 ? 1 : 0, 1);
            if (node.chars.size() > 1)
                bits.put(quint32(node.chars.size() - 2), 4);
            if (!node.children.isEmpty())
                bits.put(nodeOffset[node.children.first()] - nodeOffset[run[k]], childBits);
            if (node.group >= 0)
                bits.put(groupOffset[node.group], wordBits);
            for (char c : node.chars)
                bits.put(quint8(c), 8);
            index += bits.bytes();
        }
    }
    // Takes the middle entry of the root's run, for example the third of five.
    const quint32 secondEntry = nodeOffset[runs.first().at(runs.first().size() / 2)];

    // Assemble.
    const int typeHeaderSize = options.extraBit ? 58 : 54;
    if (maxReadingBytes > 100 || maxEffectiveCandidate > 100) {
        fail(error, QStringLiteral("a reading or candidate is longer than 100 bytes"));
        return {};
    }
    QByteArray image = commonHeader(0x00020000, options.type, typeHeaderSize, maxReadingBytes, maxEffectiveCandidate);
    // After the header come the character table (two bytes per entry), the left and then the right
    // table, the frequency table (one byte per level), the index and the word area. Their offsets
    // count from the start of the image.
    const int characterTableOffset = image.size();
    for (quint16 c : characters)
        append16(image, c);
    const int posOffset = image.size();
    for (const QVector<int> *table : { &lefts, &rights }) {
        for (int p : *table) {
            if (widePos)
                append16(image, quint32(p));
            else
                image.append(char(p));
        }
    }
    const int frequencyOffset = image.size();
    for (int level : frequencies)
        image.append(char(level));
    const int indexOffset = image.size();
    image += index;
    const int wordAreaOffset = image.size();
    image += wordArea;
    const int wordAreaEnd = image.size();

    // Flag byte: 0x80 when the last word of each group stores its reading, 0x02 with the extra
    // bit.
    put8(image, 28, (options.storeReadings ? 0x80 : 0) | (options.extraBit ? 0x02 : 0));
    put32(image, 29, quint32(posOffset));
    put16(image, 33, quint32(lefts.size()));
    put16(image, 35, quint32(rights.size()));
    // Bytes per part-of-speech table entry, 1 or 2, matching widePos.
    put8(image, 37, widePos ? 2 : 1);
    put32(image, 38, quint32(frequencyOffset));
    put8(image, 42, quint32(frequencies.size()));
    put32(image, 43, quint32(wordAreaOffset));
    put8(image, 47, quint32(candidateBits));
    put8(image, 48, quint32(leftBits));
    put8(image, 49, quint32(rightBits));
    put8(image, 50, quint32(frequencyBits));
    put8(image, 51, quint32(flagBits));
    put8(image, 53, quint32(readingBits));
    // An offset of 0 and an entry width of 0 mean there is no character table and the tree uses
    // raw two-byte keys.
    put32(image, 66, options.characterTable ? quint32(characterTableOffset) : 0);
    put8(image, 70, quint32(characters.size()));
    put8(image, 71, options.characterTable ? 2 : 0);
    put32(image, 72, quint32(indexOffset));
    put8(image, 76, quint32(wordBits));
    put8(image, 77, quint32(childBits));
    put32(image, 78, secondEntry);
    if (options.extraBit)
        put32(image, 82, quint32(wordAreaEnd));
    finish(image);
    return image;
}

// Each word gets a 10-byte record of 80 bits: left and right 9 bits each, level 6, candidate
// offset 20, candidate length 7, one zero bit, reading offset 20 and reading length 8. The records
// point into a candidate area and a reading area that follow them.
QByteArray writeWordList(const QVector<Word> &words, bool compressedReadings, QString *error)
{
    for (const Word &word : words) {
        if (!checkListWord(word, error))
            return {};
    }
    QVector<quint16> characters;
    // Compressed readings store one table position per character instead of two bytes, and only
    // then may the katakana flag stand in for the candidate.
    if (compressedReadings) {
        characters = characterTable(words);
        if (characters.size() > 255) {
            fail(error, QStringLiteral("more than 255 reading characters"));
            return {};
        }
    }
    QByteArray records, candidates, readingArea;
    int maxReading = 0, maxCandidate = 0;
    for (const Word &word : words) {
        const StoredCandidate stored = storedCandidate(word, compressedReadings);
        quint32 candidateOffset = quint32(candidates.size());
        candidates += utf16be(stored.text);
        // An empty candidate is stored as offset 0 and length 0. Bit 19 (0x80000) of the offset is
        // the katakana flag, which is why the candidate area must then stay below 0x80000 bytes.
        if (stored.text.isEmpty())
            candidateOffset = 0;
        if (stored.katakana)
            candidateOffset |= 0x80000;
        const quint32 readingOffset = quint32(readingArea.size());
        if (compressedReadings) {
            for (QChar c : word.reading)
                readingArea.append(tablePosition(characters, c));
        } else {
            readingArea += utf16be(word.reading);
        }
        // The check runs after this word is appended, so the end of each area, not just the word's
        // start, has to fit in 20 bits.
        if (candidates.size() >= (compressedReadings ? 0x80000 : 0x100000) || readingArea.size() >= 0x100000) {
            fail(error, QStringLiteral("the word list is too large for its 20-bit offsets"));
            return {};
        }
        BitWriter bits;
        bits.put(quint32(word.left), 9);
        bits.put(quint32(word.right), 9);
        bits.put(quint32(word.level), 6);
        bits.put(candidateOffset, 20);
        // The candidate length counts code units. The reading length counts characters when
        // compressed and bytes otherwise.
        bits.put(quint32(stored.text.size()), 7);
        bits.put(0, 1);
        bits.put(readingOffset, 20);
        bits.put(quint32(compressedReadings ? word.reading.size() : word.reading.size() * 2), 8);
        records += bits.bytes();
        maxReading = qMax(maxReading, int(word.reading.size() * 2));
        maxCandidate = qMax(maxCandidate, int(effectiveCandidate(word).size() * 2));
    }
    // 20-byte type header: table offset at 28 (0 without a table), character count at 32, entry
    // width at 35, then the offsets of the records, candidates and readings.
    QByteArray image = commonHeader(0x00010000, 0x00010000, 20, maxReading, maxCandidate);
    const int characterTableOffset = image.size();
    for (quint16 c : characters)
        append16(image, c);
    const int recordOffset = image.size();
    image += records;
    const int candidateOffset = image.size();
    image += candidates;
    const int readingOffset = image.size();
    image += readingArea;
    put32(image, 28, compressedReadings ? quint32(characterTableOffset) : 0);
    put16(image, 32, quint32(characters.size()));
    put8(image, 34, 0);
    put8(image, 35, compressedReadings ? 2 : 0);
    put32(image, 36, quint32(recordOffset));
    put32(image, 40, quint32(candidateOffset));
    put32(image, 44, quint32(readingOffset));
    finish(image);
    return image;
}

// Stores each word in one or more fixed-size records of a table laid out as a ring. Two indexes of
// first-record numbers follow: one sorted by reading and one by the shown candidate.
QByteArray writeRecords(const QVector<Word> &words, const RecordOptions &options, QString *error)
{
    if (options.type != 0x00020002 && options.type != 0x80030000) {
        fail(error, QStringLiteral("record dictionary type %1 unknown").arg(options.type, 0, 16));
        return {};
    }
    const int size = options.recordSize;
    // A first record needs its 5 head bytes plus room for at least one text byte.
    if (size < 6 || size > 0xFFFF) {
        fail(error, QStringLiteral("record size %1 out of range").arg(size));
        return {};
    }
    struct Placed
    {
        QByteArray text;
        quint8 head;
        int records;
        int ring;
    };
    QVector<Placed> placed;
    int total = 0, maxReading = 0, maxCandidate = 0;
    for (const Word &word : words) {
        if (!checkListWord(word, error))
            return {};
        const StoredCandidate stored = storedCandidate(word, true);
        Placed p;
        // A word's text is its reading bytes followed by its stored candidate; the two lengths in
        // the head tell them apart.
        p.text = utf16be(word.reading) + utf16be(stored.text);
        // Head byte of a first record: 0x01 marks it, 0x10 is the katakana flag and 0x40 marks a
        // linked word. Continuation records have head 0.
        p.head = quint8(0x01 | (stored.katakana ? 0x10 : 0) | (word.linked ? 0x40 : 0));
        const int rest = qMax(0, p.text.size() - (size - 5));
        // The first record holds size - 5 text bytes, and each following record holds size - 1
        // after its zero head byte. For example, with record size 16 and 30 bytes of text, 11 fit
        // the first record and the other 19 need (19 + 14) / 15 = 2 more, 3 in all.
        p.records = 1 + (rest + size - 2) / (size - 1);
        // Before rotation, words take consecutive ring positions in input order.
        p.ring = total;
        total += p.records;
        placed.append(p);
        maxReading = qMax(maxReading, int(word.reading.size() * 2));
        maxCandidate = qMax(maxCandidate, int(effectiveCandidate(word).size() * 2));
    }
    if (total > 0xFFFF) {
        fail(error, QStringLiteral("%1 records: at most 65535 fit").arg(total));
        return {};
    }
    // ringStart must name an existing record, or be 0 when there are no records.
    if (options.ringStart < 0 || (total > 0 && options.ringStart >= total) || (total == 0 && options.ringStart)) {
        fail(error, QStringLiteral("ring start %1 outside the %2 records").arg(options.ringStart).arg(total));
        return {};
    }
    // Rotates ring positions by ringStart and wraps at the end: with 10 records and ringStart 3,
    // ring position 8 becomes record 1. A word can therefore run past the last record and continue
    // at record 0.
    auto number = [&](int ring) { return (ring + options.ringStart) % total; };
    QByteArray table(total * size, '\0');
    for (int w = 0; w < placed.size(); ++w) {
        const Placed &p = placed[w];
        const Word &word = words[w];
        const StoredCandidate stored = storedCandidate(word, true);
        int at = number(p.ring) * size;
        put8(table, at, p.head);
        // Each field puts the part of speech in the top 9 bits and a byte length in the low 7:
        // left with the reading's length, right with the stored candidate's.
        put16(table, at + 1, quint32(word.left) << 7 | quint32(word.reading.size() * 2));
        put16(table, at + 3, quint32(word.right) << 7 | quint32(stored.text.size() * 2));
        int used = 0;
        int pos = 5;
        int record = 0;
        while (used < p.text.size()) {
            if (pos == size) {
                ++record;
                at = number(p.ring + record) * size;
                put8(table, at, 0);
                pos = 1;
            }
            table[at + pos++] = p.text[used++];
        }
    }
    QVector<int> byReading(words.size()), byCandidate(words.size());
    for (int w = 0; w < words.size(); ++w)
        byReading[w] = byCandidate[w] = w;
    // Among equal readings, the word with the higher record number comes first; the candidate
    // order breaks ties the same way.
    std::sort(byReading.begin(), byReading.end(), [&](int a, int b) {
        const int c = QString::compare(words[a].reading, words[b].reading, Qt::CaseSensitive);
        return c != 0 ? c < 0 : number(placed[a].ring) > number(placed[b].ring);
    });
    std::sort(byCandidate.begin(), byCandidate.end(), [&](int a, int b) {
        const int c = QString::compare(effectiveCandidate(words[a]), effectiveCandidate(words[b]), Qt::CaseSensitive);
        return c != 0 ? c < 0 : number(placed[a].ring) > number(placed[b].ring);
    });

    // 40-byte type header: table offset at 32, word and record counts at 38 and 42, record size at
    // 46, ring start at 50, and the two index offsets at 60 and 64. Type 0x80030000 also gets the
    // word count at 52.
    QByteArray image = commonHeader(0x00020000, options.type, 40, maxReading, maxCandidate);
    const int tableOffset = image.size();
    image += table;
    const int firstIndex = image.size();
    // Each index entry is the 16-bit number of a word's first record, after rotation.
    for (int w : byReading)
        append16(image, quint32(number(placed[w].ring)));
    const int secondIndex = image.size();
    for (int w : byCandidate)
        append16(image, quint32(number(placed[w].ring)));
    put32(image, 32, quint32(tableOffset));
    put16(image, 38, quint32(words.size()));
    put16(image, 42, quint32(total));
    put16(image, 46, quint32(size));
    put16(image, 50, quint32(options.ringStart));
    if (options.type == 0x80030000) {
        put16(image, 52, quint32(words.size()));
        put16(image, 54, 0);
    }
    put32(image, 60, quint32(firstIndex));
    put32(image, 64, quint32(secondIndex));
    finish(image);
    return image;
}

// Stores the connection matrix twice: rows by right number with one bit per left number, then the
// same bits transposed into rows by left number, most significant bit first.
QByteArray writeRules(const Rules &rules, QString *error)
{
    // byRight needs one row per right number, and each row needs one bit per left number.
    if (rules.leftCount < 0 || rules.rightCount < 0 || rules.leftCount > 0xFFFF || rules.rightCount > 0xFFFF
        || rules.byRight.size() != rules.rightCount) {
        fail(error, QStringLiteral("rule counts do not match the rows"));
        return {};
    }
    for (const QBitArray &row : rules.byRight) {
        if (row.size() != rules.leftCount) {
            fail(error, QStringLiteral("a connection row is not %1 bits long").arg(rules.leftCount));
            return {};
        }
    }
    // Rows are padded to whole bytes, so for example 10 left numbers make 2-byte rows.
    const int rightRowBytes = (rules.leftCount + 7) / 8;
    const int leftRowBytes = (rules.rightCount + 7) / 8;
    QByteArray image = commonHeader(0x00020001, 0x000F0000, 58, 0, 0);
    const int byRightOffset = image.size();
    QByteArray byRight(rules.rightCount * rightRowBytes, '\0');
    QByteArray byLeft(rules.leftCount * leftRowBytes, '\0');
    for (int r = 0; r < rules.rightCount; ++r) {
        for (int l = 0; l < rules.leftCount; ++l) {
            if (!rules.byRight[r].testBit(l))
                continue;
            // Bit l of right row r and bit r of left row l are set together, so both matrices hold
            // the same pairs.
            const int a = r * rightRowBytes + l / 8;
            byRight[a] = char(quint8(byRight[a]) | (0x80 >> (l % 8)));
            const int b = l * leftRowBytes + r / 8;
            byLeft[b] = char(quint8(byLeft[b]) | (0x80 >> (r % 8)));
        }
    }
    image += byRight;
    const int byLeftOffset = image.size();
    image += byLeft;
    put16(image, 28, quint32(rules.leftCount));
    put16(image, 30, quint32(rules.rightCount));
    put32(image, 32, quint32(byRightOffset));
    put32(image, 36, quint32(byLeftOffset));
    // The 17 class values go to fixed header offsets; entries 1 and 2 have offset 0 and are not
    // written.
    static const int classOffsets[17] = { 40, 0, 0, 42, 48, 50, 54, 56, 58, 60, 62, 64, 66, 68, 52, 82, 84 };
    for (int c = 0; c < 17; ++c) {
        if (classOffsets[c])
            put16(image, classOffsets[c], rules.classes[c]);
    }
    finish(image);
    return image;
}

} // namespace kjdc
