/*
 * Sends each drained chunk to the descriptor, repeating short writes until nothing is left, and
 * keeps the first error in failure_ for finish to report.
 */
#include "foundation/files/BufferedFileWriter.h"

#include "foundation/text/String.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ns {

namespace {
constexpr std::size_t chunkSize = 256 << 10;
}

BufferedFileWriter::BufferedFileWriter(int fd, std::string path)
    : ByteOutput(bytes, chunkSize), fd_(fd), path_(std::move(path)) {
    bytes.reserve(chunkSize + 4096);
}

void BufferedFileWriter::drain(std::span<const std::uint8_t> chunk) {
    const std::uint8_t* next = chunk.data();
    std::size_t left = chunk.size();
    while (left > 0 && failure_ == 0) {
        ssize_t written = ::write(fd_, next, left);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno and would loop forever, so it counts as an I/O
        // error.
        if (written <= 0) {
            failure_ = written < 0 ? errno : EIO;
            break;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
}

bool BufferedFileWriter::finish(std::string* error) {
    flush();
    // Syncing comes after the flush, and is skipped after a failed write so that the earlier error
    // survives.
    if (failure_ == 0 && ::fsync(fd_) != 0) failure_ = errno;
    if (failure_ == 0) return true;
    if (error) *error = format("cannot write %@: %s", path_, std::strerror(failure_));
    return false;
}

} // namespace ns
