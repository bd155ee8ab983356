/*
 * Checks and scans an XML worksheet or shared-string table that arrives in pieces, and hands each
 * cell with a value, or each string item's text, to the handler given at construction. addData
 * either copies bytes into an own buffer or reads them where the caller keeps them. validate
 * checks UTF-8 up to m_validated, and scan cuts tokens with next(), keeping an unfinished one for
 * the next call. A stack of open elements and their contexts decides which text counts, while fast
 * paths take common cell, row and string markup in one piece. finish() must follow the last bytes,
 * and any failure sets Failed for good.
 */
#include "worksheetscanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Limit on open elements. openElement and the short paths check the stack against it before
// pushing, and shortCell counts the two elements it stands for.
constexpr int MaxDepth = 256;
// Limit on namespace prefixes held at once in m_prefixes; the xml prefix is never stored, so it
// does not count.
constexpr std::size_t MaxPrefixes = 256;
// Limit on the attributes of one start tag, checked before each is added, so a tag may hold
// exactly this many.
constexpr std::size_t MaxAttributes = 1024;
// Element names and namespace prefixes are held while their element is open: at most MaxDepth and MaxPrefixes of
// them, so their length is bounded as well.
constexpr int MaxNameSize = 64 * 1024;
// Reason text given to bad(); the static_assert below keeps the number it names in step with
// MaxNameSize.
constexpr char NameTooLong[] = "a name longer than 65536 bytes";
static_assert(MaxNameSize == 65536, "NameTooLong names the limit");
// The only value the xml prefix may be bound to, and no other prefix may be bound to it;
// openElement compares it byte for byte.
constexpr char XmlNamespace[] = "http://www.w3.org/XML/1998/namespace";
// Reason given when m_value grows past MaxTokenSize through text or CDATA; valueTooLong makes the
// check.
constexpr char ValueTooLong[] = "a cell value or string longer than 16777216 bytes";
static_assert(WorksheetScanner::MaxTokenSize == 16777216, "ValueTooLong names the limit");

// The four XML white-space bytes; form feed, vertical tab and every other byte are not blanks
// here.
inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Byte classes of the scanner: ASCII name characters, and the characters an attribute value changes.
struct ByteClasses
{
    // Flags that combine: a byte is NameStart|NameChar, only NameChar (digits, '-', '.'),
    // ValueSpecial, or nothing.
    enum : unsigned char { NameStart = 1, NameChar = 2, ValueSpecial = 4 };
    // Indexed by the byte as unsigned char and zero-initialised, so every byte at or above 0x80,
    // and ':', has no class; scanName handles the colon itself.
    unsigned char of[256];
    // constexpr, so the table is built at compile time and can back the constexpr NameChars below.
    constexpr ByteClasses()
        : of()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] = NameStart | NameChar;
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = NameStart | NameChar;
        of[int('_')] = NameStart | NameChar;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = NameChar;
        of[int('-')] = NameChar;
        of[int('.')] = NameChar;
        // The bytes that appendAttributeValue rewrites or rejects. Quotes are not among them
        // because startTag finds the closing quote first.
        for (char c : { '<', '&', '\t', '\n', '\r' })
            of[static_cast<unsigned char>(c)] = ValueSpecial;
    }
    constexpr bool nameStart(char c) const { return of[static_cast<unsigned char>(c)] & NameStart; }
    constexpr bool nameChar(char c) const { return of[static_cast<unsigned char>(c)] & NameChar; }
    constexpr bool special(char c) const { return of[static_cast<unsigned char>(c)] & ValueSpecial; }
};
// One shared table, used both for scanning names and for spotting attribute values that need
// rewriting.
constexpr ByteClasses NameChars;

inline bool isNameStart(char c)
{
    return NameChars.nameStart(c);
}

inline bool isNameChar(char c)
{
    return NameChars.nameChar(c);
}

// Returns nullptr for an empty or inverted range instead of calling memchr on it.
inline const char *find(const char *p, const char *end, char c)
{
    return p < end ? static_cast<const char *>(std::memchr(p, c, std::size_t(end - p))) : nullptr;
}

// The sizes must match before any byte is compared, so ranges of different length are never read
// past the shorter one.
inline bool equals(const char *p, int size, const char *q, int qSize)
{
    return size == qSize && std::memcmp(p, q, std::size_t(size)) == 0;
}

// N counts the literal's terminating zero, so "amp" (N is 4) matches exactly three bytes.
template <int N> inline bool equals(const char *p, int size, const char (&literal)[N])
{
    return size == N - 1 && std::memcmp(p, literal, N - 1) == 0;
}

// Scans an ASCII name with at most one colon inside (prefix:local). Returns where it ends, `end` when it may go on
// past the bytes at hand, or nullptr when no name starts at p or the part after the colon is not a name.
const char *scanName(const char *p, const char *end, int *colon)
{
    *colon = -1;
    // An empty range may still start a name once more bytes come, so it asks for more instead of
    // failing.
    if (p == end)
        return end;
    // Digits, '-', '.', ':' and every byte at or above 0x80 cannot start a name, so names are
    // ASCII only.
    if (!isNameStart(*p))
        return nullptr;
    const char *q = p + 1;
    while (q < end) {
        if (isNameChar(*q)) {
            ++q;
            while (q < end && isNameChar(*q))
                ++q;
        } else if (*q == ':' && *colon < 0) {
            // A colon as the last byte at hand: whether a local name follows is not known yet.
            if (q + 1 == end)
                return end;
            // An empty local part, or one starting with a digit, rejects the whole name, for
            // example "a:" followed by a blank.
            if (!isNameStart(q[1]))
                return nullptr;
            *colon = int(q - p);
            // Skips the colon and the local name's first byte, which was already checked as a name
            // start.
            q += 2;
        } else {
            // A second colon ends the name like any other non-name byte, so "a:b:c" stops before
            // ":c" and the caller meets that colon.
            break;
        }
    }
    // q may equal end, which callers read as a name that may go on in later bytes.
    return q;
}

