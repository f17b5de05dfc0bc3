#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include "foundation/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The library of a very large collection stays well below this.
constexpr ns::RegularFileOptions libraryFileOptions{.maxSize = std::uint64_t(4) << 30};

} // namespace

bool KLTiTunesLibraryFile::isReadable(const std::string& path) {
    return ns::RegularFile::open(path, libraryFileOptions).has_value();
}

KLTiTunesLibraryFile::KLTiTunesLibraryFile(const std::string& path) {
    auto file = ns::RegularFile::open(path, libraryFileOptions);
    if (!file) return;
    int descriptor = file->descriptor();
    // The size is a hint: the file may shrink or grow while it is read. The
    // buffer is not zeroed first, which would cost a pass over the whole file.
    std::size_t capacity = static_cast<std::size_t>(file->size()) + 1;
    bytes_ = std::make_unique_for_overwrite<char[]>(capacity);
    for (;;) {
        if (size_ == capacity) {
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), bytes_.get(), size_);
            bytes_ = std::move(larger);
            capacity *= 2;
        }
        ssize_t count = ::read(descriptor, bytes_.get() + size_, capacity - size_);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            bytes_.reset();
            size_ = 0;
            return;
        }
        if (count == 0) break;
        size_ += static_cast<std::size_t>(count);
    }
    open_ = true;
}

void KLTiTunesLibraryFile::release(std::size_t before) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(bytes_.get());
    // Whole pages inside the buffer only: the allocator's own words lie around it.
    const std::uintptr_t first = std::max((base + page - 1) / page * page, base + released_);
    const std::uintptr_t end = (base + std::min(before, size_)) / page * page;
    if (!bytes_ || end <= first) return;
    // Best effort: the pages merely stay when the system declines.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    released_ = end - base;
}
