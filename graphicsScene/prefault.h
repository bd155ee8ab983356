#ifndef PREFAULT_H
#define PREFAULT_H

#include <cstddef>

// Makes the whole pages of [data, data + size) resident and writable in one step, so that filling the memory does
// not take a page fault per page (each a trip into the kernel; on a virtual machine it can cost as much as copying
// a page many times over). Costs nothing to correctness: where the system cannot do it, the pages fault as before.
void prefault(void *data, std::size_t size);

#endif // PREFAULT_H