// Tab, line feed, carriage return and the listed ranges. Other control characters, surrogates,
// U+FFFE and U+FFFF fall outside them.
bool isXmlChar(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Encodes a code point as one to four UTF-8 bytes; for example U+00E9 gives 0xC3 0xA9.
// readReference calls it only after isXmlChar, so no surrogate and nothing above 0x10FFFF reaches
// it.
void appendUtf8(std::string &out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Resolves the reference starting with '&' at p; returns the position after its ';', nullptr when it is malformed,
// refers to a character XML does not allow, or names an entity other than the five predefined ones.
const char *readReference(const char *p, const char *end, std::string &out)
{
    // Steps past the '&'. The search for ';' runs only to the end of the range given, so the
    // reference must end inside it.
    ++p;
    const char *semicolon = find(p, end, ';');
    // The caller's range stops at '<' or a quote, so a reference cut off there is malformed, not
    // incomplete.
    if (!semicolon)
        return nullptr;
    const int size = int(semicolon - p);
    // A size of two or more means '#' plus at least one byte. "&#;" falls through to the entity
    // names and fails there.
    if (size >= 2 && *p == '#') {
        // Only a lower-case 'x' marks hex, so "&#X41;" fails because 'X' is no decimal digit.
        const bool hex = p[1] == 'x';
        const char *d = p + (hex ? 2 : 1);
        // "&#x;" has no digits and is rejected.
        if (d == semicolon)
            return nullptr;
        std::uint32_t c = 0;
        for (; d < semicolon; ++d) {
            std::uint32_t digit;
            if (*d >= '0' && *d <= '9')
                digit = std::uint32_t(*d - '0');
            else if (hex && *d >= 'a' && *d <= 'f')
                digit = std::uint32_t(*d - 'a' + 10);
            else if (hex && *d >= 'A' && *d <= 'F')
                digit = std::uint32_t(*d - 'A' + 10);
            else
                return nullptr;
            // c is checked after each digit, so it stays within 32 bits: at most 0x10FFFF before
            // the next multiply. For example, "&#x41;" gives 0x41 and "&#65;" gives 65.
            c = c * (hex ? 16 : 10) + digit;
            if (c > 0x10FFFF)
                return nullptr;
        }
        // A reference to a character XML does not allow, such as U+0000 or a surrogate, is refused
        // just like the raw byte.
        if (!isXmlChar(c))
            return nullptr;
        appendUtf8(out, c);
    } else if (equals(p, size, "amp")) {
        out += '&';
    } else if (equals(p, size, "lt")) {
        out += '<';
    } else if (equals(p, size, "gt")) {
        out += '>';
    } else if (equals(p, size, "quot")) {
        out += '"';
    } else if (equals(p, size, "apos")) {
        out += '\'';
    } else {
        return nullptr;
    }
    return semicolon + 1;
}

// Character data up to (not including) the next '<': references resolved, line ends made "\n".
bool appendText(const char *p, const char *end, std::string &out)
{
    // Copies each run between special bytes with one append.
    while (p < end) {
        const char *q = p;
        // '&', '\r' and ']' are the only bytes that change the output or may end the text;
        // everything else is copied as it stands.
        while (q < end && *q != '&' && *q != '\r' && *q != ']')
            ++q;
        out.append(p, std::size_t(q - p));
        // The range stops just before its '<', so reaching end means the text is complete.
        if (q == end)
            return true;
        if (*q == '&') {
            p = readReference(q, end, out);
            if (!p)
                return false;
        } else if (*q == '\r') {
            out += '\n';
            p = q + 1;
            if (p < end && *p == '\n')
                ++p;
        } else {
            // "]]>" may not appear in character data. Any other ']' is kept, including one within
            // two bytes of end, since end is at a '<'.
            if (end - q >= 3 && q[1] == ']' && q[2] == '>')
                return false;
            out += ']';
            p = q + 1;
        }
    }
    return true;
}

// An attribute value between its quotes, normalised as XML asks: references resolved, each white-space character
// (a line end counting once) made a blank.
bool appendAttributeValue(const char *p, const char *end, std::string &out)
{
    while (p < end) {
        const char *q = p;
        // Unlike text, '<' is forbidden here and tab and line ends are normalised, while ']' needs
        // no care.
        while (q < end && *q != '<' && *q != '&' && *q != '\t' && *q != '\n' && *q != '\r')
            ++q;
        out.append(p, std::size_t(q - p));
        if (q == end)
            return true;
        // A raw '<' is never allowed inside an attribute value.
        if (*q == '<')
            return false;
        if (*q == '&') {
            p = readReference(q, end, out);
            if (!p)
                return false;
            // The result of a reference is kept as it is: "&#10;" yields a real line feed, not a
            // blank, because only literal white space is turned into blanks.
            continue;
        }
        p = q + 1;
        // CR LF counts as one line end and gives one blank, so "a\r\n\tb" gives "a  b" with two
        // blanks.
        if (*q == '\r' && p < end && *p == '\n')
            ++p;
        out += ' ';
    }
    return true;
}

// Raw character data of a CDATA section: only line ends change.
void appendRaw(const char *p, const char *end, std::string &out)
{
    // Only CR changes; '&', '<' and ']' stay as they stand in CDATA.
    while (p < end) {
        const char *cr = find(p, end, '\r');
        if (!cr) {
            out.append(p, std::size_t(end - p));
            return;
        }
        out.append(p, std::size_t(cr - p));
        out += '\n';
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
    }
}

// A positive decimal number of at most `max`, digits only.
bool parseNumber(const char *p, const char *end, int max, int *number)
{
    // An empty range fails, and so does a leading '+', '-' or blank, since none of them is a
    // digit.
    if (p == end)
        return false;
    int n = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + (*p - '0');
        // Stops as soon as the value passes max instead of reading every digit. Leading zeros
        // pass, so "007" gives 7.
        if (n > max)
            return false;
    }
    *number = n;
    // Zero, including "000", fails, although 0 is still stored in *number.
    return n >= 1;
}

// "AB12" -> column 28, row 12.
bool parseReference(const char *p, const char *end, int *row, int *column)
{
    // Letters count in base 26 with no zero digit: A is 1, Z is 26, AA is 27, and "AB" is 1*26+2 =
    // 28.
    int c = 0;
    const char *letters = p;
    // Only capital letters count, so "ab1" has no letters and fails.
    while (p < end && *p >= 'A' && *p <= 'Z') {
        c = c * 26 + (*p - 'A' + 1);
        // Checked after each letter, so a long run of letters stops early.
        if (c > WorksheetScanner::MaxColumn)
            return false;
        ++p;
    }
    // Both parts are required, so "12" or "A" alone fails; a trailing byte, as in "A1x", fails
    // inside parseNumber.
    if (p == letters || !parseNumber(p, end, WorksheetScanner::MaxRow, row))
        return false;
    *column = c;
    return true;
}

} // namespace

// Worksheet mode: each cell with a value goes to handler. m_stringHandler stays empty, and every
// method tells the modes apart by that.
WorksheetScanner::WorksheetScanner(CellHandler handler)
    : m_handler(std::move(handler))
{
}

// Shared-string mode: each string item's text goes to handler. m_handler stays empty, so no cell
// is ever reported.
WorksheetScanner::WorksheetScanner(StringHandler handler)
    : m_stringHandler(std::move(handler))
{
}

// The copying way: bytes are appended to the own buffer, so the caller may reuse data at once.
// After a failure the bytes are ignored and false is returned.
bool WorksheetScanner::addData(const char *data, int size)
{
    if (m_phase == Failed)
        return false;
    append(data, size);
    return take();
}

// The in-place way: data needs `room` writable bytes in front of it for the rest of the last call,
// and one writable byte after its `size` bytes for a terminating zero.
bool WorksheetScanner::addData(char *data, int size, int room)
{
    if (m_phase == Failed)
        return false;
    // What is left of the last bytes goes in front of the new ones, so that they are read where they stand instead of
    // copied; a long rest, or a token still unfinished, takes the copying way.
    if (m_size > std::size_t(room) || (m_retryAt > 0 && m_size + std::size_t(size) < m_retryAt)) {
        // On this path an unfinished token grows in the own buffer, and take skips scanning until
        // m_retryAt is reached.
        append(data, size);
        return take();
    }
    // The rest is copied just in front of data to form one range; for example, a 10-byte rest and
    // 4096 new bytes are scanned as 4106 bytes starting 10 bytes before data.
    char *begin = data - m_size;
    if (m_size > 0)
        std::memcpy(begin, m_buffer.get(), m_size);
    m_data = begin;
    m_size += std::size_t(size);
    // Writes a zero after the last byte, just as append keeps one in the own buffer.
    m_data[m_size] = '\0';
    const bool ok = take();
    // The rest stays with the scanner; the caller's bytes are its own again.
    if (ok) {
        keep();
    } else {
        // After a failure nothing is kept, and m_data goes back to the own buffer instead of
        // pointing into the caller's bytes.
        m_size = 0;
        m_data = m_buffer.get();
    }
    return ok;
}

// grow keeps the first m_size bytes, so an unfinished token from earlier calls stays in front of
// the new bytes.
void WorksheetScanner::append(const char *data, int size)
{
    // One byte more for a terminating zero.
    grow(m_size + std::size_t(size) + 1, m_size);
    std::memcpy(m_buffer.get() + m_size, data, std::size_t(size));
    m_size += std::size_t(size);
    m_buffer[m_size] = '\0';
}

// Puts the rest of the bytes at hand, read where the caller keeps them, into the scanner's own buffer.
void WorksheetScanner::keep()
{
    // rest points into the caller's bytes and is taken before grow resets m_data. grow keeps
    // nothing, because the old buffer's contents are stale here.
    const char *rest = m_data;
    grow(m_size + 1, 0);
    std::memcpy(m_buffer.get(), rest, m_size);
    m_buffer[m_size] = '\0';
}

