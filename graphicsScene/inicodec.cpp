/*
 * Turns INI text into a QSettings::SettingsMap and back. read walks the text one logical line at a
 * time with readLine and tracks the current section from "[...]" lines. It unescapes each key with
 * unescapeKey and each value with unescapeValue, then makes the value a variant with
 * stringToVariant, or with listToVariant for an unquoted comma list. Values stored as QDataStream
 * bytes are dropped and reported, and keys over MaxKeyLength are counted. write groups keys by the
 * part before their first "/" and escapes keys and values in the reverse way; only ASCII comes
 * out.
 */
#include "inicodec.h"

#include "scenetrace.h"

#include <QDataStream>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

// Upper-case digits for the "%XX" and "%UXXXX" key escapes; unescapeKey accepts either case.
const char HexDigits[] = "0123456789ABCDEF";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isSpecial(char c)
{
    // The only bytes readLine must look at; every other byte is passed over by its inner loop.
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isHexDigit(uint c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One logical line from dataPos on: leading white space skipped, comment lines (";" first) skipped, a line end
// inside quotes or after a backslash continues the line. equalsPos is the first "=" outside quotes, or -1.
bool readLine(const QByteArray &data, int &dataPos, int &lineStart, int &lineLen, int &equalsPos)
{
    const int dataLen = data.size();
    bool inQuotes = false;
    equalsPos = -1;

    lineStart = dataPos;
    // White space here includes line ends, so blank lines before a line are skipped too.
    while (lineStart < dataLen && isSpace(data.at(lineStart)))
        ++lineStart;

    int i = lineStart;
    while (i < dataLen) {
        char ch = data.at(i);
        while (!isSpecial(ch)) {
            if (++i == dataLen)
                goto done;
            ch = data.at(i);
        }
        // i is now one past the special byte held in ch.
        ++i;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                // Steps back so dataPos rests on the line end, which the next call skips as
                // leading white space.
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            // The byte after a backslash is taken whatever it is, so an escaped quote, ";", "=" or
            // line end has no effect here; a CR LF or LF CR pair after it counts as one line end,
            // and the logical line goes on.
            if (i < dataLen) {
                const char escaped = data.at(i++);
                if (i < dataLen) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // A ";" as a line's first byte makes the rest of that line a comment; the line then
            // starts again after it. A ";" later in the line, outside quotes, ends the line, and
            // inside quotes it is text.
            if (i == lineStart + 1) {
                while (i < dataLen && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < dataLen && isSpace(data.at(i)))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    dataPos = i;
    lineLen = i - lineStart;
    // A zero length means no text was left, which is what ends read's loop.
    return lineLen > 0;
}

void escapeKey(const QString &key, QByteArray &result)
{
    for (const QChar c : key) {
        uint ch = c.unicode();
        // "/" separates groups in a key, so it is written as a backslash, which unescapeKey turns
        // back into "/".
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
            || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += HexDigits[ch / 16];
            result += HexDigits[ch % 16];
        } else {
            // Characters above 0xFF take "%U" and four hex digits, e.g. U+4E2D becomes "%U4E2D".
            result += "%U";
            char digits[4];
            for (int i = 3; i >= 0; --i) {
                digits[i] = HexDigits[ch % 16];
                ch >>= 4;
            }
            result.append(digits, 4);
        }
    }
}

QString unescapeKey(const QByteArray &key, int from, int to)
{
    QString result;
    result.reserve(to - from);
    int i = from;
    while (i < to) {
        const uchar ch = uchar(key.at(i));
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        // A "%" as the last byte is kept as it is. Other bytes are taken as Latin-1 even in a
        // UTF-8 file; escapeKey writes only ASCII, so keys it wrote read back unchanged.
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int digits = 2;
        int first = i + 1;
        if (key.at(first) == 'U') {
            ++first;
            digits = 4;
        }
        // Too few bytes or a non-hex digit leaves the "%" as text, and the bytes after it are read
        // as plain characters: "%4" at the end stays "%4".
        bool ok = first + digits <= to;
        uint value = 0;
        for (int d = 0; ok && d < digits; ++d) {
            const char c = key.at(first + d);
            ok = isHexDigit(uchar(c));
            value = value * 16 + uint(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        // At most four hex digits, so the value fits in one UTF-16 unit.
        result += QChar(ushort(value));
        i = first + digits;
    }
    return result;
}

void escapeString(const QString &text, QByteArray &result)
{
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const int startPos = result.size();
    // Room for the text plus some escapes.
    result.reserve(startPos + text.size() * 3 / 2);
    for (const QChar c : text) {
        const uint ch = c.unicode();
        // These characters would end the line, split a list or read as a key separator, so the
        // whole value is quoted.
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A digit after a numeric escape would read as part of it.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            // Control characters and everything from 0x7F on, including all non-Latin text, become
            // "\x" and lowercase hex, so the value is written as ASCII.
            if (ch <= 0x1F || ch >= 0x7F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                result += char(ch);
            }
        }
    }
    // Leading or trailing spaces are quoted because unescapeValue strips unquoted ones: " a" is
    // written "\" a\"". The check looks at the escaped text from startPos on.
    if (needsQuotes
        || (startPos < result.size() && (result.at(startPos) == ' ' || result.at(result.size() - 1) == ' '))) {
        result.insert(startPos, '"');
        result += '"';
    }
}

void escapeStringList(const QStringList &list, QByteArray &result)
{
    // An empty list reads back as an invalid value, whose list is empty again.
    if (list.isEmpty()) {
        result += "@Invalid()";
        return;
    }
    for (int i = 0; i < list.size(); ++i) {
        // unescapeValue skips the space after each comma, so the separator reads back as a plain
        // split.
        if (i != 0)
            result += ", ";
        escapeString(list.at(i), result);
    }
}

// Removes blanks only down to limit, so blanks that came from quotes or escapes before limit
// survive.
void chopTrailingSpaces(QString &text, int limit)
{
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

// The value text between from and to: quotes and escapes resolved; true when it is a list (an unquoted ","), whose
// elements are then in list. Bytes are Latin-1, or UTF-8 in a file that starts with a byte-order mark.
bool unescapeValue(const QByteArray &str, int from, int to, bool utf8, QString &text, QStringList &list)
{
    static const char escapeCodes[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' }, { 'r', '\r' },
        { 't', '\t' }, { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' }, { '\\', '\\' } };

    bool isList = false;
    bool inQuotes = false;
    bool currentIsQuoted = false;
    uint escapeValue = 0;
    int i = from;
    int chopLimit = 0;
    char ch = 0;

skipSpaces:
    // Blanks are skipped at the start, after a closing quote and after a list comma.
    while (i < to && ((ch = str.at(i)) == ' ' || ch == '\t'))
        ++i;
normal:
    // Everything in text so far (quoted parts, escaped characters) is placed below chopLimit and
    // so is never chopped as trailing blanks. E.g. "a \t" keeps both the space and the escaped
    // tab.
    chopLimit = text.size();
    while (i < to) {
        switch (str.at(i)) {
        case '\\':
            ++i;
            if (i >= to)
                goto end;
            ch = str.at(i++);
            for (const auto &code : escapeCodes) {
                if (ch == code[0]) {
                    text += QLatin1Char(code[1]);
                    goto normal;
                }
            }
            // "\x" with no hex digit after it adds nothing.
            if (ch == 'x') {
                escapeValue = 0;
                if (i >= to)
                    goto end;
                if (isHexDigit(uchar(str.at(i))))
                    goto hexEscape;
            } else if (ch >= '0' && ch <= '7') {
                escapeValue = uint(ch - '0');
                goto octEscape;
            } else if (ch == '\n' || ch == '\r') {
                // A backslash before a line end joins the lines and adds nothing; a CR LF or LF CR
                // pair is one line end.
                if (i < to) {
                    const char next = str.at(i);
                    if ((next == '\n' || next == '\r') && next != ch)
                        ++i;
                }
            } // any other escaped character is skipped
            chopLimit = text.size();
            break;
        case '"':
            ++i;
            // A quoted element keeps its trailing blanks: chopping is skipped for it at the comma
            // and at the end.
            currentIsQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                goto skipSpaces;
            break;
        case ',':
            if (!inQuotes) {
                if (!currentIsQuoted)
                    chopTrailingSpaces(text, chopLimit);
                if (!isList) {
                    isList = true;
                    // The elements are collected only once an unquoted comma makes the value a
                    // list.
                    list.clear();
                }
                list.append(text);
                text.clear();
                currentIsQuoted = false;
                ++i;
                goto skipSpaces;
            }
            // Inside quotes a comma is ordinary text.
            Q_FALLTHROUGH();
        default: {
            int j = i + 1;
            // Copies a run up to the next backslash, quote or comma in one step. In UTF-8 those
            // ASCII bytes never occur inside a multi-byte character, so a run never splits one.
            while (j < to && (ch = str.at(j)) != '\\' && ch != '"' && ch != ',')
                ++j;
            if (utf8)
                text += QString::fromUtf8(str.constData() + i, j - i);
            else
                text += QLatin1String(str.constData() + i, j - i);
            i = j;
        }
        }
    }
    // Trailing blanks of the last element, when it is not quoted.
    if (!currentIsQuoted)
        chopTrailingSpaces(text, chopLimit);
    goto end;

hexEscape:
    if (i >= to) {
        text += QChar(ushort(escapeValue));
        goto end;
    }
    ch = str.at(i);
    // Any number of hex digits is read; the escape ends at the first byte that is not one.
    if (isHexDigit(uchar(ch))) {
        const uint digit = uint(ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10);
        // Only the low 16 bits make the character; keeping to them keeps any number of digits in range.
        escapeValue = ((escapeValue << 4) + digit) & 0xFFFF;
        ++i;
        goto hexEscape;
    }
    text += QChar(ushort(escapeValue));
    goto normal;

// Octal digits are read the same way: "\101" gives 1, then 8, then 65, which is "A".
octEscape:
    if (i >= to) {
        text += QChar(ushort(escapeValue));
        goto end;
    }
    ch = str.at(i);
    if (ch >= '0' && ch <= '7') {
        escapeValue = ((escapeValue << 3) + uint(ch - '0')) & 0xFFFF;
        ++i;
        goto octEscape;
    }
    text += QChar(ushort(escapeValue));
    goto normal;

end:
    // The text after the last comma is the last element, so "a," reads as the list "a" and "".
    if (isList)
        list.append(text);
    return isList;
}

// Values Qt reads through QDataStream into a QVariant (it writes no plain text with a single leading "@").
bool isSerialized(const QString &text)
{
    return text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("));
}

// The numbers inside "@Rect(x y w h)" and the like, from the "(" at open on.
QStringList splitArguments(const QString &text, int open)
{
    // For "@Rect(1 2 3 4)" with open at 5 this gives "1", "2", "3", "4". A ")" that is not the
    // last character stays in the item, and a double space makes an empty item.
    QStringList result;
    QString item;
    for (int i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(')')) {
            if (i == text.size() - 1)
                result.append(item);
            else
                item.append(c);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

QVariant stringToVariant(const QString &text)
{
    if (text.startsWith(QLatin1Char('@'))) {
        if (text.endsWith(QLatin1Char(')'))) {
            if (text.startsWith(QLatin1String("@ByteArray("))) {
                // 11 is the length of "@ByteArray(" and 12 also counts the ")". toLatin1 gives
                // back the bytes that variantToString wrote one per character.
                return QVariant(text.midRef(11, text.size() - 12).toLatin1());
            } else if (text.startsWith(QLatin1String("@String("))) {
                return QVariant(text.mid(8, text.size() - 9));
            } else if (text.startsWith(QLatin1String("@Rect("))) {
                const QStringList a = splitArguments(text, 5);
                // With the wrong count of numbers, the form stays the plain text returned at the
                // end. Numbers that do not parse become 0 through toInt.
                if (a.size() == 4)
                    return QVariant(QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()));
            } else if (text.startsWith(QLatin1String("@Size("))) {
                const QStringList a = splitArguments(text, 5);
                if (a.size() == 2)
                    return QVariant(QSize(a[0].toInt(), a[1].toInt()));
            } else if (text.startsWith(QLatin1String("@Point("))) {
                const QStringList a = splitArguments(text, 6);
                if (a.size() == 2)
                    return QVariant(QPoint(a[0].toInt(), a[1].toInt()));
            } else if (text == QLatin1String("@Invalid()")) {
                return QVariant();
            }
        }
        // A doubled "@" marks text that really starts with "@"; variantToString writes it so.
        if (text.startsWith(QLatin1String("@@")))
            return QVariant(text.mid(1));
    }
    return QVariant(text);
}

QVariant listToVariant(const QStringList &list)
{
    // With no element starting with a single "@", the result is a string list with each "@@"
    // undone. One typed element, e.g. "@Point(1 2)", turns the whole list into a QVariantList of
    // converted elements.
    QStringList strings = list;
    for (QString &s : strings) {
        if (!s.startsWith(QLatin1Char('@')))
            continue;
        if (s.size() >= 2 && s.at(1) == QLatin1Char('@')) {
            s.remove(0, 1);
            continue;
        }
        QVariantList variants;
        variants.reserve(list.size());
        for (const QString &element : list)
            variants.append(stringToVariant(element));
        return variants;
    }
    return strings;
}

QString variantToString(const QVariant &value, bool *serialized)
{
    QString result;
    switch (value.userType()) {
    // Read back as an invalid QVariant by stringToVariant.
    case QMetaType::UnknownType:
        result = QStringLiteral("@Invalid()");
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // One Latin-1 character per byte, so any byte value survives the round trip.
        result = QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
        break;
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence:
        // Numbers, bools and key sequences are written as text, so read gives them back as QString
        // values.
        result = value.toString();
        // stringToVariant turns "@String(...)" back into the plain text. A leading "@" is doubled
        // so that "@x" is not taken for a typed form.
        if (result.contains(QChar::Null))
            result = QLatin1String("@String(") + result + QLatin1Char(')');
        else if (result.startsWith(QLatin1Char('@')))
            result.prepend(QLatin1Char('@'));
        break;
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        result = QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        break;
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        result = QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
        break;
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        result = QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
        break;
    }
    default: {
        // As Qt writes it; it cannot be read back (see read()).
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        result = QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes.constData(), bytes.size())
            + QLatin1Char(')');
        *serialized = true;
        break;
    }
    }
    return result;
}

} // namespace

void IniCodec::read(const QByteArray &text, QSettings::SettingsMap &map, QStringList *dropped, int *tooLong)
{
    int dataPos = 0;
    bool utf8 = false;
    // A UTF-8 byte-order mark makes the values UTF-8 and is skipped; otherwise value bytes are
    // Latin-1. Entries are added to what map already holds.
    if (text.startsWith("\xEF\xBB\xBF")) {
        dataPos = 3;
        utf8 = true;
    }

    QString section; // empty, or the group name and "/"
    int lineStart = 0;
    int lineLen = 0;
    int equalsPos = -1;
    QString value;
    QStringList list;
    while (readLine(text, dataPos, lineStart, lineLen, equalsPos)) {
        if (text.at(lineStart) == '[') {
            // The "]" is looked for in the line alone: a search on to the end of the text, for every line that
            // has none, costs the square of the text's size.
            const char *line = text.constData() + lineStart;
            const auto *close = static_cast<const char *>(std::memchr(line, ']', size_t(lineLen)));
            QByteArray name
                = close ? text.mid(lineStart + 1, int(close - line) - 1) : text.mid(lineStart + 1, lineLen - 1);
            name = name.trimmed();
            // "[General]" in any case means no section. "[%General]" is how write marks a real
            // section of that name, which read gives back as "General".
            if (qstricmp(name.constData(), "general") == 0) {
                section.clear();
            } else {
                if (qstricmp(name.constData(), "%general") == 0)
                    section = QLatin1String(name.constData() + 1);
                else
                    section = unescapeKey(name, 0, name.size());
                section += QLatin1Char('/');
            }
            continue;
        }
        if (equalsPos == -1)
            continue; // neither a key nor a section: skipped

        // Blanks before the "=" are not part of the key; leading ones were skipped by readLine.
        int keyEnd = equalsPos;
        while (keyEnd > lineStart && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
            --keyEnd;
        const QString name = unescapeKey(text, lineStart, keyEnd);
        // The length counts the section's trailing "/".
        if (section.size() + name.size() > MaxKeyLength) {
            if (tooLong)
                ++*tooLong;
            continue;
        }
        const QString key = section + name;

        value.clear();
        list.clear();
        const bool isList = unescapeValue(text, equalsPos + 1, lineStart + lineLen, utf8, value, list);
        // One serialized element drops the whole list. Any earlier value of the key is removed
        // too, so an older entry does not stand in for it.
        bool serialized = isList ? std::any_of(list.cbegin(), list.cend(), isSerialized) : isSerialized(value);
        if (serialized) {
            map.remove(key);
            if (dropped)
                dropped->append(key);
            continue;
        }
        map.insert(key, isList ? listToVariant(list) : stringToVariant(value));
    }
}

QByteArray IniCodec::write(const QSettings::SettingsMap &map)
{
    // Keys by section (their first part), sections and keys in name order: "[General]" (no section) first.
    QMap<QString, QSettings::SettingsMap> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        // Only the first "/" picks the section; later ones stay in the key and are written as
        // backslashes: "a/b/c" becomes "b\c" under "[a]".
        if (slash == -1)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }

    QByteArray text;
    bool first = true;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray header;
        escapeKey(section.key(), header);
        // The empty section name sorts first in the QMap, so "[General]" comes first. A section
        // named "general" in any case is written "[%General]" and is read back as "General".
        if (header.isEmpty())
            header = "[General]";
        else if (qstricmp(header.constData(), "general") == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        // A blank line between sections.
        if (!first)
            text += '\n';
        first = false;
        text += header + '\n';

        for (auto it = section->cbegin(); it != section->cend(); ++it) {
            escapeKey(it.key(), text);
            text += '=';
            const QVariant &value = it.value();
            bool serialized = false;
            // A one-element QVariantList goes to the single-value path, where variantToString
            // serializes it. An empty list is written "@Invalid()".
            if (value.userType() == QMetaType::QStringList
                || (value.userType() == QMetaType::QVariantList && value.toList().size() != 1)) {
                QStringList strings;
                const QVariantList values = value.toList();
                for (const QVariant &element : values)
                    strings.append(variantToString(element, &serialized));
                escapeStringList(strings, text);
            } else {
                escapeString(variantToString(value, &serialized), text);
            }
            text += '\n';
            // read will drop this key, so the loss is logged when writing.
            if (serialized) {
                const QString key = section.key().isEmpty() ? it.key() : section.key() + QLatin1Char('/') + it.key();
                qCWarning(lcScene) << "the setting" << key << "of type" << value.typeName()
                                   << "is stored in a form that is not read back";
            }
        }
    }
    return text;
}
