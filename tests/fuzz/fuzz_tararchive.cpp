// The update archive check on raw tar bytes: the input is gzip-compressed into a file of the working folder and
// checked as an update archive would be. Whatever the headers, pax records and links say, the check ends with an
// answer. Every block marked "ustar" gets its right checksum first, so that mutated headers reach the checks
// behind the checksum.

#include "fuzzenvironment.h"

#include "tararchivecheck.h"

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <vector>
#include <zlib.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static const QString path = FuzzEnvironment::writeInput(QStringLiteral("fuzz.tar.gz"), nullptr, 0);
    // Stored without compression: the input's bytes are what the check reads.
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "wb0");
    if (!gz)
        return 0;
    std::vector<char> tar(data, data + size);
    fixChecksums(tar);
    if (!tar.empty())
        gzwrite(gz, tar.data(), unsigned(tar.size()));
    gzclose(gz);
    TarArchiveCheck::entriesStayInside(path);
    return 0;
}