// Room for `needed` bytes in the buffer, its first `kept` bytes kept.
void WorksheetScanner::grow(std::size_t needed, std::size_t kept)
{
    // Capacity at least doubles, so many small appends cost amortised linear time; for example,
    // capacity 4096 with 5000 needed gives 8192.
    if (needed > m_capacity) {
        const std::size_t capacity = std::max(needed, 2 * m_capacity);
        std::unique_ptr<char[]> buffer(new char[capacity]);
        if (kept > 0)
            std::memcpy(buffer.get(), m_buffer.get(), kept);
        m_buffer = std::move(buffer);
        m_capacity = capacity;
    }
    // m_data is reset to the own buffer even when no growth was needed, and callers rely on that
    // afterwards.
    m_data = m_buffer.get();
}

bool WorksheetScanner::take()
{
    // Validation comes first, because scan reads only up to m_validated and so never sees an
    // unchecked byte.
    if (!validate(false))
        return false;
    // An unfinished token waits until the bytes at hand have doubled, so that a long one is not scanned over and
    // over.
    if (m_validated >= m_retryAt && !scan(false))
        return false;
    // The part is streamed, so its size is free; a single token that never ends is not.
    if (m_size > std::size_t(MaxTokenSize))
        return fail(QStringLiteral("a token longer than %1 bytes").arg(MaxTokenSize), m_dropped);
    return true;
}

// To be called once after the last bytes. It validates with no cut-off character allowed, scans
// with final set so that an unfinished token fails, and requires that the root element was closed.
bool WorksheetScanner::finish()
{
    if (m_phase == Failed)
        return false;
    if (!validate(true) || !scan(true))
        return false;
    // Only Epilog means success. Start or Prolog means no root element was seen, for example in an
    // empty part or one holding just a declaration.
    if (m_phase != Epilog)
        return fail(
            m_phase == Content ? QStringLiteral("the root element is not closed") : QStringLiteral("no root element"),
            m_dropped + qint64(m_size));
    return true;
}

// Resumes at m_validated, so each byte is checked once across calls. It stops before a multi-byte
// character that is cut off, unless final is set.
bool WorksheetScanner::validate(bool final)
{
    const auto *s = reinterpret_cast<const unsigned char *>(m_data);
    std::size_t i = m_validated;
    const std::size_t n = m_size;
    // Nonzero when one of the eight bytes of w is no printable ASCII (below blank or above 0x7F).
    const auto unusual = [](const unsigned char *bytes) {
        std::uint64_t w;
        std::memcpy(&w, bytes, 8);
        // For example, a byte 0x41 becomes 0x21 after the subtraction, with its high bit clear. A
        // byte 0x0A wraps to 0xEA, with the high bit set while ~w still has it set, and a byte of
        // 0x80 or more sets it through w.
        return (w | ((w - 0x2020202020202020ULL) & ~w)) & 0x8080808080808080ULL;
    };
    while (i < n) {
        // Printable ASCII, as nearly all of a sheet is, 32 and then 8 bytes at once.
        if (n - i >= 32 && !(unusual(s + i) | unusual(s + i + 8) | unusual(s + i + 16) | unusual(s + i + 24))) {
            i += 32;
            continue;
        }
        if (n - i >= 8 && !unusual(s + i)) {
            i += 8;
            continue;
        }
        const unsigned char c = s[i];
        // ASCII below 0x20 other than tab, LF and CR is no XML character, so it fails here before
        // any token is read.
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return fail(QStringLiteral("a control character"), m_dropped + qint64(i));
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        // 0xC0 and 0xC1 could lead only overlong two-byte forms, and 0xF5 and above would pass
        // U+10FFFF. Those and the continuation bytes 0x80 to 0xBF are refused as lead bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return fail(QStringLiteral("bytes that are not UTF-8"), m_dropped + qint64(i));
        }
        // m_validated stops before the lead byte of a character cut off by the end of the bytes at
        // hand, so the next call checks that character whole.
        if (n - i < length) {
            if (final)
                return fail(QStringLiteral("bytes that are not UTF-8"), m_dropped + qint64(i));
            break; // the rest of the character comes with the next bytes
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return fail(QStringLiteral("bytes that are not UTF-8"), m_dropped + qint64(i));
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Two-byte overlong forms are excluded by the lead-byte range, three- and four-byte ones
        // by the decoded value; for example, 0xE0 0x80 0x80 decodes to 0 and fails.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF)
            return fail(QStringLiteral("bytes that are not UTF-8 XML characters"), m_dropped + qint64(i));
        i += length;
    }
    m_validated = i;
    return true;
}

// Runs next() from m_data up to m_validated until a token is incomplete or bad, then drops the
// consumed bytes. With final set in phase Start it runs once even with no bytes, so an empty part
// still passes the declaration step.
bool WorksheetScanner::scan(bool final)
{
    const char *begin = m_data;
    const char *end = begin + m_validated;
    const char *p = begin;
    Step step = Done;
    while (step == Done && (p < end || (final && m_phase == Start)))
        step = next(p, end, final);
    // The offset reported is that of the failing token, m_tokenStart, counted from the first byte
    // ever added.
    if (step == Bad || (step == NeedMore && final)) {
        const qint64 offset = m_dropped + (m_tokenStart - begin);
        return fail(
            step == Bad ? QString::fromLatin1(m_reason) : QStringLiteral("the part ends inside markup"), offset);
    }
    // NeedMore sets m_retryAt to twice the unconsumed bytes. m_validated then drops by the
    // consumed count, so a 1000-byte unfinished token waits until m_validated reaches 2000 before
    // it is scanned again.
    m_retryAt = step == NeedMore ? 2 * (m_validated - std::size_t(p - begin)) : 0;
    // Drop what is consumed; only an unfinished token stays.
    const std::size_t consumed = std::size_t(p - begin);
    if (consumed > 0) {
        m_size -= consumed;
        // memmove also moves the zero after the last byte (m_size + 1 bytes), so the own buffer
        // stays terminated.
        if (m_data == m_buffer.get())
            std::memmove(m_buffer.get(), p, m_size + 1);
        else
            m_data += consumed; // read in place: the caller's bytes stay where they are
        m_validated -= consumed;
        // m_dropped counts every byte consumed so far and turns buffer positions into offsets in
        // the whole part.
        m_dropped += qint64(consumed);
    }
    return true;
}

// Reads one token at p and moves p past it only on Done. On NeedMore or Bad, p stays at the
// token's start, so the token is read again or reported from m_tokenStart.
WorksheetScanner::Step WorksheetScanner::next(const char *&p, const char *end, bool final)
{
    // Set first so that any failure reports this token's offset. shortCell and shortString move it
    // to their end tag before calling a handler.
    m_tokenStart = p;
    // A cell, as most of a sheet is, before anything else. The markup nearly every cell, row and shared string
    // has is taken in one piece, with the same result as token by token; anything else goes the long way.
    Step step;
    // shortCell accepts a tag only when a row is open, and for anything else returns false with
    // nothing changed, leaving the tag to the long way.
    if (m_phase == Content && end - p >= 2 && p[0] == '<' && p[1] == 'c' && shortCell(p, end, &step))
        return step;
    switch (m_phase) {
    case Start:
        return declaration(p, end, final);
    case Prolog:
    case Epilog:
        return misc(p, end);
    case Content:
        break;
    case Failed:
        return bad("failed before");
    }

    // Character data runs up to the next '<', which must be at hand so that no reference is cut.
    // Text outside a value or text element goes to m_scratch and is thrown away.
    if (*p != '<') {
        const char *lt = find(p, end, '<');
        if (!lt)
            return NeedMore;
        if (!appendText(p, lt, textSink()))
            return bad("a malformed reference or \"]]>\" in character data");
        if (valueTooLong())
            return bad(ValueTooLong);
        // m_scratch is cleared after each run, so ignored text never piles up.
        m_scratch.clear();
        p = lt;
        return Done;
    }
    // Two bytes are needed to tell the kind of markup apart.
    if (end - p < 2)
        return NeedMore;
    // The row and string fast paths return false for anything they do not fully match, and that
    // token then falls to the switch below.
    if (p[1] == 'r' && shortRow(p, end, &step))
        return step;
    if (p[1] == 's' && shortString(p, end, &step))
        return step;
    switch (p[1]) {
    case '/':
        return endTag(p, end);
    case '?':
        return processingInstruction(p, end);
    case '!':
        // Four bytes tell a comment apart; nine are needed to compare the full CDATA opening.
        if (end - p < 4)
            return NeedMore;
        if (p[2] == '-' && p[3] == '-')
            return comment(p, end);
        if (end - p < 9)
            return NeedMore;
        if (std::memcmp(p, "<![CDATA[", 9) == 0)
            return cdata(p, end);
        // Any other "<!", such as a document type declaration, is refused inside content.
        return bad("unexpected markup");
    default:
        // Any other second byte is taken as the start of an element name, and startTag refuses it
        // if no name can start there.
        return startTag(p, end);
    }
}

