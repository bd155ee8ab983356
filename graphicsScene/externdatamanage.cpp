#include "externdatamanage.h"

#include "barcodeitem.h"
#include "graphicstextitem.h"
#include "heapreserve.h"
#include "itemtypes.h"
#include "listorder.h"
#include "prefault.h"
#include "startthread.h"
#include "xlsxreader.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QSemaphore>
#include <QThread>
#include <QVarLengthArray>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

int m_serialDataBufferSize = 1;

namespace {

const QString CellError = QStringLiteral("Error:01");

} // namespace

ExternDataManage::ExternDataManage(QObject *parent)
    : QObject(parent)
{
    connect(this, &ExternDataManage::dequeueData, this, &ExternDataManage::checkSerialBuffer);
}

ReadExternalFileErrorCode ExternDataManage::readExternalFile(const QString &path)
{
    // Something that is there but no plain file (a folder, a device) cannot be read, which is not the same as missing.
    const QFileInfo info(path);
    if (!info.exists())
        return FileNotFound;
    if (!info.isFile())
        return ReadFailed;

    // Read into a table of its own, so that a failed read leaves the data in use untouched.
    QVector<QStringList> table;
    int rows = 0;
    ReadExternalFileErrorCode result = ReadFailed;
    if (path.endsWith(QLatin1String(".txt")))
        result = readTextFile(path, table, &rows);
    else if (path.endsWith(QLatin1String(".xlsx")))
        result = readSpreadsheet(path, table, &rows);
    if (result != ReadSuccess)
        return result;

    m_datalist = std::move(table);
    m_lineCount = rows;
    m_fileName = path;
    return ReadSuccess;
}

namespace {

// A line that simplifying would leave as it is and that decodes as Latin-1 the same as UTF-8: ASCII only, no
// control characters, no white space at either end, no run of blanks. Most data files hold nothing else.
bool isPlainLine(const char *begin, const char *end)
{
    if (begin == end || *begin == ' ' || end[-1] == ' ')
        return false;
    char previous = 0;
    for (const char *p = begin; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x7F || (c == ' ' && previous == ' '))
            return false;
        previous = char(c);
    }
    return true;
}

// What a byte means to the scan of a line: printable ASCII other than comma and blank, or anything else.
enum ByteKind : unsigned char { Printable, Other };

struct ByteKinds
{
    unsigned char of[256];
    constexpr ByteKinds()
        : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = (c <= 0x20 || c >= 0x7F || c == ',') ? Other : Printable;
    }
};
constexpr ByteKinds Kinds;

// The line at p when it is plain (see isPlainLine) and ends with LF, CR LF, a CR at the end of the data or the end
// of the data: the positions of its commas, where its content ends and where the next line starts. False for any
// other line, which the caller then reads the general way. The data must be followed by a NUL byte (as a QByteArray
// is), which ends the scan at the end of the data.
bool scanPlainLine(
    const char *p, const char *end, std::vector<const char *> &commas, const char **contentEnd, const char **next)
{
    commas.clear();
    const char *q = p;
    for (;;) {
        while (Kinds.of[static_cast<unsigned char>(*q)] == Printable)
            ++q;
        if (*q == ',') {
            commas.push_back(q++);
        } else if (*q == ' ') {
            if (q == p || q[-1] == ' ')
                return false;
            ++q;
        } else {
            break;
        }
    }
    if (q == end) {
        *contentEnd = *next = end;
    } else if (*q == '\n') {
        *contentEnd = q;
        *next = q + 1;
    } else if (*q == '\r' && (q + 1 == end || q[1] == '\n')) {
        *contentEnd = q;
        *next = q + 1 == end ? end : q + 2;
    } else {
        return false; // control characters, bytes beyond ASCII, a carriage return inside the line
    }
    return *contentEnd != p && (*contentEnd)[-1] != ' ';
}

// QList<QString> of Qt 5 appends a copy; the reference counting of the copy and of the dropped original would cost
// as much as making the cell.
inline void appendTaken(QStringList &column, QString &&cell)
{
    column.append(QString());
    column.last().swap(cell);
}

quint32 bytesHash(const char *p, int size)
{
    quint64 h = quint64(size) * 0x9E3779B97F4A7C15ULL;
    for (; size >= 8; p += 8, size -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
    }
    quint64 tail = 0;
    for (int i = 0; i < size; ++i)
        tail = (tail << 8) | static_cast<unsigned char>(p[i]);
    // Every bit of the result depends on every byte.
    h ^= tail;
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDULL;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ULL;
    return quint32(h ^ (h >> 33));
}

