// The parser of stored password hashes: a stored value, then a check of one password against it.

#include "fuzzenvironment.h"

#include "passwordhash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    PasswordHash::isHash(stored);
    PasswordHash::matches(QStringLiteral("947"), stored);
    return 0;
}
