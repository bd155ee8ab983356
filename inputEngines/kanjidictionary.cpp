/*
 * Wraps the dictionary search core for the engine. The private object holds every buffer the core
 * reads or writes, so no search allocates. The constructor binds checked images to the slots and
 * the rule image. The slot and approximation setters change the shared DictionarySet and
 * ApproximationList, reset the search flags and forget the cached previous key. A search start
 * encodes the key as terminated UTF-16BE, fills one SearchCondition and runs the core.
 * fetchFoundWord then walks the core's results and decodes each reading and candidate back to
 * QString. Searches must start after the setters, because each setter clears the found state.
 */
#include "kanjidictionary.h"

#include "dictionarysearchcore.h"
#include "enginetrace.h"
#include "kanjiimages.h"

#include <private/qobject_p.h>

#include <cstring>

namespace {

// Error results handed back unchanged to callers; NotLearned is the only result of
// storeLearnedWord.
const int ErrorBadSlot = -1030;
const int ErrorBadApproximation = -1034;
const int ErrorApproximationsFull = -1290;
const int ErrorBadSearch = -1220;
const int ErrorUnknownLeft = -1042;
const int ErrorUnknownRight = -1043;
const int NotLearned = -1;

const int ImageSlots = 7; // slots 0 to 6 carry the built-in word images
// Keys and found texts are limited to the core's unit count; a longer key is not searched.
const int KeyUnits = DscMaxKeyUnits;
// Longest replacement of one approximation pair in code units; its buffer adds one unit for the
// terminator.
const int ReplacementUnits = 3;

// Flags of the front.
const quint8 FlagFound = 0x01; // the last search start found a word: fetching is allowed
const quint8 FlagFetched = 0x02; // a word has been fetched from the current search

// One single-unit source character and the single-unit character the core may accept in its place.
struct ApproximationPair
{
    char16_t source;
    char16_t replacement;
};

// Neighbouring keys of each lower-case letter on a QWERTY keyboard, a to z.
const char *const KeyNeighbours[26]
    = { "qwsz", "vghn", "xdfv", "erfcxs", "rdsw", "rtgvcd", "tyhbvf", "yujnbg", "okju", "uikmnh", "iolmj", "kop", "njk",
          "bhjm", "plki", "lo", "wa", "tfde", "edxzaw", "ygfr", "ijhy", "cfgb", "esaq", "zsdc", "uhgt", "asx" };

// Kana paired with their small or voiced forms. つ, は, ひ, ふ and へ appear twice, once for each
// variant, and the two sound marks map to each other.
const ApproximationPair SmallAndVoicedKana[37] = { { u'あ', u'ぁ' }, { u'い', u'ぃ' }, { u'う', u'ぅ' },
    { u'え', u'ぇ' }, { u'お', u'ぉ' }, { u'か', u'が' }, { u'き', u'ぎ' }, { u'く', u'ぐ' }, { u'け', u'げ' },
    { u'こ', u'ご' }, { u'さ', u'ざ' }, { u'し', u'じ' }, { u'す', u'ず' }, { u'せ', u'ぜ' }, { u'そ', u'ぞ' },
    { u'た', u'だ' }, { u'ち', u'ぢ' }, { u'つ', u'っ' }, { u'つ', u'づ' }, { u'て', u'で' }, { u'と', u'ど' },
    { u'は', u'ば' }, { u'は', u'ぱ' }, { u'ひ', u'び' }, { u'ひ', u'ぴ' }, { u'ふ', u'ぶ' }, { u'ふ', u'ぷ' },
    { u'へ', u'べ' }, { u'へ', u'ぺ' }, { u'ほ', u'ぼ' }, { u'ほ', u'ぽ' }, { u'や', u'ゃ' }, { u'ゆ', u'ゅ' },
    { u'よ', u'ょ' }, { u'わ', u'ゎ' }, { u'゛', u'゜' }, { u'゜', u'゛' } };

// The pairs of a built-in approximation table in stored order; empty for an unknown table.
QVector<ApproximationPair> approximationTable(int table)
{
    // Tables 0 and 1 give 26 pairs each, letter to capital and capital to letter. Tables 2 and 3
    // pair each letter with every neighbour from KeyNeighbours in lower or upper case, so table 2
    // begins a→q, a→w, a→s, a→z. Table 4 copies the 37 kana pairs.
    QVector<ApproximationPair> pairs;
    switch (table) {
    case 0:
    case 1:
        for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
            const char16_t upper = letter - u'a' + u'A';
            pairs.append(table == 0 ? ApproximationPair { letter, upper } : ApproximationPair { upper, letter });
        }
        break;
    case 2:
    case 3: {
        // Neighbours are stored in lower case; *n - 'a' gives their offset, which is added to the
        // chosen case's base.
        const char16_t base = table == 2 ? u'a' : u'A';
        for (int letter = 0; letter < 26; ++letter) {
            for (const char *n = KeyNeighbours[letter]; *n; ++n)
                pairs.append({ char16_t(base + letter), char16_t(base + (*n - 'a')) });
        }
        break;
    }
    case 4:
        for (const ApproximationPair &pair : SmallAndVoicedKana)
            pairs.append(pair);
        break;
    default:
        break;
    }
    return pairs;
}

