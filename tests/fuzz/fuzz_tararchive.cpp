// The update archive unpack on raw tar bytes: the input is stored gzip-compressed in a file of the working folder and
// judged alone, as the update judges a staged archive. Whatever the headers, pax records and links say, the judgement
// ends with an answer; an archive it accepts is unpacked into an empty folder, which must then hold no special file
// and no link leading outside (each resolved by its text). Every block marked "ustar" gets its right checksum first,
// so that mutated headers reach the judgement behind the checksum.

#include "fuzzenvironment.h"

#include "tararchive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>
#include <zlib.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void fixChecksums(std::vector<char> &tar)
{
    for (std::size_t at = 0; at + 512 <= tar.size(); at += 512) {
        char *block = tar.data() + at;
        if (std::memcmp(block + 257, "ustar", 5) != 0)
            continue;
        std::memset(block + 148, ' ', 8);
        unsigned sum = 0;
        for (int i = 0; i < 512; ++i)
            sum += static_cast<unsigned char>(block[i]);
        // Six octal digits, a NUL and the space left by the blanking.
        const QByteArray field = QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ';
        std::memcpy(block + 148, field.constData(), 8);
    }
}

// Whether a link lying at relative (below the folder) with this target leads, read as text, into the folder.
bool staysInside(const QByteArray &relative, const QByteArray &target)
{
    if (target.startsWith('/'))
        return false;
    int depth = relative.count('/');
    const QList<QByteArray> parts = target.split('/');
    for (const QByteArray &part : parts) {
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (!part.isEmpty() && part != ".") {
            ++depth;
        }
    }
    return true;
}

// Stops the run on a special file or a link leading outside below folder + "/" + relative. Each folder is read whole
// and closed before its subfolders: a chain of folders as deep as a name allows would take more descriptors.
void checkInside(const QByteArray &folder, const QByteArray &relative)
{
    std::vector<QByteArray> names;
    if (DIR *dir = ::opendir((relative.isEmpty() ? folder : folder + '/' + relative).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(relative.isEmpty() ? name : relative + '/' + name);
        }
        ::closedir(dir);
    }
    for (const QByteArray &name : names) {
        const QByteArray path = folder + '/' + name;
        struct stat info = {};
        if (::lstat(path.constData(), &info) != 0)
            qFatal("cannot look at %s", path.constData());
        if (S_ISDIR(info.st_mode)) {
            checkInside(folder, name);
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            if (length < 0 || !staysInside(name, QByteArray(target, int(length))))
                qFatal("the link %s leads outside", name.constData());
        } else if (!S_ISREG(info.st_mode)) {
            qFatal("special file %s", name.constData());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static const QString path = FuzzEnvironment::writeInput(QStringLiteral("fuzz.tar.gz"), nullptr, 0);
    static const QString folder = QFileInfo(path).absolutePath() + QStringLiteral("/unpacked");
    // Stored without compression: the input's bytes are what the reader reads.
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "wb0");
    if (!gz)
        return 0;
    std::vector<char> tar(data, data + size);
    fixChecksums(tar);
    if (!tar.empty())
        gzwrite(gz, tar.data(), unsigned(tar.size()));
    gzclose(gz);
    if (!TarArchive::check(path, QString()))
        return 0;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return 0;
    if (TarArchive::unpack(path, folder))
        checkInside(QFile::encodeName(folder), QByteArray());
    return 0;
}
