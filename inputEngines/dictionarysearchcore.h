#ifndef DICTIONARYSEARCHCORE_H
#define DICTIONARYSEARCHCORE_H

#include <QtGlobal>

// The plain search layer over the Japanese dictionary images ("KJDC" images: indexed dictionaries, the word list,
// record dictionaries and the rule image). The caller owns every structure; nothing is allocated and the images are
// read in place. Images must have passed dscVerifyImage before they are searched: the searches then never read
// outside the length the header gives, and damaged data inside it ends a search with kind 0xA2.
//
// Strings are UTF-16 big-endian byte strings (two bytes per code unit) ending with a 0 unit; lengths are in code
// units unless a name says bytes. Errors are 0xFFFF0000 + kind * 256 + function, negative as 32-bit numbers.
//
// Use: fill a DictionarySet (slots with image, base and high frequency and a cache each, the rule image), point a
// SearchCondition at it with operation, order and key, call dscSearchWords, then dscNextWord until it returns 0;
// dscReadingText and dscCandidateText give a found word's texts.

enum : int {
    DscSlotCount = 20,
    DscMaxKeyUnits = 50,
    DscTextBytes = 2 * DscMaxKeyUnits + 2, // 50 code units and the terminator
    DscMaxApproximations = 200,
    DscMaxCacheRanges = 200,
};

// Error kinds (the middle byte of an error code).
enum : quint32 {
    DscErrorNoSet = 0x80,
    DscErrorNoKey = 0x81,
    DscErrorNoFoundWord = 0x85,
    DscErrorKeyTooLong = 0x86,
    DscErrorNoRules = 0x88,
    DscErrorOperation = 0x89,
    DscErrorOrder = 0x8A,
    DscErrorSecondTooLong = 0x8C,
    DscErrorNoCondition = 0x8D,
    DscErrorUnknownType = 0x8E,
    DscErrorNoImage = 0x8F,
    DscErrorHeader = 0x90,
    DscErrorSize = 0x93,
    DscErrorBuffer = 0x94,
    DscErrorUnusable = 0x99,
    DscErrorNoText = 0x9B,
    DscErrorDamaged = 0xA2,
    DscErrorFrequency = 0xAB,
    DscErrorCacheFull = 0xAC,
    DscErrorCacheDamaged = 0xAD,
    DscErrorNoContext = 0xAE,
};

// 0xFFFF0000 + kind * 256 + function as the negative 32-bit number it is.
constexpr qint32 dscError(quint32 kind, quint32 function)
{
    return qint32(0xFFFF0000u | (kind << 8) | function);
}

// Image types and the found words' dictionary kind tags.
enum : quint32 {
    DscTypeIndexedLast = 5, // types 0 to 5
    DscTypeWordList = 0x00010000,
    DscTypeRecords = 0x00020002,
    DscTypeUserRecords = 0x80030000,
    DscTypeRules = 0x000F0000,
};
enum : quint16 { DscTagIndexed = 0x1000, DscTagRecords = 0x2000, DscTagUser = 0x4000 };

struct SearchCache;

// One dictionary of a search. Base and high frequency: 0 to 1000, base <= high.
struct DictionarySlot
{
    const quint8 *image; // null: the slot is empty
    quint16 baseFrequency;
    quint16 highFrequency;
    SearchCache *cache; // the slot's incremental cache, or null
};

struct DictionarySet
{
    DictionarySlot dictionaries[DscSlotCount];
    const quint8 *rules; // the rule image
    quint16 mode; // bit 0: incremental caches on (every search start sets it)
    quint8 previousKey[DscTextBytes]; // key of the previous search: how much of each cache survives
};

// Where a cursor (and a found word) stands in its image.
// Indexed dictionary: start = word-area offset of the stretch (range, group) start, end = offset just past it,
//   current = offset of the current record relative to start, range = cache range (0xFF: none).
// Word list: current = record number, start 0, end = record count.
// Record dictionary: start and end = index positions of the stretch (first index), current = index position
//   relative to start, range = cache range (0xFF: none), chain: low 4 bits = records skipped from the matched
//   record to the returned one, high 4 bits = length of the matched phrase plus 1 (0x10 when none).
struct WordLocation
{
    const quint8 *image;
    quint32 current;
    quint32 start;
    quint32 end;
    quint8 range;
    quint8 chain;
};

// One per slot, inside the condition.
struct SearchCursor
{
    qint16 frequency; // of the current word, scaled
    quint16 baseFrequency;
    quint16 highFrequency;
    WordLocation location;
    quint8 state; // low 4 bits: 1 not yet positioned, 2 on a word, 3 no further word, 4 not applicable;
                  // high 4 bits: operation of the last dscNextWord call
};

enum : quint8 { DscCursorFresh = 1, DscCursorOnWord = 2, DscCursorDone = 3, DscCursorNotApplicable = 4 };

// A filter over parts of speech: bit (p - 1) of row, most significant bit first, p = 1 .. length.
struct PartOfSpeechFilter
{
    const quint8 *row; // null: no filter
    quint16 length;
    quint8 inverted;
};

// A key character that may also match a replacement text (1 to 3 code units).
struct ApproximationList
{
    quint16 count; // at most DscMaxApproximations
    const quint8 *source[DscMaxApproximations]; // one code unit and a terminator
    const quint8 *replacement[DscMaxApproximations]; // 1 to 3 code units and a terminator
};

