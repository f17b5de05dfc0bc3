#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include "foundation/files/RegularFile.h"

#include <cerrno>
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
    // The size is a hint: the file may shrink or grow while it is read.
    bytes_.resize(static_cast<std::size_t>(file->size()) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes_.size()) bytes_.resize(bytes_.size() * 2);
        ssize_t count = ::read(descriptor, bytes_.data() + filled, bytes_.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            bytes_.clear();
            return;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes_.resize(filled);
    open_ = true;
}
