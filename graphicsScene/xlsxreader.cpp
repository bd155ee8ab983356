#include "xlsxreader.h"

#include "heapreserve.h"
#include "prefault.h"
#include "startthread.h"
#include "worksheetscanner.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>
#include <QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

// The general XML reader keeps every open element: a part of nothing but nested elements, a few hundred KB packed,
// held a gigabyte. A part nested deeper than any real package fails instead.
constexpr int MaxXmlDepth = 256;

// Hands out at most `limit` bytes of its source; a source with more to give is marked as too large and cut off,
// so that a small package cannot unpack into an unbounded amount of XML.
class LimitedDevice : public QIODevice
{
public:
    LimitedDevice(QIODevice *source, qint64 limit)
        : m_source(source)
        , m_limit(limit)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }
    // Hands out at most `bytes` more.
    void limitFurther(qint64 bytes) { m_limit = qMin(m_limit, m_delivered + bytes); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 room = m_limit - m_delivered;
        if (room <= 0) {
            char probe;
            if (m_source->read(&probe, 1) > 0) {
                m_exceeded = true;
                return -1;
            }
            return 0;
        }
        const qint64 n = m_source->read(data, qMin(maxSize, room));
        if (n > 0)
            m_delivered += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    qint64 m_limit;
    qint64 m_delivered = 0;
    bool m_exceeded = false;
};

// Entities a part declares itself stand for this many characters at most (nested ones included), and the rest of
// such a part is read up to MaxBytesAfterEntities: a few KB of references to them would otherwise make gigabytes of
// text.
constexpr int MaxEntityExpansion = 256;
constexpr qint64 MaxBytesAfterEntities = 16 * 1024;

// Applies the limits above once a part's document type declaration is read; the reader reads from a LimitedDevice.
void limitEntities(QXmlStreamReader &xml)
{
    const QXmlStreamEntityDeclarations entities = xml.entityDeclarations();
    if (entities.isEmpty())
        return;
    for (const QXmlStreamEntityDeclaration &entity : entities) {
        if (entity.value().size() > MaxEntityExpansion) {
            xml.raiseError(QStringLiteral("an entity longer than %1 characters").arg(MaxEntityExpansion));
            return;
        }
    }
    static_cast<LimitedDevice *>(xml.device())->limitFurther(MaxBytesAfterEntities);
}

// QXmlStreamReader::readNext, keeping the depth of the open elements and the limits of entities; false at the end
// or an error.
bool readToken(QXmlStreamReader &xml, int &depth)
{
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement && ++depth > MaxXmlDepth)
        xml.raiseError(QStringLiteral("elements nested too deeply"));
    else if (token == QXmlStreamReader::EndElement)
        --depth;
    else if (token == QXmlStreamReader::DTD)
        limitEntities(xml);
    return !xml.hasError() && !xml.atEnd();
}

// QXmlStreamReader::skipCurrentElement within the depth limit.
void skipElement(QXmlStreamReader &xml)
{
    int depth = 1;
    while (depth > 0 && readToken(xml, depth)) {
    }
}

// Makes `name` the current part of the package and opens it in `file`; false when the part is missing, larger
// than sizeLimit (when given), or cannot be opened.
bool openPart(QuaZip &zip, const QString &name, QuaZipFile &file, QString *error, qint64 sizeLimit)
{
    if (!zip.setCurrentFile(name)) {
        *error = QStringLiteral("missing part %1").arg(name);
        return false;
    }
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || (sizeLimit >= 0 && info.uncompressedSize > quint64(sizeLimit))) {
        *error = QStringLiteral("part %1 is too large").arg(name);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open part %1").arg(name);
        return false;
    }
    return true;
}

// Opens one part of the package and runs `parse` over its XML; false when the part is missing, too large,
// not well formed or fails its checksum, or when `parse` itself refuses it.
bool parsePart(QuaZip &zip, const QString &name, const std::function<bool(QXmlStreamReader &)> &parse, QString *error)
{
    QuaZipFile file(&zip);
    if (!openPart(zip, name, file, error, XlsxReader::MaxPartSize))
        return false;
    LimitedDevice limited(&file, XlsxReader::MaxPartSize);
    QXmlStreamReader xml(&limited);
    xml.setEntityExpansionLimit(MaxEntityExpansion);
    bool ok = parse(xml);
    // Reading a part to its end lets the zip layer verify the checksum on close.
    if (ok && !xml.hasError()) {
        int depth = 0;
        while (!xml.atEnd() && readToken(xml, depth)) {
        }
    }
    if (limited.exceeded()) {
        *error = QStringLiteral("part %1 is too large").arg(name);
        ok = false;
    } else if (xml.hasError()) {
        *error = QStringLiteral("part %1: %2").arg(name, xml.errorString());
        ok = false;
    } else if (!ok && error->isEmpty()) {
        *error = QStringLiteral("part %1 is damaged").arg(name);
    }
    file.close();
    if (ok && file.getZipError() != UNZ_OK) {
        *error = QStringLiteral("part %1 is damaged").arg(name);
        ok = false;
    }
    return ok;
}

