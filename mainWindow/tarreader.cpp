/*
 * Reads tar in two libarchive stages. m_gzip passes the file through the gzip filter as a single
 * raw entry. m_tar reads tar from that entry through the static read callback, which serves
 * m_gzip's data blocks in slices of at most SliceSize. While nextHeader has counting on, read adds
 * each slice to m_headerBytes and fails once the total passes the limit, with m_tooLarge set. open
 * must succeed before nextHeader, handle or forEachBlock are used.
 */
#include "tarreader.h"

#include "tarnames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace {

constexpr size_t ReadBlockSize = 64 * 1024;
// The most the tar reader gets at once: a header is counted to within this many bytes.
constexpr size_t SliceSize = 16 * 1024;

} // namespace

// open makes both readers before it checks anything, so either may exist after a failed open; each
// is freed only when archive_read_new gave it.
TarReader::~TarReader()
{
    if (m_tar)
        archive_read_free(m_tar);
    if (m_gzip)
        archive_read_free(m_gzip);
}

QString TarReader::errorOf(archive *a) const
{
    const char *message = a ? archive_error_string(a) : nullptr;
    return message ? QString::fromLocal8Bit(message) : QStringLiteral("unknown error");
}

bool TarReader::damaged(QString *why) const
{
    return TarNames::fail(why, QStringLiteral("damaged archive: ") + errorOf(m_tar));
}

bool TarReader::open(const QString &path, QString *problem)
{
    m_gzip = archive_read_new();
    m_tar = archive_read_new();
    archive_entry *stream = nullptr;
    // Warnings: gzip may be read through the gzip program.
    const bool uncompressing = m_gzip && archive_read_support_filter_gzip(m_gzip) >= ARCHIVE_WARN
        && archive_read_support_format_raw(m_gzip) == ARCHIVE_OK
        && archive_read_open_filename(m_gzip, QFile::encodeName(path).constData(), ReadBlockSize) == ARCHIVE_OK
        && archive_read_next_header(m_gzip, &stream) == ARCHIVE_OK;
    // The raw format gives one entry holding the whole uncompressed file; its header has to be
    // read here before read can take data blocks from it.
    if (!uncompressing)
        return TarNames::fail(problem, QStringLiteral("cannot read the archive: ") + errorOf(m_gzip));
    // this is the client data handed back to read; no open, skip or close callbacks are given.
    if (!m_tar || archive_read_support_format_tar(m_tar) != ARCHIVE_OK
        || archive_read_open2(m_tar, this, nullptr, &TarReader::read, nullptr, nullptr) != ARCHIVE_OK)
        return TarNames::fail(problem, QStringLiteral("cannot read the archive: ") + errorOf(m_tar));
    return true;
}

la_ssize_t TarReader::read(archive *tar, void *reader, const void **buffer)
{
    auto *self = static_cast<TarReader *>(reader);
    // A block from m_gzip is fetched only once the slices of the last one are used up.
    if (self->m_blockLeft == 0) {
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(self->m_gzip, &block, &length, &offset);
        // Returning 0 tells the tar reader its input has ended.
        if (status == ARCHIVE_EOF)
            return 0;
        if (status != ARCHIVE_OK) {
            archive_set_error(tar, archive_errno(self->m_gzip), "%s", qPrintable(self->errorOf(self->m_gzip)));
            return ARCHIVE_FATAL;
        }
        self->m_block = static_cast<const char *>(block);
        self->m_blockLeft = length;
    }
    const size_t length = std::min(self->m_blockLeft, SliceSize);
    if (self->m_counting) {
        self->m_headerBytes += length;
        // One slice is allowed beyond the limit, since the last slice counted may hold bytes past
        // the header. Example: room 1 MiB gives a limit of 64 KiB, so the read fails once more
        // than 80 KiB is counted.
        if (self->m_headerBytes > self->m_headerLimit + SliceSize) {
            self->m_tooLarge = true;
            archive_set_error(tar, ENOMEM, "header too large");
            return ARCHIVE_FATAL;
        }
    }
    *buffer = self->m_block;
    self->m_block += length;
    self->m_blockLeft -= length;
    return la_ssize_t(length);
}

bool TarReader::nextHeader(archive_entry **entry, const QByteArray &previous, size_t room, bool *end, QString *problem)
{
    const QString where
        = previous.isNull() ? QStringLiteral("at its start") : QStringLiteral("after ") + TarNames::quoted(previous);
    // The data left of the entry before is read through uncounted.
    int status = m_inEntry ? archive_read_data_skip(m_tar) : ARCHIVE_OK;
    // Counting covers only archive_read_next_header, so the skipped data of the previous entry is
    // never counted.
    if (status == ARCHIVE_OK) {
        m_counting = true;
        m_headerBytes = 0;
        m_headerLimit = room / MemoryPerHeaderByte;
        status = archive_read_next_header(m_tar, entry);
        m_counting = false;
        // Kept so that lastHeaderRoom can give the room this header needs to be read again.
        m_lastHeaderBytes = m_headerBytes;
        // After a warning the entry still counts as read, so its data is skipped before the next
        // header.
        m_inEntry = status == ARCHIVE_OK || status == ARCHIVE_WARN;
    }
    *end = status == ARCHIVE_EOF;
    if (*end || status == ARCHIVE_OK || status == ARCHIVE_WARN)
        return true;
    if (m_tooLarge)
        return TarNames::fail(problem,
            QStringLiteral("the entry %1 has headers (extended records, a sparse map) too large to judge within %2 MiB")
                .arg(where)
                .arg(m_budget >> 20));
    // A warning leaves the entry as libarchive would write it (a name it cannot convert to the locale's characters
    // keeps its bytes): that entry is what is judged.
    return TarNames::fail(problem, QStringLiteral("damaged archive %1: %2").arg(where, errorOf(m_tar)));
}
