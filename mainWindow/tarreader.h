#ifndef TARREADER_H
#define TARREADER_H

#include <QByteArray>
#include <QString>

#include <archive.h>

struct archive_entry;

// Reads the entries of a gzip-compressed (or plain) tar archive with libarchive in two stages: one reader
// uncompresses the file, the other reads tar from what the first gives, so that every byte read for a header is
// counted. libarchive holds what a header says in memory (extended records, long names, and a sparse map region by
// region, about 12 bytes for each byte of the map): a header that would need more than the room it is given is
// refused before libarchive holds it.
class TarReader
{
public:
    // The most memory libarchive takes for a byte it reads for a header.
    static constexpr size_t MemoryPerHeaderByte = 16;

    // budget: the memory the room of each header is a part of, for the reason a header too large is given.
    explicit TarReader(size_t budget)
        : m_budget(budget)
    {
    }
    ~TarReader();
    TarReader(const TarReader &) = delete;
    TarReader &operator=(const TarReader &) = delete;

    // False, with the reason, when the file cannot be read as an archive.
    bool open(const QString &path, QString *problem);
    // The next header (the data of the entry before skipped), read within room bytes of memory; false (with the
    // reason, naming the entry before) for a damaged archive or a header too large. end: set at the end.
    bool nextHeader(archive_entry **entry, const QByteArray &previous, size_t room, bool *end, QString *problem);
    // The bytes the last header took to read, at least: with room for this many bytes of memory, it is read again.
    size_t lastHeaderRoom() const { return m_lastHeaderBytes * MemoryPerHeaderByte; }
    // The tar reader, for the data of the entry.
    archive *handle() const { return m_tar; }

    // Hands take(block, length, offset) the data of a regular file of size bytes block by block, as libarchive gives
    // it (the regions of a sparse file at their offsets); each block must begin after the one before and end within
    // the size, else a sparse map that does not fit its entry is refused. False, with the reason, on the first fault.
    template <typename Take> bool forEachBlock(la_int64_t size, QString *why, Take take);

private:
    static la_ssize_t read(archive *tar, void *reader, const void **buffer);
    QString errorOf(archive *a) const;
    bool damaged(QString *why) const;

    size_t m_budget;
    archive *m_gzip = nullptr;
    archive *m_tar = nullptr;
    // What the uncompressing reader gave last, served in slices so that a header is counted closely.
    const char *m_block = nullptr;
    size_t m_blockLeft = 0;
    bool m_inEntry = false; // a header was read, its data may be left
    bool m_counting = false;
    bool m_tooLarge = false;
    size_t m_headerBytes = 0;
    size_t m_headerLimit = 0;
    size_t m_lastHeaderBytes = 0;
};

template <typename Take> bool TarReader::forEachBlock(la_int64_t size, QString *why, Take take)
{
    la_int64_t end = 0;
    for (;;) {
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(m_tar, &block, &length, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return damaged(why);
        if (offset < end) {
            *why = QStringLiteral("sparse regions out of order or overlapping");
            return false;
        }
        if (offset > size || la_int64_t(length) > size - offset) {
            *why = QStringLiteral("a sparse region past the end of the file");
            return false;
        }
        end = offset + la_int64_t(length);
        if (!take(block, length, offset))
            return false;
    }
}

#endif // TARREADER_H
