/*
 * Hands a chunked output's buffered bytes to its subclass and counts them as drained.
 */
#include "foundation/files/ByteOutput.h"

namespace ns {

void ByteOutput::drain(std::span<const std::uint8_t>) {}

void ByteOutput::drainBuffer() {
    const std::size_t size = buffer_.size() - start_;
    drain({buffer_.data() + start_, size});
    drained_ += size;
    buffer_.resize(start_);
}

} // namespace ns
