// The worksheet scanner on raw bytes, fed in two pieces split where the first byte says.

#include "fuzzenvironment.h"

#include "worksheetscanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);
    const int split = length == 0 ? 0 : data[0] % (length + 1);
    qint64 cells = 0;
    WorksheetScanner scanner([&cells](const WorksheetScanner::Cell &cell) {
        cells += cell.size >= 0 && cell.row > 0 && cell.column > 0;
        return true;
    });
    if (scanner.addData(bytes, split) && scanner.addData(bytes + split, length - split))
        scanner.finish();
    return 0;
}