// Writes one unit big-endian at unit index at, high byte first, so 0x304B becomes 0x30 then 0x4B;
// bits above 16 are dropped.
void putUnit(quint8 *out, int at, quint32 unit)
{
    out[2 * at] = quint8(unit >> 8);
    out[2 * at + 1] = quint8(unit);
}

// Writes text as terminated UTF-16BE through its UTF-8 form: at most limit code units; stops at a byte that cannot
// start a sequence, at a zero or missing continuation byte and at a 4-byte sequence that does not fit (or is not
// allowed). Returns the units written. out holds limit + 1 units.
int toUtf16Be(const QString &text, quint8 *out, int limit, bool allowPairs)
{
    // Decodes the UTF-8 form byte by byte so the stop rules apply per sequence; for example か is
    // E3 81 8B, three bytes, giving 0x304B.
    const QByteArray utf8 = text.toUtf8();
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.constData());
    const int size = utf8.size();
    int units = 0;
    int at = 0;
    while (at < size && units < limit) {
        const uchar lead = bytes[at];
        quint32 value;
        int length;
        if (lead < 0x80) {
            value = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            value = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            value = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            // A 4-byte sequence needs two units, so encoding stops when pairs are refused or only
            // one unit is left, rather than writing half a pair.
            if (!allowPairs || units + 2 > limit)
                break;
            value = lead & 0x07;
            length = 4;
        } else {
            break;
        }
        // A zero lead byte ends the text like the terminator, and a sequence cut off by the end of
        // the buffer is not written.
        if (lead == 0 || at + length > size)
            break;
        bool broken = false;
        for (int k = 1; k < length && !broken; ++k) {
            const uchar next = bytes[at + k];
            broken = next == 0;
            value = (value << 6) | (next & 0x3F);
        }
        if (broken)
            break;
        // Splits the value into a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which gives
        // 0xD83D (0xD800 + 0x3D) and 0xDE00 (0xDC00 + 0x200).
        if (length == 4) {
            value -= 0x10000;
            putUnit(out, units++, 0xD800 + (value >> 10));
            putUnit(out, units++, 0xDC00 + (value & 0x3FF));
        } else {
            putUnit(out, units++, value);
        }
        at += length;
    }
    // The terminator goes at index units, which may equal limit; that is why out needs limit + 1
    // units.
    putUnit(out, units, 0);
    return units;
}

} // namespace

// All arrays are sized by the core's limits and live here, so the pointers handed to the core
// (condition.key, slot caches, approximation texts) stay valid for the object's whole life.
class KanjiDictionaryPrivate : public QObjectPrivate
{
    Q_DECLARE_PUBLIC(KanjiDictionary)

public:
    void bindImages(const KanjiImage *images);
    void resetFoundWord();
    int beginSearch(int operation, int order, const QString &key);
    static QString fromUtf16Be(const quint8 *buffer, int limit);

