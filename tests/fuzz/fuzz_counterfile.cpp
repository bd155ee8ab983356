// The counter-file reader on raw bytes, with two counters listed for it to fill.

#include "fuzzenvironment.h"

#include "counter.h"
#include "devicepaths.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static Counter first;
    static Counter second;
    if (counterList.isEmpty()) {
        first.CounterID = 1;
        second.CounterID = -3;
        counterList << &first << &second;
    }
    QFile file(DevicePaths::counterFilesDir() + QStringLiteral("fuzz.spr"));
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    readCounterFile(QStringLiteral("fuzz.spr"));
    FuzzEnvironment::settle();
    return 0;
}
