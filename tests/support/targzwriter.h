#ifndef TARGZWRITER_H
#define TARGZWRITER_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

typedef struct gzFile_s *gzFile;

// Writes a gzip-compressed tar archive entry by entry (ustar headers; names over 100 bytes as GNU long names),
// so that tests can make exactly the archives they need, hostile ones included.
class TarGzWriter
{
public:
    // A stretch of data of a sparse file; the rest of it reads as zeros.
    struct Region
    {
        qint64 offset;
        QByteArray data;
    };
    // How GNU tar describes a sparse file: in pax headers, the map in the entry's data ahead of the regions (1.0, GNU
    // tar's own), in one record (0.1) or in a record pair per region (0.0); or in the old GNU header, four regions in
    // the header and 21 in each extension block after it.
    enum class Sparse { Gnu10, Gnu01, Gnu00, OldGnu };

    // level: the gzip level, 0 (stored) to 9.
    explicit TarGzWriter(const QString &path, int level = 6);
    // Appends the archive uncompressed to tar, for tests that compress it themselves.
    explicit TarGzWriter(QByteArray *tar);
    ~TarGzWriter(); // finishes the archive when close() was not called
    TarGzWriter(const TarGzWriter &) = delete;
    TarGzWriter &operator=(const TarGzWriter &) = delete;

    bool isOpen() const { return m_gz != nullptr || m_tar != nullptr; }

    void addFile(const QByteArray &name, const QByteArray &content, int mode = 0644);
    void addDirectory(const QByteArray &name, int mode = 0755);
    void addSymlink(const QByteArray &name, const QByteArray &target);
    void addHardLink(const QByteArray &name, const QByteArray &target);
    // type '3' (character) or '4' (block device), '6' (FIFO) ...
    void addSpecial(const QByteArray &name, char type);
    // A pax extended header with one record ("path", "linkpath" ...) for the next entry.
    void addPaxRecord(const QByteArray &key, const QByteArray &value);
    // A pax extended header holding these bytes as they are (records, damaged ones included).
    void addPaxHeader(const QByteArray &records);

    // A sparse file of size bytes holding the regions as given, sound or not (past the size, out of order, a negative
    // size).
    void addSparseFile(
        const QByteArray &name, qint64 size, const QVector<Region> &regions, Sparse format = Sparse::Gnu10);

    // A file of size bytes whose content follows through write() calls.
    void beginFile(const QByteArray &name, qint64 size, int mode = 0644);
    void write(const char *data, qint64 size);
    void endFile();

    // Writes the end-of-archive blocks and closes the file; false when anything failed.
    bool close();

private:
    void header(const QByteArray &name, char type, qint64 size, int mode, const QByteArray &link);
    // The header block, its checksum not yet made.
    using Block = std::array<char, 512>;
    Block headerBlock(const QByteArray &name, char type, qint64 size, int mode, const QByteArray &link);
    // Writes the block with its checksum.
    void putHeader(Block block);
    void addOldSparseFile(const QByteArray &name, qint64 size, const QVector<Region> &regions);
    void raw(const char *data, qint64 size);

    gzFile m_gz = nullptr;
    QByteArray *m_tar = nullptr;
    qint64 m_written = 0;
    qint64 m_pending = 0;
    bool m_ok = true;
};

#endif // TARGZWRITER_H
