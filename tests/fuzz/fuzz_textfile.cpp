// The .txt reader of external data on raw bytes.

#include "fuzzenvironment.h"

#include "externdatamanage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString path = FuzzEnvironment::writeInput(QStringLiteral("Spray/fuzz.txt"), data, size);
    ExternDataManage table;
    if (table.readExternalFile(path) == ReadSuccess) {
        table.m_externItemIDs = QStringList { QStringLiteral("Text0") };
        table.cell(0, table.rowCount() - 1);
    }
    return 0;
}