    // Everything the core works in, allocated once with the object.
    const quint8 *slotImage[DscSlotCount] = {};
    quint8 key[DscTextBytes] = {};
    FoundWord found = {};
    SearchCondition condition = {};
    SearchCache caches[DscSlotCount] = {};
    DictionarySet set = {};
    SearchContext context = {};
    ApproximationList approximations = {};
    // Each source row holds one unit plus a terminator and each replacement row up to three units
    // plus a terminator; list.source and list.replacement point into these rows.
    quint8 approximationSource[DscMaxApproximations][2 * 2] = {};
    quint8 approximationReplacement[DscMaxApproximations][2 * (ReplacementUnits + 1)] = {};
    // Reading and candidate of the previous word as terminated UTF-16BE, all zero when there is
    // none; a next-word search uses previousReading as its key.
    quint8 previousReading[DscTextBytes] = {};
    quint8 previousCandidate[DscTextBytes] = {};
    // Holds FlagFound and FlagFetched; it is set to zero after any slot or approximation change,
    // so fetchFoundWord returns null until a new search starts.
    quint8 flags = 0;
};

// With images null, each index takes the built-in image, and a missing image still goes through
// the error path so it is traced. A failed check leaves that slot's image null, so
// setDictionarySlot binds null for it. A failed rule image leaves set.rules null, and
// connectionRows then gives one empty row.
void KanjiDictionaryPrivate::bindImages(const KanjiImage *images)
{
    for (int index = 0; index < KanjiImageCount; ++index) {
        const KanjiImage image = images ? images[index] : kanjiBuiltinImage(index);
        const qint32 check = image.data ? dscVerifyImage(image.data, image.size) : dscError(DscErrorNoImage, 0x30);
        if (check != 0) {
            qCDebug(lcEngine, "Japanese dictionary image %d not usable (check result 0x%08x)", index, quint32(check));
            continue;
        }
        if (index == KanjiRuleImage) {
            set.rules = image.data;
        } else {
            slotImage[index] = image.data;
        }
    }
}

// Both search starts call this first, so a linked search must copy its previous word only after
// this reset.
void KanjiDictionaryPrivate::resetFoundWord()
{
    dscInitFoundWord(&found);
    std::memset(previousReading, 0, sizeof previousReading);
    std::memset(previousCandidate, 0, sizeof previousCandidate);
}

// Steps 3 and 4 of both search starts: the condition for the key, then the core's search.
int KanjiDictionaryPrivate::beginSearch(int operation, int order, const QString &key)
{
    toUtf16Be(key, this->key, KeyUnits, true);
    // Zeroes the whole condition, so every field not set here reaches the core as zero.
    std::memset(&condition, 0, sizeof condition);
    condition.operation = quint8(operation);
    condition.order = quint8(order);
    condition.set = &set;
    // A next-word search looks for the previous word: its reading as the key, its candidate beside it.
    condition.key = operation == DscNextWordSearch ? previousReading : this->key;
    condition.secondString = previousCandidate;
    condition.approximations = &approximations;
    // context holds a copy of the set, so slot changes made since the last search are seen only
    // after this refresh.
    context.set = set;
    const qint32 result = dscSearchWords(&context, &condition);
    if (result == 1)
        flags |= FlagFound;
    else
        flags &= ~FlagFound;
    // A new search has fetched nothing yet; only a result of 1 allows fetching.
    flags &= ~FlagFetched;
    return result;
}

// The units up to the first 0 or the limit, through UTF-8; a high surrogate without its low one ends the text.
QString KanjiDictionaryPrivate::fromUtf16Be(const quint8 *buffer, int limit)
{
    // Builds UTF-8 and decodes it once, the reverse of toUtf16Be; for example 0xD83D 0xDE00
    // becomes 0x1F600 and the four bytes F0 9F 98 80.
    QByteArray utf8;
    for (int at = 0; at < limit; ++at) {
        quint32 unit = quint32(buffer[2 * at]) << 8 | buffer[2 * at + 1];
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (at + 1 >= limit)
                break;
            const quint32 low = quint32(buffer[2 * at + 2]) << 8 | buffer[2 * at + 3];
            if (low < 0xDC00 || low > 0xDFFF)
                break;
            ++at;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            utf8 += char(0xF0 | (unit >> 18));
            utf8 += char(0x80 | ((unit >> 12) & 0x3F));
            utf8 += char(0x80 | ((unit >> 6) & 0x3F));
            utf8 += char(0x80 | (unit & 0x3F));
        } else if (unit < 0x80) {
            utf8 += char(unit);
        } else if (unit < 0x800) {
            utf8 += char(0xC0 | (unit >> 6));
            utf8 += char(0x80 | (unit & 0x3F));
        } else {
            utf8 += char(0xE0 | (unit >> 12));
            utf8 += char(0x80 | ((unit >> 6) & 0x3F));
            utf8 += char(0x80 | (unit & 0x3F));
        }
    }
    return QString::fromUtf8(utf8);
}

