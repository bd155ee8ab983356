/*
 * Reads three kinds of compiled dictionary image bit by bit, with bounds checks: indexed
 * dictionaries, where a character tree points at groups of word records; a flat word list of
 * ten-byte records; and a record dictionary whose texts can spill over into the records after
 * them. Each load function copies header fields into a view struct and checks nothing. Each later
 * read takes that view and answers false, NoMatch or Damaged rather than reading past its own
 * area. A search calls descend once per character from the root position, then subtreeRecords for
 * the record range under the node reached, and walks that range with readIndexRecord and groupEnd.
 * dscCheckImage and dscVerifyImage validate the header and the per-type layout that these readers
 * depend on.
 */
#include "kjdcimage.h"

#include "dictionarysearchcore.h"

namespace kjdcimage {

quint32 headerLength(const quint8 *image)
{
    // The total image length as the check functions compute it: 28 fixed bytes plus the lengths
    // stored at 12 and 16, e.g. 28 + 100 + 60 = 188. The sum is taken in 64 bits, so a total
    // beyond 32 bits gives 0 instead of wrapping.
    const quint64 length = 28 + quint64(be32(image + 12)) + be32(image + 16);
    return length > 0xFFFFFFFFu ? 0 : quint32(length);
}

// Reads width bits, most significant first, starting bitPos bits into base. A width of 0 succeeds
// with value 0.
bool readBits(const quint8 *base, const quint8 *limit, quint32 bitPos, int width, quint32 *value)
{
    if (width < 0 || width > 32)
        return false;
    const quint64 endBit = quint64(bitPos) + quint64(width);
    // The bytes needed are the end bit rounded up: bitPos 4 with width 4 needs 1 byte, bitPos 4
    // with width 8 needs 2. The last byte touched must lie before limit.
    if (base + (endBit + 7) / 8 > limit)
        return false;
    quint32 v = 0;
    for (quint32 b = bitPos; b < endBit; ++b)
        v = (v << 1) | ((base[b / 8] >> (7 - b % 8)) & 1);
    *value = v;
    return true;
}

// ---- indexed dictionary ----

void loadIndexed(const quint8 *image, Indexed *d)
{
    // No field is checked here. Every offset counts from the image start, and the readers rely on
    // dscVerifyImage having accepted the image.
    d->image = image;
    d->type = imageType(image);
    // end excludes the last 4 bytes, which dscVerifyImage requires to repeat the image's first
    // four.
    d->end = headerLength(image) - 4;
    d->maxReading = be32(image + 20);
    d->flags = image[28];
    d->posTable = be32(image + 29);
    d->leftCount = be16(image + 33);
    d->rightCount = be16(image + 35);
    d->posWidth = image[37];
    d->frequencyTable = be32(image + 38);
    d->frequencyCount = image[42];
    d->wordArea = be32(image + 43);
    d->candidateBits = image[47];
    d->leftBits = image[48];
    d->rightBits = image[49];
    d->frequencyBits = image[50];
    // When either of the two low flag bits is set, each record carries one more flag bit.
    // readIndexRecord takes the last flag bit as the katakana mark.
    d->flagBits = image[51] + ((d->flags & 0x03) ? 1 : 0);
    d->readingBits = image[53];
    d->characterTable = be32(image + 66);
    d->characterCount = image[70];
    d->index = be32(image + 72);
    d->wordBits = image[76];
    d->childBits = image[77];
    d->secondEntry = be32(image + 78);
    // Without those flag bits the word records run to the image end; with them, the word end
    // stored at 82 bounds them.
    d->wordEnd = (d->flags & 0x03) ? be32(image + 82) : d->end;
}

// A node is a 4-bit head (last sibling, has children, has words, long count), an optional 4-bit
// count, the child offset, the word offset, and then count characters of 8 bits each.
bool readNode(const Indexed &d, quint32 offset, Node *n)
{
    if (offset < d.index || offset >= d.wordArea)
        return false;
    const quint8 *base = d.image + offset;
    const quint8 *limit = d.image + d.wordArea;
    quint32 bit = 0, v = 0;
    if (!readBits(base, limit, bit, 4, &v))
        return false;
    bit += 4;
    n->last = v & 8;
    n->hasChildren = v & 4;
    n->hasWords = v & 2;
    n->count = 1;
    if (v & 1) {
        if (!readBits(base, limit, bit, 4, &v))
            return false;
        bit += 4;
        // With the long-count bit set, the next nibble holds count minus 2, so a node holds 1
        // character or 2 to 17 of them; e.g. a nibble of 3 gives 5.
        n->count = int(v) + 2;
    }
    n->child = 0;
    n->words = 0;
    if (n->hasChildren) {
        // The child offset is relative to this node; it must be nonzero, and the child must stay
        // before the word area.
        if (!readBits(base, limit, bit, d.childBits, &v) || v == 0 || quint64(offset) + v >= d.wordArea)
            return false;
        bit += quint32(d.childBits);
        n->child = offset + v;
    }
    if (n->hasWords) {
        // The word offset is relative to the word area and must land before wordEnd.
        if (!readBits(base, limit, bit, d.wordBits, &v) || quint64(d.wordArea) + v >= d.wordEnd)
            return false;
        bit += quint32(d.wordBits);
        n->words = d.wordArea + v;
    }
    for (int i = 0; i < n->count; ++i) {
        if (!readBits(base, limit, bit, 8, &v))
            return false;
        bit += 8;
        n->chars[i] = quint8(v);
    }
    // The bits are rounded up to whole bytes, so the next sibling starts right after; e.g. a 4-bit
    // head, a 12-bit child offset and one 8-bit character make 24 bits, or 3 bytes.
    n->size = (bit + 7) / 8;
    return true;
}

// A record holds a last-of-group bit, the flag bits, then indices into the frequency and
// part-of-speech tables and the candidate byte count. The candidate bytes follow. When the image
// stores readings, a group's last record also holds the reading.
bool readIndexRecord(const Indexed &d, quint32 offset, IndexRecord *r)
{
    if (offset < d.wordArea || offset >= d.wordEnd)
        return false;
    const quint8 *base = d.image + offset;
    const quint8 *limit = d.image + d.wordEnd;
    quint32 bit = 0, v = 0, flags = 0, frequency = 0, left = 0, right = 0, candidate = 0;
    if (!readBits(base, limit, 0, 1, &v) || !readBits(base, limit, 1, d.flagBits, &flags))
        return false;
    r->last = v;
    // The katakana mark is the last of the flag bits; with no flag bits it is always false.
    r->katakana = d.flagBits > 0 && (flags >> (d.flagBits - 1)) & 1;
    bit = 1 + quint32(d.flagBits);
    if (!readBits(base, limit, bit, d.frequencyBits, &frequency))
        return false;
    bit += quint32(d.frequencyBits);
    if (!readBits(base, limit, bit, d.leftBits, &left))
        return false;
    bit += quint32(d.leftBits);
    if (!readBits(base, limit, bit, d.rightBits, &right))
        return false;
    bit += quint32(d.rightBits);
    if (!readBits(base, limit, bit, d.candidateBits, &candidate))
        return false;
    bit += quint32(d.candidateBits);
    // A length of -1 tells groupReading that this record holds no reading.
    r->readingLength = -1;
    quint32 readingBytes = 0;
    if (r->last && d.storesReadings()) {
        if (!readBits(base, limit, bit, d.readingBits, &v))
            return false;
        bit += quint32(d.readingBits);
        r->readingLength = int(v);
        readingBytes = v;
    }
    // Each index must fall inside its table, and the candidate byte count must be even, that is,
    // whole two-byte units.
    if (frequency >= d.frequencyCount || left >= d.leftCount || right >= d.rightCount || candidate % 2 != 0)
        return false;
    // The bit-packed head is padded to whole bytes, the candidate follows it and the reading
    // follows the candidate; e.g. a 30-bit head takes 4 bytes, so a 6-byte candidate starts at
    // offset + 4 and the reading at offset + 10.
    const quint32 header = (bit + 7) / 8;
    r->candidateBytes = candidate;
    r->candidate = offset + header;
    r->reading = r->candidate + candidate;
    r->size = header + candidate + readingBytes;
    if (quint64(offset) + r->size > d.wordEnd)
        return false;
    // The frequency index is mapped through the frequency table to the stored level;
    // dscVerifyImage keeps every level at 63 or below.
    r->level = d.image[d.frequencyTable + frequency];
    const quint8 *pos = d.image + d.posTable;
    // The part-of-speech table holds all left entries first, then the right ones, in units of 1 or
    // 2 bytes.
    if (d.posWidth == 2) {
        r->left = quint16(be16(pos + 2 * left));
        r->right = quint16(be16(pos + 2 * (d.leftCount + right)));
    } else {
        r->left = pos[left];
        r->right = pos[d.leftCount + right];
    }
    return true;
}

// Walks records from offset up to the last one of their group and returns the offset just past it.
// Returns 0 when a record fails to read before that point.
quint32 groupEnd(const Indexed &d, quint32 offset)
{
    IndexRecord r;
    while (readIndexRecord(d, offset, &r)) {
        offset += r.size;
        if (r.last)
            return offset;
    }
    return 0;
}

namespace {

// A stored reading of length characters (one table byte each) with a character table, else length bytes of
// UTF-16BE, into out (at most 50 units): the units, or -1 when it is damaged or too long.
int storedReading(
    const quint8 *image, quint32 characterTable, quint32 characterCount, quint32 at, quint32 length, quint8 *out)
{
    const quint8 *p = image + at;
    // With a table, each byte is a 1-based index into two-byte code units: byte 1 picks the
    // table's first unit, and 0 or a byte past the count is damage.
    if (characterCount > 0) {
        if (length > quint32(DscMaxKeyUnits))
            return -1;
        for (quint32 i = 0; i < length; ++i) {
            if (p[i] == 0 || p[i] > characterCount)
                return -1;
            const quint8 *c = image + characterTable + 2 * (p[i] - 1);
            out[2 * i] = c[0];
            out[2 * i + 1] = c[1];
        }
        return int(length);
    }
    // Without a table, the bytes are copied as they stand and must pair into units, e.g. 8 bytes
    // give 4 units.
    if (length % 2 != 0 || length > quint32(2 * DscMaxKeyUnits))
        return -1;
    for (quint32 i = 0; i < length; ++i)
        out[i] = p[i];
    return int(length / 2);
}

} // namespace

// The reading is taken from the group's last record. Returns its unit count, or -1 when that
// record has no reading, fails to read, or the group ends in damage.
int groupReading(const Indexed &d, quint32 offset, quint8 *out)
{
    IndexRecord r;
    while (readIndexRecord(d, offset, &r)) {
        if (r.last) {
            if (r.readingLength < 0)
                return -1;
            return storedReading(d.image, d.characterTable, d.characterCount, r.reading, quint32(r.readingLength), out);
        }
        offset += r.size;
    }
    return -1;
}

// Turns one UTF-16 unit into the bytes that tree nodes hold for it. Without a table these are its
// two bytes, high byte first. With a table it is the unit's 1-based position, found by binary
// search, which needs the ascending order that verifyIndexed checks; e.g. table [10, 20, 30] and
// unit 20 give byte 2. Returns the byte count, or 0 when the unit is not in the table.
int treeChars(const Indexed &d, quint32 unit, quint8 *out)
{
    if (!d.hasTable()) {
        out[0] = quint8(unit >> 8);
        out[1] = quint8(unit);
        return 2;
    }
    const quint8 *table = d.image + d.characterTable;
    quint32 low = 0, high = d.characterCount;
    while (low < high) {
        const quint32 mid = (low + high) / 2;
        const quint32 c = be16(table + 2 * mid);
        if (c == unit) {
            out[0] = quint8(mid + 1);
            return 1;
        }
        if (c < unit)
            low = mid + 1;
        else
            high = mid;
    }
    return 0;
}

namespace {

// Siblings are sorted by first character. A match stores the node with charPos 0. A larger first
// character, or the list's last node, ends with NoMatch, and reaching stopAt also ends the walk.
Result scanSiblings(const Indexed &d, quint32 offset, quint32 stopAt, quint8 c, IndexPos *pos)
{
    Node n;
    for (;;) {
        if (!readNode(d, offset, &n))
            return Damaged;
        if (n.chars[0] == c) {
            pos->node = offset;
            pos->charPos = 0;
            return Match;
        }
        if (n.chars[0] > c || n.last)
            return NoMatch;
        offset += n.size;
        if (offset == stopAt)
            return NoMatch;
    }
}

} // namespace

// Moves pos one character deeper. Inside a multi-character node it compares the next stored
// character; at the node's end it searches the children. From the root (node 0) it searches the
// top level.
Result descend(const Indexed &d, IndexPos *pos, quint8 c)
{
    Node n;
    if (pos->node == 0) {
        // The top level is split at the node secondEntry bytes past its start. A character below
        // that node's first one is searched only up to it, and any other from it on; e.g. with the
        // split node starting at 0x80, c = 0x20 scans from index up to the split.
        const quint64 entry = quint64(d.index) + d.secondEntry;
        if (entry >= d.wordArea || !readNode(d, quint32(entry), &n))
            return Damaged;
        if (c < n.chars[0])
            return scanSiblings(d, d.index, quint32(entry), c, pos);
        return scanSiblings(d, quint32(entry), 0, c, pos);
    }
    if (!readNode(d, pos->node, &n))
        return Damaged;
    // charPos is the node's character already matched; e.g. in a 3-character node at charPos 1,
    // only chars[2] can continue the match.
    if (pos->charPos + 1 < n.count) {
        if (n.chars[pos->charPos + 1] != c)
            return NoMatch;
        ++pos->charPos;
        return Match;
    }
    if (!n.hasChildren)
        return NoMatch;
    return scanSiblings(d, n.child, 0, c, pos);
}

// Returns the records under pos as one contiguous range. It relies on word groups being stored in
// the order of the tree: first comes from the leftmost path, end from the rightmost.
bool subtreeRecords(const Indexed &d, const IndexPos &pos, quint32 *first, quint32 *end)
{
    Node n;
    // The root's subtree is the whole tree: from the first node of the first level to the end of its last one.
    const quint32 top = pos.node ? pos.node : d.index;
    quint32 last = top;
    if (!pos.node) {
        for (;;) {
            if (!readNode(d, last, &n))
                return false;
            if (n.last)
                break;
            last += n.size;
        }
    }
    quint32 offset = top;
    for (;;) {
        if (!readNode(d, offset, &n))
            return false;
        // Going down the first-child chain, the first node that has words supplies the start,
        // before any of its children's groups.
        if (n.hasWords) {
            *first = n.words;
            break;
        }
        if (!n.hasChildren)
            return false;
        offset = n.child;
    }
    // The right edge follows each level's last sibling down to a leaf; the end of that leaf's
    // group ends the range. An empty or reversed range fails.
    offset = last;
    for (;;) {
        if (!readNode(d, offset, &n))
            return false;
        if (!n.hasChildren) {
            if (!n.hasWords)
                return false;
            *end = groupEnd(d, n.words);
            return *end > *first;
        }
        offset = n.child;
        for (;;) {
            if (!readNode(d, offset, &n))
                return false;
            if (n.last)
                break;
            offset += n.size;
        }
    }
}

// ---- word list ----

void loadWordList(const quint8 *image, WordList *d)
{
    // The flat list has a character table, an array of fixed 10-byte records, candidate text right
    // after that array, and a separate reading area. count is the number of whole records, e.g. 95
    // bytes of records give 9.
    d->image = image;
    d->end = headerLength(image) - 4;
    d->characterTable = be32(image + 28);
    d->characterCount = be16(image + 32);
    d->records = be32(image + 36);
    d->recordEnd = be32(image + 40);
    d->readingArea = be32(image + 44);
    d->count = d->recordEnd >= d->records ? (d->recordEnd - d->records) / 10 : 0;
}

// Record n is 80 bits at records + 10n: left 9 bits, right 9, level 6, candidate offset 20,
// candidate units 7, one bit unused, reading offset 20, reading length 8.
bool readListRecord(const WordList &d, quint32 number, ListRecord *r)
{
    if (number >= d.count)
        return false;
    const quint8 *base = d.image + d.records + 10 * number;
    const quint8 *limit = d.image + d.recordEnd;
    quint32 left = 0, right = 0, level = 0, candidate = 0, units = 0, reading = 0, length = 0;
    if (!readBits(base, limit, 0, 9, &left) || !readBits(base, limit, 9, 9, &right)
        || !readBits(base, limit, 18, 6, &level) || !readBits(base, limit, 24, 20, &candidate)
        || !readBits(base, limit, 44, 7, &units) || !readBits(base, limit, 52, 20, &reading)
        || !readBits(base, limit, 72, 8, &length))
        return false;
    r->left = quint16(left);
    r->right = quint16(right);
    r->level = quint8(level);
    r->katakana = false;
    // In a compressed list, the top bit of the 20-bit candidate offset marks katakana and the
    // lower 19 bits remain the offset.
    if (d.compressed()) {
        r->katakana = candidate & 0x80000;
        candidate &= 0x7FFFF;
    }
    r->candidate = d.recordEnd + candidate;
    r->candidateUnits = units;
    r->reading = d.readingArea + reading;
    r->readingLength = length;
    // Candidate units are two bytes each. Readings of an uncompressed list are raw bytes and must
    // be even; a compressed list uses one table byte per character.
    if (quint64(r->candidate) + 2 * units > d.end)
        return false;
    if (quint64(r->reading) + length > d.end || (!d.compressed() && length % 2 != 0))
        return false;
    return true;
}

int listReading(const WordList &d, const ListRecord &r, quint8 *out)
{
    return storedReading(d.image, d.characterTable, d.characterCount, r.reading, r.readingLength, out);
}

// ---- record dictionary ----

void loadRecords(const quint8 *image, Records *d)
{
    // The record dictionary holds records of recordSize bytes in one table, plus two arrays of
    // two-byte record numbers, indexCount entries each.
    d->image = image;
    d->type = imageType(image);
    d->end = headerLength(image) - 4;
    d->maxReading = be32(image + 20);
    d->table = be32(image + 32);
    d->indexCount = be16(image + 38);
    d->recordCount = be16(image + 42);
    d->recordSize = be16(image + 46);
    d->ringStart = be16(image + 50);
    d->firstIndex = be32(image + 60);
    d->secondIndex = be32(image + 64);
}

// The first byte's low two bits give the record kind. Bytes 1 to 4 hold the left and right part of
// speech in their top 9 bits and the reading and candidate byte counts in their low 7 bits. The
// text bytes, reading first, start at byte 5.
Result readRecordText(const Records &d, quint32 number, RecordText *t)
{
    if (number >= d.recordCount || d.recordSize < 6)
        return Damaged;
    const quint8 *record = d.image + d.table + number * d.recordSize;
    const quint32 kind = record[0] & 3;
    t->head = record[0];
    t->left = quint16(be16(record + 1) >> 7);
    t->right = quint16(be16(record + 3) >> 7);
    const quint32 readingBytes = be16(record + 1) & 0x7F;
    const quint32 candidateBytes = be16(record + 3) & 0x7F;
    // Kinds 0 and 3 do not start a text, and odd counts or counts over 100 bytes are not texts
    // either; these give NoMatch, not Damaged.
    if (kind == 0 || kind == 3 || readingBytes > 100 || candidateBytes > 100 || readingBytes % 2 != 0
        || candidateBytes % 2 != 0)
        return NoMatch;
    t->readingUnits = readingBytes / 2;
    t->candidateUnits = candidateBytes / 2;
    const quint32 total = readingBytes + candidateBytes;
    quint32 at = 5, copied = 0;
    t->records = 1;
    // Text that does not fit continues in the following records of kind 0, from their byte 1,
    // wrapping from the last record to record 0; e.g. with record size 20, 40 text bytes take 15 +
    // 19 + 6 bytes from three records.
    while (copied < total) {
        if (at == d.recordSize) {
            // A text that needs more records than exist is Damaged, which also ends a loop of
            // continuations.
            if (t->records >= d.recordCount)
                return Damaged;
            number = number + 1 == d.recordCount ? 0 : number + 1;
            record = d.image + d.table + number * d.recordSize;
            if ((record[0] & 3) != 0)
                return Damaged;
            ++t->records;
            at = 1;
        }
        const quint8 byte = record[at++];
        if (copied < readingBytes)
            t->reading[copied] = byte;
        else
            t->candidate[copied - readingBytes] = byte;
        ++copied;
    }
    return Match;
}

} // namespace kjdcimage