namespace {

// Bytes that end a run of plain text (up to the next '<') or of a plain attribute value in the short paths below.
struct StopBytes
{
    // Per-byte stop tables: true where a fast path must stop and either finish or hand over to the
    // long way.
    bool text[256];
    bool doubleQuoted[256];
    bool singleQuoted[256];
    constexpr StopBytes()
        : text()
        , doubleQuoted()
        , singleQuoted()
    {
        // The bytes appendText treats specially, plus the '<' that ends the text.
        for (char c : { '<', '&', '\r', ']' })
            text[static_cast<unsigned char>(c)] = true;
        for (char c : { '<', '&', '\t', '\n', '\r' }) {
            doubleQuoted[static_cast<unsigned char>(c)] = true;
            singleQuoted[static_cast<unsigned char>(c)] = true;
        }
        // Each quoted table also stops at its own quote; the other kind of quote is an ordinary
        // value byte.
        doubleQuoted[int('"')] = true;
        singleQuoted[int('\'')] = true;
    }
};
constexpr StopBytes Stops;

// The attributes of a short start tag that a cell or a row needs.
struct ShortTag
{
    const char *gt = nullptr; // the tag's '>'
    // r and t point into the bytes at hand, not into copies; a size of zero means the attribute
    // was absent or empty.
    const char *r = nullptr;
    int rSize = 0;
    const char *t = nullptr;
    int tSize = 0;
};

// Reads the attributes of a short start tag from p (just after its name) to its '>': blank-separated name="value"
// pairs with plain names (no prefix) and values that need no change. False when the tag is anything else, has more
// than 16 attributes, gives a name twice or does not end within the bytes at hand: the long way then takes it.
bool shortAttributes(const char *p, const char *end, ShortTag &tag)
{
    // Bit k marks the letter 'A' + k. Every one-letter name, '_' included, falls between 'A' and
    // 'z', which is 58 codes and so fits in 64 bits; 'r' is bit 49.
    std::uint64_t letters = 0; // one-letter names seen ('A' to 'z')
    // Names longer than one letter are kept here to find duplicates by a linear search, with 16
    // slots at most.
    const char *longNames[16];
    int longSizes[16];
    int longCount = 0;
    for (int count = 0;; ++count) {
        if (p == end)
            return false;
        if (*p == '>')
            break;
        // Only blanks separate attributes on this path. A tab, a line end, the '/' of an empty
        // tag, or a name right after a value hands the tag to the long way.
        if (*p != ' ')
            return false;
        do
            ++p;
        while (p < end && *p == ' ');
        if (p == end)
            return false;
        if (*p == '>')
            break;
        // count reaching 16 means a seventeenth attribute, for which the arrays above have no
        // slot.
        if (count == 16 || !NameChars.nameStart(*p))
            return false;
        const char *name = p;
        // Names carry no colon on this path, so a prefixed attribute stops at ':' and fails the
        // '=' check below.
        while (++p < end && NameChars.nameChar(*p)) { }
        // No blanks are allowed around '=' on this path.
        if (end - p < 2 || *p != '=' || (p[1] != '"' && p[1] != '\''))
            return false;
        const int nameSize = int(p - name);
        const bool *stop = p[1] == '"' ? Stops.doubleQuoted : Stops.singleQuoted;
        const char *value = p + 2;
        p = value;
        while (p < end && !stop[static_cast<unsigned char>(*p)])
            ++p;
        // p == end means the value is not closed within the bytes at hand. Any byte other than the
        // opening quote is a stop byte such as '&' or '<', which needs the long way.
        if (p == end || *p != value[-1])
            return false;
        // One-letter names are checked against the bitmask. Only r and t are kept; others such as
        // s are checked only for duplicates.
        if (nameSize == 1) {
            const std::uint64_t bit = std::uint64_t(1) << (*name - 'A');
            if (letters & bit)
                return false;
            letters |= bit;
            if (*name == 'r') {
                tag.r = value;
                tag.rSize = int(p - value);
            } else if (*name == 't') {
                tag.t = value;
                tag.tSize = int(p - value);
            }
        } else {
            for (int i = 0; i < longCount; ++i) {
                if (longSizes[i] == nameSize && std::memcmp(longNames[i], name, std::size_t(nameSize)) == 0)
                    return false;
            }
            longNames[longCount] = name;
            longSizes[longCount++] = nameSize;
        }
        // Steps past the closing quote.
        ++p;
    }
    // Only a full match sets gt. r and t may be left set when the function returns false, but
    // callers then drop the tag.
    tag.gt = p;
    return true;
}

// The end of the text from p to the next '<' when the text needs no change (no reference, no carriage return, no
// ']'); nullptr otherwise or when no '<' is at hand.
inline const char *plainText(const char *p, const char *end)
{
    // A ']' stops the run even when it is harmless, so "a]b" goes the long way.
    while (p < end && !Stops.text[static_cast<unsigned char>(*p)])
        ++p;
    return p < end && *p == '<' ? p : nullptr;
}

template <int N> inline bool startsWith(const char *p, const char *end, const char (&literal)[N])
{
    // The length is checked first, so no byte past end is read.
    return end - p >= N - 1 && std::memcmp(p, literal, N - 1) == 0;
}

// The start tag most cells have, from p just after its name: ` r="A1"`, then perhaps ` s="1"` and ` t="s"`, then
// '>', read in one pass with the reference parsed on the way. False for any other tag and for a reference out of
// range, which shortAttributes and the long way then take.
struct CommonCellTag
{
    // row, column and gt are set only when commonCellTag returns true.
    int row;
    int column;
    const char *t = nullptr;
    int tSize = 0;
    const char *gt;
};

inline bool commonCellTag(const char *p, const char *end, CommonCellTag &tag)
{
    // At least eight bytes are needed: ` r="` plus one letter, one digit, the closing quote and
    // '>'.
    if (end - p < 8 || std::memcmp(p, " r=\"", 4) != 0)
        return false;
    p += 4;
    const char *letters = p;
    int column = 0;
    // The unsigned subtraction tests 'A' to 'Z' in one compare, because bytes below 'A' wrap to
    // large values.
    for (; p < end && unsigned(*p - 'A') < 26u; ++p) {
        column = column * 26 + (*p - 'A' + 1);
        if (column > WorksheetScanner::MaxColumn)
            return false;
    }
    const char *digits = p;
    int row = 0;
    for (; p < end && unsigned(*p - '0') < 10u; ++p) {
        row = row * 10 + (*p - '0');
        if (row > WorksheetScanner::MaxRow)
            return false;
    }
    // Letters, digits, a nonzero row and the closing quote are all needed. For example, r="B0"
    // fails on row < 1, and shortAttributes then fails it too through parseReference.
    if (digits == letters || p == digits || row < 1 || p == end || *p != '"')
        return false;
    ++p;
    // The style index is skipped with no range check; it may hold only digits.
    if (startsWith(p, end, " s=\"")) {
        p += 4;
        while (p < end && unsigned(*p - '0') < 10u)
            ++p;
        if (p == end || *p != '"')
            return false;
        ++p;
    }
    if (startsWith(p, end, " t=\"")) {
        p += 4;
        tag.t = p;
        // Letters of either case only, since (c | 0x20) folds upper case to lower. A type such as
        // "inlineStr" passes here but then fails the "<v>" check in shortCell.
        while (p < end && unsigned((*p | 0x20) - 'a') < 26u)
            ++p;
        if (p == end || *p != '"')
            return false;
        tag.tSize = int(p - tag.t);
        ++p;
    }
    // Any other attribute order, or any extra attribute, fails here and goes to shortAttributes.
    if (p == end || *p != '>')
        return false;
    tag.row = row;
    tag.column = column;
    tag.gt = p;
    return true;
}

} // namespace

