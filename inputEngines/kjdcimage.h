#ifndef KJDCIMAGE_H
#define KJDCIMAGE_H

#include <QtGlobal>

// Readers of the four layouts of a Japanese dictionary image ("KJDC"), used in place by the search core. Every
// reader stays inside the length the image header gives (which dscVerifyImage has compared with the real size) and
// reports data that points elsewhere as damaged.
namespace kjdcimage {

inline quint32 be16(const quint8 *p)
{
    return quint32(p[0]) << 8 | p[1];
}
inline quint32 be32(const quint8 *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
// The image length the header gives: 28 + data size + type-header size (0 when it overflows).
quint32 headerLength(const quint8 *image);
inline quint32 imageType(const quint8 *image)
{
    return be32(image + 8);
}

// Reads width (0..32) bits, most significant first, starting bitPos bits after base; false when they do not lie
// before limit.
bool readBits(const quint8 *base, const quint8 *limit, quint32 bitPos, int width, quint32 *value);

enum Result { Damaged = -1, NoMatch = 0, Match = 1 };

// ---- indexed dictionary (types 0 to 5) ----
struct Indexed
{
    const quint8 *image = nullptr;
    quint32 type = 0;
    quint32 end = 0; // of the data (the trailer starts here)
    quint8 flags = 0;
    quint32 posTable = 0;
    quint32 leftCount = 0, rightCount = 0, posWidth = 0;
    quint32 frequencyTable = 0, frequencyCount = 0;
    quint32 wordArea = 0, wordEnd = 0;
    int candidateBits = 0, leftBits = 0, rightBits = 0, frequencyBits = 0, flagBits = 0, readingBits = 0;
    quint32 characterTable = 0, characterCount = 0;
    quint32 index = 0, secondEntry = 0;
    int wordBits = 0, childBits = 0;
    quint32 maxReading = 0;

    bool storesReadings() const { return flags & 0x80; }
    bool hasTable() const { return characterCount > 0; }
};
void loadIndexed(const quint8 *image, Indexed *out);

struct Node
{
    bool last, hasChildren, hasWords;
    int count; // characters
    quint32 child; // image offset of the first child
    quint32 words; // image offset of the first word record
    quint8 chars[17];
    quint32 size;
};
bool readNode(const Indexed &d, quint32 offset, Node *node);

struct IndexRecord
{
    bool last, katakana;
    quint8 level;
    quint16 left, right;
    quint32 candidateBytes;
    int readingLength; // stored reading: characters with a table, else bytes; -1 when none
    quint32 candidate; // image offsets
    quint32 reading;
    quint32 size;
};
bool readIndexRecord(const Indexed &d, quint32 offset, IndexRecord *record);
// Offset just past the last record of the group holding the record at offset; 0 when damaged.
quint32 groupEnd(const Indexed &d, quint32 offset);
// The reading stored in the group's last record as UTF-16BE (units written to out, at most 50): the number of
// units, or -1 when it is missing or damaged.
int groupReading(const Indexed &d, quint32 offset, quint8 *out);

// Index position: node offset (0 = the root, before the first level) and character position inside the node.
struct IndexPos
{
    quint32 node;
    int charPos;
};
// One step down by one tree character.
Result descend(const Indexed &d, IndexPos *pos, quint8 c);
// Turns one key code unit into tree characters (1 with a table, 2 bytes without); 0 when not in the table.
int treeChars(const Indexed &d, quint32 unit, quint8 *out);
// The words of the subtree below the position: [first, end) image offsets of records.
bool subtreeRecords(const Indexed &d, const IndexPos &pos, quint32 *first, quint32 *end);

// ---- word list ----
struct WordList
{
    const quint8 *image = nullptr;
    quint32 end = 0;
    quint32 characterTable = 0, characterCount = 0;
    quint32 records = 0, recordEnd = 0, readingArea = 0;
    quint32 count = 0;
    bool compressed() const { return characterCount > 0; }
};
void loadWordList(const quint8 *image, WordList *out);
struct ListRecord
{
    quint16 left, right;
    quint8 level;
    bool katakana;
    quint32 candidate; // image offset
    quint32 candidateUnits;
    quint32 reading; // image offset
    quint32 readingLength; // characters when compressed, else bytes
};
bool readListRecord(const WordList &d, quint32 number, ListRecord *record);
// The record's reading as UTF-16BE (at most 50 units): units, or -1 when damaged or too long.
int listReading(const WordList &d, const ListRecord &record, quint8 *out);

// ---- record dictionary ----
struct Records
{
    const quint8 *image = nullptr;
    quint32 type = 0;
    quint32 end = 0;
    quint32 table = 0, indexCount = 0, recordCount = 0, recordSize = 0, ringStart = 0;
    quint32 firstIndex = 0, secondIndex = 0;
    quint32 maxReading = 0;
};
void loadRecords(const quint8 *image, Records *out);
struct RecordText
{
    quint8 head;
    quint16 left, right;
    quint32 readingUnits, candidateUnits; // stored lengths
    quint32 records; // records the word occupies
    quint8 reading[100];
    quint8 candidate[100];
};
// Damaged: a number or continuation outside the table or of the wrong kind; NoMatch: an unusable record (kind 0
// or 3, longer than 50 units); Match: text read.
Result readRecordText(const Records &d, quint32 number, RecordText *text);
// Record number of index position i of the first index (no bound check beyond the table).
inline quint32 indexEntry(const Records &d, quint32 i)
{
    return be16(d.image + d.firstIndex + 2 * i);
}
inline quint32 ringPosition(const Records &d, quint32 number)
{
    return number >= d.ringStart ? number - d.ringStart : number + d.recordCount - d.ringStart;
}

} // namespace kjdcimage

#endif // KJDCIMAGE_H