// ---- checks ----

using namespace kjdcimage;

namespace {

enum : quint32 { CheckFunction = 0x28, VerifyFunction = 0x30, UserCheckFunction = 0x1F };

// The record checks of the user variant: counts, index entries, the fields at 52 and 54, every word readable.
qint32 checkUserRecords(const quint8 *image, quint32 function)
{
    Records d;
    loadRecords(image, &d);
    const quint32 length = headerLength(image);
    if (d.recordCount == 0 || d.indexCount == 0 || d.indexCount > d.recordCount || d.recordSize < 6)
        return dscError(DscErrorHeader, function);
    // The record table and the first index must fit before the last 4 bytes; 64-bit products keep
    // large counts from wrapping.
    if (quint64(d.table) + quint64(d.recordCount) * d.recordSize > length - 4
        || quint64(d.firstIndex) + 2 * quint64(d.indexCount) > length - 4)
        return dscError(DscErrorHeader, function);
    if (be16(image + 52) != d.indexCount || be16(image + 54) >= d.recordCount)
        return dscError(DscErrorHeader, function);
    RecordText text;
    // Each index entry must name an existing record whose text reads as a Match.
    for (quint32 i = 0; i < d.indexCount; ++i) {
        if (indexEntry(d, i) >= d.recordCount || readRecordText(d, indexEntry(d, i), &text) != Match)
            return dscError(DscErrorUnusable, function);
    }
    return 0;
}

// True when the bytes from offset lie inside [start, end); the 64-bit arguments keep the sum from
// wrapping.
bool inside(quint64 offset, quint64 bytes, quint32 start, quint32 end)
{
    return offset >= start && offset + bytes <= end;
}

// A character table's code units strictly ascend.
bool ascending(const quint8 *table, quint32 count)
{
    for (quint32 i = 1; i < count; ++i) {
        if (be16(table + 2 * i) <= be16(table + 2 * (i - 1)))
            return false;
    }
    return true;
}

// Checks an indexed image's header before loadIndexed and the tree readers rely on it: the table
// placement inside the data, field widths that readBits accepts, an ascending character table, and
// index < wordArea <= wordEnd <= end.
qint32 verifyIndexed(const quint8 *image, quint32 typeHeaderSize, quint32 dataStart, quint32 end)
{
    const qint32 bad = dscError(DscErrorHeader, VerifyFunction);
    const qint32 damaged = dscError(DscErrorDamaged, VerifyFunction);
    // 54 type-header bytes cover the fields up to offset 82 (28 + 54). With the flag bits set, the
    // word end at 82 needs 4 more.
    if (typeHeaderSize < 54)
        return bad;
    Indexed d;
    loadIndexed(image, &d);
    if ((d.flags & 0x03) && typeHeaderSize < 58)
        return bad;
    if (d.posWidth != 1 && d.posWidth != 2)
        return bad;
    if (d.leftCount == 0 || d.rightCount == 0 || d.frequencyCount == 0)
        return bad;
    if (!inside(d.posTable, quint64(d.leftCount + d.rightCount) * d.posWidth, dataStart, end)
        || !inside(d.frequencyTable, d.frequencyCount, dataStart, end))
        return bad;
    // No width may exceed what its field and readBits can take; 32 bits is the most readBits
    // reads.
    if (d.candidateBits > 8 || d.leftBits > 16 || d.rightBits > 16 || d.frequencyBits > 8 || d.flagBits > 9
        || d.readingBits > 8 || d.wordBits > 32 || d.childBits > 32)
        return bad;
    // A stored reading needs a nonzero width to read its length from.
    if (d.storesReadings() && d.readingBits == 0)
        return bad;
    if (d.hasTable()) {
        if (image[71] != 2 || !inside(d.characterTable, 2 * quint64(d.characterCount), dataStart, end))
            return bad;
        if (!ascending(image + d.characterTable, d.characterCount))
            return damaged;
    }
    // The tree must start inside the data and come before the word area, and the word records must
    // end by end.
    if (d.index < dataStart || d.wordArea <= d.index || d.wordEnd < d.wordArea || d.wordEnd > end)
        return bad;
    if (quint64(d.index) + d.secondEntry >= d.wordArea)
        return bad;
    for (quint32 i = 0; i < d.frequencyCount; ++i) {
        if (image[d.frequencyTable + i] > 63)
            return damaged;
    }
    return 0;
}

qint32 verifyWordList(const quint8 *image, quint32 typeHeaderSize, quint32 dataStart, quint32 end)
{
    const qint32 bad = dscError(DscErrorHeader, VerifyFunction);
    // 20 type-header bytes cover the fields through offset 47 (28 + 20 = 48).
    if (typeHeaderSize < 20)
        return bad;
    WordList d;
    loadWordList(image, &d);
    // A compressed list also needs bytes 34 and 35 to be 0 and 2, and its character table inside
    // the data.
    if (d.compressed()
        && (image[34] != 0 || image[35] != 2
            || !inside(d.characterTable, 2 * quint64(d.characterCount), dataStart, end)))
        return bad;
    if (d.records < dataStart || d.recordEnd < d.records || d.recordEnd > end || (d.recordEnd - d.records) % 10
        || d.readingArea < dataStart || d.readingArea > end)
        return bad;
    // Only a compressed list has a character table: otherwise its offset is not checked and may point anywhere.
    if (d.compressed() && !ascending(image + d.characterTable, d.characterCount))
        return dscError(DscErrorDamaged, VerifyFunction);
    ListRecord r;
    // Every record must decode, so on a verified image readListRecord succeeds for each number
    // below count.
    for (quint32 i = 0; i < d.count; ++i) {
        if (!readListRecord(d, i, &r))
            return dscError(DscErrorDamaged, VerifyFunction);
    }
    return 0;
}

qint32 verifyRecords(const quint8 *image, quint32 typeHeaderSize, quint32 dataStart, quint32 end)
{
    const qint32 bad = dscError(DscErrorHeader, VerifyFunction);
    // 40 type-header bytes cover the fields through offset 67, where the second index offset ends.
    if (typeHeaderSize < 40)
        return bad;
    Records d;
    loadRecords(image, &d);
    // ringStart must name an existing record whenever there are records.
    if (d.recordSize < 6 || d.indexCount > d.recordCount || (d.recordCount && d.ringStart >= d.recordCount))
        return bad;
    if (!inside(d.table, quint64(d.recordCount) * d.recordSize, dataStart, end)
        || !inside(d.firstIndex, 2 * quint64(d.indexCount), dataStart, end)
        || !inside(d.secondIndex, 2 * quint64(d.indexCount), dataStart, end))
        return bad;
    // Both index arrays may name only existing records.
    for (quint32 i = 0; i < d.indexCount; ++i) {
        if (indexEntry(d, i) >= d.recordCount || be16(image + d.secondIndex + 2 * i) >= d.recordCount)
            return dscError(DscErrorDamaged, VerifyFunction);
    }
    if (d.type == DscTypeUserRecords
        && (be16(image + 52) != d.indexCount || (d.recordCount && be16(image + 54) >= d.recordCount)))
        return bad;
    return 0;
}

qint32 verifyRules(const quint8 *image, quint32 typeHeaderSize, quint32 dataStart, quint32 end)
{
    const qint32 bad = dscError(DscErrorHeader, VerifyFunction);
    // 58 type-header bytes cover the fields through offset 85.
    if (typeHeaderSize < 58)
        return bad;
    const quint32 left = be16(image + 28), right = be16(image + 30);
    // Two tables sized as rows padded to whole bytes, one bit per column; e.g. left 10 and right
    // 20 need 20 × 2 = 40 bytes at the offset from 32 and 10 × 3 = 30 bytes at the offset from 36.
    if (!inside(be32(image + 32), quint64(right) * ((left + 7) / 8), dataStart, end)
        || !inside(be32(image + 36), quint64(left) * ((right + 7) / 8), dataStart, end))
        return bad;
    return 0;
}

} // namespace