// The relationships of a part live in "<folder>/_rels/<file>.rels"; targets are relative to the part's folder.
QString relationshipsPath(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
}

QString resolveTarget(const QString &part, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return QDir::cleanPath(part.left(slash + 1) + target);
}

struct Relationship
{
    QString type;
    QString target;
};

bool readRelationships(QuaZip &zip, const QString &part, QHash<QString, Relationship> *rels, QString *error)
{
    return parsePart(
        zip, relationshipsPath(part),
        [&](QXmlStreamReader &xml) {
            int depth = 0;
            while (readToken(xml, depth)) {
                if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                    const QXmlStreamAttributes a = xml.attributes();
                    if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                        continue;
                    rels->insert(a.value(QLatin1String("Id")).toString(),
                        { a.value(QLatin1String("Type")).toString(),
                            resolveTarget(part, a.value(QLatin1String("Target")).toString()) });
                }
            }
            return true;
        },
        error);
}

QString targetOfType(const QHash<QString, Relationship> &rels, const QString &typeSuffix)
{
    for (const Relationship &r : rels) {
        if (r.type.endsWith(typeSuffix))
            return r.target;
    }
    return QString();
}

// Text of a string item (<si> or <is>): plain <t>, or the <t> of each rich-text run; phonetic runs are skipped.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText();
        } else if (xml.name() == QLatin1String("r")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText();
                else
                    skipElement(xml);
            }
        } else {
            skipElement(xml);
        }
    }
    return text;
}

// A number as Qt prints the double. Numbers that print as they are stored skip the conversion: plain integers of up
// to 15 digits, and decimals of up to 15 digits without trailing zeros, not below 0.0001 (smaller ones print with an
// exponent).
QString numberText(const char *raw, int size)
{
    const char *p = raw + (size > 0 && raw[0] == '-' ? 1 : 0);
    const char *end = raw + size;
    const char *integer = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    const int integerDigits = int(p - integer);
    bool plain = integerDigits > 0 && (integerDigits == 1 || *integer != '0');
    if (plain && p == end) {
        plain = integerDigits <= 15 && !(integer > raw && *integer == '0');
    } else if (plain && *p == '.') {
        const char *fraction = ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        const int fractionDigits = int(p - fraction);
        int zeros = 0;
        while (*integer == '0' && zeros < fractionDigits && fraction[zeros] == '0')
            ++zeros;
        plain = p == end && fractionDigits > 0 && end[-1] != '0' && integerDigits + fractionDigits <= 15 && zeros <= 3;
    } else {
        plain = false;
    }
    if (plain)
        return QString::fromLatin1(raw, size);
    const QString text = QString::fromUtf8(raw, size);
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number).toString() : text;
}

// Text from valid UTF-8: ASCII, as most is, converts faster as Latin-1, with the same result.
QString utf8Text(const char *text, int size)
{
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return QString::fromUtf8(text, size);
    }
    return QString::fromLatin1(text, size);
}

// The index of a shared string; -1 when it is none.
int sharedIndex(const char *raw, int size)
{
    if (size > 0 && size <= 9) {
        int index = 0;
        int i = 0;
        for (; i < size && raw[i] >= '0' && raw[i] <= '9'; ++i)
            index = index * 10 + (raw[i] - '0');
        if (i == size)
            return index;
    }
    bool ok = false;
    const int index = QString::fromUtf8(raw, size).toInt(&ok);
    return ok ? index : -1;
}

// Unpacks a source at most Pieces pieces ahead of the reader that takes them, on a thread of its own or on one that
// has nothing else to do meanwhile, so that unpacking and scanning overlap while the memory held stays bounded.
class PieceUnpacker
{
public:
    static constexpr int Pieces = 8;
    // zlib keeps the last 32 KiB of every call's output in its window: a small piece pays that copy over and over.
    static constexpr int PieceSize = 256 * 1024;
    // Room in front of each piece and a byte after it, so that the scanner reads it in place (WorksheetScanner).
    static constexpr int Room = 16 * 1024;

    explicit PieceUnpacker(QIODevice *source)
        : m_source(source)
        , m_buffer(new char[Pieces * Stride])
    {
        // Resident in one step: the unpacking thread would otherwise fault on each page of it.
        prefault(m_buffer.get(), Pieces * Stride);
    }
    ~PieceUnpacker()
    {
        stop();
        if (m_thread)
            m_thread->wait();
    }

    // Unpacks on a thread of its own.
    void start()
    {
        m_thread.reset(QThread::create([this] { unpack(); }));
        if (!startThread(m_thread.get()))
            over();
    }

    // Unpacks on the calling thread until the source ends or cannot be read, or the unpacking is stopped.
    void unpack()
    {
        QMutexLocker lock(&m_mutex);
        while (!m_stopped) {
            if (m_ready == Pieces) {
                // Woken when half the pieces are free, not for each one.
                m_changed.wait(&m_mutex);
                continue;
            }
            // Pieces after the ready ones are the reader's no longer.
            const int index = (m_first + m_ready) % Pieces;
            lock.unlock();
            const qint64 size = m_source->read(piece(index), PieceSize);
            lock.relock();
            m_sizes[index] = size;
            ++m_ready;
            m_changed.wakeAll();
            if (size <= 0)
                break;
        }
        lock.unlock();
        over();
    }

