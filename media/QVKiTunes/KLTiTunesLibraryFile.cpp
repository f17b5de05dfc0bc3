/*
 * Holds the library file in an optional buffer that stays empty when reading fails, and every
 * access checks it first.
 */
#include "QVKiTunes/KLTiTunesLibraryFile.h"

#include "foundation/files/RegularFile.h"

#include <cstdint>

namespace {

// The library of a very large collection stays well below this.
constexpr ns::RegularFileOptions libraryFileOptions{.maxSize = std::uint64_t(4) << 30};

} // namespace

bool KLTiTunesLibraryFile::isReadable(const std::string& path) {
    return ns::RegularFile::open(path, libraryFileOptions).has_value();
}

KLTiTunesLibraryFile::KLTiTunesLibraryFile(const std::string& path)
    : buffer_(ns::FileBuffer::read(path, libraryFileOptions)) {}

// The view points into the buffer, so it must not outlive this object. A file that isn't open
// gives an empty view too.
std::string_view KLTiTunesLibraryFile::bytes() const {
    if (!buffer_) return {};
    auto bytes = buffer_->bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void KLTiTunesLibraryFile::release(std::size_t before) {
    if (buffer_) buffer_->releaseBefore(before);
}