// Checks less than dscVerifyImage: the shared header for every type, plus the records themselves
// for the user records only. The other accepted types pass on type and version alone; the third
// argument is not read.
qint32 dscCheckImage(SearchContext *context, const quint8 *image, quint32, quint32 size)
{
    if (!context)
        return dscError(DscErrorNoContext, CheckFunction);
    if (!image)
        return dscError(DscErrorNoImage, CheckFunction);
    // The size must equal the length the header describes, as headerLength computes it.
    if (size < 29 || size != quint64(28) + be32(image + 12) + be32(image + 16))
        return dscError(DscErrorSize, CheckFunction);
    const quint32 version = be32(image + 4);
    if (be32(image) != 0x4B4A4443
        || (version != 0x00010000 && version != 0x00020000 && version != 0x00020001 && version != 0x00030000))
        return dscError(DscErrorHeader, CheckFunction);
    // The last four bytes must repeat the first four, and the fields at 20 and 24 must stay at 100
    // or below.
    if (be32(image + 20) > 100 || be32(image + 24) > 100 || size < 32 || be32(image + size - 4) != 0x4B4A4443)
        return dscError(DscErrorHeader, CheckFunction);
    const quint32 type = be32(image + 8);
    if (type <= 4) {
        if (version != 0x00020000)
            return dscError(DscErrorHeader, CheckFunction);
        return 0;
    }
    if (type == DscTypeWordList)
        return version == 0x00010000 ? 0 : dscError(DscErrorHeader, CheckFunction);
    if (type == DscTypeRules)
        return version == 0x00020001 ? 0 : dscError(DscErrorHeader, CheckFunction);
    if (type == DscTypeUserRecords) {
        if (version != 0x00020000)
            return dscError(DscErrorHeader, CheckFunction);
        // The user-records fields that checkUserRecords reads need 40 type-header bytes.
        if (size < 28 + 40)
            return dscError(DscErrorHeader, UserCheckFunction);
        return checkUserRecords(image, UserCheckFunction);
    }
    return dscError(DscErrorUnknownType, CheckFunction);
}