    // Gives back the piece taken before and waits for the next: the number of its bytes in *data, 0 at the end of
    // the source, -1 when it cannot be read or the unpacking has stopped.
    qint64 next(char **data)
    {
        QMutexLocker lock(&m_mutex);
        if (m_holding) {
            m_holding = false;
            m_first = (m_first + 1) % Pieces;
            if (--m_ready == Pieces / 2)
                m_changed.wakeAll();
        }
        while (m_ready == 0 && !m_over)
            m_changed.wait(&m_mutex);
        if (m_ready == 0)
            return -1;
        const qint64 size = m_sizes[m_first];
        m_holding = size > 0;
        *data = piece(m_first);
        return size;
    }

    // Stops the unpacking; it may still be under way when this returns.
    void stop()
    {
        QMutexLocker lock(&m_mutex);
        m_stopped = true;
        m_changed.wakeAll();
    }

    // Stops the unpacking and waits until it is over; it must have been started, or be about to be.
    void finish()
    {
        stop();
        QMutexLocker lock(&m_mutex);
        while (!m_over)
            m_changed.wait(&m_mutex);
    }

private:
    // Pieces start on cache lines of their own.
    static constexpr std::size_t Stride = (Room + PieceSize + 1 + 63) / 64 * 64;

    char *piece(int index) const { return m_buffer.get() + std::size_t(index) * Stride + Room; }

    void over()
    {
        QMutexLocker lock(&m_mutex);
        m_over = true;
        m_changed.wakeAll();
    }

    QIODevice *m_source;
    const std::unique_ptr<char[]> m_buffer;
    qint64 m_sizes[Pieces] = {};
    QMutex m_mutex;
    QWaitCondition m_changed;
    int m_first = 0; // the oldest ready piece
    int m_ready = 0;
    bool m_holding = false; // the reader has the first ready piece
    bool m_stopped = false;
    bool m_over = false; // the unpacking will touch neither the source nor the pieces again
    std::unique_ptr<QThread> m_thread;
};

// A part of the package, unpacked from the moment it is opened, on a thread of its own or on the one that calls
// unpack().
class PartPieces
{
public:
    enum Unpacking { OwnThread, CallerUnpacks };

    // Opens the part; scan() says so when it is missing, larger than sizeLimit (when given) or cannot be opened.
    PartPieces(QuaZip &zip, const QString &name, Unpacking unpacking, qint64 sizeLimit = -1)
        : m_file(&zip)
        , m_name(name)
        , m_sizeLimit(sizeLimit)
    {
        if (!openPart(zip, name, m_file, &m_error, sizeLimit))
            return;
        m_size = m_file.usize();
        m_unpacker.reset(new PieceUnpacker(&m_file));
        if (unpacking == OwnThread)
            m_unpacker->start();
    }

    // CallerUnpacks: unpacks on the calling thread while another scans, until the part ends or the scanning stops;
    // must be called once, also when nobody is to scan (stop() first then).
    void unpack()
    {
        if (m_unpacker)
            m_unpacker->unpack();
    }

    // The unpacked size the package gives for the part, which may be wrong; -1 when unknown.
    qint64 size() const { return m_size; }
    // The scanning thread: the bytes handed to the scanner so far.
    qint64 scanned() const { return m_scanned; }

    // Nobody is to scan the part.
    void stop()
    {
        if (m_unpacker)
            m_unpacker->stop();
    }

    // The part's pieces into the scanner, to its end; false when the part did not open, is damaged, is larger than
    // its limit or is refused by the scanner.
    bool scan(WorksheetScanner &scanner, QString *error)
    {
        if (!m_unpacker) {
            *error = m_error;
            return false;
        }
        qint64 total = 0;
        bool ok = true;
        for (;;) {
            char *piece = nullptr;
            const qint64 n = m_unpacker->next(&piece);
            if (n < 0) {
                *error = QStringLiteral("part %1 is damaged").arg(m_name);
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (m_sizeLimit >= 0 && total > m_sizeLimit) {
                *error = QStringLiteral("part %1 is too large").arg(m_name);
                ok = false;
                break;
            }
            m_scanned = total;
            if (!scanner.addData(piece, int(n), PieceUnpacker::Room)) {
                ok = false;
                break;
            }
        }
        m_unpacker->finish();
        if (ok && !scanner.finish())
            ok = false;
        if (!ok && error->isEmpty())
            *error = QStringLiteral("part %1: %2").arg(m_name, scanner.errorString());
        // When the whole part has been read, closing it verifies its checksum.
        m_file.close();
        if (ok && m_file.getZipError() != UNZ_OK) {
            *error = QStringLiteral("part %1 is damaged").arg(m_name);
            ok = false;
        }
        return ok;
    }

private:
    QuaZipFile m_file;
    const QString m_name;
    const qint64 m_sizeLimit;
    QString m_error;
    qint64 m_size = -1;
    qint64 m_scanned = 0;
    std::unique_ptr<PieceUnpacker> m_unpacker; // ends before the file closes
};

// The shared strings of a workbook, their bytes only (a lane makes the text of each when it first uses it), read on a
// thread of their own while the lanes take the sheet's cells. They are handed over a block at a time; a lane that
// needs a string not yet handed over waits for it.
class SharedStrings
{
public:
    SharedStrings()
        : m_blocks(new std::unique_ptr<Block>[MaxBlocks])
    {
    }

