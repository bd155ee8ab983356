// The .xlsx reader on raw bytes (a zip package), through the external data reader that walks its cells.

#include "fuzzenvironment.h"

#include "externdatamanage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString path = FuzzEnvironment::writeInput(QStringLiteral("Spray/fuzz.xlsx"), data, size);
    ExternDataManage table;
    table.readExternalFile(path);
    return 0;
}