// Checks the common header of any image type, then the table offsets, counts and field widths that
// the readers depend on. Returns 0 or a dscError code.
qint32 dscVerifyImage(const quint8 *image, quint32 size)
{
    if (!image)
        return dscError(DscErrorNoImage, VerifyFunction);
    if (size < 32 || size != quint64(28) + be32(image + 12) + be32(image + 16))
        return dscError(DscErrorSize, VerifyFunction);
    if (be32(image) != 0x4B4A4443 || be32(image + size - 4) != 0x4B4A4443)
        return dscError(DscErrorHeader, VerifyFunction);
    if (be32(image + 20) > 100 || be32(image + 24) > 100)
        return dscError(DscErrorHeader, VerifyFunction);
    const quint32 version = be32(image + 4);
    const quint32 type = be32(image + 8);
    const quint32 typeHeaderSize = be32(image + 16);
    // Type-specific data starts after the 28-byte head and the type header whose length is stored
    // at 16; every table must lie between there and the last 4 bytes.
    const quint32 dataStart = 28 + typeHeaderSize;
    const quint32 end = size - 4;
    if (dataStart > end)
        return dscError(DscErrorSize, VerifyFunction);
    if (type <= DscTypeIndexedLast) {
        if (version != 0x00020000)
            return dscError(DscErrorHeader, VerifyFunction);
        return verifyIndexed(image, typeHeaderSize, dataStart, end);
    }
    if (type == DscTypeWordList)
        return version == 0x00010000 ? verifyWordList(image, typeHeaderSize, dataStart, end)
                                     : dscError(DscErrorHeader, VerifyFunction);
    if (type == DscTypeRecords || type == DscTypeUserRecords)
        return version == 0x00020000 ? verifyRecords(image, typeHeaderSize, dataStart, end)
                                     : dscError(DscErrorHeader, VerifyFunction);
    if (type == DscTypeRules)
        return version == 0x00020001 ? verifyRules(image, typeHeaderSize, dataStart, end)
                                     : dscError(DscErrorHeader, VerifyFunction);
    return dscError(DscErrorUnknownType, VerifyFunction);
}