    // The reading thread: the next string; false once stopped, or when it differs from the one handed over before
    // a second reading.
    bool append(const char *text, int size)
    {
        if (m_appended < m_handedOver) {
            const char *given = nullptr;
            int givenSize = 0;
            at(m_appended++, &given, &givenSize);
            m_differ = givenSize != size || std::memcmp(given, text, std::size_t(size)) != 0;
            return !m_differ && !isStopped();
        }
        if (!m_filling) {
            // Room for as many bytes as the last block took, and a quarter more, made resident in one step: growing
            // step by step copies the bytes into fresh pages over and over.
            m_filling.reset(new Block);
            m_filling->bytes.reserve(m_lastBytes + m_lastBytes / 4);
            prefault(&m_filling->bytes[0], m_filling->bytes.capacity());
        }
        m_filling->bytes.append(text, std::size_t(size));
        m_filling->ends[m_filling->count++] = int(m_filling->bytes.size());
        ++m_appended;
        return m_filling->count < BlockStrings || handOver(false);
    }

    // The reading thread: all strings are read; false when a second reading found fewer than were handed over.
    bool end()
    {
        m_differ = m_differ || m_appended < m_handedOver;
        return !m_differ && handOver(true);
    }
    // The reading thread: a second reading found other strings than those handed over.
    bool differ() const { return m_differ; }

    // The reading thread: the strings are read again from the start (by the general XML reader, once the scanner has
    // given up); those handed over already must come the same way again.
    void readAgain()
    {
        m_filling.reset();
        m_appended = 0;
    }

    // Wakes and turns away every lane that waits.
    void stop()
    {
        QMutexLocker lock(&m_mutex);
        m_stopped = true;
        m_changed.wakeAll();
    }

    // A lane: the bytes of the string at index, once it is handed over; false when there is no such string or the
    // read has stopped.
    bool find(int index, const char **text, int *size)
    {
        if (index < 0)
            return false;
        if (index >= m_count.load(std::memory_order_acquire)) {
            QMutexLocker lock(&m_mutex);
            while (index >= m_count.load(std::memory_order_relaxed) && !m_ended && !m_stopped)
                m_changed.wait(&m_mutex);
            if (index >= m_count.load(std::memory_order_relaxed) || m_stopped)
                return false;
        }
        at(index, text, size);
        return true;
    }

private:
    static constexpr int BlockStrings = 4096;
    // A part within its size limit holds fewer string items than this: each takes 5 bytes at least, and what entities
    // of the part's own can make is limited (MaxEntityExpansion). More fail the read.
    static constexpr int MaxBlocks = int(XlsxReader::MaxPartSize / 5 / BlockStrings + 1);
    struct Block
    {
        std::string bytes; // UTF-8, one string after the other
        int ends[BlockStrings]; // where each ends in bytes
        int count = 0;
    };

    void at(int index, const char **text, int *size) const
    {
        const Block &block = *m_blocks[index / BlockStrings];
        const int i = index % BlockStrings;
        const int start = i > 0 ? block.ends[i - 1] : 0;
        *text = block.bytes.data() + start;
        *size = block.ends[i] - start;
    }

    bool isStopped()
    {
        QMutexLocker lock(&m_mutex);
        return m_stopped;
    }

    // Hands the block being filled over to the lanes; false once stopped or out of room.
    bool handOver(bool last)
    {
        QMutexLocker lock(&m_mutex);
        const int blocks = m_handedOver / BlockStrings;
        bool ok = !m_stopped;
        if (m_filling && ok) {
            ok = blocks < MaxBlocks;
            if (ok) {
                m_lastBytes = m_filling->bytes.size();
                m_handedOver += m_filling->count;
                m_blocks[blocks] = std::move(m_filling);
                m_count.store(m_handedOver, std::memory_order_release);
            }
        }
        m_ended = last;
        m_changed.wakeAll();
        return ok;
    }