KanjiDictionary::KanjiDictionary(QObject *parent)
    : KanjiDictionary(nullptr, parent)
{
}

KanjiDictionary::KanjiDictionary(const KanjiImage *images, QObject *parent)
    : QObject(*new KanjiDictionaryPrivate, parent)
{
    Q_D(KanjiDictionary);
    d->bindImages(images);
    // Each slot's cache pointer is set once here; clearDictionarySlots keeps it, and
    // setDictionarySlot sets it again when it enables the slot.
    for (int slot = 0; slot < DscSlotCount; ++slot)
        d->set.dictionaries[slot].cache = &d->caches[slot];
    dscInitFoundWord(&d->found);
    d->context.set = d->set;
    dscResetLink(&d->context);
}

KanjiDictionary::~KanjiDictionary() = default;

void KanjiDictionary::clearDictionarySlots()
{
    Q_D(KanjiDictionary);
    // The cache pointers stay bound; only the image and frequencies are cleared.
    for (DictionarySlot &slot : d->set.dictionaries) {
        slot.image = nullptr;
        slot.baseFrequency = 0;
        slot.highFrequency = 0;
    }
    // No word from an earlier search can be fetched after this.
    d->flags = 0;
    std::memset(d->set.previousKey, 0, sizeof d->set.previousKey);
}

int KanjiDictionary::setDictionarySlot(int slot, int base, int high)
{
    Q_D(KanjiDictionary);
    // The engine asks for slots -1 and -2; they have no storage here and succeed without effect.
    if (slot == -1 || slot == -2)
        return 0;
    if (slot < 0 || slot >= DscSlotCount || base < -1 || base > 1000 || high < -1 || high > 1000)
        return ErrorBadSlot;
    DictionarySlot &target = d->set.dictionaries[slot];
    // For example (3, 100, 244) enables slot 3 with image 3, while (3, 245, 244) or (3, -1, 400)
    // disables it.
    if (high < base || base < 0 || high < 0) {
        target.image = nullptr;
        target.baseFrequency = 0;
        target.highFrequency = 0;
    } else {
        // Slots 7 to 19 are enabled with a null image; only their frequencies and cache are set.
        target.image = slot < ImageSlots ? d->slotImage[slot] : nullptr;
        target.baseFrequency = quint16(base);
        target.highFrequency = quint16(high);
        target.cache = &d->caches[slot];
    }
    d->flags = 0;
    return 0;
}

void KanjiDictionary::clearApproximations()
{
    Q_D(KanjiDictionary);
    d->approximations.count = 0;
    d->flags = 0;
    std::memset(d->set.previousKey, 0, sizeof d->set.previousKey);
}

int KanjiDictionary::addApproximation(const QString &source, const QString &replacement)
{
    Q_D(KanjiDictionary);
    // size() counts UTF-16 code units, so a source outside the basic plane, which takes two units,
    // is rejected.
    if (source.size() != 1 || replacement.isEmpty() || replacement.size() > ReplacementUnits)
        return ErrorBadApproximation;
    ApproximationList &list = d->approximations;
    if (list.count >= DscMaxApproximations)
        return ErrorApproximationsFull;
    const int at = list.count;
    // The source is encoded with pairs refused and a limit of one unit, matching the one-unit
    // check above.
    toUtf16Be(source, d->approximationSource[at], 1, false);
    toUtf16Be(replacement, d->approximationReplacement[at], ReplacementUnits, true);
    // The list only points at the private rows, which never move, so these pointers stay valid.
    list.source[at] = d->approximationSource[at];
    list.replacement[at] = d->approximationReplacement[at];
    ++list.count;
    d->flags = 0;
    // The cached range lists were built without this pair.
    std::memset(d->set.previousKey, 0, sizeof d->set.previousKey);
    return 0;
}

