/*
 * Builds tar archives block by block for tests, either gzip-compressed into a file through zlib or
 * appended uncompressed to a caller's QByteArray. Every entry passes through headerBlock and
 * putHeader, which fill a 512-byte ustar header and stamp its checksum. Every byte ends in raw,
 * which counts m_written so endFile can pad content to the next block boundary. File content
 * follows the order beginFile, write calls, endFile, with m_pending tracking how much of the
 * declared size is left. Pax headers and the four sparse layouts reuse these steps, and close
 * appends the two zero blocks that end the archive.
 */
#include "targzwriter.h"

#include <QFile>

#include <cstring>
#include <zlib.h>

namespace {

// Writes value as zero-padded octal in length-1 characters followed by a NUL, as tar numeric
// fields are laid out; putOctal(f, 8, 0644) gives "0000644" and a NUL.
void putOctal(char *field, int length, qint64 value)
{
    const QByteArray digits = QByteArray::number(value, 8).rightJustified(length - 1, '0');
    std::memcpy(field, digits.constData(), size_t(length - 1));
    field[length - 1] = '\0';
}

// One pax record: its length (counting itself), the key and the value.
QByteArray paxRecord(const QByteArray &key, const QByteArray &value)
{
    const QByteArray body = ' ' + key + '=' + value + '\n';
    int length = body.size() + 1;
    // The length counts its own digits, so it is searched for: the body " path=a\n" is 8 bytes,
    // and 9 fits with one digit, giving "9 path=a\n"; a 9-byte body tries 10, which needs two
    // digits, and settles on 11.
    while (QByteArray::number(length).size() + body.size() != length)
        ++length;
    return QByteArray::number(length) + body;
}

} // namespace

TarGzWriter::TarGzWriter(const QString &path, int level)
{
    // A zlib mode string such as "wb6": write, binary, at the given compression level.
    const QByteArray mode = "wb" + QByteArray::number(level);
    m_gz = gzopen(QFile::encodeName(path).constData(), mode.constData());
    // When gzopen fails, m_gz stays null and isOpen reports false.
    if (m_gz)
        gzbuffer(m_gz, 256 * 1024);
}

// Nothing is compressed here; the caller's array receives every byte until close, so it has to
// outlive that call.
TarGzWriter::TarGzWriter(QByteArray *tar)
    : m_tar(tar)
{
}

TarGzWriter::~TarGzWriter()
{
    // close returns early once the writer is closed, so the end blocks are written only once.
    close();
}

void TarGzWriter::raw(const char *data, qint64 size)
{
    // m_written counts every byte handed in, in both modes, and is the only basis endFile has for
    // block padding.
    m_written += qMax<qint64>(size, 0);
    if (m_tar && size > 0)
        m_tar->append(data, int(size));
    while (m_gz && size > 0) {
        // gzwrite takes an unsigned length and returns an int, so the data goes in pieces of at
        // most 1 << 30 bytes, which keeps each count within int.
        const unsigned chunk = unsigned(qMin<qint64>(size, 1 << 30));
        if (gzwrite(m_gz, data, chunk) != int(chunk)) {
            m_ok = false;
            return;
        }
        data += chunk;
        size -= chunk;
    }
}

void TarGzWriter::header(const QByteArray &name, char type, qint64 size, int mode, const QByteArray &link)
{
    putHeader(headerBlock(name, type, size, mode, link));
}

TarGzWriter::Block TarGzWriter::headerBlock(
    const QByteArray &name, char type, qint64 size, int mode, const QByteArray &link)
{
    // A name over 100 bytes is first written as a GNU long-name entry, "././@LongLink" of type
    // 'L', whose data is the name plus a NUL. The header built here keeps only the first 100
    // bytes. This entry is written at once, so nothing may be written between headerBlock and
    // putHeader.
    if (name.size() > 100) {
        const QByteArray longName = name + '\0';
        header("././@LongLink", 'L', longName.size(), 0, QByteArray());
        raw(longName.constData(), longName.size());
        const char zeros[512] = {};
        // A 150-byte name gives 151 bytes and 361 zeros; a multiple of 512 gives 0 through the
        // outer % 512.
        raw(zeros, (512 - longName.size() % 512) % 512);
    }
    Block block = {};
    char *fields = block.data();
    std::memcpy(fields, name.constData(), size_t(qMin(name.size(), 100)));
    // The ustar fields sit at fixed offsets: mode, uid and gid (both zero), size, then an mtime
    // that is a constant, so the same calls always give the same bytes.
    putOctal(fields + 100, 8, mode);
    putOctal(fields + 108, 8, 0);
    putOctal(fields + 116, 8, 0);
    putOctal(fields + 124, 12, size);
    putOctal(fields + 136, 12, 1700000000);
    fields[156] = type;
    std::memcpy(fields + 157, link.constData(), size_t(qMin(link.size(), 100)));
    // The POSIX ustar magic with its NUL, then version "00"; addOldSparseFile overwrites both.
    std::memcpy(fields + 257, "ustar", 6);
    std::memcpy(fields + 263, "00", 2);
    return block;
}

