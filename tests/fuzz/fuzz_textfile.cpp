// The .txt reader of external data on raw bytes: read in one piece and in several, a few bytes at a time, the table
// is the same.

#include "fuzzenvironment.h"

#include "externdatamanage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString path = FuzzEnvironment::writeInput(QStringLiteral("Spray/fuzz.txt"), data, size);
    ExternDataManage whole;
    ExternDataManage::setReadLanes(1);
    const ReadExternalFileErrorCode result = whole.readExternalFile(path);
    ExternDataManage pieces;
    ExternDataManage::setReadLanes(3);
    ExternDataManage::setReadChunk(7);
    const ReadExternalFileErrorCode piecesResult = pieces.readExternalFile(path);
    ExternDataManage::setReadChunk(0);
    if (piecesResult != result || pieces.m_datalist != whole.m_datalist
        || pieces.m_lineCount != whole.m_lineCount)
        std::abort();
    if (result == ReadSuccess) {
        whole.m_externItemIDs = QStringList { QStringLiteral("Text0") };
        whole.cell(0, whole.rowCount() - 1);
    }
    return 0;
}
