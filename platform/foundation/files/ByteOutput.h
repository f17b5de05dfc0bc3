#pragma once
// Where a writer puts the bytes it makes, one at a time or in runs: either
// all kept in memory (a vector the caller holds), or passed on in chunks by a
// subclass (BufferedFileWriter), so that a large output is never held whole.
#include "foundation/runtime/Export.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace ns {

class NS_EXPORT ByteOutput {
public:
    // Appends to `bytes`, which keeps everything written.
    explicit ByteOutput(std::vector<std::uint8_t>& bytes) : buffer_(bytes), start_(bytes.size()) {}
    ByteOutput(const ByteOutput&) = delete;
    ByteOutput& operator=(const ByteOutput&) = delete;
    virtual ~ByteOutput() = default;

    void put(std::uint8_t byte) {
        buffer_.push_back(byte);
        if (buffer_.size() >= drainAt_) drainBuffer();
    }
    void append(const std::uint8_t* bytes, std::size_t size) {
        buffer_.insert(buffer_.end(), bytes, bytes + size);
        if (buffer_.size() >= drainAt_) drainBuffer();
    }
    // The bytes written through this output so far.
    std::uint64_t size() const { return drained_ + (buffer_.size() - start_); }
    // Room for `size` more bytes, when they all stay in memory.
    void reserve(std::size_t size) {
        if (drainAt_ == keepAll) buffer_.reserve(buffer_.size() + size);
    }
    // Passes on what is buffered.
    void flush() {
        if (drainAt_ != keepAll && buffer_.size() > start_) drainBuffer();
    }

protected:
    // Collects bytes in `buffer` and passes them to `drain` in chunks of about `chunk`.
    ByteOutput(std::vector<std::uint8_t>& buffer, std::size_t chunk) : buffer_(buffer), drainAt_(chunk) {}
    // Takes a chunk of the output, in order; never called for an output kept in memory.
    virtual void drain(std::span<const std::uint8_t> bytes);

private:
    static constexpr std::size_t keepAll = std::numeric_limits<std::size_t>::max();
    void drainBuffer();

    std::vector<std::uint8_t>& buffer_;
    std::size_t start_ = 0;
    std::size_t drainAt_ = keepAll;
    std::uint64_t drained_ = 0;
};

} // namespace ns