// Appends the cells of one column. Cells that repeat in a column (a batch, a date, a shift) share one string, found
// among the recent cells of the column by their bytes: such data then takes a fraction of the memory and the time.
// A column whose cells hardly ever repeat soon stops looking.
class ColumnCells
{
public:
    void restart()
    {
        std::fill(std::begin(m_lines), std::end(m_lines), -1);
        m_looked = 0;
        m_found = 0;
    }

    // False when the cell shares an earlier one's text, true when its own was made.
    bool append(QStringList &column, const char *cell, int size)
    {
        if (m_looked < 0) {
            appendTaken(column, QString::fromLatin1(cell, size));
            return true;
        }
        const quint32 hash = bytesHash(cell, size);
        const std::size_t slot = hash % Slots;
        const int line = m_lines[slot];
        if (line >= 0 && m_hashes[slot] == hash) {
            const QString &earlier = column.at(line);
            if (earlier.size() == size && earlier == QLatin1String(cell, size)) {
                column.append(earlier);
                ++m_found;
                return false;
            }
        }
        m_lines[slot] = column.size();
        m_hashes[slot] = hash;
        appendTaken(column, QString::fromLatin1(cell, size));
        if (++m_looked == 4096 && m_found < 512)
            m_looked = -1;
        return true;
    }

private:
    static constexpr std::size_t Slots = 256;
    int m_lines[Slots]; // line of a recent cell per slot, -1 for none
    quint32 m_hashes[Slots];
    int m_looked = 0; // cells looked up; -1 once the column has stopped looking
    int m_found = 0;
};

} // namespace

namespace {

std::atomic<int> chosenLanes { 0 };
std::atomic<int> chosenChunk { 0 };

// A text file is cut into pieces of this size at least, one thread each.
constexpr qint64 MinTextPiece = 512 * 1024;

// A lane makes its texts in heap room reserved ahead (HeapReserve), a step of its lines at a time, with the room per
// byte its texts took so far and a little more (a guess for the first step): a page fault per page of them made a
// lane up to 40% slower.
constexpr qint64 TextReserveStep = 256 * 1024;
constexpr double FirstTextRoomPerByte = 4;

// Threads that read a file at once.
int readLanes()
{
    const int chosen = chosenLanes.load();
    return chosen > 0 ? chosen : qBound(1, QThread::idealThreadCount() / 2, 4);
}

// Threads that read a text file of that size.
int textLanes(qint64 bytes)
{
    const int chosen = chosenLanes.load();
    return chosen > 0 ? chosen : int(qBound<qint64>(1, bytes / MinTextPiece, readLanes()));
}

// Reads up to size bytes at offset into to: the bytes read (fewer at the end of the file), -1 when it cannot be read.
qint64 readAt(int fd, char *to, qint64 size, qint64 offset)
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, to + got, std::size_t(size - got), off_t(offset + got));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        got += n;
    }
    return got;
}

// The rows of one piece of a text file, read as if the piece were the whole file; planTextJoin() puts the pieces
// together into what reading the file in one go gives.
struct TextPiece
{
    QVector<QStringList> table;
    int rows = 0; // rows made, blank lines followed by content included
    int heldBlankLines = 0; // blank lines at the end, rows only if content follows in a later piece
    int fewestColumns = std::numeric_limits<int>::max(); // of the rows made
    qint64 cells = 0;
};

// Makes the rows of one piece from its lines, given a few lines at a time.
class PieceRows
{
public:
    explicit PieceRows(TextPiece *piece)
        : m_piece(piece)
        , m_looking(16)
    {
        for (ColumnCells &column : m_looking)
            column.restart();
    }