// <c ...><v>text</v></c> in a row: the cell, as startTag, the text and the two end tags would give it.
bool WorksheetScanner::shortCell(const char *&p, const char *end, Step *step)
{
    // Worksheet mode only, with a row open and room on the stack for both c and v, so the depth
    // limit gives the same result as the long way.
    if (m_stringHandler || m_stack.empty() || m_stack.back().context != Row || m_stack.size() + 2 > MaxDepth)
        return false;
    // "<c" must be followed by a blank or '>', so a longer name starting with 'c' is not taken for
    // a cell.
    if (end - p < 3 || (p[2] != ' ' && p[2] != '>'))
        return false;
    CommonCellTag common;
    if (!commonCellTag(p + 2, end, common)) {
        ShortTag tag;
        if (!shortAttributes(p + 2, end, tag))
            return false;
        // Without r, the cell takes the next column in the current row, as openElement does; after
        // column 3 in row 5 it is row 5, column 4.
        common.row = std::max(m_rowNumber, 1);
        common.column = m_lastColumn + 1;
        if (tag.rSize > 0 && !parseReference(tag.r, tag.r + tag.rSize, &common.row, &common.column))
            return false;
        // The default column can pass MaxColumn, and the long way then reports it.
        if (common.column > MaxColumn)
            return false;
        common.t = tag.t;
        common.tSize = tag.tSize;
        common.gt = tag.gt;
    }
    // Only a <v> directly after the tag, with plain text and "</v></c>" right after it. Blanks
    // between the elements, or a formula element, go the long way.
    if (!startsWith(common.gt + 1, end, "<v>"))
        return false;
    const char *text = common.gt + 4;
    const char *textEnd = plainText(text, end);
    if (!textEnd || !startsWith(textEnd, end, "</v></c>"))
        return false;

    const int row = common.row;
    const int column = common.column;
    CellType type = NumberCell;
    // No type or "n" means a number, "s" a shared-string index, "b" a boolean, and any other type
    // a text cell, just as in openElement.
    if (common.tSize > 0 && !equals(common.t, common.tSize, "n")) {
        type = equals(common.t, common.tSize, "s") ? SharedStringCell
            : equals(common.t, common.tSize, "b")  ? BooleanCell
                                                   : TextCell;
    }

    m_lastColumn = column;
    m_cell.row = row;
    m_cell.column = column;
    m_cell.type = type;
    m_hasValue = true;
    m_cell.value = text; // the bytes at hand stay in place during the call
    m_cell.size = int(textEnd - text);
    // Points at </c>, so a refused cell is reported at the cell's end tag, where closeElement
    // would report it too.
    m_tokenStart = textEnd + 4; // </c>
    // The stack is never touched, because c and v open and close within this call.
    if (!m_handler(m_cell)) {
        *step = bad("a cell that cannot be taken");
        return true;
    }
    // Skips "</v></c>", which is eight bytes after the text.
    p = textEnd + 8;
    *step = Done;
    return true;
}

// <row ...> in the sheet data: the row, as startTag would give it.
bool WorksheetScanner::shortRow(const char *&p, const char *end, Step *step)
{
    // Worksheet mode with sheetData on top of the stack, the same place where openElement accepts
    // a row.
    if (m_stringHandler || m_stack.empty() || m_stack.back().context != SheetData || m_stack.size() + 1 > MaxDepth)
        return false;
    // "row" must be followed by a blank or '>', so a longer name such as "rows" takes the long
    // way, which refuses it.
    if (end - p < 5 || std::memcmp(p + 1, "row", 3) != 0 || (p[4] != ' ' && p[4] != '>'))
        return false;
    int rowNumber = m_rowNumber;
    const char *gt = nullptr;
    // The start tag most rows have, <row r="12">, read in one pass.
    if (startsWith(p + 4, end, " r=\"")) {
        const char *digits = p + 8;
        const char *q = digits;
        int number = 0;
        // The loop stops once number passes MaxRow, so a long run of digits stops early and is
        // then refused below.
        for (; q < end && unsigned(*q - '0') < 10u && number <= MaxRow; ++q)
            number = number * 10 + (*q - '0');
        // Needs at least one digit, a row from 1 to MaxRow, and '">' right after the digits; <row
        // r="12"> gives row 12 with gt at its '>'.
        if (q > digits && number >= 1 && number <= MaxRow && startsWith(q, end, "\">")) {
            rowNumber = number;
            gt = q + 1;
        }
    }
    if (!gt) {
        ShortTag tag;
        if (!shortAttributes(p + 4, end, tag))
            return false;
        // Without r, the row number goes up by one from the previous row, as openElement does.
        if (tag.rSize > 0 ? !parseNumber(tag.r, tag.r + tag.rSize, MaxRow, &rowNumber) : ++rowNumber > MaxRow)
            return false;
        gt = tag.gt;
    }
    m_rowNumber = rowNumber;
    // A new row restarts the default column, so its first cell without r is column 1.
    m_lastColumn = 0;
    Element &element = m_stack.emplace_back();
    element.nameOffset = int(m_names.size());
    element.nameSize = 3;
    element.context = Row;
    // The name is copied out of the bytes at hand, so endTag can still match "</row>" after those
    // bytes are dropped.
    m_names.append(p + 1, 3);
    p = gt + 1;
    *step = Done;
    return true;
}

// <si><t>text</t></si> outside a string item of a shared-string table, as the tokens one by one would give it.
bool WorksheetScanner::shortString(const char *&p, const char *end, Step *step)
{
    // Shared-string mode, with an element of context Other on top, such as the table itself, and
    // not inside a string item.
    if (!m_stringHandler || m_stack.empty() || m_stack.back().context != Other || m_stack.size() + 2 > MaxDepth)
        return false;
    // Only this exact sequence, with no attributes and no blanks. A <t> with attributes, or rich
    // text, goes the long way.
    if (!startsWith(p, end, "<si><t>"))
        return false;
    const char *text = p + 7;
    const char *textEnd = plainText(text, end);
    if (!textEnd || !startsWith(textEnd, end, "</t></si>"))
        return false;
    m_tokenStart = textEnd + 4; // </si>
    if (!m_stringHandler(text, int(textEnd - text))) {
        *step = bad("a string that cannot be taken");
        return true;
    }
    // Skips "</t></si>", which is nine bytes.
    p = textEnd + 9;
    *step = Done;
    return true;
}