int KanjiDictionary::useApproximationTable(int table)
{
    Q_D(KanjiDictionary);
    const QVector<ApproximationPair> pairs = approximationTable(table);
    if (pairs.isEmpty())
        return ErrorBadApproximation;
    // Capacity is checked for the whole table first. Every table pair has one-unit texts, so each
    // addApproximation below succeeds and a table is added entirely or not at all.
    if (d->approximations.count + pairs.size() > DscMaxApproximations)
        return ErrorApproximationsFull;
    for (const ApproximationPair &pair : pairs)
        addApproximation(QString(QChar(pair.source)), QString(QChar(pair.replacement)));
    d->flags = 0;
    return 0;
}

int KanjiDictionary::startSearch(int operation, int order, const QString &key)
{
    Q_D(KanjiDictionary);
    // The found word is reset even when the arguments are then rejected.
    d->resetFoundWord();
    if (operation < 0 || operation > 2 || order < 0 || order > 1 || key.isEmpty())
        return ErrorBadSearch;
    // An over-long key is not searched and is not an error: fetching gives null until the next
    // search.
    if (key.size() > KeyUnits) {
        d->flags &= ~(FlagFound | FlagFetched);
        return 0;
    }
    return d->beginSearch(operation, order, key);
}

int KanjiDictionary::startLinkedSearch(int operation, int order, const QString &key, const KanjiWord &previousWord)
{
    Q_D(KanjiDictionary);
    d->resetFoundWord();
    // Empty or over-long texts stay zeroed from resetFoundWord, so the core sees no previous
    // reading or candidate.
    if (!previousWord.reading.isEmpty() && previousWord.reading.size() <= KeyUnits)
        toUtf16Be(previousWord.reading, d->previousReading, KeyUnits, true);
    if (!previousWord.candidate.isEmpty() && previousWord.candidate.size() <= KeyUnits)
        toUtf16Be(previousWord.candidate, d->previousCandidate, KeyUnits, true);
    int leftCount = 0;
    int rightCount = 0;
    // Without a rule image both counts stay 0 and no part of speech is passed on.
    if (d->set.rules)
        dscPosCounts(d->set.rules, &leftCount, &rightCount);
    const int left = previousWord.partOfSpeech.left;
    const int right = previousWord.partOfSpeech.right;
    // Parts of speech sit above the low seven bits of info1 and info2: left 5 becomes 640, and
    // fetchFoundWord divides by 128 to get 5 back.
    if (left >= 1 && left <= leftCount)
        d->found.info1 = quint16(left * 128);
    if (right >= 1 && right <= rightCount)
        d->found.info2 = quint16(right * 128);
    d->context.set = d->set;
    // The previous word is handed over before the arguments are checked, so it is set even when
    // the call returns -1220.
    dscSetPreviousWord(&d->context, &d->found);

    // Only a next-word search may run without a key; it searches for previousReading instead.
    if (operation < 0 || operation > 2 || order < 0 || order > 1 || (key.isEmpty() && operation != DscNextWordSearch))
        return ErrorBadSearch;
    if (key.size() > KeyUnits) {
        d->flags &= ~(FlagFound | FlagFetched);
        return 0;
    }
    return d->beginSearch(operation, order, key);
}

