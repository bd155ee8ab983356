#ifndef HEAPRESERVE_H
#define HEAPRESERVE_H

#include <cstddef>

// Room in the calling thread's heap for the small allocations it is about to make, made resident in one step (see
// prefault): blocks are taken, made resident and given back while the last of them stays taken, so that the
// allocator hands that room out again before it grows the heap a page fault at a time. Ending the reserve gives back
// the last block, and with it the room not used. Costs nothing to correctness: with an allocator that does otherwise,
// the pages fault as before.
class HeapReserve
{
public:
    explicit HeapReserve(std::size_t bytes);
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

    // The heap room a QString made of `bytes` bytes of text takes at most: its header and two bytes a character, as
    // the allocator rounds them; 0 for an empty text, which takes none, and for one of more than 32 KiB, which a
    // reserve leaves to the allocator.
    static std::size_t textRoom(int bytes);

private:
    void *m_last = nullptr;
};

#endif // HEAPRESERVE_H
