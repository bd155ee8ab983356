// The worksheet scanner on raw bytes, fed in two pieces split where the first byte says: copied, and read in place
// with some room in front (also from the first byte); both must give the same cells and outcome. The same bytes are
// then read as a shared-string table, with the same check on its strings.

#include "fuzzenvironment.h"

#include "worksheetscanner.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Outcome
{
    bool ok = false;
    std::string cells; // row, column, type and value of each cell, or each string item, one after the other
};

Outcome scan(const char *bytes, int length, int split, int room, bool strings)
{
    Outcome outcome;
    std::unique_ptr<WorksheetScanner> made;
    if (strings) {
        made.reset(new WorksheetScanner([&outcome](const char *text, int size) {
            outcome.cells += std::to_string(size) + ':';
            outcome.cells.append(text, std::size_t(size));
            return true;
        }));
    } else {
        made.reset(new WorksheetScanner([&outcome](const WorksheetScanner::Cell &cell) {
            outcome.cells += std::to_string(cell.row) + ',' + std::to_string(cell.column) + ','
                + std::to_string(int(cell.type)) + ',' + std::to_string(cell.size) + ':';
            outcome.cells.append(cell.value, std::size_t(cell.size));
            return true;
        }));
    }
    WorksheetScanner &scanner = *made;
    auto add = [&](const char *from, int size) {
        if (room < 0)
            return scanner.addData(from, size);
        std::unique_ptr<char[]> buffer(new char[std::size_t(room + size + 1)]);
        std::memcpy(buffer.get() + room, from, std::size_t(size));
        return scanner.addData(buffer.get() + room, size, room);
    };
    outcome.ok = add(bytes, split) && add(bytes + split, length - split) && scanner.finish();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);
    const int split = length == 0 ? 0 : data[0] % (length + 1);
    for (const bool strings : { false, true }) {
        const Outcome copied = scan(bytes, length, split, -1, strings);
        const Outcome inPlace = scan(bytes, length, split, data[0] % 61, strings);
        if (copied.ok != inPlace.ok || (copied.ok && copied.cells != inPlace.cells))
            std::abort();
    }
    return 0;
}
