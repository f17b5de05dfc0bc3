#pragma once
// An allocator for a large table that lives only while one piece of work
// runs, such as the entries of an archive being read: its memory comes from
// the system and goes straight back to it. From the program's allocator, a
// table of megabytes would stay in the process after the work, which that
// allocator keeps for later, or hold its pages among the objects the work
// made. Small tables come from the program's allocator as usual.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <new>

namespace ns {

// Whole pages for at least `bytes`, zeroed; nullptr when the system refuses.
NS_EXPORT void* allocateSystemPages(std::size_t bytes);
NS_EXPORT void releaseSystemPages(void* pages, std::size_t bytes);

template <class T> struct SystemPagesAllocator {
    using value_type = T;
    // Below this a table is a few pages at most, not worth a system call.
    static constexpr std::size_t smallestFromSystem = std::size_t(256) << 10;

    SystemPagesAllocator() = default;
    template <class U> SystemPagesAllocator(const SystemPagesAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < smallestFromSystem) return static_cast<T*>(::operator new(bytes));
        void* pages = allocateSystemPages(bytes);
        if (!pages) throw std::bad_alloc();
        return static_cast<T*>(pages);
    }
    void deallocate(T* table, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < smallestFromSystem)
            ::operator delete(table);
        else
            releaseSystemPages(table, bytes);
    }
    template <class U> bool operator==(const SystemPagesAllocator<U>&) const noexcept { return true; }
};

} // namespace ns