    // Takes the lines in [p, end), which ends after a line feed, or at the end of the file where a NUL byte follows;
    // bytesLeft is the piece's bytes from p on, as far as known. False once the piece is too large.
    bool take(const char *p, const char *const end, qint64 bytesLeft)
    {
        m_rowsLeft = -1;
        while (p < end) {
            const char *contentEnd;
            const char *next;
            QStringList slowRow;
            int columns = 0;
            const bool scanned = scanPlainLine(p, end, m_commas, &contentEnd, &next);
            bool plain = scanned;
            if (scanned) {
                columns = int(m_commas.size()) + 1;
            } else {
                const char *newline = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
                const char *lineEnd = newline ? newline : end;
                next = newline ? newline + 1 : end;
                // A row's bytes up to the first NUL byte.
                if (const void *nul = std::memchr(p, '\0', std::size_t(lineEnd - p)))
                    lineEnd = static_cast<const char *>(nul);
                contentEnd = lineEnd;
                if (contentEnd > p && contentEnd[-1] == '\r')
                    --contentEnd;
                plain = isPlainLine(p, contentEnd);
                if (plain) {
                    m_commas.clear();
                    for (const char *q = p;
                         (q = static_cast<const char *>(std::memchr(q, ',', std::size_t(contentEnd - q)))); ++q)
                        m_commas.push_back(q);
                    columns = int(m_commas.size()) + 1;
                } else {
                    const QString text = QString::fromUtf8(p, int(lineEnd - p)).simplified();
                    if (!text.isEmpty())
                        slowRow = text.split(QLatin1Char(','));
                    columns = slowRow.size();
                }
            }
            // Blank lines are held back until a line with content follows: blank lines at the end of the file are
            // not rows (a single-cell row would cut the table down to one column).
            if (columns == 0) {
                ++m_piece->heldBlankLines;
                bytesLeft -= next - p;
                p = next;
                continue;
            }
            m_piece->cells += m_piece->heldBlankLines + columns;
            if (m_piece->cells > ExternDataManage::MaxTableCells)
                return false;
            for (; m_piece->heldBlankLines > 0; --m_piece->heldBlankLines) {
                setColumns(1, p, end, bytesLeft);
                m_piece->table[0].append(QString());
                ++m_piece->rows;
            }
            setColumns(columns, p, end, bytesLeft);
            QVector<QStringList> &table = m_piece->table;
            if (plain) {
                const char *cell = p;
                for (int column = 0; column < columns; ++column) {
                    const char *cellEnd = column < columns - 1 ? m_commas[std::size_t(column)] : contentEnd;
                    const int size = int(cellEnd - cell);
                    bool made = true;
                    if (column < int(m_looking.size()))
                        made = m_looking[std::size_t(column)].append(table[column], cell, size);
                    else
                        appendTaken(table[column], QString::fromLatin1(cell, size));
                    if (made)
                        m_textRoom += HeapReserve::textRoom(size);
                    cell = cellEnd + 1;
                }
            } else {
                for (int i = 0; i < columns; ++i) {
                    table[i].append(slowRow.at(i));
                    m_textRoom += HeapReserve::textRoom(slowRow.at(i).size());
                }
            }
            ++m_piece->rows;
            bytesLeft -= next - p;
            p = next;
        }
        return true;
    }

    // The heap room the texts made so far take.
    std::size_t textRoom() const { return m_textRoom; }

private:
    // The row decides the number of columns: extra columns go with their cells, new ones start empty. They get room
    // for the lines left, as many as the given lines make of the bytes left, but for no more cells than twice the
    // bytes given (a cell takes a byte at least), and grow as needed beyond: a row far wider than the rest must not
    // make room for as many cells as its columns times the lines.
    void setColumns(int count, const char *p, const char *end, qint64 bytesLeft)
    {
        QVector<QStringList> &table = m_piece->table;
        m_piece->fewestColumns = qMin(m_piece->fewestColumns, count);
        const int before = table.size();
        if (count == before)
            return;
        table.resize(count);
        bytesLeft = qMax<qint64>(bytesLeft, end - p);
        if (m_rowsLeft < 0) {
            qint64 lines = end > p && end[-1] != '\n' ? 1 : 0;
            for (const char *q = p; (q = static_cast<const char *>(std::memchr(q, '\n', std::size_t(end - q)))); ++q)
                ++lines;
            m_rowsLeft = qMax<qint64>(1, lines * bytesLeft / qMax<qint64>(1, end - p));
        }
        const int room = int(qMin<qint64>(m_rowsLeft, 2 * (end - p) / count + 1));
        for (int i = before; i < count; ++i)
            table[i].reserve(room);
        for (int i = qMin(before, count); i < qMin(int(m_looking.size()), qMax(before, count)); ++i)
            m_looking[std::size_t(i)].restart();
    }