    std::unique_ptr<std::unique_ptr<Block>[]> m_blocks; // handed over, never changed again
    std::unique_ptr<Block> m_filling; // the reading thread's
    int m_appended = 0; // the reading thread's: strings read
    int m_handedOver = 0; // the reading thread's: strings handed over
    bool m_differ = false; // the reading thread's
    std::size_t m_lastBytes = 0; // the reading thread's: of the block handed over last
    std::atomic<int> m_count { 0 }; // strings handed over, for the lanes
    QMutex m_mutex;
    QWaitCondition m_changed;
    bool m_ended = false;
    bool m_stopped = false;
};

// A lane's texts of the shared strings, made when first used: later cells share them. Room is made a block at a time
// where a string is used, so that a table of millions of strings of which the sheet uses a few takes little.
class MadeStrings
{
public:
    QString *at(int index)
    {
        const std::size_t place = std::size_t(index) / BlockSize;
        if (place >= m_blocks.size())
            m_blocks.resize(place + 1);
        std::unique_ptr<QString[]> &block = m_blocks[place];
        if (!block)
            block.reset(new QString[BlockSize]);
        return &block[std::size_t(index) % BlockSize];
    }

private:
    static constexpr std::size_t BlockSize = 1024;
    std::vector<std::unique_ptr<QString[]>> m_blocks;
};

// A cell as the scanning thread finds it: its place and kind, and its value's bytes in the batch (a shared string's
// index in place of them).
struct CellRecord
{
    int row;
    quint16 column;
    quint8 type; // WorksheetScanner::CellType
    int offset; // into the batch's bytes; for a shared string its index, -1 when that is no number
    int size;
};

// Cells as the scanning thread hands them over, and the texts a lane makes of them. New room in a batch is made
// resident in one step (prefault): the scanning thread fills batches at the pace of the unpacking, and a fault per
// page of them slowed it down by a third.
struct CellBatch
{
    static constexpr std::size_t Cells = 16384;
    static constexpr std::size_t Bytes = 1024 * 1024;
    CellBatch() { prefault(records.get(), Cells * sizeof(CellRecord)); }
    std::unique_ptr<CellRecord[]> records { new CellRecord[Cells] };
    std::size_t count = 0; // records filled
    std::string bytes;
    std::vector<QString> texts; // made by a lane, one per record
    bool full() const { return count >= Cells || bytes.size() >= Bytes; }
    void copy(const CellBatch &other)
    {
        std::copy_n(other.records.get(), other.count, records.get());
        count = other.count;
        if (bytes.capacity() < other.bytes.size()) {
            bytes.reserve(other.bytes.capacity());
            prefault(&bytes[0], bytes.capacity());
        }
        bytes.assign(other.bytes);
        if (texts.empty()) {
            texts.reserve(Cells);
            prefault(texts.data(), Cells * sizeof(QString));
            texts.resize(Cells);
        }
    }
    void clear()
    {
        for (std::size_t i = 0; i < count && i < texts.size(); ++i)
            texts[i] = QString();
        count = 0;
        bytes.clear();
    }
    std::size_t footprint() const
    {
        return Cells * sizeof(CellRecord) + bytes.capacity() + texts.capacity() * sizeof(QString);
    }
};

// Hands the batches the scanning thread fills to the lanes, each to the first lane free, and has them taken in order:
// the lane that has made the texts of a batch takes it once the batches before it are taken, while its cells are
// still in its cache. A batch is dropped (and its room used again) once taken; the scanning thread waits while
// MaxBytes are held. Whoever fails stops everyone, the reading of the shared strings too; the first failure's text
// is kept.
class CellQueue
{
public:
    static constexpr std::size_t MaxBytes = 16 * 1024 * 1024;

    explicit CellQueue(SharedStrings *strings)
        : m_strings(strings)
    {
    }

    // Hands a copy of the filled batch to the lanes, in the room of a dropped one when there is some; waits for room
    // first. False once stopped.
    bool push(const CellBatch &filled)
    {
        std::unique_ptr<CellBatch> batch;
        {
            QMutexLocker lock(&m_mutex);
            while (m_bytes >= MaxBytes && !m_stopped)
                m_changed.wait(&m_mutex);
            if (m_stopped)
                return false;
            if (!m_spare.empty()) {
                batch = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        if (!batch)
            batch.reset(new CellBatch);
        batch->copy(filled);
        QMutexLocker lock(&m_mutex);
        if (m_stopped)
            return false;
        m_bytes += batch->footprint();
        m_batches.push_back(std::move(batch));
        m_changed.wakeAll();
        return true;
    }

    void end()
    {
        QMutexLocker lock(&m_mutex);
        m_ended = true;
        m_changed.wakeAll();
    }

    void fail(const QString &error)
    {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_stopped)
                m_error = error;
            m_stopped = true;
            m_changed.wakeAll();
        }
        m_strings->stop();
    }

    bool stopped() const
    {
        QMutexLocker lock(&m_mutex);
        return m_stopped;
    }

    QString error() const
    {
        QMutexLocker lock(&m_mutex);
        return m_error;
    }

    // A lane: waits for the next batch whose texts no lane makes yet; null at the end of the sheet or once stopped.
    CellBatch *claim()
    {
        QMutexLocker lock(&m_mutex);
        while (!m_stopped && !m_ended && m_claimed - m_first >= qint64(m_batches.size()))
            m_changed.wait(&m_mutex);
        if (m_stopped || m_claimed - m_first >= qint64(m_batches.size()))
            return nullptr;
        return m_batches[std::size_t(m_claimed++ - m_first)].get();
    }

