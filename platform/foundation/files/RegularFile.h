#pragma once
// Opening files that other programs may have written or replaced. A named pipe
// in a file's place must not block the process, a device must not be read
// without end, and a huge file must not be loaded whole: every reader of an
// outside file opens it through here.
#include "foundation/runtime/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

struct NS_EXPORT RegularFileOptions {
    // Larger files are refused; a file that grows past it while read is too.
    std::uint64_t maxSize = std::uint64_t(1) << 30;
    // False where a link must not be followed: the last component may not be one.
    bool followLinks = true;
};

// An open descriptor on a regular file, closed with the object.
class NS_EXPORT RegularFile {
public:
    // Opens without waiting (O_NONBLOCK, so a named pipe answers at once) and
    // keeps the file only when fstat calls it a regular file within the size
    // limit. Nothing, with the reason in `error`, otherwise.
    static std::optional<RegularFile> open(std::string_view path, const RegularFileOptions& options = {},
                                           std::string* error = nullptr);
    RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return fd_; }
    // The size when opened; the file may change afterwards.
    std::uint64_t size() const { return size_; }
    // Reads `length` bytes at `offset`; false when the file no longer holds them.
    bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const;
    // Gives up the descriptor to the caller, who closes it.
    int release();

private:
    RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::uint64_t size_;
};

// The whole contents of a regular file opened as above, or nothing with the
// reason in `error`. A file that shrinks while read answers what it held.
NS_EXPORT std::optional<std::vector<std::uint8_t>> readRegularFile(std::string_view path,
                                                                   const RegularFileOptions& options = {},
                                                                   std::string* error = nullptr);

} // namespace ns