    TextPiece *const m_piece;
    // The first columns look for repeated cells (the lookup takes 2 KB a column).
    std::vector<ColumnCells> m_looking;
    std::vector<const char *> m_commas;
    qint64 m_rowsLeft = -1; // guessed from the lines given last, once needed
    std::size_t m_textRoom = 0;
};

// How the pieces make the table: what reading the file in one go gives. Worked out from the pieces' counts alone;
// the cells are moved by takeColumn().
struct TextJoin
{
    struct Part
    {
        int piece; // -1: blank cells
        int cells;
    };
    // A column takes the cells of the pieces from its first on that made rows; the first column also takes the
    // blank lines between them.
    std::vector<int> firstPieces; // per column
    std::vector<Part> firstColumn;
    int onlyPiece = -1; // the piece that makes the whole table, if one does
    int rows = 0;
    qint64 cells = 0;
};

TextJoin planTextJoin(const std::vector<TextPiece> &pieces)
{
    TextJoin join;
    std::vector<int> sizes; // of the columns so far
    int heldBlankLines = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const TextPiece &later = pieces[k];
        join.cells += later.cells;
        if (later.rows == 0) {
            heldBlankLines += later.heldBlankLines;
            continue;
        }
        join.onlyPiece = join.rows == 0 && heldBlankLines == 0 ? int(k) : -1;
        // Blank lines held at the end of the earlier pieces are followed by content now: rows of one empty cell.
        if (heldBlankLines > 0) {
            join.firstPieces.resize(1);
            sizes.resize(1);
            join.firstColumn.push_back({ -1, heldBlankLines });
            sizes[0] += heldBlankLines;
            join.rows += heldBlankLines;
            join.cells += heldBlankLines;
        }
        // A column the later piece never dropped goes on from the earlier pieces' one; the others start in the later
        // piece, as reading row by row would have dropped them at its row of fewest columns.
        const int keep = qMin(later.fewestColumns, int(sizes.size()));
        join.firstPieces.resize(std::size_t(later.table.size()));
        sizes.resize(std::size_t(later.table.size()));
        for (int i = 0; i < later.table.size(); ++i) {
            const int cells = later.table.at(i).size();
            if (i >= keep || sizes[std::size_t(i)] == 0) {
                join.firstPieces[std::size_t(i)] = int(k);
                sizes[std::size_t(i)] = cells;
                if (i == 0)
                    join.firstColumn = { { int(k), cells } };
            } else {
                sizes[std::size_t(i)] += cells;
                if (i == 0)
                    join.firstColumn.push_back({ int(k), cells });
            }
        }
        join.rows += later.rows;
        heldBlankLines = later.heldBlankLines;
    }
    return join;
}

// Moves the cells of one column of the table out of the pieces.
void takeColumn(const TextJoin &join, std::vector<TextPiece> &pieces, int index, QStringList &column)
{
    QVarLengthArray<TextJoin::Part, 16> parts;
    if (index == 0) {
        parts.append(join.firstColumn.data(), int(join.firstColumn.size()));
    } else {
        for (std::size_t k = std::size_t(join.firstPieces[std::size_t(index)]); k < pieces.size(); ++k) {
            if (pieces[k].rows > 0 && index < pieces[k].table.size())
                parts.append({ int(k), -1 });
        }
    }
    auto from = parts.cbegin();
    if (from != parts.cend() && from->piece >= 0)
        column.swap(pieces[std::size_t((from++)->piece)].table[index]);
    if (from == parts.cend())
        return;
    int total = column.size();
    for (auto part = from; part != parts.cend(); ++part)
        total += part->piece < 0 ? part->cells : pieces[std::size_t(part->piece)].table.at(index).size();
    column.reserve(total);
    // QList keeps a QString in place, one pointer each: the room the cells go to is made resident in one step.
    prefault(column.end().i, std::size_t(total - column.size()) * sizeof(QString));
    for (; from != parts.cend(); ++from) {
        if (from->piece < 0) {
            for (int i = 0; i < from->cells; ++i)
                column.append(QString());
            continue;
        }
        QStringList cells;
        cells.swap(pieces[std::size_t(from->piece)].table[index]);
        for (QString &cell : cells)
            appendTaken(column, std::move(cell));
    }
}