void TarGzWriter::putHeader(Block block)
{
    char *fields = block.data();
    // Tar computes the checksum with its own eight-byte field read as spaces.
    std::memset(fields + 148, ' ', 8);
    unsigned sum = 0;
    for (const char c : block)
        sum += static_cast<unsigned char>(c);
    // The checksum is stored as six octal digits and a NUL, followed by a space at byte 155.
    putOctal(fields + 148, 7, sum);
    fields[155] = ' ';
    raw(block.data(), qint64(block.size()));
}

void TarGzWriter::addFile(const QByteArray &name, const QByteArray &content, int mode)
{
    // The declared size is the exact content size, so m_pending returns to zero before endFile.
    beginFile(name, content.size(), mode);
    write(content.constData(), content.size());
    endFile();
}

void TarGzWriter::addDirectory(const QByteArray &name, int mode)
{
    // Type '5' is a directory with no data blocks.
    header(name, '5', 0, mode, QByteArray());
}

void TarGzWriter::addSymlink(const QByteArray &name, const QByteArray &target)
{
    // Type '2' keeps the symlink target in the link field; no data follows.
    header(name, '2', 0, 0777, target);
}

void TarGzWriter::addHardLink(const QByteArray &name, const QByteArray &target)
{
    // Type '1' names the earlier entry in the link field.
    header(name, '1', 0, 0644, target);
}

void TarGzWriter::addSpecial(const QByteArray &name, char type)
{
    header(name, type, 0, 0600, QByteArray());
}

void TarGzWriter::addPaxRecord(const QByteArray &key, const QByteArray &value)
{
    addPaxHeader(paxRecord(key, value));
}

void TarGzWriter::addPaxHeader(const QByteArray &records)
{
    // Type 'x' applies its records to the entry after it. header leaves m_pending alone, so it is
    // set here to the record size for endFile.
    header("PaxHeaders/entry", 'x', records.size(), 0644, QByteArray());
    m_pending = records.size();
    write(records.constData(), records.size());
    endFile();
}

void TarGzWriter::addSparseFile(const QByteArray &name, qint64 size, const QVector<Region> &regions, Sparse format)
{
    if (format == Sparse::OldGnu) {
        addOldSparseFile(name, size, regions);
        return;
    }
    QByteArray map;
    QByteArray data;
    for (const Region &region : regions) {
        // Each region adds "offset,length,"; chop drops the last comma and does nothing when there
        // are no regions.
        map += QByteArray::number(region.offset) + ',' + QByteArray::number(region.data.size()) + ',';
        data += region.data;
    }
    map.chop(1);
    QByteArray records;
    const auto record
        = [&records](const QByteArray &key, const QByteArray &value) { records += paxRecord(key, value); };
    // For regions (0, "abc") and (4096, "de"), the map is "0,3,4096,2" and the lines are
    // "2\n0\n3\n4096\n2\n". That is 14 bytes, plus 498 NULs, so the region data starts at byte
    // 512.
    if (format == Sparse::Gnu10) {
        record("GNU.sparse.major", "1");
        record("GNU.sparse.minor", "0");
        record("GNU.sparse.name", name);
        record("GNU.sparse.realsize", QByteArray::number(size));
        // The map leads the data, one number a line, padded to a whole block.
        QByteArray lines = QByteArray::number(regions.size()) + '\n';
        if (!map.isEmpty())
            lines += map.replace(',', '\n') + '\n';
        lines += QByteArray((512 - lines.size() % 512) % 512, '\0');
        data.prepend(lines);
    } else {
        record("GNU.sparse.size", QByteArray::number(size));
        record("GNU.sparse.numblocks", QByteArray::number(regions.size()));
        record("GNU.sparse.name", name);
        if (format == Sparse::Gnu01) {
            record("GNU.sparse.map", map);
        } else {
            // In format 0.0, one offset/numbytes pair is written per region, in the order given.
            for (const Region &region : regions) {
                record("GNU.sparse.offset", QByteArray::number(region.offset));
                record("GNU.sparse.numbytes", QByteArray::number(region.data.size()));
            }
        }
    }
    // The data entry's size is the bytes stored, with the map block included for 1.0, never the
    // full size passed in.
    addPaxHeader(records);
    beginFile("GNUSparseFile.0/" + name, data.size());
    write(data.constData(), data.size());
    endFile();
}

