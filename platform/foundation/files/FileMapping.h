#pragma once
// A large file read by mapping its pages from the system's file cache instead
// of copying them into fresh memory: every fresh page must be cleared by the
// system before it is used, and for a file of a hundred megabytes that cost a
// third of reading it into objects. A mapped file that another program
// shortens would make the process fault on the pages it lost; while a mapping
// lives, such a fault puts zeroed pages in their place instead, so the reader
// meets text that is no longer what it expects and fails as for any damaged
// file.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ns {

class NS_EXPORT FileMapping {
public:
    // The first `size` bytes of the open file `descriptor`, read-only; nothing
    // when the system will not map it or too many mappings are live at once.
    static std::optional<FileMapping> map(int descriptor, std::size_t size);

    FileMapping(FileMapping&& other) noexcept;
    FileMapping& operator=(FileMapping&& other) noexcept;
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping();

    const std::uint8_t* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }
    // Whether the file lost pages the mapping held, which then read as zeros.
    bool wasShortened() const;

private:
    FileMapping(const std::uint8_t* bytes, std::size_t size, int slot)
        : bytes_(bytes), size_(size), slot_(slot) {}
    void unmap();

    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1;
};

} // namespace ns