// The threads of a text file's read. The file is cut into a share per lane; a lane makes the rows of the lines that
// start in its share, reading them a chunk at a time (the same little memory over and over, where reading the whole
// file at once would first touch as many fresh pages as it has bytes). Then the lanes move the pieces' cells into the
// table's columns, a column at a time.
struct TextRead
{
    TextRead(int fd, qint64 size, int lanes, int chunk)
        : fd(fd)
        , size(size)
        , lanes(lanes)
        , chunk(chunk)
        , pieces(std::size_t(lanes))
    {
    }

    qint64 shareBegin(int i) const { return size * i / lanes; }

    // Lane i takes the lines that start at or after its share's beginning and before the next share's: lines start
    // where the file's text does (after a byte order mark) and after each line feed. False when the file cannot be
    // read, grows past the limit or makes too large a piece.
    bool readPiece(int i)
    {
        const qint64 begin = shareBegin(i);
        const qint64 stop = i + 1 < lanes ? shareBegin(i + 1) : std::numeric_limits<qint64>::max();
        PieceRows rows(&pieces[std::size_t(i)]);
        QByteArray buffer(chunk + 1, Qt::Uninitialized);
        qint64 at = i == 0 || begin <= 3 ? 0 : begin - 1; // in the file, of buffer[0]
        qint64 filled = 0; // bytes in the buffer
        qint64 line = 0; // where in the buffer the next line starts, -1 while looking for the first
        qint64 searched = 0; // the bytes from line up to here hold no line feed
        bool textStart = false; // the lane's first line is the first of the file
        bool lineFeedSeen = false;
        // More bytes after those in the buffer from line on: false at the end of the file, nothing when the file
        // cannot be read or has grown past the limit.
        const auto readMore = [&]() -> std::optional<bool> {
            if (line > 0) {
                filled -= line;
                std::memmove(buffer.data(), buffer.data() + line, std::size_t(filled));
                at += line;
                searched = qMax<qint64>(0, searched - line);
                line = 0;
            }
            if (buffer.size() < filled + chunk + 1)
                buffer.resize(int(filled + chunk + 1));
            const qint64 n = readAt(fd, buffer.data() + filled, chunk, at + filled);
            if (n < 0 || at + filled + n > ExternDataManage::MaxTextFileSize)
                return std::nullopt;
            filled += n;
            buffer.data()[filled] = '\0';
            return n > 0;
        };

        // The first line.
        if (at == 0) {
            // Enough bytes to tell a byte order mark, however small the chunks.
            for (std::optional<bool> more = true; *more && filled < 3;) {
                more = readMore();
                if (!more)
                    return false;
            }
            const qint64 text = filled >= 3 && std::memcmp(buffer.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
            textStart = i == 0 || begin <= text;
            line = textStart ? text : -1;
        } else {
            line = -1;
        }
        while (line < 0) {
            const qint64 from = qMax<qint64>(0, begin - 1 - at);
            const void *feed
                = from < filled ? std::memchr(buffer.data() + from, '\n', std::size_t(filled - from)) : nullptr;
            if (feed) {
                line = static_cast<const char *>(feed) - buffer.data() + 1;
                break;
            }
            line = filled; // none of it is needed
            const std::optional<bool> more = readMore();
            if (!more)
                return false;
            if (!*more)
                return true; // no line starts in the share
            line = -1;
        }

        const qint64 pieceEnd = qMin(stop, size);
        std::unique_ptr<HeapReserve> reserve;
        const qint64 firstLine = at + line;
        qint64 reservedTo = firstLine; // in the file: lines before it have their room
        const auto reserveAhead = [&](qint64 from) {
            if (from < reservedTo)
                return;
            const double perByte = from > firstLine ? 1.25 * double(rows.textRoom()) / double(from - firstLine)
                                                    : FirstTextRoomPerByte;
            const qint64 step = qBound<qint64>(0, pieceEnd - from, TextReserveStep);
            // The new room is taken before the last is given back, which would let the heap's top shrink between.
            reserve = std::make_unique<HeapReserve>(std::size_t(double(step) * perByte));
            reservedTo = from + step;
        };
        for (searched = line;;) {
            if (at + line >= stop)
                return true;
            // Whole lines in the buffer, up to the first that starts in the next share: a line feed at or after the
            // share's last byte ends the lane's lines.
            const char *const from = buffer.data() + qMax(searched, line);
            const char *const end = buffer.data() + filled;
            const qint64 last = stop - 1 - at;
            const void *feed = nullptr;
            if (last < filled) {
                const char *q = qMax<const char *>(from, buffer.data() + last);
                feed = std::memchr(q, '\n', std::size_t(end - q));
            }
            if (!feed)
                feed = memrchr(from, '\n', std::size_t(end - from));
            if (feed) {
                lineFeedSeen = true;
                const char *const wholeEnd = static_cast<const char *>(feed) + 1;
                reserveAhead(at + line);
                if (!rows.take(buffer.data() + line, wholeEnd, pieceEnd - (at + line)))
                    return false;
                searched = line = wholeEnd - buffer.data();
                continue;
            }
            searched = filled;
            const std::optional<bool> more = readMore();
            if (!more)
                return false;
            if (*more)
                continue;
            // The end of the file: the last line has no line feed. A file without a single line feed whose lines end
            // with a carriage return alone (as older Mac programs write them) would otherwise be one row with its
            // lines run together; the lane that holds the text's start then has all of it.
            if (textStart && !lineFeedSeen)
                std::replace(buffer.data() + line, buffer.data() + filled, '\r', '\n');
            return rows.take(buffer.data() + line, buffer.data() + filled, filled - line);
        }
    }

    // Plans the table once every piece is made; empty when the read has failed.
    void plan()
    {
        if (std::find(pieceMade.cbegin(), pieceMade.cend(), false) != pieceMade.cend())
            return;
        join = planTextJoin(pieces);
        if (join.cells > ExternDataManage::MaxTableCells)
            return;
        made = true;
        if (join.onlyPiece >= 0) {
            table = std::move(pieces[std::size_t(join.onlyPiece)].table);
            return;
        }
        table.resize(int(join.firstPieces.size()));
        columns = table.data();
        columnsToTake = table.size();
    }

    void takeColumns()
    {
        for (int i; (i = nextColumn++) < columnsToTake;)
            takeColumn(join, pieces, i, columns[i]);
    }

    // A lane's thread: its piece, then columns of the table once planned.
    void run(int i)
    {
        pieceMade[std::size_t(i)] = readPiece(i);
        piecesRead.release();
        planned.acquire();
        takeColumns();
    }

    const int fd;
    const qint64 size; // of the file when it was opened
    const int lanes;
    const int chunk;
    std::vector<TextPiece> pieces;
    std::vector<char> pieceMade = std::vector<char>(std::size_t(lanes), false);
    TextJoin join;
    QVector<QStringList> table;
    QStringList *columns = nullptr; // of the table, once planned
    int columnsToTake = 0;
    bool made = false; // planned: the pieces make a table
    std::atomic<int> nextColumn { 0 };
    QSemaphore piecesRead;
    QSemaphore planned;
};

} // namespace