void TarGzWriter::addOldSparseFile(const QByteArray &name, qint64 size, const QVector<Region> &regions)
{
    // A region: its offset and its length in 12 octal digits each; a negative size in base 256.
    const auto putRegion = [](char *at, const Region &region) {
        putOctal(at, 12, region.offset);
        putOctal(at + 12, 12, region.data.size());
    };
    QByteArray data;
    for (const Region &region : regions)
        data += region.data;
    // The 'S' header declares only the stored bytes as its size.
    Block block = headerBlock(name, 'S', data.size(), 0644, QByteArray());
    char *fields = block.data();
    // The old GNU marker: "ustar", two spaces and a NUL across the 8 bytes of magic and version.
    std::memcpy(fields + 257, "ustar  ", 8);
    int next = 0;
    // The first four regions go at offset 386, 24 bytes each (offset and length).
    for (; next < 4 && next < regions.size(); ++next)
        putRegion(fields + 386 + 24 * next, regions.at(next));
    // Byte 482 says whether extension blocks follow the header.
    fields[482] = next < regions.size() ? 1 : 0;
    if (size >= 0) {
        putOctal(fields + 483, 12, size);
    } else {
        for (int i = 0; i < 12; ++i)
            fields[494 - i] = char(i < 8 ? quint64(size) >> (8 * i) : 0xff);
    }
    // The sparse fields are filled in before putHeader, so the checksum covers them.
    putHeader(block);
    // Each extension block holds 21 regions (504 bytes) and a flag at 504 for another block.
    // Thirty regions give 4 in the header, 21 in one block flagged 1, and 5 in a last block
    // flagged 0.
    while (next < regions.size()) {
        QByteArray extension(512, '\0');
        for (int i = 0; i < 21 && next < regions.size(); ++i, ++next)
            putRegion(extension.data() + 24 * i, regions.at(next));
        extension[504] = next < regions.size() ? 1 : 0;
        raw(extension.constData(), extension.size());
    }
    // No beginFile ran, so m_pending is set here to the stored size.
    m_pending = data.size();
    write(data.constData(), data.size());
    endFile();
}

void TarGzWriter::beginFile(const QByteArray &name, qint64 size, int mode)
{
    header(name, '0', size, mode, QByteArray());
    m_pending = size;
}

void TarGzWriter::write(const char *data, qint64 size)
{
    raw(data, size);
    // m_pending goes negative when more is written than was declared; endFile checks for this.
    m_pending -= size;
}

void TarGzWriter::endFile()
{
    const char zeros[512] = {};
    // Only writing too much is flagged; writing too little goes unnoticed here, and the padding
    // still realigns to a block.
    if (m_pending < 0)
        m_ok = false;
    m_pending = 0;
    // pad the content to whole blocks: the header was written on a block boundary
    raw(zeros, (512 - m_written % 512) % 512);
}

bool TarGzWriter::close()
{
    if (!isOpen())
        return m_ok;
    const char zeros[1024] = {};
    // Two zero blocks mark the end of the archive.
    raw(zeros, sizeof zeros);
    if (m_gz)
        m_ok = gzclose(m_gz) == Z_OK && m_ok;
    m_gz = nullptr;
    // Nulling both makes isOpen false, so the destructor and any later close return the stored
    // result.
    m_tar = nullptr;
    return m_ok;
}