QSharedPointer<KanjiWord> KanjiDictionary::fetchFoundWord(int readingLength)
{
    Q_D(KanjiDictionary);
    // FlagFound stays set after the results run out, so later calls ask the core again.
    if (!(d->flags & FlagFound))
        return {};
    for (;;) {
        if (dscNextWord(&d->context, &d->condition, &d->found) != 1) {
            d->flags &= ~FlagFetched;
            return {};
        }
        // For example, readingLength 3 accepts a word only when the low seven bits of info1 plus
        // ancillary come to 3; other words are skipped, not returned.
        if (readingLength <= 0 || (d->found.info1 & 0x7F) + d->found.ancillary == readingLength)
            break;
    }
    d->flags |= FlagFetched;
    quint8 reading[DscTextBytes];
    quint8 candidate[DscTextBytes];
    // A failed text read gives an empty string, not a null word.
    const QString readingText = dscReadingText(&d->context, &d->found, reading, sizeof reading) >= 0
        ? KanjiDictionaryPrivate::fromUtf16Be(reading, KeyUnits)
        : QString();
    const QString candidateText = dscCandidateText(&d->context, &d->found, candidate, sizeof candidate) >= 0
        ? KanjiDictionaryPrivate::fromUtf16Be(candidate, KeyUnits)
        : QString();
    // Dividing info1 and info2 by 128 reads the parts of speech from above the low seven bits.
    return QSharedPointer<KanjiWord>(new KanjiWord(0, candidateText, readingText,
        PartOfSpeechPair(d->found.info1 / 128, d->found.info2 / 128), d->found.frequency, 0));
}

PartOfSpeechPair KanjiDictionary::partOfSpeech(int kind) const
{
    Q_D(const KanjiDictionary);
    // Rule classes of the left and right part of speech per kind; -1: none (0).
    static const int Classes[10][2] = { { 15, -1 }, { 0, -1 }, { 16, -1 }, { -1, 3 }, { 4, 5 }, { -1, 14 }, { 6, 7 },
        { 8, 9 }, { 10, 11 }, { 12, 13 } };
    // kind selects a row of Classes, and a class of -1 gives 0 without asking the core, so kind 3
    // yields left 0 and the right part of speech of class 3.
    if (kind < 0 || kind > 9)
        return PartOfSpeechPair(ErrorUnknownLeft, ErrorUnknownRight);
    const int leftClass = Classes[kind][0];
    const int rightClass = Classes[kind][1];
    return PartOfSpeechPair(leftClass < 0 ? 0 : dscRulePos(d->set.rules, leftClass),
        rightClass < 0 ? 0 : dscRulePos(d->set.rules, rightClass));
}

QList<QBitArray> KanjiDictionary::connectionRows() const
{
    Q_D(const KanjiDictionary);
    int leftCount = 0;
    int rightCount = 0;
    // A failed count read is treated like a missing rule image.
    if (!d->set.rules || dscPosCounts(d->set.rules, &leftCount, &rightCount) != 0)
        return { QBitArray() };
    QList<QBitArray> rows;
    rows.reserve(leftCount + 1);
    // Row 0 and bit 0 are padding, so parts of speech, which start at 1, index rows and bits
    // directly.
    rows.append(QBitArray(rightCount + 1));
    for (int left = 1; left <= leftCount; ++left) {
        QBitArray row(rightCount + 1);
        const quint8 *bits = nullptr;
        // A row the core cannot give stays all false.
        if (dscConnectionRow(d->set.rules, left, 1, &bits) == 1 && bits) {
            for (int right = 1; right <= rightCount; ++right) {
                // Bits are packed most significant first: right 10 is in byte 1 under mask 0x80 >>
                // 1 = 0x40.
                if (bits[(right - 1) / 8] & (0x80 >> ((right - 1) % 8)))
                    row.setBit(right);
            }
        }
        rows.append(row);
    }
    return rows;
}

int KanjiDictionary::storeLearnedWord(const KanjiWord &word, const QSharedPointer<KanjiWord> &previousWord)
{
    Q_UNUSED(word)
    Q_UNUSED(previousWord)
    return NotLearned;
}

void KanjiDictionary::markInUse(bool inUse)
{
    Q_UNUSED(inUse)
}

KanjiDictionary::SlotState KanjiDictionary::slotState(int slot) const
{
    Q_D(const KanjiDictionary);
    // An out-of-range slot gives the default state: no image and both frequencies 0.
    if (slot < 0 || slot >= DscSlotCount)
        return {};
    const DictionarySlot &target = d->set.dictionaries[slot];
    return { target.image, target.baseFrequency, target.highFrequency };
}

int KanjiDictionary::approximationCount() const
{
    Q_D(const KanjiDictionary);
    return d->approximations.count;
}
