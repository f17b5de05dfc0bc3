#include "foundation/runtime/SystemPagesAllocator.h"

#include <sys/mman.h>

namespace ns {

void* allocateSystemPages(std::size_t bytes) {
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
    // As the program's allocator does for its own memory: a table of
    // megabytes is filled in one fault per huge page, not one per 4 KiB.
    madvise(pages, bytes, MADV_HUGEPAGE);
    return pages;
}

void releaseSystemPages(void* pages, std::size_t bytes) {
    munmap(pages, bytes);
}

} // namespace ns