ReadExternalFileErrorCode ExternDataManage::readTextFile(const QString &path, QVector<QStringList> &table, int *rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxTextFileSize)
        return ReadFailed;
    const int chunk = chosenChunk.load();
    TextRead read(file.handle(), file.size(), textLanes(file.size()), chunk > 0 ? chunk : 64 * 1024);
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<int> lanesHere { 0 }; // this thread's, and those of threads the system could not start
    for (int i = 1; i < read.lanes; ++i) {
        threads.emplace_back(QThread::create(&TextRead::run, &read, i));
        if (!startThread(threads.back().get())) {
            threads.pop_back();
            lanesHere.push_back(i);
        }
    }
    for (int i : lanesHere)
        read.pieceMade[std::size_t(i)] = read.readPiece(i);
    read.piecesRead.acquire(int(threads.size()));
    read.plan();
    read.planned.release(int(threads.size()));
    read.takeColumns();
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
    if (!read.made)
        return ReadFailed;
    table = std::move(read.table);
    *rows = read.join.rows;
    return ReadSuccess;
}

namespace {

// Builds the table from a sheet's cells while they are read, as long as they come in the order writers keep (rows
// ascending, cells ascending within a row): the columns are the cells of row 1 from column 1 up to the first gap,
// the lines the rows from 1 up to the first without a cell in column 1, and an absent cell inside them a blank.
// take() says when a cell is out of that order; the sheet must then be read the general way.
class OrderedSheetTable
{
public:
    enum Step { Taken, OutOfOrder, TooLarge };

    // The columns get room for the rows the sheet is expected to have (XlsxReader::expectedRows).
    explicit OrderedSheetTable(const XlsxReader &sheet)
        : m_sheet(sheet)
    {
    }

