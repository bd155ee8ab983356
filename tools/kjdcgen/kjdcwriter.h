#ifndef KJDCWRITER_H
#define KJDCWRITER_H

#include <QBitArray>
#include <QByteArray>
#include <QString>
#include <QVector>

// Writes the Japanese dictionary images ("KJDC": indexed dictionaries, the word list, record dictionaries and the
// rule image) from words and rules. Output is deterministic: the same input gives the same bytes. Bit widths are
// the smallest that hold the values, header maxima the true ones. On a failure the result is empty and *error
// says why.
namespace kjdc {

struct Word
{
    QString reading; // hiragana (ヴ and ー allowed); key of the index / stored reading
    QString candidate; // the text offered; stored with length 0 when equal to the reading (or empty)
    bool katakana = false; // candidate is the reading in katakana: stored with length 0 and the katakana flag
    int left = 0; // left part of speech (1-based rule number, 0 = none)
    int right = 0; // right part of speech
    int level = 0; // frequency level 0..63
    bool linked = false; // record dictionary: follows the previous word of a stored phrase
};

// A candidate equal to the reading's katakana form (hiragana U+3041..U+3093 raised by 0x60) is also stored with
// length 0 and the katakana flag, where the layout has one.
QString toKatakana(const QString &reading);

struct IndexedOptions
{
    quint32 type = 0; // 0..5
    bool storeReadings = false; // header flag bit 7: the last record of each group stores the reading
    bool extraBit = false; // header flag bit 1: one extra leading record bit, word-area end stored at 82
    bool characterTable = true; // false: readings as raw UTF-16BE bytes in the index
    QVector<int> frequencyTable; // empty: the distinct levels used, ascending; else every level must be in it
};

// Groups by reading, sorts, builds the character tree (multi-character nodes where a path does not branch), the
// second entry point, the part-of-speech and frequency tables. Words of one reading keep their given order after
// a stable sort by descending level.
QByteArray writeIndexed(const QVector<Word> &words, const IndexedOptions &options, QString *error = nullptr);

// Records in the given order (the search visits them in that order). Compressed readings: one character-table
// position per character; a katakana candidate is then flagged, in plain lists it is stored as text.
QByteArray writeWordList(const QVector<Word> &words, bool compressedReadings, QString *error = nullptr);

struct RecordOptions
{
    quint32 type = 0x00020002; // or 0x80030000, the user variant
    int recordSize = 27;
    int ringStart = 0;
};
// Records in the given order (a word's ring position is its place in that order, record number = ring position
// + ring start, wrapping); phrases as runs of words with `linked` set after the first.
QByteArray writeRecords(const QVector<Word> &words, const RecordOptions &options, QString *error = nullptr);

struct Rules
{
    int leftCount = 0, rightCount = 0;
    QVector<QBitArray> byRight; // row r-1 (r = 1..rightCount), bit l-1 set: left l may follow right r
    quint16 classes[17] = {}; // class fields 0..16 (1 and 2 unused)
};
// Also writes the rows by left part of speech.
QByteArray writeRules(const Rules &rules, QString *error = nullptr);

} // namespace kjdc

#endif // KJDCWRITER_H
