#pragma once
// Writes a file through a buffer of a fixed size, so a writer that makes a
// large output byte by byte holds only the buffer. The first failure (a full
// disk, a file-size limit) is kept and everything after it dropped: the
// writer goes on to its end, and `finish` tells.
#include "foundation/files/ByteOutput.h"

#include <string>
#include <vector>

namespace ns {

namespace detail {
// Made before the ByteOutput that collects into it.
struct FileWriterBuffer {
    std::vector<std::uint8_t> bytes;
};
} // namespace detail

class NS_EXPORT BufferedFileWriter : private detail::FileWriterBuffer, public ByteOutput {
public:
    // Writes to the open descriptor `fd`, which stays the caller's to close;
    // `path` names the file in reasons.
    BufferedFileWriter(int fd, std::string path);

    // Writes what is buffered and flushes the file to its disk. False, with
    // the reason in `error`, when a write or the flush failed.
    bool finish(std::string* error);

private:
    void drain(std::span<const std::uint8_t> bytes) override;

    int fd_;
    std::string path_;
    int failure_ = 0;
};

} // namespace ns