    Step take(XlsxReader::Cell &cell)
    {
        const int row = cell.row;
        const int column = cell.column;
        if (row < m_row || (row == m_row && column <= m_column))
            return OutOfOrder;
        if (row != m_row) {
            endLine();
            m_row = row;
            // Line n + 1 is row n + 1 when that row starts in column 1; the first row that does not ends the lines.
            m_inLine = !m_linesEnded && row == m_lines + 1 && column == 1;
            m_linesEnded = !m_inLine;
            if (m_inLine && qint64(++m_lines) * m_columns.size() > ExternDataManage::MaxTableCells)
                return TooLarge;
            if (m_inLine && m_lines > m_room)
                makeRoom();
        }
        m_column = column;
        if (row == 1) {
            // Row 1 makes the columns.
            if (column == m_columns.size() + 1 && m_inLine) {
                m_columns.append(QStringList());
                appendTaken(m_columns.last(), std::move(cell.value));
                m_filled = column;
            }
            return Taken;
        }
        if (m_inLine && column <= m_columns.size()) {
            for (; m_filled < column - 1; ++m_filled)
                m_columns[m_filled].append(m_blank);
            appendTaken(m_columns[column - 1], std::move(cell.value));
            m_filled = column;
        }
        return Taken;
    }

    // The sheet has ended: the lines taken, and the columns in table; 0 when it has no cell in row 1, column 1.
    int finish(QVector<QStringList> &table)
    {
        endLine();
        table.swap(m_columns);
        return table.isEmpty() ? 0 : m_lines;
    }

private:
    void endLine()
    {
        if (!m_inLine)
            return;
        for (; m_filled < m_columns.size(); ++m_filled)
            m_columns[m_filled].append(m_blank);
        m_filled = 0;
    }

    // Room for twice the lines at least, and for the lines the sheet's rows let expect, up to 16 times the room at
    // hand: the columns grow a few times, early, and room for lines that never come stays bounded. The room is made
    // resident in one step: a fault per page of the columns would cost more than filling them. Growing a column may
    // copy its cells into new room; that room is made resident first too.
    void makeRoom()
    {
        const qint64 least = qMax(m_room * 2, 64);
        const qint64 most = qMax<qint64>(
            least, qMin<qint64>(qint64(m_room) * 16, ExternDataManage::MaxTableCells / qMax(1, m_columns.size())));
        const qint64 expected = m_sheet.expectedRows();
        m_room = int(qBound(least, expected + expected / 16, most));
        for (QStringList &column : m_columns) {
            const HeapReserve room { std::size_t(m_room) * sizeof(QString) * 2 };
            column.reserve(m_room);
            prefault(column.end().i, std::size_t(m_room - column.size()) * sizeof(QString));
        }
    }

    const XlsxReader &m_sheet;
    QVector<QStringList> m_columns;
    const QString m_blank { QLatin1Char(' ') };
    int m_row = 0; // the last cell taken
    int m_column = 0;
    int m_lines = 0;
    int m_room = 0; // lines the columns have room for
    bool m_inLine = false; // the row at hand is a line of the table
    bool m_linesEnded = false;
    int m_filled = 0; // cells of the line at hand in the table
};

} // namespace

ReadExternalFileErrorCode ExternDataManage::readSpreadsheet(const QString &path, QVector<QStringList> &table, int *rows)
{
    XlsxReader sheet;
    {
        OrderedSheetTable ordered(sheet);
        OrderedSheetTable::Step step = OrderedSheetTable::Taken;
        const bool read = sheet.read(path, readLanes(), [&](XlsxReader::Cell &cell) {
            step = ordered.take(cell);
            return step == OrderedSheetTable::Taken;
        });
        if (read) {
            const int lines = ordered.finish(table);
            if (lines == 0)
                return ReadFailed;
            *rows = lines;
            return ReadSuccess;
        }
        if (step != OrderedSheetTable::OutOfOrder)
            return ReadFailed;
    }

    // The sheet is out of order: all of it is needed before the table can be made.
    table.clear();
    if (!sheet.open(path) || !sheet.hasCell(1, 1))
        return ReadFailed;

    int columns = 0;
    while (sheet.hasCell(1, columns + 1))
        ++columns;

    int lines = 0;
    while (sheet.hasCell(lines + 1, 1))
        ++lines;
    if (qint64(lines) * columns > MaxTableCells)
        return ReadFailed;

    const QString blank(QLatin1Char(' '));
    table.resize(columns);
    for (QStringList &column : table)
        column.reserve(lines);
    for (int r = 1; r <= lines; ++r) {
        for (int c = 1; c <= columns; ++c) {
            QStringList &column = table[c - 1];
            QString value;
            if (sheet.takeCellValue(r, c, &value))
                appendTaken(column, std::move(value));
            else
                column.append(blank);
        }
    }
    *rows = lines;
    return ReadSuccess;
}