// Takes an optional byte order mark and XML declaration at the very start, then moves to Prolog
// whether or not either was there.
WorksheetScanner::Step WorksheetScanner::declaration(const char *&p, const char *end, bool final)
{
    const char *q = p;
    // Unless final, it waits for nine bytes, enough for a byte order mark, "<?xml" and one blank.
    if (!final && end - q < 9)
        return NeedMore;
    if (end - q >= 3 && std::memcmp(q, "\xEF\xBB\xBF", 3) == 0)
        q += 3;
    // "<?xml" must be followed by white space, so a processing instruction whose target merely
    // begins with "xml" is not taken for the declaration.
    if (end - q >= 6 && std::memcmp(q, "<?xml", 5) == 0 && isSpace(q[5])) {
        const char *close = q + 5;
        for (;;) {
            // The whole declaration must be at hand before any part of it is read; a '?' not
            // followed by '>' is skipped over.
            close = find(close, end, '?');
            if (!close || close + 1 == end)
                return NeedMore;
            if (close[1] == '>')
                break;
            ++close;
        }
        // version, then optionally encoding and standalone, in that order
        static const char *const names[] = { "version", "encoding", "standalone" };
        // Index of the earliest name still allowed. This keeps the order version, encoding,
        // standalone, with each one at most once.
        int nextName = 0;
        const char *r = q + 5;
        for (;;) {
            const char *space = r;
            while (r < close && isSpace(*r))
                ++r;
            if (r == close)
                break;
            // Each pseudo-attribute must be preceded by white space, so a name glued to the
            // previous value fails.
            if (r == space)
                return bad("a malformed XML declaration");
            const char *name = r;
            while (r < close && *r >= 'a' && *r <= 'z')
                ++r;
            int which = nextName;
            // The search starts at nextName, so a name that is earlier or repeated counts as
            // unknown and fails.
            while (which < 3 && std::string(name, r) != names[which])
                ++which;
            // The first pseudo-attribute must be version.
            if (which == 3 || (nextName == 0 && which != 0))
                return bad("a malformed XML declaration");
            nextName = which + 1;
            while (r < close && isSpace(*r))
                ++r;
            if (r == close || *r != '=')
                return bad("a malformed XML declaration");
            ++r;
            while (r < close && isSpace(*r))
                ++r;
            if (r == close || (*r != '"' && *r != '\''))
                return bad("a malformed XML declaration");
            // The value ends at the next quote of the same kind before "?>".
            const char *valueEnd = find(r + 1, close, *r);
            if (!valueEnd)
                return bad("a malformed XML declaration");
            const std::string value(r + 1, valueEnd);
            std::string lower = value;
            // Only the encoding is compared regardless of case, so "UTF-8", "utf-8" and "UTF8" all
            // pass.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
            if (which == 0 && value != "1.0")
                return bad("an XML version other than 1.0");
            if (which == 1 && lower != "utf-8" && lower != "utf8")
                return bad("an encoding other than UTF-8");
            if (which == 2 && value != "yes" && value != "no")
                return bad("a malformed XML declaration");
            r = valueEnd + 1;
        }
        // A declaration with nothing after "<?xml" and its blank fails here.
        if (nextName == 0)
            return bad("an XML declaration without a version");
        q = close + 2;
    }
    // With no declaration, p skips at most a byte order mark, and every other byte is left for
    // misc.
    p = q;
    m_phase = Prolog;
    return Done;
}

// Reads one item outside the root element: white space, a processing instruction, a comment, or,
// in Prolog, the root's start tag.
WorksheetScanner::Step WorksheetScanner::misc(const char *&p, const char *end)
{
    // A whole run of white space is one token.
    if (isSpace(*p)) {
        while (p < end && isSpace(*p))
            ++p;
        return Done;
    }
    if (*p != '<')
        return bad("text outside the root element");
    if (end - p < 2)
        return NeedMore;
    if (p[1] == '?')
        return processingInstruction(p, end);
    if (p[1] == '!') {
        if (end - p < 4)
            return NeedMore;
        if (p[2] == '-' && p[3] == '-')
            return comment(p, end);
        // Document type declarations are refused, so no entity beyond the five predefined ones can
        // ever be declared.
        return bad("a document type declaration or misplaced markup");
    }
    if (m_phase == Epilog)
        return bad("content after the root element");
    if (p[1] == '/')
        return bad("an end tag before the root element");
    return startTag(p, end);
}

WorksheetScanner::Step WorksheetScanner::comment(const char *&p, const char *end)
{
    // Starts after "<!--".
    const char *q = p + 4;
    for (;;) {
        const char *dash = find(q, end, '-');
        // Three bytes from the dash are needed to tell "-->" from a single dash or from "--"
        // inside the comment.
        if (!dash || end - dash < 3)
            return NeedMore;
        if (dash[1] != '-') {
            q = dash + 1;
            continue;
        }
        // "--" not followed by '>' is not allowed in a comment, so "<!-- a -- b -->" fails.
        if (dash[2] != '>')
            return bad("\"--\" inside a comment");
        p = dash + 3;
        return Done;
    }
}

