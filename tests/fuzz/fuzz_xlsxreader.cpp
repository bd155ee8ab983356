// The .xlsx reader on raw bytes (a zip package), through the external data reader that walks its cells.

#include "fuzzenvironment.h"

#include "externdatamanage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString path = FuzzEnvironment::writeInput(QStringLiteral("Spray/fuzz.xlsx"), data, size);
    // Several lanes on any machine, so that the threads that share out the cells are fuzzed too.
    static const bool lanes = (ExternDataManage::setReadLanes(3), true);
    Q_UNUSED(lanes)
    ExternDataManage table;
    table.readExternalFile(path);
    return 0;
}