void ExternDataManage::setReadLanes(int lanes)
{
    chosenLanes.store(qMax(0, lanes));
}

void ExternDataManage::setReadChunk(int bytes)
{
    chosenChunk.store(qBound(0, bytes, 1 << 24));
}

void ExternDataManage::appendRow(QVector<QStringList> &table, const QStringList &row)
{
    // The row decides the number of columns: extra columns go with their cells, new ones start empty.
    table.resize(row.size());
    for (int i = 0; i < row.size(); ++i)
        table[i].append(row.at(i));
}

int ExternDataManage::rowCount() const
{
    return m_datalist.isEmpty() ? 0 : m_datalist.first().size();
}

void ExternDataManage::setCurrentLine(int line)
{
    m_currentLine = line;
}

void ExternDataManage::loadCurrentLine(QGraphicsItem *item)
{
    if (!item || m_datalist.isEmpty() || m_datalist.first().isEmpty())
        return;
    const int column = m_externItemIDs.indexOf(item->data(DataKeyItemID).toString());
    if (column < 0 || column >= m_datalist.size())
        return;
    const QString text = cell(column, m_currentLine);

    if (item->type() == TextItemType) {
        auto *textItem = static_cast<GraphicsTextItem *>(item);
        textItem->m_storedText = textItem->toPlainText();
        textItem->setPlainText(text);
        textItem->refreshItemText();
        textItem->updatePrintHeadMask();
    } else if (item->type() == BarcodeItemType) {
        auto *barcode = static_cast<BarcodeItem *>(item);
        barcode->keepPreviousContent();
        barcode->setBarContent(text); // an empty cell leaves the barcode as it is
        barcode->update();
    }
}

void ExternDataManage::bindItem(QGraphicsItem *item)
{
    item->setData(DataKeyIsExtern, true);
    m_externItemIDs.append(item->data(DataKeyItemID).toString());
}

void ExternDataManage::unbindItem(QGraphicsItem *item)
{
    item->setData(DataKeyIsExtern, false);
    if (item->type() == TextItemType || item->type() == BarcodeItemType)
        m_externItemIDs.removeOne(item->data(DataKeyItemID).toString());
}

void ExternDataManage::moveExternItemUp(int index)
{
    ListOrder::moveUp(m_externItemIDs, index);
}

void ExternDataManage::moveExternItemDown(int index)
{
    ListOrder::moveDown(m_externItemIDs, index);
}

void ExternDataManage::clearBuffer()
{
    for (QStringList &column : m_datalist)
        column.clear();
}

void ExternDataManage::clearTable()
{
    m_datalist.clear();
}

QString ExternDataManage::cell(int column, int line) const
{
    if (column < 0 || column >= m_datalist.size() || line < 0 || line >= m_datalist.at(column).size())
        return CellError;
    return m_datalist.at(column).at(line);
}

bool ExternDataManage::nextLine()
{
    if (m_currentLine < m_endLine) {
        ++m_currentLine;
        return true;
    }
    return false;
}

QString ExternDataManage::rowText(int line) const
{
    QString text;
    for (int column = 0; column < m_datalist.size(); ++column)
        text += cell(column, line) + QLatin1Char(' ');
    return text.simplified();
}

void ExternDataManage::removeLine(int line)
{
    for (QStringList &column : m_datalist) {
        if (line >= 0 && line < column.size())
            column.removeAt(line);
    }
}

void ExternDataManage::removeFirstLine()
{
    removeLine(0);
}

void ExternDataManage::dequeueFirstLine()
{
    removeLine(0);
    emit dequeueData();
}

void ExternDataManage::checkSerialBuffer()
{
    const int rows = rowCount();
    if (rows < m_serialDataBufferSize) {
        QByteArray request;
        request.append(char(0x06));
        request.append(char(rows & 0xff));
        emit sendDataToPrintCtrl(request);
    }
}
