#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include "foundation/files/RegularFile.h"

#include <cerrno>
#include <cstring>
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
