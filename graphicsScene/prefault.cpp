/*
 * Asks Linux to fault in a buffer's pages ahead of the writes.
 */
#include "prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void prefault(void *data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = std::uintptr_t(data);
    // Only whole pages inside the range count. With page 4096, start 5000 and size 10000, this
    // gives 8192 to 12288.
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t last = (start + size) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE); // before Linux 5.14: EINVAL
#else
    (void)data;
    (void)size;
#endif
}
