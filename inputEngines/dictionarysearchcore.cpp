/*
 * Runs word searches over the dictionary images of up to DscSlotCount slots and merges their
 * cursors into one stream of found words, dispatching on the image type to an indexed tree, a word
 * list or a record table. dscSearchWords checks the condition, trims each slot's range cache to
 * the key prefix shared with the previous key, resets one cursor per slot and places each on its
 * first word through firstSearch. dscNextWord then picks one of the cursors standing on a word, by
 * frequency or by reading, and advances the winner through stepCursor. Cursors, caches and the
 * previous key live in the caller's SearchCondition and DictionarySet, so dscSearchWords must come
 * before dscNextWord. dscCursorWord, dscReadingText and dscCandidateText read results out of a
 * FoundWord, and every error is a negative dscError code tagged with one of the function numbers
 * below.
 */
#include "dictionarysearchcore.h"

#include "kjdcimage.h"

#include <cstring>

using namespace kjdcimage;

namespace {

// Function numbers of the error codes.
enum : quint32 {
    // Passed as the second argument of dscError so a caller can tell which entry point or helper
    // reported the error; one number can come from several helpers, as FnCached does from cache
    // building and from frequency reads.
    FnSearch = 0x23,
    FnSearchLayout = 0x2C,
    FnDispatch = 0x3C,
    FnNext = 0x24,
    FnInfo = 0x25,
    FnReading = 0x2A,
    FnCandidate = 0x2B,
    FnSetPrevious = 0x40,
    FnResetLink = 0x41,
    FnCached = 0x62,
    FnIndexReading = 0x61,
    FnListInfo = 0x11,
    FnRecordInfo = 0x1B,
    FnIndexSearch = 0x20,
    FnRecordSearch = 0x54,
    FnPhrase = 0x57,
};

// LayoutRules and LayoutUnknown have no search, so the dispatch functions fall to their default
// case and report DscErrorUnknownType for them.
enum Layout { LayoutIndexed, LayoutWordList, LayoutRecords, LayoutRules, LayoutUnknown };

Layout layoutOf(const quint8 *image)
{
    const quint32 type = imageType(image);
    if (type <= DscTypeIndexedLast)
        return LayoutIndexed;
    if (type == DscTypeWordList)
        return LayoutWordList;
    if (type == DscTypeRecords || type == DscTypeUserRecords)
        return LayoutRecords;
    if (type == DscTypeRules)
        return LayoutRules;
    return LayoutUnknown;
}

// Results of the layout searches besides errors (negative).
enum : int { Done = 0, OnWord = 1, NotApplicable = 2 };

// NoRange in WordLocation::range marks a cursor that walks a stretch of its own rather than a
// cache range; Exhausted marks "no record" for relative positions and "no bound" for ring
// positions.
const quint8 NoRange = 0xFF;
const quint32 Exhausted = 0xFFFFFFFFu;

// Text is stored as big-endian 16-bit code units, unit i starting at byte 2 * i.
inline quint32 unitAt(const quint8 *s, quint32 i)
{
    return be16(s + 2 * i);
}

// Length in code units, counting at most limit units.
quint32 unitLength(const quint8 *s, quint32 limit)
{
    // Stops at a zero unit or at limit, so unterminated text measures as limit units;
    // dscSearchWords passes DscMaxKeyUnits + 1 to see keys that are too long.
    quint32 n = 0;
    while (n < limit && unitAt(s, n) != 0)
        ++n;
    return n;
}

// Compares a with b over their units (a shorter text that is a prefix sorts first).
int compareUnits(const quint8 *a, quint32 aUnits, const quint8 *b, quint32 bUnits)
{
    // Example: a = [1, 2] and b = [1, 2, 3] agree over the two shared units, so the length test
    // answers -1.
    const quint32 n = qMin(aUnits, bUnits);
    for (quint32 i = 0; i < n; ++i) {
        const quint32 x = unitAt(a, i), y = unitAt(b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return aUnits == bUnits ? 0 : (aUnits < bUnits ? -1 : 1);
}

// Shifts every unit in 0x3041..0x3093 up by 0x60, the Unicode offset from hiragana to katakana,
// writing the result back big-endian in place; other units stay as they are.
void toKatakana(quint8 *text, quint32 units)
{
    for (quint32 i = 0; i < units; ++i) {
        const quint32 u = unitAt(text, i);
        if (u >= 0x3041 && u <= 0x3093) {
            text[2 * i] = quint8((u + 0x60) >> 8);
            text[2 * i + 1] = quint8(u + 0x60);
        }
    }
}

// Maps a level 0..63 linearly onto baseFrequency..highFrequency; with base 100, high 700 and level
// 21 the result is 100 + 600 * 21 / 63 = 300.
qint16 scaleLevel(const SearchCursor &c, int level)
{
    return qint16(int(c.baseFrequency) + (int(c.highFrequency) - int(c.baseFrequency)) * level / 63);
}

// User records all get baseFrequency; a table with fewer than two records gets highFrequency,
// which also avoids dividing by zero. Otherwise the ring position is spread linearly from base to
// high and clamped to 0..1000: base 0, high 600, 4 records and position 2 give 2 * 600 / 3 = 400.
// dscSearchWords rejects high below base, so the unsigned product cannot wrap.
qint16 scaleRing(const SearchCursor &c, const Records &d, quint32 position)
{
    if (d.type == DscTypeUserRecords)
        return qint16(c.baseFrequency);
    if (d.recordCount < 2)
        return qint16(c.highFrequency);
    const int v = int(c.baseFrequency)
        + int(position * quint32(int(c.highFrequency) - int(c.baseFrequency)) / (d.recordCount - 1));
    return qint16(qBound(0, v, 1000));
}

// One dictionary of a running search.
struct Search
{
    // Bundles what every helper needs; cursor is the slot's entry in condition->cursors and all
    // four point into the caller's structures.
    SearchContext *context;
    SearchCondition *condition;
    SearchCursor *cursor;
    SearchCache *cache; // the slot's cache, or null
};

// A null row lets every part of speech through. Otherwise bit p - 1 of the row decides, counted
// from the top bit of each byte; p outside 1..length counts as unset, and inverted flips the
// answer. Example: p = 10 reads the second-highest bit of byte 1.
bool filterPasses(const PartOfSpeechFilter &filter, quint32 partOfSpeech)
{
    if (!filter.row)
        return true;
    bool set = partOfSpeech >= 1 && partOfSpeech <= filter.length
        && (filter.row[(partOfSpeech - 1) / 8] >> (7 - (partOfSpeech - 1) % 8)) & 1;
    return filter.inverted ? !set : set;
}

// The key as units (with the approximation replacements of one position).
struct Units
{
    // Holds up to four code units; positionTexts stores either one key unit or a replacement of at
    // most three.
    quint8 bytes[8];
    quint32 count;
};

// ======== indexed dictionary ========

int indexedFrequency(const Indexed &d, const SearchCursor &c, quint32 offset, qint16 *frequency, quint32 *size)
{
    // Reads the index record at the offset and scales its level into the cursor's frequency range;
    // the record's size is handed back when asked for, so callers can walk from record to record.
    IndexRecord r;
    if (!readIndexRecord(d, offset, &r))
        return dscError(DscErrorDamaged, FnCached);
    *frequency = scaleLevel(c, r.level);
    if (size)
        *size = r.size;
    return 0;
}

// The first record with the highest frequency in [first, end) (order 0) or the first record (order 1).
int bestInRange(const Indexed &d, const SearchCursor &c, quint32 first, quint32 end, int order, quint32 *best)
{
    *best = Exhausted;
    // *best is relative to first and stays Exhausted only when the range is empty; ties keep the
    // earlier record, because only a strictly higher frequency replaces it.
    qint16 top = 0;
    for (quint32 at = first; at < end;) {
        qint16 f;
        quint32 size;
        if (int e = indexedFrequency(d, c, at, &f, &size))
            return e;
        // With order 1 the first record read wins and the loop stops at once.
        if (*best == Exhausted || f > top) {
            *best = at - first;
            top = f;
            if (order == 1)
                break;
        }
        at += size;
    }
    return 0;
}

// After the record at rel (frequency f): the next record further on with the same frequency, else the first
// record of the range with the highest frequency below f; Exhausted when there is none.
int nextInRange(
    const Indexed &d, const SearchCursor &c, quint32 first, quint32 end, quint32 rel, qint16 f, quint32 *next)
{
    *next = Exhausted;
    quint32 size;
    qint16 g;
    // Reads the current record only for its size, so the forward scan starts just after it.
    if (int e = indexedFrequency(d, c, first + rel, &g, &size))
        return e;
    for (quint32 at = first + rel + size; at < end; at += size) {
        if (int e = indexedFrequency(d, c, at, &g, &size))
            return e;
        if (g == f) {
            *next = at - first;
            return 0;
        }
    }
    // Second pass over the whole range: the highest frequency strictly below f, earliest record on
    // ties. Records of frequency f before rel are not picked again, so repeated calls yield each
    // frequency level in record order, from the highest level down.
    qint16 top = 0;
    for (quint32 at = first; at < end; at += size) {
        if (int e = indexedFrequency(d, c, at, &g, &size))
            return e;
        if (g < f && (*next == Exhausted || g > top)) {
            *next = at - first;
            top = g;
        }
    }
    return 0;
}

// Descends from pos by the given key units; Match, NoMatch or Damaged.
Result descendUnits(const Indexed &d, IndexPos *pos, const quint8 *units, quint32 count)
{
    // Each key unit maps through treeChars to up to two tree characters, descended one at a time;
    // a unit with no tree characters ends the walk as NoMatch, and pos is left where the walk
    // stopped.
    for (quint32 i = 0; i < count; ++i) {
        quint8 chars[2];
        const int n = treeChars(d, unitAt(units, i), chars);
        if (n == 0)
            return NoMatch;
        for (int k = 0; k < n; ++k) {
            const Result r = descend(d, pos, chars[k]);
            if (r != Match)
                return r;
        }
    }
    return Match;
}

int positionCurrent(Search &s, const Indexed &d)
{
    // Sets the cursor's frequency from the record at start + current and answers OnWord, the
    // result every first and step helper gives when it lands on a word.
    qint16 f;
    if (int e = indexedFrequency(d, *s.cursor, s.cursor->location.start + s.cursor->location.current, &f, nullptr))
        return e;
    s.cursor->frequency = f;
    return OnWord;
}

int indexedExactFirst(Search &s, const Indexed &d)
{
    const SearchCondition &cond = *s.condition;
    IndexPos pos = { 0, 0 };
    // An empty key finds nothing in an exact search.
    if (cond.keyUnits == 0)
        return Done;
    const Result r = descendUnits(d, &pos, cond.key, cond.keyUnits);
    if (r == Damaged)
        return dscError(DscErrorDamaged, FnIndexSearch);
    if (r == NoMatch)
        return Done;
    Node n;
    if (!readNode(d, pos.node, &n))
        return dscError(DscErrorDamaged, FnIndexSearch);
    // The key must end on the node's last character and the node must carry words; a key that
    // stops inside a node, or on a node without words, has no exact entry.
    if (pos.charPos != n.count - 1 || !n.hasWords)
        return Done;
    WordLocation &at = s.cursor->location;
    at.start = n.words;
    at.end = groupEnd(d, n.words);
    // groupEnd answering 0 is taken as damage.
    if (at.end == 0)
        return dscError(DscErrorDamaged, FnIndexSearch);
    // Exact matches are walked in stored order from the first record of the group.
    at.current = 0;
    return positionCurrent(s, d);
}

// The texts key position k matches: its own code unit, then the replacement of every approximation pair whose
// source is that unit (none without a list). Answers how many it stored.
quint32 positionTexts(const SearchCondition &cond, const ApproximationList *list, quint32 k, Units *texts)
{
    // Slot 0 always holds the key unit itself, so a position with no matching pair still yields
    // one text.
    std::memcpy(texts[0].bytes, cond.key + 2 * k, 2);
    texts[0].count = 1;
    quint32 n = 1;
    const quint32 unit = unitAt(cond.key, k);
    // Capping pairs at DscMaxApproximations keeps n within the DscMaxApproximations + 1 entries
    // the caller provides.
    const quint32 pairs = list ? qMin<quint32>(list->count, DscMaxApproximations) : 0;
    for (quint32 p = 0; p < pairs; ++p) {
        const quint8 *source = list->source[p];
        const quint8 *replacement = list->replacement[p];
        // Pairs match on the first unit of their source only; null entries and empty replacements
        // are skipped.
        if (!source || !replacement || unitAt(source, 0) != unit)
            continue;
        const quint32 units = unitLength(replacement, 3);
        if (units == 0)
            continue;
        std::memcpy(texts[n].bytes, replacement, 2 * units);
        texts[n].count = units;
        ++n;
    }
    return n;
}

// Builds the range lists of the key positions not kept from the previous search. For each range of the position
// before (the whole dictionary at the first position) and each text of the position, reach(source, text) answers 1
// when the text continues the source, 0 when not, or an error; fill(range) then stores what it reached.
template <typename Reach, typename Fill>
int buildRanges(Search &s, bool approximations, quint32 function, const Reach &reach, const Fill &fill)
{
    // The ranges reached after k + 1 key units occupy ranges[bounds[k + 1] .. bounds[k + 2]), so
    // bounds[1] is 0 and each position's run follows the one before it. cache.positions counts the
    // positions already built and kept, and building resumes there.
    SearchCache &cache = *s.cache;
    const SearchCondition &cond = *s.condition;
    const ApproximationList *list = approximations ? cond.approximations : nullptr;
    cache.bounds[1] = 0;
    Units texts[DscMaxApproximations + 1];
    // Example: with a 3-unit key and one kept position, the loop starts at k = 1, takes its
    // sources from ranges[bounds[1] .. bounds[2]) and appends from bounds[2] on.
    for (quint32 k = cache.positions; k < cond.keyUnits; ++k) {
        quint32 count = cache.bounds[k + 1];
        const quint32 textCount = positionTexts(cond, list, k, texts);
        // The first position has one implicit source, the dictionary root, which reach receives as
        // null.
        const quint32 sources = k == 0 ? 1 : cache.bounds[k + 1] - cache.bounds[k];
        for (quint32 i = 0; i < sources; ++i) {
            const CacheRange *source = k > 0 ? &cache.ranges[cache.bounds[k] + i] : nullptr;
            for (quint32 t = 0; t < textCount; ++t) {
                const int r = reach(source, texts[t]);
                if (r < 0)
                    return r;
                if (r == 0)
                    continue;
                // Overflow aborts with DscErrorCacheFull, which buildCache catches to retry
                // without approximations.
                if (count >= DscMaxCacheRanges)
                    return dscError(DscErrorCacheFull, function);
                if (const int e = fill(&cache.ranges[count]))
                    return e;
                ++count;
            }
        }
        // bounds and positions are written after each position so a later search can keep the
        // prefix; a position that reaches nothing leaves an empty run, and the positions after it
        // then have no sources.
        cache.bounds[k + 2] = quint16(count);
        cache.positions = quint8(k + 1);
    }
    return 0;
}

// The range lists; with too many ranges, this dictionary again without approximations, from the first position.
template <typename Reach, typename Fill>
int buildCache(Search &s, quint32 function, const Reach &reach, const Fill &fill)
{
    // Flag 0x01 marks a cache built without approximations; once it is set, later builds skip them
    // until dscSearchWords clears it.
    int e = buildRanges(s, !(s.cache->flags & 0x01), function, reach, fill);
    if (e == dscError(DscErrorCacheFull, function)) {
        s.cache->flags |= 0x01;
        // positions = 0 drops every kept position, so the retry rebuilds the whole list from the
        // root.
        s.cache->positions = 0;
        e = buildRanges(s, false, function, reach, fill);
    }
    return e;
}

int buildIndexedCache(Search &s, const Indexed &d)
{
    IndexPos pos;
    // reach leaves the descended position in pos for fill to read, so fill must follow the reach
    // call that accepted the text; both lambdas capture pos by reference.
    const auto reach = [&](const CacheRange *source, const Units &text) {
        pos = source ? IndexPos { source->node, source->charPos } : IndexPos { 0, 0 };
        const Result r = descendUnits(d, &pos, text.bytes, text.count);
        return r == Damaged ? dscError(DscErrorDamaged, FnCached) : int(r);
    };
    const auto fill = [&](CacheRange *range) {
        // Each range stores the records below the reached node, plus the node, its child run and
        // character position, so the next key position can keep descending from it.
        if (!subtreeRecords(d, pos, &range->first, &range->last))
            return dscError(DscErrorDamaged, FnCached);
        Node n;
        if (!readNode(d, pos.node, &n))
            return dscError(DscErrorDamaged, FnCached);
        range->node = pos.node;
        range->childRun = n.hasChildren ? n.child : 0;
        range->charPos = quint8(pos.charPos);
        range->keyUnits = 0;
        range->best = 0;
        return 0;
    };
    return buildCache(s, FnCached, reach, fill);
}

int indexedCachedFirst(Search &s, const Indexed &d)
{
    SearchCache &cache = *s.cache;
    const quint32 n = s.condition->keyUnits;
    // The ranges of the full key are ranges[bounds[n] .. bounds[n + 1]); an empty run means no
    // match.
    const quint32 begin = cache.bounds[n], end = cache.bounds[n + 1];
    if (begin >= end)
        return Done;
    // The cursor starts on the best record of the first range only; flag 0x02 makes the first step
    // compare every range of the run before going on.
    CacheRange &range = cache.ranges[begin];
    quint32 best;
    if (int e = bestInRange(d, *s.cursor, range.first, range.last, s.condition->order, &best))
        return e;
    if (best == Exhausted)
        return Done;
    WordLocation &at = s.cursor->location;
    at.range = quint8(begin);
    at.start = range.first;
    at.end = range.last;
    at.current = best;
    cache.flags |= 0x02;
    cache.repeat = 1;
    return positionCurrent(s, d);
}

int indexedPrefixFirst(Search &s, const Indexed &d)
{
    const SearchCondition &cond = *s.condition;
    // Without stored readings a prefix search does not apply, and an empty key applies only to
    // type 3 dictionaries.
    if (!d.storesReadings() || (cond.keyUnits == 0 && d.type != 3))
        return NotApplicable;
    // Takes the cache path when there is a key and the slot has a cache; dscSearchWords sets mode
    // to 1, so bit 0 holds for every search it starts.
    if (cond.keyUnits > 0 && s.cache && (cond.set->mode & 1)) {
        if (const int e = buildIndexedCache(s, d))
            return e;
        return indexedCachedFirst(s, d);
    }
    IndexPos pos = { 0, 0 };
    const Result r = descendUnits(d, &pos, cond.key, cond.keyUnits);
    if (r == Damaged)
        return dscError(DscErrorDamaged, FnIndexSearch);
    if (r == NoMatch)
        return Done;
    WordLocation &at = s.cursor->location;
    // Without the cache the cursor's own stretch is the subtree below the key node, and at.range
    // stays NoRange, so stepping goes through nextInRange.
    if (!subtreeRecords(d, pos, &at.start, &at.end))
        return dscError(DscErrorDamaged, FnIndexSearch);
    if (int e = bestInRange(d, *s.cursor, at.start, at.end, cond.order, &at.current))
        return e;
    if (at.current == Exhausted)
        return Done;
    return positionCurrent(s, d);
}

// Takes the pending record of range j as the current word.
int takeRange(Search &s, const Indexed &d, quint32 j)
{
    // Puts the cursor on range j's pending record, then advances the pending record with
    // nextInRange, so range.best always names what the range offers next, or Exhausted once it is
    // spent.
    CacheRange &range = s.cache->ranges[j];
    WordLocation &at = s.cursor->location;
    at.range = quint8(j);
    at.start = range.first;
    at.end = range.last;
    at.current = range.best;
    qint16 f;
    if (int e = indexedFrequency(d, *s.cursor, range.first + range.best, &f, nullptr))
        return e;
    s.cursor->frequency = f;
    if (int e = nextInRange(d, *s.cursor, range.first, range.last, range.best, f, &range.best))
        return e;
    return OnWord;
}

int indexedCachedStep(Search &s, const Indexed &d)
{
    SearchCache &cache = *s.cache;
    const quint32 n = s.condition->keyUnits;
    const quint32 begin = cache.bounds[n], end = cache.bounds[n + 1];
    WordLocation &at = s.cursor->location;
    // A range outside the current key's run means cursor and cache no longer agree.
    if (at.range < begin || at.range >= end)
        return dscError(DscErrorCacheDamaged, FnCached);
    // Order 1 walks the current range's records in stored order and never moves on to other
    // ranges.
    if (s.condition->order == 1) {
        cache.flags &= ~0x02;
        quint32 size;
        qint16 f;
        if (int e = indexedFrequency(d, *s.cursor, at.start + at.current, &f, &size))
            return e;
        if (at.start + at.current + size >= at.end)
            return Done;
        at.current += size;
        return positionCurrent(s, d);
    }
    if (cache.flags & 0x02) {
        // First step: every range's best record, then the range with the highest one.
        cache.flags &= ~0x02;
        quint32 top = end;
        qint16 topFrequency = 0;
        for (quint32 j = begin; j < end; ++j) {
            CacheRange &range = cache.ranges[j];
            if (int e = bestInRange(d, *s.cursor, range.first, range.last, 0, &range.best))
                return e;
            if (range.best == Exhausted)
                continue;
            qint16 f;
            if (int e = indexedFrequency(d, *s.cursor, range.first + range.best, &f, nullptr))
                return e;
            if (top == end || f > topFrequency) {
                top = j;
                topFrequency = f;
            }
        }
        if (top == end)
            return Done;
        cache.repeat = 1;
        return takeRange(s, d, top);
    }
    // Later steps: the current range may keep supplying words while its next record is at least as
    // frequent as the current word, up to three in a row; after that the other ranges get a turn,
    // searched round-robin from the one after the current range.
    const quint32 current = at.range;
    const quint32 currentRecord = at.start + at.current;
    const qint16 frequency = s.cursor->frequency;
    CacheRange &own = cache.ranges[current];
    qint16 ownNext = 0;
    if (own.best != Exhausted) {
        if (int e = indexedFrequency(d, *s.cursor, own.first + own.best, &ownNext, nullptr))
            return e;
    }
    const bool ownSame = own.best != Exhausted && ownNext >= frequency;
    // repeat counts consecutive takes from the same range; once it reaches 3 the own range must
    // give way, even if its next record still qualifies.
    if (ownSame && cache.repeat < 3) {
        ++cache.repeat;
        return takeRange(s, d, current);
    }
    // limitReached notes that the own range stepped aside only because of the repeat limit, so it
    // takes the word back when no other range has an equally frequent record.
    const bool limitReached = ownSame;
    cache.repeat = 1;
    quint32 lower = end;
    qint16 lowerFrequency = 0;
    // Visits every other range once: with begin 4, end 7 and current 5 it checks range 6, then
    // range 4.
    for (quint32 step = 1; step < end - begin; ++step) {
        const quint32 j = begin + (current - begin + step) % (end - begin);
        CacheRange &range = cache.ranges[j];
        if (range.best == Exhausted)
            continue;
        qint16 f;
        // A range over the same records whose pending record is the word just returned is first
        // moved past it, so overlapping ranges do not hand out that record again.
        if (range.first == own.first && range.first + range.best == currentRecord) {
            if (int e = indexedFrequency(d, *s.cursor, currentRecord, &f, nullptr))
                return e;
            if (int e = nextInRange(d, *s.cursor, range.first, range.last, range.best, f, &range.best))
                return e;
            if (range.best == Exhausted)
                continue;
        }
        if (int e = indexedFrequency(d, *s.cursor, range.first + range.best, &f, nullptr))
            return e;
        // The first other range with a record at least as frequent as the current word takes over
        // at once.
        if (f >= frequency)
            return takeRange(s, d, j);
        if (lower == end || f > lowerFrequency) {
            lower = j;
            lowerFrequency = f;
        }
    }
    if (limitReached)
        return takeRange(s, d, current);
    // Otherwise the own range's pending record competes with the best lower record found in the
    // others; it must be strictly more frequent to win.
    if (own.best != Exhausted && (lower == end || ownNext > lowerFrequency))
        lower = current;
    if (lower == end)
        return Done;
    return takeRange(s, d, lower);
}

int indexedStep(Search &s, const Indexed &d)
{
    const SearchCondition &cond = *s.condition;
    WordLocation &at = s.cursor->location;
    // An exact search walks the group's records in order until a record marks itself as the last
    // or the group's end is reached.
    if (cond.operation == DscExact) {
        IndexRecord r;
        if (!readIndexRecord(d, at.start + at.current, &r))
            return dscError(DscErrorDamaged, FnIndexSearch);
        if (r.last || at.start + at.current + r.size >= at.end)
            return Done;
        at.current += r.size;
        return positionCurrent(s, d);
    }
    if (at.range != NoRange) {
        // A cursor on a cache range cannot go on without its slot's cache, which is reported as
        // cache damage.
        if (!s.cache)
            return dscError(DscErrorCacheDamaged, FnCached);
        return indexedCachedStep(s, d);
    }
    if (cond.order == 1) {
        quint32 size;
        qint16 f;
        if (int e = indexedFrequency(d, *s.cursor, at.start + at.current, &f, &size))
            return e;
        if (at.start + at.current + size >= at.end)
            return Done;
        at.current += size;
        return positionCurrent(s, d);
    }
    // Frequency order without a cache: the next record at the same frequency, else the best one
    // below it.
    quint32 next;
    if (int e = nextInRange(d, *s.cursor, at.start, at.end, at.current, s.cursor->frequency, &next))
        return e;
    if (next == Exhausted)
        return Done;
    at.current = next;
    return positionCurrent(s, d);
}

// ======== word list ========

bool listQualifies(const Search &s, const WordList &d, const ListRecord &r, bool *damaged)
{
    // The left part of speech must pass filters[0], which listScan fills with the connection row;
    // only prefix searches also compare the stored reading with the key, and damaged reports a
    // reading that could not be read.
    const SearchCondition &cond = *s.condition;
    *damaged = false;
    if (!filterPasses(cond.filters[0], r.left))
        return false;
    if (cond.operation != DscPrefix)
        return true;
    quint8 reading[2 * DscMaxKeyUnits];
    const int units = listReading(d, r, reading);
    if (units < 0) {
        *damaged = true;
        return false;
    }
    // The reading needs at least keyUnits units and must start with the key.
    return quint32(units) >= cond.keyUnits && compareUnits(reading, cond.keyUnits, cond.key, cond.keyUnits) == 0;
}

// Moves to the first qualifying record from number on.
int listScan(Search &s, const WordList &d, quint32 number)
{
    SearchCondition &cond = *s.condition;
    // filters[0] is swapped for the connection-row filter during the scan and restored afterwards;
    // the loop leaves only through break or its end, so the restore always runs.
    const PartOfSpeechFilter saved = cond.filters[0];
    // The filter is the previous word's connection row, leftCount bits long and not inverted.
    cond.filters[0] = { cond.connectionRow, cond.leftCount, 0 };
    int result = Done;
    for (; number < d.count; ++number) {
        ListRecord r;
        bool damaged;
        if (!readListRecord(d, number, &r)) {
            result = dscError(DscErrorDamaged, FnListInfo);
            break;
        }
        if (listQualifies(s, d, r, &damaged)) {
            s.cursor->location.current = number;
            s.cursor->frequency = scaleLevel(*s.cursor, r.level);
            result = OnWord;
            break;
        }
        if (damaged) {
            result = dscError(DscErrorDamaged, FnListInfo);
            break;
        }
    }
    cond.filters[0] = saved;
    return result;
}

int listFirst(Search &s, const WordList &d)
{
    const SearchCondition &cond = *s.condition;
    // A word list applies only when a previous word is set, the order is 0 and the search is not
    // exact; a prefix search also needs a non-empty key.
    if (!s.context->hasPreviousWord || cond.order != 0 || cond.operation == DscExact)
        return NotApplicable;
    if (cond.operation == DscPrefix && cond.keyUnits == 0)
        return NotApplicable;
    s.cursor->location.start = 0;
    s.cursor->location.end = d.count;
    return listScan(s, d, 0);
}

// ======== record dictionary ========

// The reading of index position i, or Damaged; an unusable record reads as an empty reading.
Result entryReading(const Records &d, quint32 i, RecordText *t)
{
    // A NoMatch record still answers NoMatch but with readingUnits 0, so the binary searches treat
    // unusable records as an empty reading.
    const Result r = readRecordText(d, indexEntry(d, i), t);
    if (r == NoMatch)
        t->readingUnits = 0;
    return r;
}

// Compares units [from, from + count) of the reading at index position i with text (shorter sorts first).
int compareAt(const Records &d, quint32 i, quint32 from, const quint8 *text, quint32 count, bool *damaged)
{
    RecordText t;
    if (entryReading(d, i, &t) == Damaged) {
        *damaged = true;
        return 0;
    }
    // Units past the end of the reading compare as missing while text keeps its count units, so a
    // reading that runs out early sorts before text: a 3-unit reading at from 2 with count 2
    // compares 1 unit against 2 and answers -1 when that unit matches.
    const quint32 available = t.readingUnits > from ? t.readingUnits - from : 0;
    return compareUnits(t.reading + 2 * from, qMin(available, count), text, count);
}

// Narrows [*first, *last) (readings sharing `from` units) to the readings whose units from `from` on start with
// text (prefix) or equal it (exact). False when damaged.
bool narrow(
    const Records &d, quint32 *first, quint32 *last, quint32 from, const quint8 *text, quint32 count, bool exact)
{
    // Two lower-bound searches on the sorted index, the first finding the first reading not below
    // text and the second the first one above it; since only count units are compared, every
    // reading that starts with text compares equal. Example: readings [a, ab, abc, b] and text
    // "ab" with from 0 give begin 1 and end 3.
    bool damaged = false;
    quint32 low = *first, high = *last;
    while (low < high) {
        const quint32 mid = (low + high) / 2;
        if (compareAt(d, mid, from, text, count, &damaged) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    const quint32 begin = low;
    high = *last;
    while (low < high) {
        const quint32 mid = (low + high) / 2;
        if (compareAt(d, mid, from, text, count, &damaged) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    *first = begin;
    *last = low;
    if (exact) {
        // Of the readings starting with text, the equal ones come first.
        quint32 end = begin;
        // In the example, an exact narrow keeps only "ab" at index 1, since "abc" has 3 units
        // rather than from + count = 2.
        while (end < *last) {
            RecordText t;
            if (entryReading(d, end, &t) == Damaged)
                return false;
            if (t.readingUnits != from + count)
                break;
            ++end;
        }
        *last = end;
    }
    // A damaged read during either binary search makes the whole narrow fail.
    return !damaged;
}

// Whether index position i holds a usable word (its continuations are checked when its text is read); its ring
// position.
Result usableEntry(const Records &d, quint32 i, quint32 *ring)
{
    const quint32 number = indexEntry(d, i);
    // A record number beyond the table means the index itself is damaged.
    if (number >= d.recordCount)
        return Damaged;
    const quint8 *record = d.image + d.table + number * d.recordSize;
    *ring = ringPosition(d, number);
    const quint32 kind = record[0] & 3;
    const quint32 readingBytes = be16(record + 1) & 0x7F, candidateBytes = be16(record + 3) & 0x7F;
    // Records of kind 0 or 3, or with a reading or candidate length that is odd or above 100
    // bytes, are passed over as unusable.
    if (kind == 0 || kind == 3 || readingBytes > 100 || candidateBytes > 100 || readingBytes % 2 || candidateBytes % 2)
        return NoMatch;
    return Match;
}

// The record a location stands on: its index entry's record and the records skipped along the chain after it.
quint32 locatedRecord(const Records &d, const WordLocation &at)
{
    // The low four bits of chain count the records skipped after the index entry, wrapping round
    // the table; a fresh location (chain 0x10) adds nothing. Example: entry 9 in a table of 10
    // records with chain 0x22 gives record 1.
    return (indexEntry(d, at.start + at.current) + (at.chain & 0x0F)) % d.recordCount;
}

// The text of the record a found word stands on: 0, or an error of the function.
qint32 locatedRecordText(const Records &d, const WordLocation &at, RecordText *t, quint32 function)
{
    // Checks the index position and an empty table before locatedRecord divides by recordCount.
    if (at.start + at.current >= d.indexCount || d.recordCount == 0)
        return dscError(DscErrorDamaged, function);
    const Result r = readRecordText(d, locatedRecord(d, at), t);
    // NoMatch becomes DscErrorUnusable here, so a found word whose record cannot be read is an
    // error rather than a skip.
    if (r != Match)
        return dscError(r == Damaged ? DscErrorDamaged : DscErrorUnusable, function);
    return 0;
}

int recordPosition(Search &s, const Records &d)
{
    const quint32 number = locatedRecord(d, s.cursor->location);
    s.cursor->frequency = scaleRing(*s.cursor, d, ringPosition(d, number));
    return OnWord;
}

// Index order: from relative position rel on, the first usable entry of the stretch.
int recordIndexOrder(Search &s, const Records &d, quint32 rel)
{
    // rel is relative to at.start; unusable entries are passed over, and damage stops the walk.
    WordLocation &at = s.cursor->location;
    for (; at.start + rel < at.end; ++rel) {
        quint32 ring;
        const Result r = usableEntry(d, at.start + rel, &ring);
        if (r == Damaged)
            return dscError(DscErrorDamaged, FnRecordSearch);
        if (r == Match) {
            at.current = rel;
            return recordPosition(s, d);
        }
    }
    return Done;
}

// Over the stretches [begin, end) of the cache (or the cursor's own stretch without a cache), the usable entry
// with the highest ring position below `below` (all when below is Exhausted).
int recordHighest(Search &s, const Records &d, quint32 below)
{
    WordLocation &at = s.cursor->location;
    // scaleRing turns a higher ring position into a frequency at least as high, so taking the
    // highest ring position below the previous word's yields words from most to least frequent.
    quint32 bestRing = 0, bestEntry = Exhausted, bestStretch = 0;
    quint32 stretches = 1, base = 0;
    // With a cache range every stretch of the current key's run is scanned, otherwise only the
    // cursor's own [start, end).
    if (at.range != NoRange) {
        const quint32 n = s.condition->keyUnits;
        base = s.cache->bounds[n];
        stretches = s.cache->bounds[n + 1] - base;
    }
    quint32 first = at.start, last = at.end;
    for (quint32 k = 0; k < stretches; ++k) {
        if (at.range != NoRange) {
            first = s.cache->ranges[base + k].first;
            last = s.cache->ranges[base + k].last;
        }
        for (quint32 i = first; i < last; ++i) {
            quint32 ring;
            const Result r = usableEntry(d, i, &ring);
            if (r == Damaged)
                return dscError(DscErrorDamaged, FnRecordSearch);
            // Ties keep the first entry found, because only a strictly higher ring position
            // replaces it.
            if (r == Match && (below == Exhausted || ring < below) && (bestEntry == Exhausted || ring > bestRing)) {
                bestRing = ring;
                bestEntry = i;
                bestStretch = k;
            }
        }
    }
    if (bestEntry == Exhausted)
        return Done;
    // The cursor moves to the stretch holding the winner, so at.current stays relative to that
    // stretch's start.
    if (at.range != NoRange) {
        at.range = quint8(base + bestStretch);
        at.start = s.cache->ranges[base + bestStretch].first;
        at.end = s.cache->ranges[base + bestStretch].last;
    }
    at.current = bestEntry - at.start;
    return recordPosition(s, d);
}

// The stretch lists of the key positions not kept, for a record dictionary.
int buildRecordCache(Search &s, const Records &d)
{
    quint32 first = 0, last = 0, keyUnits = 0;
    // reach narrows the source's stretch (the whole index at the first position) by the text after
    // the units already matched, leaving first, last and keyUnits for fill; a stretch that comes
    // out empty is not stored.
    const auto reach = [&](const CacheRange *source, const Units &text) {
        const quint32 from = source ? source->keyUnits : 0;
        first = source ? source->first : 0;
        last = source ? source->last : d.indexCount;
        if (!narrow(d, &first, &last, from, text.bytes, text.count, false))
            return dscError(DscErrorDamaged, FnRecordSearch);
        // keyUnits grows by the text's length, which exceeds one unit when an approximation
        // replacement matched.
        keyUnits = from + text.count;
        return first < last ? 1 : 0;
    };
    const auto fill = [&](CacheRange *range) {
        *range = CacheRange();
        range->first = first;
        range->last = last;
        range->keyUnits = quint8(keyUnits);
        return 0;
    };
    return buildCache(s, FnRecordSearch, reach, fill);
}

int recordsNextWordFrom(Search &s, const Records &d, quint32 rel)
{
    const SearchCondition &cond = *s.condition;
    WordLocation &at = s.cursor->location;
    // The candidate of each record, or its reading when it has no candidate, must equal
    // secondString; without a secondString no record qualifies.
    const quint32 secondUnits = cond.secondString ? unitLength(cond.secondString, DscMaxKeyUnits) : 0;
    for (; at.start + rel < at.end; ++rel) {
        RecordText t;
        const quint32 number = indexEntry(d, at.start + rel);
        const Result r = readRecordText(d, number, &t);
        if (r == Damaged)
            return dscError(DscErrorDamaged, FnPhrase);
        if (r == NoMatch)
            continue;
        const quint8 *candidate = t.candidateUnits ? t.candidate : t.reading;
        const quint32 candidateUnits = t.candidateUnits ? t.candidateUnits : t.readingUnits;
        // When the record has no candidate and head bit 0x10 is set, the reading becomes katakana
        // before the compare, since candidate then points at it.
        if (!t.candidateUnits && (t.head & 0x10))
            toKatakana(t.reading, t.readingUnits);
        if (!cond.secondString || compareUnits(candidate, candidateUnits, cond.secondString, secondUnits) != 0)
            continue;
        // The record t.records further on, wrapping round the table, must be of a usable kind,
        // have head bit 0x40 set and read without error.
        const quint32 next = (number + t.records) % d.recordCount;
        const quint8 head = d.image[d.table + next * d.recordSize];
        if ((head & 3) == 0 || (head & 3) == 3 || !(head & 0x40))
            continue;
        RecordText following;
        const Result f = readRecordText(d, next, &following);
        if (f == Damaged)
            return dscError(DscErrorDamaged, FnPhrase);
        // Only skip counts up to 15 fit the low four bits of chain.
        if (f == NoMatch || t.records > 0x0F)
            continue;
        at.current = rel;
        // chain keeps the skip count in its low four bits for locatedRecord, with 0x20 set in
        // place of the fresh 0x10.
        at.chain = quint8(0x20 | t.records);
        return recordPosition(s, d);
    }
    return Done;
}

int recordsFirst(Search &s, const Records &d)
{
    const SearchCondition &cond = *s.condition;
    // An empty index or table leaves this slot out rather than failing.
    if (d.indexCount == 0 || d.recordCount == 0)
        return NotApplicable;
    const quint32 op = cond.operation;
    // Exact searches need order 0; next-word searches need order 0 and a plain record dictionary.
    if ((op == DscExact && cond.order != 0)
        || (op == DscNextWordSearch && (d.type != DscTypeRecords || cond.order != 0)))
        return NotApplicable;
    // A key longer than maxReading / 2 units cannot match a plain record dictionary.
    if (op != DscNextWordSearch && d.type == DscTypeRecords && cond.keyUnits > d.maxReading / 2)
        return NotApplicable;
    WordLocation &at = s.cursor->location;
    // Searches that do not go through the cache narrow the whole index once; every operation but
    // prefix narrows exactly.
    if (op == DscExact || op == DscNextWordSearch || cond.order == 1 || cond.keyUnits == 0 || !s.cache
        || !(cond.set->mode & 1)) {
        quint32 first = 0, last = d.indexCount;
        if (!narrow(d, &first, &last, 0, cond.key, cond.keyUnits, op != DscPrefix))
            return dscError(DscErrorDamaged, FnRecordSearch);
        at.start = first;
        at.end = last;
        if (op == DscNextWordSearch)
            return recordsNextWordFrom(s, d, 0);
        // A frequency-ordered prefix search starts at the highest ring position; the others walk
        // in index order.
        if (op == DscPrefix && cond.order == 0)
            return recordHighest(s, d, Exhausted);
        return recordIndexOrder(s, d, 0);
    }
    if (const int e = buildRecordCache(s, d))
        return e;
    const quint32 begin = s.cache->bounds[cond.keyUnits], end = s.cache->bounds[cond.keyUnits + 1];
    if (begin >= end)
        return Done;
    // Prepared on the highest word of the first stretch; the first step looks at all of them.
    at.range = NoRange;
    at.start = s.cache->ranges[begin].first;
    at.end = s.cache->ranges[begin].last;
    // recordHighest runs while range is NoRange, so it looks at the first stretch alone; range is
    // then set to begin so later steps scan the whole run.
    const int r = recordHighest(s, d, Exhausted);
    at.range = quint8(begin);
    if (r == OnWord) {
        s.cache->flags |= 0x02;
        s.cache->repeat = 1;
    }
    return r;
}

int recordsStep(Search &s, const Records &d)
{
    const SearchCondition &cond = *s.condition;
    WordLocation &at = s.cursor->location;
    // Next-word searches go on scanning from the entry after the current one.
    if (cond.operation == DscNextWordSearch)
        return recordsNextWordFrom(s, d, at.current + 1);
    if (cond.operation == DscPrefix && cond.order == 0) {
        // The first step after recordsFirst (flag 0x02 still set) takes the highest word over all
        // stretches of the run.
        if (at.range != NoRange && (s.cache->flags & 0x02)) {
            s.cache->flags &= ~0x02;
            return recordHighest(s, d, Exhausted);
        }
        // Later steps take the highest ring position strictly below the current word's.
        const quint32 number = indexEntry(d, at.start + at.current);
        return recordHighest(s, d, ringPosition(d, number));
    }
    return recordIndexOrder(s, d, at.current + 1);
}

// ======== dispatch ========

int firstSearch(Search &s)
{
    // Each call loads the layout view from the cursor's image again; nothing about the layout is
    // kept between calls.
    const quint8 *image = s.cursor->location.image;
    switch (layoutOf(image)) {
    case LayoutIndexed: {
        Indexed d;
        loadIndexed(image, &d);
        const SearchCondition &cond = *s.condition;
        // An indexed dictionary has no next-word search and answers exact searches only in order
        // 0.
        if (cond.operation == DscNextWordSearch || (cond.operation == DscExact && cond.order != 0))
            return NotApplicable;
        if (cond.keyUnits > d.maxReading / 2)
            return NotApplicable;
        return cond.operation == DscExact ? indexedExactFirst(s, d) : indexedPrefixFirst(s, d);
    }
    case LayoutWordList: {
        WordList d;
        loadWordList(image, &d);
        return listFirst(s, d);
    }
    case LayoutRecords: {
        Records d;
        loadRecords(image, &d);
        return recordsFirst(s, d);
    }
    default:
        return dscError(DscErrorUnknownType, FnDispatch);
    }
}

int stepCursor(Search &s)
{
    const quint8 *image = s.cursor->location.image;
    int r;
    switch (layoutOf(image)) {
    case LayoutIndexed: {
        Indexed d;
        loadIndexed(image, &d);
        r = indexedStep(s, d);
        break;
    }
    case LayoutWordList: {
        WordList d;
        loadWordList(image, &d);
        r = listScan(s, d, s.cursor->location.current + 1);
        break;
    }
    case LayoutRecords: {
        Records d;
        loadRecords(image, &d);
        r = recordsStep(s, d);
        break;
    }
    default:
        r = dscError(DscErrorUnknownType, FnNext);
    }
    // The high four bits of state are kept, since dscNextWord stores the operation there; the low
    // four become on-word or done.
    s.cursor->state = quint8((s.cursor->state & 0xF0) | (r == OnWord ? DscCursorOnWord : DscCursorDone));
    // Done and OnWord both become 0, so callers read the outcome from the cursor's state.
    return r < 0 ? r : 0;
}

// The current word of a cursor. key: the key of an exact search of an indexed dictionary, else null.
qint32 cursorWord(const SearchCursor &c, const quint8 *key, quint32 keyUnits, FoundWord *w)
{
    // info1 and info2 pack a part of speech above seven bits of length: info1 holds the left part
    // of speech and the reading units, info2 the right part of speech and the candidate units.
    // Example: left 12 with 5 reading units gives 12 << 7 | 5 = 1541.
    dscInitFoundWord(w);
    const quint8 *image = c.location.image;
    w->location = c.location;
    w->frequency = c.frequency;
    switch (layoutOf(image)) {
    case LayoutIndexed: {
        Indexed d;
        loadIndexed(image, &d);
        IndexRecord r;
        if (!readIndexRecord(d, c.location.start + c.location.current, &r))
            return dscError(DscErrorDamaged, FnInfo);
        quint32 readingUnits = keyUnits;
        // In an exact indexed search the key is the reading, so the found word points at the
        // caller's key, which must stay alive as long as the word is used.
        if (key) {
            w->reading = key;
        } else {
            quint8 reading[2 * DscMaxKeyUnits];
            const int units = groupReading(d, c.location.start + c.location.current, reading);
            readingUnits = units < 0 ? 0 : quint32(units);
        }
        w->kindTag = d.type == 3 ? DscTagRecords : DscTagIndexed;
        // A record without candidate bytes uses its reading as candidate, so the candidate length
        // falls back to the reading length.
        const quint32 candidateUnits = r.candidateBytes ? r.candidateBytes / 2 : readingUnits;
        w->info1 = quint16(quint32(r.left) << 7 | (readingUnits & 0x7F));
        w->info2 = quint16(quint32(r.right) << 7 | (candidateUnits & 0x7F));
        return 1;
    }
    case LayoutWordList: {
        WordList d;
        loadWordList(image, &d);
        ListRecord r;
        if (!readListRecord(d, c.location.current, &r))
            return dscError(DscErrorDamaged, FnListInfo);
        // Compressed lists store the reading length in units, the others in bytes.
        const quint32 readingUnits = d.compressed() ? r.readingLength : r.readingLength / 2;
        const quint32 candidateUnits = r.candidateUnits ? r.candidateUnits : readingUnits;
        w->kindTag = DscTagIndexed;
        w->info1 = quint16(quint32(r.left) << 7 | (readingUnits & 0x7F));
        w->info2 = quint16(quint32(r.right) << 7 | (candidateUnits & 0x7F));
        return 1;
    }
    case LayoutRecords: {
        Records d;
        loadRecords(image, &d);
        if (c.location.start + c.location.current >= d.indexCount)
            return dscError(DscErrorDamaged, FnRecordInfo);
        RecordText t;
        const Result r = readRecordText(d, locatedRecord(d, c.location), &t);
        if (r == Damaged)
            return dscError(DscErrorDamaged, FnRecordInfo);
        if (r == NoMatch)
            return dscError(DscErrorUnusable, FnRecordInfo);
        w->kindTag = d.type == DscTypeUserRecords ? DscTagUser : DscTagRecords;
        const quint32 candidateUnits = t.candidateUnits ? t.candidateUnits : t.readingUnits;
        w->info1 = quint16(quint32(t.left) << 7 | t.readingUnits);
        w->info2 = quint16(quint32(t.right) << 7 | candidateUnits);
        return 1;
    }
    default:
        return dscError(DscErrorUnknownType, FnInfo);
    }
}

// The reading of a found word (units written to out, at most 50): units, or an error.
qint32 readingOf(const FoundWord &w, quint8 *out, quint32 function)
{
    const quint8 *image = w.location.image;
    switch (layoutOf(image)) {
    case LayoutIndexed: {
        if (w.reading) {
            // The length comes from the low seven bits of info1, capped at DscMaxKeyUnits.
            const quint32 units = qMin<quint32>(w.info1 & 0x7F, DscMaxKeyUnits);
            std::memcpy(out, w.reading, 2 * units);
            return qint32(units);
        }
        Indexed d;
        loadIndexed(image, &d);
        const int units = groupReading(d, w.location.start + w.location.current, out);
        return units < 0 ? dscError(DscErrorDamaged, FnIndexReading) : units;
    }
    case LayoutWordList: {
        WordList d;
        loadWordList(image, &d);
        ListRecord r;
        if (!readListRecord(d, w.location.current, &r))
            return dscError(DscErrorDamaged, function);
        const int units = listReading(d, r, out);
        return units < 0 ? dscError(DscErrorDamaged, function) : units;
    }
    case LayoutRecords: {
        Records d;
        loadRecords(image, &d);
        RecordText t;
        if (const qint32 e = locatedRecordText(d, w.location, &t, function))
            return e;
        std::memcpy(out, t.reading, 2 * t.readingUnits);
        return qint32(t.readingUnits);
    }
    default:
        return dscError(DscErrorUnknownType, function);
    }
}

qint32 deliver(const quint8 *text, quint32 units, quint8 *buffer, quint32 size, quint32 function)
{
    // An empty text is an error; the buffer must hold the units plus a two-byte terminator, so 4
    // units need a size of at least 10.
    if (units == 0)
        return dscError(DscErrorNoText, function);
    if (size < 2 * units + 2)
        return dscError(DscErrorBuffer, function);
    std::memcpy(buffer, text, 2 * units);
    buffer[2 * units] = 0;
    buffer[2 * units + 1] = 0;
    return qint32(units);
}

} // namespace

void dscInitCursor(SearchCursor *cursor)
{
    if (!cursor)
        return;
    // Zeroing and then setting chain 0x10 and range NoRange gives a location that locatedRecord
    // reads as the index entry itself and that the step code treats as having no cache range.
    std::memset(cursor, 0, sizeof(*cursor));
    cursor->location.chain = 0x10;
    cursor->location.range = NoRange;
    cursor->state = DscCursorFresh;
}

void dscInitFoundWord(FoundWord *word)
{
    if (!word)
        return;
    std::memset(word, 0, sizeof(*word));
    word->location.chain = 0x10;
    word->location.range = NoRange;
}

qint32 dscSearchWords(SearchContext *context, SearchCondition *condition)
{
    if (!context)
        return dscError(DscErrorNoContext, FnSearch);
    if (!condition)
        return dscError(DscErrorNoCondition, FnSearch);
    if (!condition->key)
        return dscError(DscErrorNoKey, FnSearch);
    DictionarySet *set = condition->set;
    if (!set)
        return dscError(DscErrorNoSet, FnSearch);
    // Measured up to DscMaxKeyUnits + 1 so an over-long key shows; the length check comes only
    // after the cursors have been reset.
    const quint32 keyUnits = unitLength(condition->key, DscMaxKeyUnits + 1);
    condition->keyUnits = quint16(keyUnits);

    // Caches: keep the positions the new key shares with the previous one.
    set->mode = 1;
    // Example: previous key "abcd" and new key "abx" share 2 units, so each cache may keep its
    // first two positions.
    const quint32 previousUnits = unitLength(set->previousKey, DscMaxKeyUnits);
    quint32 shared = 0;
    while (shared < keyUnits && shared < previousUnits
        && unitAt(condition->key, shared) == unitAt(set->previousKey, shared))
        ++shared;
    for (DictionarySlot &slot : set->dictionaries) {
        SearchCache *cache = slot.cache;
        if (!cache)
            continue;
        // keep never exceeds the positions built or the units the keys share.
        quint32 keep = qMin<quint32>(cache->positions, shared);
        // A cache built without approximations is kept only up to its first position that reached
        // nothing; clearing the flag lets the next build try approximations again.
        if (cache->flags & 0x01) {
            for (quint32 k = 0; k < keep; ++k) {
                if (cache->bounds[k + 2] <= cache->bounds[k + 1]) {
                    keep = k;
                    break;
                }
            }
            cache->flags &= ~0x01;
        }
        cache->positions = quint8(keep);
        // The kept runs must start at 0, and no run may end before it starts or beyond
        // DscMaxCacheRanges; otherwise the search stops with cache damage.
        if (keep > 0 && cache->bounds[1] != 0)
            return dscError(DscErrorCacheDamaged, FnSearch);
        for (quint32 k = 0; k < keep; ++k) {
            if (cache->bounds[k + 2] < cache->bounds[k + 1] || cache->bounds[k + 2] > DscMaxCacheRanges)
                return dscError(DscErrorCacheDamaged, FnSearch);
        }
    }
    const quint32 copied = qMin<quint32>(keyUnits, DscMaxKeyUnits);
    // The new key, clipped to DscMaxKeyUnits and zero-padded, becomes previousKey for the next
    // call's comparison.
    std::memcpy(set->previousKey, condition->key, 2 * copied);
    std::memset(set->previousKey + 2 * copied, 0, sizeof(set->previousKey) - 2 * copied);

    for (const DictionarySlot &slot : set->dictionaries) {
        // Each loaded slot needs highFrequency not below baseFrequency and at most 1000, the
        // bounds scaleLevel and scaleRing rely on.
        if (slot.image && (slot.highFrequency < slot.baseFrequency || slot.highFrequency > 1000))
            return dscError(DscErrorFrequency, FnSearch);
    }

    condition->connectionRow = nullptr;
    condition->leftCount = condition->rightCount = 0;
    // With a previous word, the connection row of its right part of speech becomes the filter
    // listScan applies, so a rule set is required.
    if (context->hasPreviousWord) {
        const quint8 *rules = context->set.rules;
        if (!rules)
            return dscError(DscErrorNoRules, FnSearch);
        int left = 0, right = 0;
        dscPosCounts(rules, &left, &right);
        condition->leftCount = quint16(left);
        condition->rightCount = quint16(right);
        dscConnectionRow(rules, context->previousRight, 0, &condition->connectionRow);
    }
    condition->filters[0] = condition->filters[1] = PartOfSpeechFilter { nullptr, 0, 0 };
    // Every cursor is reset and then given its slot's image and frequency range; slots without an
    // image keep a null image and are skipped from here on.
    for (int i = 0; i < DscSlotCount; ++i) {
        SearchCursor &cursor = condition->cursors[i];
        dscInitCursor(&cursor);
        const DictionarySlot &slot = set->dictionaries[i];
        if (slot.image) {
            cursor.location.image = slot.image;
            cursor.baseFrequency = slot.baseFrequency;
            cursor.highFrequency = slot.highFrequency;
        }
    }

    // These checks follow the reset, so after any of these failures every cursor is fresh and none
    // stands on a word.
    if (keyUnits > DscMaxKeyUnits)
        return dscError(DscErrorKeyTooLong, FnSearch);
    if (condition->operation <= DscPrefix && condition->secondString
        && unitLength(condition->secondString, DscMaxKeyUnits + 1) > DscMaxKeyUnits)
        return dscError(DscErrorSecondTooLong, FnSearch);
    if (condition->operation > DscNextWordSearch)
        return dscError(DscErrorOperation, FnSearch);
    if (condition->order > DscByReading)
        return dscError(DscErrorOrder, FnSearch);

    qint32 found = 0;
    for (int i = 0; i < DscSlotCount; ++i) {
        SearchCursor &cursor = condition->cursors[i];
        if (!cursor.location.image)
            continue;
        Search s = { context, condition, &cursor, set->dictionaries[i].cache };
        // Flag 0x02 left from an earlier search is cleared before the first search, which may set
        // it again.
        if (s.cache)
            s.cache->flags &= ~0x02;
        const int r = firstSearch(s);
        // The first error stops the search; the slots after it keep their fresh state.
        if (r < 0) {
            cursor.state = DscCursorDone;
            return r;
        }
        cursor.state = r == OnWord ? DscCursorOnWord : (r == NotApplicable ? DscCursorNotApplicable : DscCursorDone);
        if (r == OnWord)
            found = 1;
    }
    // 1 when at least one slot stands on a word, else 0.
    return found;
}

qint32 dscNextWord(SearchContext *context, SearchCondition *condition, FoundWord *word)
{
    if (!context)
        return dscError(DscErrorNoContext, FnNext);
    if (!condition || !condition->set)
        return dscError(DscErrorNoCondition, FnNext);
    if (!word)
        return dscError(DscErrorNoFoundWord, FnNext);
    const quint8 op = condition->operation;
    // True when a frequency-ordered prefix search still has a cursor on its prepared first word
    // (cache flag 0x02); only then do candidates also compete on how many leading units of their
    // reading match the key.
    const bool anyFirstStep = [&] {
        if (op != DscPrefix || condition->order != 0)
            return false;
        for (int i = 0; i < DscSlotCount; ++i) {
            const SearchCache *cache = condition->set->dictionaries[i].cache;
            const quint8 state = condition->cursors[i].state & 0x0F;
            if (condition->cursors[i].location.image && state == DscCursorOnWord && cache && (cache->flags & 0x02))
                return true;
        }
        return false;
    }();

    int winner = -1;
    bool winnerStepped = false;
    FoundWord best;
    quint32 bestLiteral = 0;
    quint8 bestReading[2 * DscMaxKeyUnits];
    quint32 bestReadingUnits = 0;
    for (int i = 0; i < DscSlotCount; ++i) {
        SearchCursor &cursor = condition->cursors[i];
        const quint8 state = cursor.state & 0x0F;
        if (!cursor.location.image || state != DscCursorOnWord)
            continue;
        // The operation goes into the high four bits of state, which stepCursor keeps.
        cursor.state = quint8(op << 4 | state);
        const bool exactIndexed = op == DscExact && layoutOf(cursor.location.image) == LayoutIndexed;
        FoundWord candidate;
        const qint32 r = cursorWord(
            cursor, exactIndexed ? condition->key : nullptr, exactIndexed ? condition->keyUnits : 0, &candidate);
        if (r < 0) {
            cursor.state = quint8(op << 4 | DscCursorDone);
            return r;
        }
        // Frequency order: more literally matching key units win, then a strictly higher
        // frequency; ties keep the lower slot.
        if (condition->order == DscByFrequency) {
            quint32 literal = 0;
            if (anyFirstStep) {
                quint8 reading[2 * DscMaxKeyUnits];
                const qint32 units = readingOf(candidate, reading, FnReading);
                if (units > 0) {
                    while (literal < quint32(units) && literal < condition->keyUnits
                        && unitAt(reading, literal) == unitAt(condition->key, literal))
                        ++literal;
                }
            }
            SearchCache *cache = condition->set->dictionaries[i].cache;
            bool stepped = false;
            // Cursors still on their first cached word are stepped here whether or not they win,
            // so the comparison over their whole run happens during this pass.
            if (op == DscPrefix && cache && (cache->flags & 0x02)) {
                Search s = { context, condition, &cursor, cache };
                if (const int e = stepCursor(s))
                    return e;
                stepped = true;
            }
            if (winner < 0 || literal > bestLiteral
                || (literal == bestLiteral && candidate.frequency > best.frequency)) {
                winner = i;
                best = candidate;
                bestLiteral = literal;
                winnerStepped = stepped;
            }
        } else {
            // Reading order: the smallest reading wins, the lower slot on ties, and a word without
            // a reading is an error.
            quint8 reading[2 * DscMaxKeyUnits];
            const qint32 units = readingOf(candidate, reading, FnReading);
            if (units <= 0)
                return dscError(DscErrorNoText, FnNext);
            if (winner < 0 || compareUnits(reading, quint32(units), bestReading, bestReadingUnits) < 0) {
                winner = i;
                best = candidate;
                std::memcpy(bestReading, reading, 2 * quint32(units));
                bestReadingUnits = quint32(units);
                winnerStepped = false;
            }
        }
    }
    if (winner < 0)
        return 0;
    *word = best;
    // Only the winner advances, unless it was stepped above already, so the other cursors offer
    // their current words again on the next call.
    if (!winnerStepped) {
        Search s = { context, condition, &condition->cursors[winner], condition->set->dictionaries[winner].cache };
        if (const int e = stepCursor(s))
            return e;
    }
    return 1;
}

qint32 dscCursorWord(SearchContext *context, const SearchCursor *cursor, FoundWord *word)
{
    if (!context)
        return dscError(DscErrorNoContext, FnInfo);
    if (!word)
        return dscError(DscErrorNoFoundWord, FnInfo);
    if (!cursor || !cursor->location.image)
        return dscError(DscErrorNoCondition, FnInfo);
    // A finished cursor answers 0 rather than an error.
    if ((cursor->state & 0x0F) == DscCursorDone)
        return 0;
    if ((cursor->state & 0x0F) != DscCursorOnWord)
        return dscError(DscErrorNoText, FnInfo); // not positioned, or not taking part
    return cursorWord(*cursor, nullptr, 0, word);
}

qint32 dscReadingText(SearchContext *context, const FoundWord *word, quint8 *buffer, quint32 size)
{
    if (!context)
        return dscError(DscErrorNoContext, FnReading);
    if (!word || !word->location.image)
        return dscError(DscErrorNoFoundWord, FnReading);
    if (!buffer)
        return dscError(DscErrorBuffer, FnReading);
    // The reading goes into a local buffer first; deliver then copies it with its terminator into
    // the caller's buffer.
    quint8 reading[2 * DscMaxKeyUnits];
    const qint32 units = readingOf(*word, reading, FnReading);
    if (units < 0)
        return units;
    return deliver(reading, quint32(units), buffer, size, FnReading);
}

qint32 dscCandidateText(SearchContext *context, const FoundWord *word, quint8 *buffer, quint32 size)
{
    if (!context)
        return dscError(DscErrorNoContext, FnCandidate);
    if (!word || !word->location.image)
        return dscError(DscErrorNoFoundWord, FnCandidate);
    if (!buffer)
        return dscError(DscErrorBuffer, FnCandidate);
    const quint8 *image = word->location.image;
    quint8 text[2 * DscMaxKeyUnits];
    bool katakana = false;
    quint32 stored = 0;
    switch (layoutOf(image)) {
    case LayoutIndexed: {
        Indexed d;
        loadIndexed(image, &d);
        IndexRecord r;
        // A candidate longer than 100 bytes is treated as damage.
        if (!readIndexRecord(d, word->location.start + word->location.current, &r) || r.candidateBytes > 100)
            return dscError(DscErrorDamaged, FnCandidate);
        stored = r.candidateBytes / 2;
        std::memcpy(text, d.image + r.candidate, r.candidateBytes);
        katakana = r.katakana;
        break;
    }
    case LayoutWordList: {
        WordList d;
        loadWordList(image, &d);
        ListRecord r;
        if (!readListRecord(d, word->location.current, &r) || r.candidateUnits > DscMaxKeyUnits)
            return dscError(DscErrorDamaged, FnCandidate);
        stored = r.candidateUnits;
        std::memcpy(text, d.image + r.candidate, 2 * stored);
        katakana = r.katakana;
        break;
    }
    case LayoutRecords: {
        Records d;
        loadRecords(image, &d);
        RecordText t;
        if (const qint32 e = locatedRecordText(d, word->location, &t, FnCandidate))
            return e;
        stored = t.candidateUnits;
        std::memcpy(text, t.candidate, 2 * stored);
        katakana = t.head & 0x10;
        break;
    }
    default:
        return dscError(DscErrorUnknownType, FnCandidate);
    }
    // A word without a stored candidate shows its reading, turned into katakana when its record or
    // list entry asks for that.
    if (stored == 0) {
        const qint32 units = readingOf(*word, text, FnCandidate);
        if (units < 0)
            return units;
        stored = quint32(units);
        if (katakana)
            toKatakana(text, stored);
    }
    return deliver(text, stored, buffer, size, FnCandidate);
}

qint32 dscSetPreviousWord(SearchContext *context, const FoundWord *word)
{
    if (!context)
        return dscError(DscErrorNoContext, FnSetPrevious);
    // A null word clears the link instead of failing.
    if (!word) {
        context->hasPreviousWord = 0;
        return 0;
    }
    // The parts of speech come from the bits above the lengths in info1 and info2, as cursorWord
    // packs them.
    quint16 left = word->info1 >> 7;
    quint16 right = word->info2 >> 7;
    const quint8 *rules = context->set.rules;
    if (rules) {
        const quint16 class4 = dscRulePos(rules, 4), class5 = dscRulePos(rules, 5);
        const quint16 class10 = dscRulePos(rules, 10), class11 = dscRulePos(rules, 11);
        // With rules loaded, a left part of speech equal to rule class 4 becomes class 10, and a
        // right one equal to class 5 becomes class 11, each only when the replacement is non-zero.
        if (left == class4 && class10 != 0)
            left = class10;
        if (right == class5 && class11 != 0)
            right = class11;
    }
    context->previousLeft = left;
    context->previousRight = right;
    context->hasPreviousWord = 1;
    return 0;
}

qint32 dscResetLink(SearchContext *context)
{
    if (!context)
        return dscError(DscErrorNoContext, FnResetLink);
    context->hasPreviousWord = 0;
    return 0;
}

quint16 dscRulePos(const quint8 *rules, int classNumber)
{
    // Byte offsets of the class fields in the rules header; a zero entry marks a class without a
    // field, which answers 0 like an out-of-range class.
    static const int offsets[17] = { 40, 0, 0, 42, 48, 50, 54, 56, 58, 60, 62, 64, 66, 68, 52, 82, 84 };
    if (!rules || classNumber < 0 || classNumber > 16 || offsets[classNumber] == 0)
        return 0;
    return quint16(be16(rules + offsets[classNumber]));
}

int dscConnectionRow(const quint8 *rules, int partOfSpeech, int side, const quint8 **row)
{
    if (!rules || !row || partOfSpeech <= 0)
        return 0;
    // The header words at 28 and 30 hold the left and right part-of-speech counts, as dscPosCounts
    // reads them, and the words at 32 and 36 the offsets of two bit tables.
    const quint32 left = be16(rules + 28), right = be16(rules + 30);
    const quint32 p = quint32(partOfSpeech);
    // Side 0 picks row p of the first table, each row one bit per left part of speech rounded up
    // to whole bytes: 20 left parts give 3-byte rows, so p = 4 starts 9 bytes in. Side 1 mirrors
    // this with the counts swapped; 1 means *row was set, 0 leaves it untouched.
    if (side == 0) {
        if (p > right)
            return 0;
        *row = rules + be32(rules + 32) + (p - 1) * ((left + 7) / 8);
        return 1;
    }
    if (side == 1) {
        if (p > left)
            return 0;
        *row = rules + be32(rules + 36) + (p - 1) * ((right + 7) / 8);
        return 1;
    }
    return 0;
}

qint32 dscPosCounts(const quint8 *rules, int *leftCount, int *rightCount)
{
    // Either output pointer may be null and is then skipped.
    if (!rules)
        return dscError(DscErrorNoRules, FnSearch);
    if (leftCount)
        *leftCount = int(be16(rules + 28));
    if (rightCount)
        *rightCount = int(be16(rules + 30));
    return 0;
}
