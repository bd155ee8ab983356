// The parser of stored password hashes: a stored value, then a check of one password against it.

#include "fuzzenvironment.h"

#include "passwordhash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    PasswordHash::isHash(stored);
    // A check takes time in proportion to the stored count, which may be up to MaxIterations: about 2 s in a release
    // build, over the fuzzer's 10 s limit in this one. Counts past 100,000 that are not refused only add time.
    bool counted = false;
    const int count = stored.section(QLatin1Char('$'), 1, 1).toInt(&counted);
    if (counted && count > 100000 && count <= PasswordHash::MaxIterations)
        return 0;
    PasswordHash::matches(QStringLiteral("947"), stored);
    return 0;
}