WorksheetScanner::Step WorksheetScanner::processingInstruction(const char *&p, const char *end)
{
    int colon;
    const char *target = p + 2;
    const char *q = scanName(target, end, &colon);
    // A target with a colon is refused, as is a missing target such as in "<? x?>".
    if (!q || colon >= 0)
        return bad("a malformed processing instruction");
    if (q == end)
        return NeedMore;
    // A target spelled xml in any case is reserved; the declaration itself is taken only by
    // declaration, in phase Start.
    if (q - target == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        return bad("a misplaced XML declaration");
    // A target right before "?>" makes an instruction with no data.
    if (*q == '?') {
        if (q + 1 == end)
            return NeedMore;
        if (q[1] != '>')
            return bad("a malformed processing instruction");
        p = q + 2;
        return Done;
    }
    // Otherwise, white space must separate the target from its data.
    if (!isSpace(*q))
        return bad("a malformed processing instruction");
    // The data is skipped up to the first "?>".
    for (;;) {
        q = find(q, end, '?');
        if (!q || q + 1 == end)
            return NeedMore;
        if (q[1] == '>') {
            p = q + 2;
            return Done;
        }
        ++q;
    }
}

WorksheetScanner::Step WorksheetScanner::cdata(const char *&p, const char *end)
{
    const char *text = p + 9;
    for (const char *q = text;;) {
        const char *bracket = find(q, end, ']');
        // "]]>" must be at hand whole, so a ']' within three bytes of end waits for more.
        if (!bracket || end - bracket < 3)
            return NeedMore;
        if (bracket[1] == ']' && bracket[2] == '>') {
            // The text goes to m_value inside a value or text element, and to m_scratch anywhere
            // else.
            appendRaw(text, bracket, textSink());
            if (valueTooLong())
                return bad(ValueTooLong);
            m_scratch.clear();
            p = bracket + 3;
            return Done;
        }
        q = bracket + 1;
    }
}

// Reads a whole start tag and hands it to openElement. Attribute names and plain values point into
// the bytes at hand. On NeedMore nothing is kept, and the next attempt reads the tag again from
// its '<'.
WorksheetScanner::Step WorksheetScanner::startTag(const char *&p, const char *end)
{
    int colon;
    const char *name = p + 1;
    const char *r = scanName(name, end, &colon);
    if (!r)
        return bad("a malformed element name");
    if (r == end)
        return NeedMore;
    const int nameSize = int(r - name);

    // m_attributes and m_values hold only the current tag's attributes.
    m_attributes.clear();
    m_values.clear();
    bool empty = false;
    for (;;) {
        const char *space = r;
        while (r < end && isSpace(*r))
            ++r;
        // The tag must be whole before anything is decided about it.
        if (r == end)
            return NeedMore;
        if (*r == '>') {
            ++r;
            break;
        }
        if (*r == '/') {
            if (r + 1 == end)
                return NeedMore;
            if (r[1] != '>')
                return bad("a malformed start tag");
            r += 2;
            empty = true;
            break;
        }
        // An attribute name must follow white space, so a='1'b='2' fails.
        if (r == space)
            return bad("attributes not separated by white space");
        // Checked before adding, so exactly MaxAttributes attributes still pass.
        if (m_attributes.size() == MaxAttributes)
            return bad("too many attributes");
        Attribute a;
        a.name = r;
        r = scanName(r, end, &a.colon);
        if (!r)
            return bad("a malformed attribute name");
        if (r == end)
            return NeedMore;
        a.nameSize = int(r - a.name);
        while (r < end && isSpace(*r))
            ++r;
        if (r == end)
            return NeedMore;
        if (*r != '=')
            return bad("an attribute without a value");
        ++r;
        while (r < end && isSpace(*r))
            ++r;
        if (r == end)
            return NeedMore;
        if (*r != '"' && *r != '\'')
            return bad("an attribute value without quotes");
        // The value ends at the next quote of the same kind, so the other kind of quote may appear
        // inside it.
        const char *close = find(r + 1, end, *r);
        if (!close)
            return NeedMore;
        // Most values are taken as they stand; only one with a reference, a line end or a tab is rewritten.
        const char *plainEnd = r + 1;
        while (plainEnd < close && !NameChars.special(*plainEnd))
            ++plainEnd;
        // A value with no special byte points straight into the bytes at hand. A rewritten one has
        // a null value and sits at valueOffset in m_values; an offset is used because m_values may
        // move as later values are appended.
        if (plainEnd == close) {
            a.value = r + 1;
            a.valueOffset = 0;
            a.valueSize = int(close - (r + 1));
        } else {
            a.value = nullptr;
            a.valueOffset = int(m_values.size());
            if (!appendAttributeValue(r + 1, close, m_values))
                return bad("a malformed attribute value");
            a.valueSize = int(m_values.size()) - a.valueOffset;
        }
        m_attributes.push_back(a);
        r = close + 1;
    }

    // p moves past the tag only when openElement succeeds.
    const Step step = openElement(name, nameSize, colon, empty);
    if (step == Done)
        p = r;
    return step;
}

// The xml prefix is always bound. Any other prefix is searched for in m_prefixes, which holds the
// declarations of all open elements.
bool WorksheetScanner::prefixDeclared(const char *prefix, int size) const
{
    if (equals(prefix, size, "xml"))
        return true;
    for (auto it = m_prefixes.crbegin(); it != m_prefixes.crend(); ++it) {
        if (equals(prefix, size, it->name.data(), int(it->name.size())))
            return true;
    }
    return false;
}

WorksheetScanner::Step WorksheetScanner::openElement(const char *name, int nameSize, int colon, bool empty)
{
    // depth is the new element's depth, counting the root as 1.
    const int depth = int(m_stack.size()) + 1;
    if (depth > MaxDepth)
        return bad("elements nested too deeply");
    if (nameSize > MaxNameSize)
        return bad(NameTooLong);

    // Attribute names must differ.
    const std::size_t count = m_attributes.size();
    auto sameName = [](const Attribute &a, const Attribute &b) {
        // The first bytes are compared before memcmp, as a cheap early rejection.
        return a.nameSize == b.nameSize && *a.name == *b.name
            && std::memcmp(a.name, b.name, std::size_t(a.nameSize)) == 0;
    };
    // Up to 16 attributes are compared in pairs; more are sorted by name so duplicates end up next
    // to each other. For 100 attributes that is one sort instead of 4950 comparisons.
    if (count <= 16) {
        for (std::size_t i = 1; i < count; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (sameName(m_attributes[i], m_attributes[j]))
                    return bad("an attribute given twice");
            }
        }
    } else {
        std::vector<Attribute> sorted(m_attributes);
        std::sort(sorted.begin(), sorted.end(), [](const Attribute &a, const Attribute &b) {
            // Orders names by their bytes, the shorter first when one is a prefix of the other, so
            // equal names end up adjacent.
            const int c = std::memcmp(a.name, b.name, std::size_t(std::min(a.nameSize, b.nameSize)));
            return c != 0 ? c < 0 : a.nameSize < b.nameSize;
        });
        if (std::adjacent_find(sorted.begin(), sorted.end(), sameName) != sorted.end())
            return bad("an attribute given twice");
    }

    // Namespace declarations hold for the element that makes them.
    const bool prefixed
        = std::any_of(m_attributes.cbegin(), m_attributes.cend(), [](const Attribute &a) { return a.colon >= 0; });
    // prefixed is false when no attribute has a colon, and then both loops are skipped. A plain
    // xmlns default declaration has no colon and is never examined.
    for (std::size_t i = 0; prefixed && i < count; ++i) {
        const Attribute &a = m_attributes[i];
        // Only xmlns:prefix attributes, whose colon is at index 5, declare a prefix.
        if (a.colon != 5 || std::memcmp(a.name, "xmlns", 5) != 0)
            continue;
        const char *prefix = a.name + 6;
        const int prefixSize = a.nameSize - 6;
        const char *value = valueOf(a);
        const bool xmlPrefix = equals(prefix, prefixSize, "xml");
        // Refused: declaring xmlns, an empty value, binding xml to any other namespace, and
        // binding another prefix to the xml namespace.
        if (equals(prefix, prefixSize, "xmlns") || a.valueSize == 0
            || xmlPrefix != equals(value, a.valueSize, XmlNamespace))
            return bad("a malformed namespace declaration");
        if (xmlPrefix)
            continue;
        // Each prefix is stored with its element's depth, so closeElement can drop it when that
        // element closes.
        if (m_prefixes.size() >= MaxPrefixes)
            return bad("too many namespace prefixes");
        if (prefixSize > MaxNameSize)
            return bad(NameTooLong);
        m_prefixes.push_back({ std::string(prefix, std::size_t(prefixSize)), depth });
    }
    // Declarations are read first, so an element may use a prefix it declares itself, as in <x:a
    // xmlns:x="u">.
    if (colon >= 0 && (equals(name, colon, "xmlns") || !prefixDeclared(name, colon)))
        return bad("an undeclared namespace prefix");
    for (std::size_t i = 0; prefixed && i < count; ++i) {
        const Attribute &a = m_attributes[i];
        // Attribute prefixes are checked the same way; xmlns:... attributes are the declarations
        // themselves and are exempt.
        if (a.colon >= 0 && !equals(a.name, a.colon, "xmlns") && !prefixDeclared(a.name, a.colon))
            return bad("an undeclared namespace prefix");
    }

    // Finds an unprefixed one-letter attribute. Duplicates were refused above, so at most one can
    // match.
    auto attribute = [this](char wanted, const char **value, int *size) {
        for (const Attribute &a : m_attributes) {
            if (a.nameSize == 1 && *a.name == wanted) {
                *value = valueOf(a);
                *size = a.valueSize;
                return true;
            }
        }
        return false;
    };
    // Contexts go by local name, so a prefixed element such as x:row counts as a row.
    const char *local = colon >= 0 ? name + colon + 1 : name;
    const int localSize = colon >= 0 ? nameSize - colon - 1 : nameSize;
    Context context = Other;
    // Shared-string mode: an si under an element of context Other starts a string item and clears
    // m_value. Inside it, t, or t within r, collects text, and every other element becomes Skipped
    // along with all it holds.
    if (m_stringHandler) {
        switch (m_stack.empty() ? Other : m_stack.back().context) {
        case StringItem:
            context = equals(local, localSize, "t") ? Text : equals(local, localSize, "r") ? Run : Skipped;
            break;
        case Run:
            context = equals(local, localSize, "t") ? Text : Skipped;
            break;
        case Text:
            return bad("an element inside a string's text");
        case Skipped:
            context = Skipped;
            break;
        default:
            if (equals(local, localSize, "si")) {
                context = StringItem;
                m_value.clear();
            }
            break;
        }
    } else {
        // Worksheet mode: the root, sheetData directly inside it, rows directly in that, cells in
        // rows, and v or is in cells. Every other element is Other, and its text is ignored.
        switch (m_stack.empty() ? Other : m_stack.back().context) {
        case Other:
            // The first element is the root, and any element inside an Other element is Other too.
            context = m_stack.empty() ? Root : Other;
            break;
        case Root:
            if (equals(local, localSize, "sheetData"))
                context = SheetData;
            else if (equals(local, localSize, "row") || equals(local, localSize, "c"))
                return bad("a row or cell outside the sheet data");
            break;
        case SheetData: {
            if (!equals(local, localSize, "row"))
                return bad("an element other than a row in the sheet data");
            context = Row;
            const char *value = nullptr;
            int size = 0;
            // An empty r counts as absent, and the row number then goes up by one from the
            // previous row.
            if (attribute('r', &value, &size) && size > 0) {
                if (!parseNumber(value, value + size, MaxRow, &m_rowNumber))
                    return bad("a row number out of range");
            } else if (++m_rowNumber > MaxRow) {
                return bad("a row number out of range");
            }
            m_lastColumn = 0;
            break;
        }
        case Row: {
            // extLst in a row stays Other, so its content is ignored.
            if (equals(local, localSize, "extLst"))
                break;
            if (!equals(local, localSize, "c"))
                return bad("an element other than a cell in a row");
            context = CellElement;
            // These are the defaults when r is absent: the current row, at least 1, and the column
            // after the last cell. In row 5, after a cell in column C, a cell without r is D5.
            int row = std::max(m_rowNumber, 1);
            int column = m_lastColumn + 1;
            const char *value = nullptr;
            int size = 0;
            // A cell's reference need not match its row's number; the cell keeps the row given in
            // its r.
            if (attribute('r', &value, &size) && size > 0 && !parseReference(value, value + size, &row, &column))
                return bad("a cell reference out of range");
            // The default column can pass MaxColumn.
            if (column > MaxColumn)
                return bad("a cell reference out of range");
            // A cell given out of order moves m_lastColumn back, and the next default column
            // follows from it.
            m_lastColumn = column;
            m_cell.row = row;
            m_cell.column = column;
            m_cell.type = NumberCell;
            if (attribute('t', &value, &size) && size > 0 && !equals(value, size, "n")) {
                m_cell.type = equals(value, size, "s") ? SharedStringCell
                    : equals(value, size, "b")         ? BooleanCell
                                                       : TextCell;
            }
            // The cell is reported at its end tag only if a v or is element closed inside it.
            m_hasValue = false;
            break;
        }
        case CellElement:
            if (equals(local, localSize, "v"))
                context = Value;
            else if (equals(local, localSize, "is"))
                context = InlineString;
            // m_value gathers only this element's text; text of siblings such as a formula goes to
            // m_scratch.
            if (context != Other)
                m_value.clear(); // a later value replaces an earlier one
            break;
        // Inside is, t directly or t within r (a rich-text run) appends to m_value in document
        // order; other children stay Other.
        case InlineString:
            if (equals(local, localSize, "t"))
                context = Text;
            else if (equals(local, localSize, "r"))
                context = Run;
            break;
        case Run:
            if (equals(local, localSize, "t"))
                context = Text;
            break;
        case Value:
        case Text:
            // Markup inside v or t is refused.
            return bad("an element inside a cell value");
        case StringItem:
        // StringItem and Skipped are set only in shared-string mode, so here the element stays
        // Other.
        case Skipped:
            break;
        }
    }

    Element &element = m_stack.emplace_back();
    element.nameOffset = int(m_names.size());
    element.nameSize = nameSize;
    element.context = context;
    // m_names holds the names of open elements back to back, and nameOffset marks where this one
    // starts.
    m_names.append(name, std::size_t(nameSize));
    // The root's start tag moves the scanner from Prolog into Content.
    if (m_phase == Prolog)
        m_phase = Content;
    // An empty tag such as <c r="A1"/> opens and closes here, and such a cell has no value, so it
    // is not reported.
    return empty ? closeElement() : Done;
}