    // A lane has made the texts of batch: waits until the batches before it are taken; false once stopped.
    bool waitTurn(const CellBatch *batch)
    {
        QMutexLocker lock(&m_mutex);
        while (!m_stopped && m_batches.front().get() != batch)
            m_changed.wait(&m_mutex);
        return !m_stopped;
    }

    // The lane whose turn it was has taken its batch.
    void taken()
    {
        QMutexLocker lock(&m_mutex);
        std::unique_ptr<CellBatch> batch = std::move(m_batches.front());
        m_batches.pop_front();
        ++m_first;
        m_bytes -= batch->footprint();
        if (batch->bytes.capacity() <= CellBatch::Bytes * 2) {
            batch->clear();
            m_spare.push_back(std::move(batch));
        }
        m_changed.wakeAll();
    }

private:
    SharedStrings *m_strings;
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<std::unique_ptr<CellBatch>> m_batches; // not taken yet, oldest first
    std::vector<std::unique_ptr<CellBatch>> m_spare;
    qint64 m_first = 0; // the number of the oldest batch held
    qint64 m_claimed = 0; // the number of the first batch no lane has claimed
    std::size_t m_bytes = 0;
    bool m_ended = false;
    bool m_stopped = false;
    QString m_error;
};

// Reads a workbook's shared-string table (opened apart from the package the sheet is read from, so that both are
// read at once) into strings, on a thread of its own while the lanes take the sheet's cells.
void readSharedStrings(const QString &path, const QString &part, SharedStrings *strings, CellQueue *queue)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        queue->fail(QStringLiteral("not a zip package"));
        return;
    }
    // The scanner reads a table in a fraction of the time a general XML reader takes. What it does not take
    // (another encoding, a document type declaration) goes to the general reader, which decides.
    QString error;
    WorksheetScanner scanner([strings](const char *text, int size) { return strings->append(text, size); });
    bool ok = PartPieces(zip, part, PartPieces::OwnThread, XlsxReader::MaxPartSize).scan(scanner, &error);
    if (!ok && !queue->stopped()) {
        strings->readAgain();
        error.clear();
        ok = parsePart(
            zip, part,
            [strings](QXmlStreamReader &xml) {
                int depth = 0;
                while (readToken(xml, depth)) {
                    if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                        const QByteArray text = readStringItem(xml).toUtf8();
                        if (!strings->append(text.constData(), text.size()))
                            return false;
                        --depth; // the item's end
                    }
                }
                return true;
            },
            &error);
    }
    if (ok && strings->end())
        return;
    if (strings->differ())
        error = QStringLiteral("part %1 reads differently the second time").arg(part);
    else if (error.isEmpty())
        error = QStringLiteral("part %1 is damaged").arg(part);
    queue->fail(error);
}

// The scanning thread: the sheet's cells into batches for the lanes. It fills a batch of its own, which stays in its
// cache, and hands over copies: writing cell by cell into the room of a batch the lanes have read takes every line of
// it back from their caches, which made the scanning thread twice as slow.
void scanSheet(PartPieces *sheet, const QString &part, CellQueue *queue, std::atomic<qint64> *expectedRows)
{
    qint64 count = 0;
    QString error;
    CellBatch batch;
    WorksheetScanner scanner([&](const WorksheetScanner::Cell &cell) {
        if (count++ >= XlsxReader::MaxCells) {
            error = QStringLiteral("part %1 has more than %2 cells").arg(part, QString::number(XlsxReader::MaxCells));
            return false;
        }
        CellRecord &record = batch.records[batch.count++];
        record.row = cell.row;
        record.column = quint16(cell.column);
        record.type = quint8(cell.type);
        if (cell.type == WorksheetScanner::SharedStringCell) {
            record.offset = sharedIndex(cell.value, cell.size);
            record.size = 0;
        } else {
            record.offset = int(batch.bytes.size());
            record.size = cell.size;
            batch.bytes.append(cell.value, std::size_t(cell.size));
        }
        if (batch.full()) {
            if (!queue->push(batch))
                return false;
            batch.clear();
            // The rows the sheet has at the pace of those read so far.
            if (sheet->size() > 0 && sheet->scanned() > 0) {
                expectedRows->store(qint64(double(cell.row) * double(sheet->size()) / double(sheet->scanned())),
                    std::memory_order_relaxed);
            }
        }
        return true;
    });
    if (!sheet->scan(scanner, &error)) {
        queue->fail(error);
        return;
    }
    if (batch.count > 0 && !queue->push(batch))
        return;
    queue->end();
}

// The text of a cell that is no shared string.
QString cellText(WorksheetScanner::CellType type, const char *value, int size)
{
    switch (type) {
    case WorksheetScanner::BooleanCell: {
        static const QString trueText = QVariant(true).toString();
        static const QString falseText = QVariant(false).toString();
        return (size == 1 ? value[0] == '1' : QString::fromUtf8(value, size).trimmed() == QLatin1String("1"))
            ? trueText
            : falseText;
    }
    case WorksheetScanner::NumberCell:
        return numberText(value, size);
    case WorksheetScanner::SharedStringCell:
    case WorksheetScanner::TextCell:
        break;
    }
    return utf8Text(value, size); // str (formula text), inlineStr, e (error text), d (date)
}

