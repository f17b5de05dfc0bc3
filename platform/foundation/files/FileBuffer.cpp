#include "foundation/files/FileBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace {

// Smaller files are copied: a mapping costs more to make and undo than
// clearing the few pages they need.
constexpr std::uint64_t smallestMappedFile = std::uint64_t(1) << 20;

} // namespace

std::optional<FileBuffer> FileBuffer::read(std::string_view path, const RegularFileOptions& options,
                                           std::string* error) {
    auto file = RegularFile::open(path, options, error);
    if (!file) return std::nullopt;
    if (file->size() >= smallestMappedFile) {
        auto mapping = FileMapping::map(file->descriptor(), static_cast<std::size_t>(file->size()));
        // A file already shortened since it was opened is read as it now is.
        struct stat now = {};
        if (mapping && fstat(file->descriptor(), &now) == 0 &&
            static_cast<std::uint64_t>(now.st_size) >= file->size())
            return FileBuffer(std::move(*mapping));
    }
    // The size is a hint. The buffer is not zeroed first, which would cost a
    // pass over the whole file before reading it.
    std::size_t capacity = static_cast<std::size_t>(file->size()) + 1;
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            if (capacity > options.maxSize) {
                if (error) *error = "cannot read " + std::string(path) + ": the file is too large";
                return std::nullopt;
            }
            auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity * 2);
            std::memcpy(larger.get(), bytes.get(), size);
            bytes = std::move(larger);
            capacity *= 2;
        }
        ssize_t count = ::read(file->descriptor(), bytes.get() + size, capacity - size);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            if (error) *error = "cannot read " + std::string(path) + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (count == 0) break;
        size += static_cast<std::size_t>(count);
    }
    return FileBuffer(std::move(bytes), size);
}

void FileBuffer::releaseBefore(std::size_t offset) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(data());
    // Whole pages inside the buffer only: the allocator's own words lie around it.
    const std::uintptr_t first = std::max((base + page - 1) / page * page, base + released_);
    const std::uintptr_t end = (base + std::min(offset, size_)) / page * page;
    if (!data() || end <= first) return;
    // The pages merely stay when the system declines.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    released_ = end - base;
}

void FileBuffer::releaseMappedPages() {
    // A private read-only mapping has no pages of its own: dropping them costs
    // nothing but reading them from the system's file cache again.
    if (mapping_) madvise(const_cast<std::uint8_t*>(mapping_->bytes()), mapping_->size(), MADV_DONTNEED);
}

} // namespace ns