WorksheetScanner::Step WorksheetScanner::endTag(const char *&p, const char *end)
{
    const char *name = p + 2;
    // For "</row>" the name is taken as the three bytes after "</" without scanning.
    const char *r = name + 3;
    // "</row>", which ends nearly every row, needs no scan of its name.
    if (end - p < 6 || std::memcmp(name, "row>", 4) != 0) {
        // Any other end tag has its name scanned, and a name reaching the end of the bytes at hand
        // waits for more.
        int colon;
        r = scanName(name, end, &colon);
        if (!r)
            return bad("a malformed end tag");
        if (r == end)
            return NeedMore;
    }
    const int nameSize = int(r - name);
    // White space may follow the name before '>'.
    while (r < end && isSpace(*r))
        ++r;
    if (r == end)
        return NeedMore;
    if (*r != '>')
        return bad("a malformed end tag");
    // The stack is never empty here: in Content at least the root is open, and misc refuses end
    // tags outside it.
    const Element &top = m_stack.back();
    // The first byte is compared before memcmp for a quick mismatch. Names must match exactly,
    // prefix included.
    if (top.nameSize != nameSize || m_names[std::size_t(top.nameOffset)] != *name
        || std::memcmp(m_names.data() + top.nameOffset, name, std::size_t(nameSize)) != 0)
        return bad("an end tag that does not match its start tag");
    const Step step = closeElement();
    if (step == Done)
        p = r + 1;
    return step;
}

WorksheetScanner::Step WorksheetScanner::closeElement()
{
    // A copy, since pop_back below removes the element it would refer to.
    const Element top = m_stack.back();
    switch (top.context) {
    // Closing v or is marks the cell as having a value, whose text is already in m_value.
    case Value:
    case InlineString:
        m_hasValue = true;
        break;
    case StringItem:
        // The string item's collected text, possibly empty, goes to the handler even when it had
        // no t element.
        if (!m_stringHandler(m_value.data(), int(m_value.size())))
            return bad("a string that cannot be taken");
        break;
    case CellElement:
        // A cell with no v or is, such as a styled empty cell, is passed over without a call.
        if (m_hasValue) {
            m_cell.value = m_value.data();
            m_cell.size = int(m_value.size());
            if (!m_handler(m_cell))
                return bad("a cell that cannot be taken");
        }
        break;
    default:
        break;
    }
    m_stack.pop_back();
    // Drops this element's name from m_names.
    m_names.resize(std::size_t(top.nameOffset));
    const int depth = int(m_stack.size());
    // Drops the prefixes declared by the closing element, whose depth is greater than what
    // remains.
    while (!m_prefixes.empty() && m_prefixes.back().depth > depth)
        m_prefixes.pop_back();
    // Closing the root ends the content, and after it only comments, processing instructions and
    // white space are allowed.
    if (m_stack.empty())
        m_phase = Epilog;
    return Done;
}

// Only m_value is bounded; ignored text in m_scratch is cleared after each run, so it needs no
// limit.
bool WorksheetScanner::valueTooLong() const
{
    return m_value.size() > std::size_t(MaxTokenSize);
}

// Text is kept only inside v and t elements. All other character data goes to m_scratch, which the
// callers clear.
std::string &WorksheetScanner::textSink()
{
    const Context context = m_stack.empty() ? Other : m_stack.back().context;
    return (context == Value || context == Text) ? m_value : m_scratch;
}

// Only records the reason, which must outlive the call, as the static strings every caller passes
// do; scan turns it into the error with the token's offset.
WorksheetScanner::Step WorksheetScanner::bad(const char *reason)
{
    m_reason = reason;
    return Bad;
}

// Sets the Failed phase, after which addData and finish return false at once. The message reads
// like "a control character at byte 120".
bool WorksheetScanner::fail(const QString &reason, qint64 offset)
{
    m_phase = Failed;
    m_error = QStringLiteral("%1 at byte %2").arg(reason, QString::number(offset));
    return false;
}