// Makes the texts of a batch's cells; false when a shared string is not in the table. A shared string's text is made
// at its first use and shared by the later cells. The room the new texts take is made resident first, in one step.
bool makeTexts(CellBatch &batch, SharedStrings &strings, MadeStrings &made)
{
    // Shared strings used for the first time are marked until their texts are made.
    static const QString pending = QStringLiteral("pending");
    std::size_t room = 0;
    for (std::size_t i = 0; i < batch.count; ++i) {
        const CellRecord &record = batch.records[i];
        if (record.type != WorksheetScanner::SharedStringCell) {
            room += HeapReserve::textRoom(record.size);
            continue;
        }
        const char *value = nullptr;
        int size = 0;
        // Waits until the string is read.
        if (!strings.find(record.offset, &value, &size))
            return false;
        QString &text = *made.at(record.offset);
        if (text.isNull() && size > 0) {
            room += HeapReserve::textRoom(size);
            text = pending;
        }
    }
    const HeapReserve reserve { room };
    for (std::size_t i = 0; i < batch.count; ++i) {
        const CellRecord &record = batch.records[i];
        if (record.type == WorksheetScanner::SharedStringCell) {
            QString &text = *made.at(record.offset);
            const char *value = nullptr;
            int size = 0;
            if (text.isSharedWith(pending) && strings.find(record.offset, &value, &size))
                text = utf8Text(value, size);
            batch.texts[i] = text;
        } else {
            batch.texts[i]
                = cellText(WorksheetScanner::CellType(record.type), batch.bytes.data() + record.offset, record.size);
        }
    }
    return true;
}

// One lane: makes the texts of the batches it gets to first, and takes their cells in turn.
void runLane(CellQueue *queue, const QString &part, SharedStrings *strings, const XlsxReader::CellTaker &take)
{
    MadeStrings made;
    XlsxReader::Cell cell {};
    while (CellBatch *batch = queue->claim()) {
        if (!makeTexts(*batch, *strings, made)) {
            queue->fail(QStringLiteral("part %1: shared string index out of range").arg(part));
            return;
        }
        if (!queue->waitTurn(batch))
            return;
        for (std::size_t i = 0; i < batch->count; ++i) {
            const CellRecord &record = batch->records[i];
            cell.row = record.row;
            cell.column = record.column;
            cell.value.swap(batch->texts[i]);
            if (!take(cell)) {
                queue->fail(QStringLiteral("part %1: a cell that cannot be taken").arg(part));
                return;
            }
        }
        queue->taken();
    }
}

} // namespace

bool XlsxReader::fail(const QString &error)
{
    m_error = error;
    m_cells = {};
    m_sheetName.clear();
    return false;
}

bool XlsxReader::open(const QString &path)
{
    m_cells = {};
    m_cellHint = 0;
    bool sorted = true;
    const bool ok = readSheet(
        path, 1,
        [this, &sorted](Cell &cell) {
            if (!m_cells.empty()) {
                const Cell &last = m_cells.back();
                if (last.row > cell.row || (last.row == cell.row && last.column >= cell.column))
                    sorted = false;
            }
            m_cells.push_back(std::move(cell));
            return true;
        },
        &m_cells);
    if (!ok)
        return fail(m_error);

    if (!sorted) {
        // Writers keep rows and cells in order; put an unusual file in order too (a later duplicate wins).
        std::stable_sort(m_cells.begin(), m_cells.end(),
            [](const Cell &a, const Cell &b) { return a.row < b.row || (a.row == b.row && a.column < b.column); });
        std::vector<Cell> unique;
        unique.reserve(m_cells.size());
        for (Cell &c : m_cells) {
            if (!unique.empty() && unique.back().row == c.row && unique.back().column == c.column)
                unique.back() = std::move(c);
            else
                unique.push_back(std::move(c));
        }
        m_cells = std::move(unique);
    }
    return true;
}

bool XlsxReader::read(const QString &path, int lanes, const CellTaker &take)
{
    m_cells = {};
    m_cellHint = 0;
    return readSheet(path, qBound(1, lanes, 16), take, nullptr) || fail(m_error);
}

