#include "heapreserve.h"

#include "prefault.h"

#include <QArrayData>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Below the size from which glibc maps a block of its own rather than taking it from the heap.
constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

HeapReserve::HeapReserve(std::size_t bytes)
{
    std::vector<void *> blocks;
    blocks.reserve(bytes / BlockSize + 1);
    for (std::size_t taken = 0; taken < bytes; taken += BlockSize) {
        void *block = std::malloc(BlockSize);
        if (!block)
            break;
        blocks.push_back(block);
    }
    if (blocks.size() < 2) {
        for (void *block : blocks)
            std::free(block);
        return;
    }
    // The last block taken stays: the others, given back, join into free room below it instead of into the top of
    // the heap, which the allocator would trim.
    m_last = blocks.back();
    blocks.pop_back();
    // Blocks the allocator placed one after the other (but for its own few bytes between them) in one step a run.
    std::uintptr_t runStart = 0;
    std::uintptr_t runEnd = 0;
    for (void *block : blocks) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
        if (start < runEnd || start > runEnd + 64) {
            prefault(reinterpret_cast<void *>(runStart), runEnd - runStart);
            runStart = start;
        }
        runEnd = start + BlockSize;
    }
    prefault(reinterpret_cast<void *>(runStart), runEnd - runStart);
    for (void *block : blocks)
        std::free(block);
}

HeapReserve::~HeapReserve()
{
    std::free(m_last);
}

std::size_t HeapReserve::textRoom(int bytes)
{
    if (bytes <= 0)
        return 0;
    const std::size_t room = (sizeof(QArrayData) + 2 * (std::size_t(bytes) + 1) + 8 + 15) / 16 * 16;
    return room <= 32 * 1024 ? room : 0;
}