enum : quint8 { DscExact = 0, DscPrefix = 1, DscNextWordSearch = 2 };
enum : quint8 { DscByFrequency = 0, DscByReading = 1 };

struct SearchCondition
{
    quint8 operation; // 0 exact, 1 prefix, 2 next word
    quint8 order; // 0 by frequency, 1 by reading
    DictionarySet *set;
    PartOfSpeechFilter filters[2]; // over left, over right parts of speech; cleared at every search start
    const quint8 *connectionRow; // the previous word's row in the rows by right part of speech, or null
    quint16 leftCount; // parts of speech of the rule image
    quint16 rightCount;
    const quint8 *key;
    quint16 keyUnits;
    const quint8 *secondString; // next word: the previous word's candidate
    const ApproximationList *approximations; // may be null
    SearchCursor cursors[DscSlotCount];
};

// info1 = left part of speech * 128 + reading length, info2 = right part of speech * 128 + candidate length.
struct FoundWord
{
    quint16 kindTag; // DscTagIndexed, DscTagRecords or DscTagUser
    const quint8 *reading; // exact search of an indexed dictionary: the key itself; otherwise null
    quint16 info1;
    quint16 info2;
    qint16 frequency;
    WordLocation location;
    quint16 ancillary; // always 0
};

// A cache range. Indexed dictionary: a stretch of word records and the index position that produced it.
// Record dictionary: a stretch of the first index and the reading length it matched.
struct CacheRange
{
    quint32 best; // next record of the range relative to first, all ones: exhausted
    quint32 first; // indexed: word-area offset of the first record; records: first index position
    quint32 last; // indexed: word-area offset just past the last record; records: index position past the end
    quint32 node; // indexed: image offset of the node reached
    quint32 childRun; // indexed: image offset of that node's first child run, 0 = none
    quint8 charPos; // indexed: character position inside the node
    quint8 keyUnits; // records: code units of the reading matched
};

// One per slot, owned by the caller; its lists survive from one search to the next as far as the keys agree.
struct SearchCache
{
    quint8 flags; // bit 0: approximations off (set after an overflow), bit 1: search prepared, not yet stepped
    quint8 repeat;
    quint8 positions; // key positions whose range lists are built
    // The ranges of key position k are ranges[bounds[k + 1]] up to ranges[bounds[k + 2]]; bounds[1] = 0.
    quint16 bounds[DscMaxKeyUnits + 2];
    CacheRange ranges[DscMaxCacheRanges];
};

struct SearchContext
{
    quint8 hasPreviousWord;
    quint16 previousLeft;
    quint16 previousRight;
    DictionarySet set; // copied by the caller before every search start; its rule image is used
};

// Starts a search: 1 when a dictionary has a first word, 0 when none has, or an error.
qint32 dscSearchWords(SearchContext *context, SearchCondition *condition);
// The next word, best first across all dictionaries: 1 stored in word, 0 no further word, or an error.
qint32 dscNextWord(SearchContext *context, SearchCondition *condition, FoundWord *word);
// The texts of a found word into buffer (size in bytes, at least 2 per code unit plus 2): the length in code
// units, or an error.
qint32 dscReadingText(SearchContext *context, const FoundWord *word, quint8 *buffer, quint32 size);
qint32 dscCandidateText(SearchContext *context, const FoundWord *word, quint8 *buffer, quint32 size);
// Sets (word) or clears (null) the previous word that next-word searches and the word list follow.
qint32 dscSetPreviousWord(SearchContext *context, const FoundWord *word);
qint32 dscResetLink(SearchContext *context);

// Rule image lookups. Class numbers 0 to 16; classes 1, 2 and numbers above 16 read as 0.
quint16 dscRulePos(const quint8 *rules, int classNumber);
// Side 0: the row of right part of speech p in the rows by right part of speech (bits over left parts of speech);
// side 1: the row of left part of speech p in the rows by left part of speech. Stores nothing and returns 0 for
// p = 0, p past the count, another side or a null image; 1 when the row was stored.
int dscConnectionRow(const quint8 *rules, int partOfSpeech, int side, const quint8 **row);
// The rule image's left and right counts; 0, or an error for a null image.
qint32 dscPosCounts(const quint8 *rules, int *leftCount, int *rightCount);

// The cursor's current word into word: 1, 0 for a cursor with no further word, or an error.
qint32 dscCursorWord(SearchContext *context, const SearchCursor *cursor, FoundWord *word);
// Reset a cursor or a found word to the starting values (chain 0x10, state 1).
void dscInitCursor(SearchCursor *cursor);
void dscInitFoundWord(FoundWord *word);

// The header check of the format (types 5 and 0x00020002 count as unknown): 0 or an error.
qint32 dscCheckImage(SearchContext *context, const quint8 *image, quint32 unused, quint32 size);
// The full check every image passes before it is searched: size, both magics, type with version, every table,
// offset and count inside the image, bit widths possible, character table ascending, levels at most 63.
// 0 or an error.
qint32 dscVerifyImage(const quint8 *image, quint32 size);

#endif // DICTIONARYSEARCHCORE_H