bool XlsxReader::readSheet(const QString &path, int lanes, const CellTaker &take, std::vector<Cell> *cells)
{
    m_expectedRows.store(0, std::memory_order_relaxed);
    m_error.clear();
    m_sheetName.clear();

    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("not a zip package"));

    QString error;

    // The workbook is the package's office document; "xl/workbook.xml" when the package does not say.
    QString workbook = QStringLiteral("xl/workbook.xml");
    if (zip.setCurrentFile(QStringLiteral("_rels/.rels"))) {
        QHash<QString, Relationship> packageRels;
        if (!readRelationships(zip, QString(), &packageRels, &error))
            return fail(error);
        const QString named = targetOfType(packageRels, QStringLiteral("/officeDocument"));
        if (!named.isEmpty())
            workbook = named;
    }

    QString sheetId;
    if (!parsePart(
            zip, workbook,
            [&](QXmlStreamReader &xml) {
                int depth = 0;
                while (readToken(xml, depth)) {
                    if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                        for (const QXmlStreamAttribute &a : xml.attributes()) {
                            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                                sheetId = a.value().toString();
                        }
                        m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
                        return true;
                    }
                }
                return true;
            },
            &error))
        return fail(error);
    if (sheetId.isEmpty())
        return fail(QStringLiteral("the workbook has no sheet"));

    QHash<QString, Relationship> workbookRels;
    if (!readRelationships(zip, workbook, &workbookRels, &error))
        return fail(error);
    const QString sheetPart = workbookRels.value(sheetId).target;
    if (sheetPart.isEmpty() || sheetPart.startsWith(QLatin1String("..")))
        return fail(QStringLiteral("the first sheet cannot be found"));
    const QString sharedPart = targetOfType(workbookRels, QStringLiteral("/sharedStrings"));

    // Room for the cells the sheet's size suggests (a cell takes some 24 bytes of XML at least), up to a bound:
    // growing the list step by step would copy it over and over.
    QuaZipFileInfo64 sheetInfo;
    if (cells && zip.setCurrentFile(sheetPart) && zip.getCurrentFileInfo(&sheetInfo))
        cells->reserve(std::size_t(qMin<quint64>(sheetInfo.uncompressedSize / 24, 1024 * 1024)));

    // This thread unpacks the sheet, which another scans; the shared strings are read on a third, while the lanes
    // make the texts of the cells and take them. Once the sheet is unpacked, this thread joins the lanes. Starting a
    // thread takes long enough to hold up the unpacking and the scanning: the thread that reads the shared strings
    // starts the lanes (the scanning thread when there are none).
    PartPieces sheet(zip, sheetPart, PartPieces::CallerUnpacks);
    SharedStrings sharedStrings;
    CellQueue queue(&sharedStrings);
    std::vector<std::unique_ptr<QThread>> laneThreads;
    for (int lane = 0; lane < lanes; ++lane) {
        laneThreads.emplace_back(
            QThread::create(runLane, &queue, std::cref(sheetPart), &sharedStrings, std::cref(take)));
    }
    const auto startLanes = [&] {
        for (const std::unique_ptr<QThread> &thread : laneThreads) {
            if (!startThread(thread.get()))
                queue.fail(QStringLiteral("cannot start a thread"));
        }
    };
    const std::unique_ptr<QThread> scanning(QThread::create([&] {
        if (sharedPart.isEmpty())
            startLanes();
        scanSheet(&sheet, sheetPart, &queue, &m_expectedRows);
    }));
    std::unique_ptr<QThread> strings;
    if (sharedPart.isEmpty()) {
        sharedStrings.end();
    } else {
        strings.reset(QThread::create([&] {
            startLanes();
            readSharedStrings(path, sharedPart, &sharedStrings, &queue);
        }));
    }
    if (!startThread(scanning.get()) || (strings && !startThread(strings.get()))) {
        queue.fail(QStringLiteral("cannot start a thread"));
        sheet.stop();
    }
    sheet.unpack();
    runLane(&queue, sheetPart, &sharedStrings, take);

    scanning->wait();
    if (strings)
        strings->wait();
    for (const std::unique_ptr<QThread> &thread : laneThreads)
        thread->wait();
    return !queue.stopped() || fail(queue.error());
}

const XlsxReader::Cell *XlsxReader::findCell(int row, int column) const
{
    // Callers walk the sheet cell by cell or row by row, so try the cell last looked at and the few after it first.
    const int count = int(m_cells.size());
    for (int candidate = m_cellHint; candidate < count && candidate <= m_cellHint + 16; ++candidate) {
        const Cell &c = m_cells[std::size_t(candidate)];
        if (c.row == row && c.column == column) {
            m_cellHint = candidate;
            return &c;
        }
        if (c.row > row || (c.row == row && c.column > column))
            break;
    }
    const auto it = std::lower_bound(m_cells.cbegin(), m_cells.cend(), std::make_pair(row, column),
        [](const Cell &c, const std::pair<int, int> &at) {
            return c.row < at.first || (c.row == at.first && c.column < at.second);
        });
    if (it == m_cells.cend() || it->row != row || it->column != column)
        return nullptr;
    m_cellHint = int(it - m_cells.cbegin());
    return &*it;
}

bool XlsxReader::hasCell(int row, int column) const
{
    return findCell(row, column) != nullptr;
}

QString XlsxReader::cellValue(int row, int column) const
{
    const Cell *cell = findCell(row, column);
    return cell ? cell->value : QString();
}

bool XlsxReader::takeCellValue(int row, int column, QString *value)
{
    const Cell *cell = findCell(row, column);
    if (!cell)
        return false;
    value->swap(m_cells[std::size_t(cell - m_cells.data())].value);
    return true;
}
