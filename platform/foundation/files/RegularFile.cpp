/*
 * Turns a path into an owned descriptor and reads through that descriptor from then on. `open`
 * applies its type and size checks to what it has already opened, so a file swapped in under the
 * same path afterwards can't slip past them. The resulting object holds the descriptor until it is
 * moved from, released or destroyed, with -1 standing for "holds nothing". `readRegularFile`
 * builds on `open` and enforces the size limit a second time while the bytes arrive.
 */
#include "foundation/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

namespace {

void setError(std::string* error, std::string_view path, std::string_view reason) {
    if (error) *error = "cannot read " + std::string(path) + ": " + std::string(reason);
}

} // namespace

std::optional<RegularFile> RegularFile::open(std::string_view path, const RegularFileOptions& options,
                                             std::string* error) {
    if (path.empty()) {
        setError(error, "\"\"", "the path is empty");
        return std::nullopt;
    }
    // O_NOCTTY keeps a terminal device at this path from becoming the controlling terminal, and
    // O_CLOEXEC keeps the descriptor out of programs started with exec. Devices are refused
    // further down, but by then they have been opened.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!options.followLinks) flags |= O_NOFOLLOW;
    int fd = ::open(std::string(path).c_str(), flags);
    if (fd < 0) {
        // Saved first, since building the message may change errno.
        int code = errno;
        setError(error, path, code == ELOOP && !options.followLinks ? "it is a symbolic link" : std::strerror(code));
        return std::nullopt;
    }
    struct stat info {};
    // May point into strerror's own buffer, so the message is built from it before `close` or
    // another strerror call can alter that text.
    std::string_view refusal;
    if (::fstat(fd, &info) != 0) refusal = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) refusal = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    else if (static_cast<std::uint64_t>(info.st_size) > options.maxSize) refusal = "the file is too large";
    if (!refusal.empty()) {
        setError(error, path, refusal);
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, static_cast<std::uint64_t>(info.st_size));
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this test, self-assignment would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const {
    std::size_t done = 0;
    while (done < length) {
        // pread may deliver less than asked, so the loop asks for the rest: of 10 bytes at offset
        // 100, a first answer of 6 leaves 4 to read at 106. The descriptor's own position doesn't
        // move, so `read` calls on it are undisturbed.
        ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file. On false, `out` may already hold the bytes read so far.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int RegularFile::release() {
    int fd = fd_;
    // The destructor and move assignment skip a negative descriptor, so the caller's copy stays
    // open.
    fd_ = -1;
    return fd;
}

std::optional<std::vector<std::uint8_t>> readRegularFile(std::string_view path, const RegularFileOptions& options,
                                                         std::string* error) {
    auto file = RegularFile::open(path, options, error);
    if (!file) return std::nullopt;
    // The size is a hint: another program may shorten or lengthen the file meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()) + 1);
    // The buffer has one byte more than the file's size at opening. A 100-byte file fills 100 of
    // 101 bytes, and the next read finds the end without any growth.
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // Growth stops at `maxSize` + 1 bytes, and a full buffer of that size proves the file
            // is over the limit. With a limit of 10 and a size of 4 at opening, the buffer goes 5,
            // 10, 11: a file that ends at 10 bytes is accepted, one that fills 11 is refused.
            if (bytes.size() > options.maxSize) {
                setError(error, path, "the file is too large");
                return std::nullopt;
            }
            // Adding 1 to UINT64_MAX would wrap to 0 and shrink the buffer to nothing.
            std::uint64_t limit = options.maxSize == UINT64_MAX ? options.maxSize : options.maxSize + 1;
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() * 2, limit)));
        }
        ssize_t n = ::read(file->descriptor(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(error, path, std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace ns
