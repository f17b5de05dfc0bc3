/*
 * Builds a typedstream in a byte vector, beginning with the header that the constructor writes.
 * Integers take the shortest of three forms, whole floating-point values go through the integer
 * writer, and string lengths and reference numbers are integers too. Multi-byte values pass
 * through writeOrdered, the one place that applies the byte order. Shared strings are numbered by
 * first appearance, so the order of calls fixes the numbers that later references carry.
 */
#include "foundation/archives/TypedstreamOutput.h"

#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace ns::typedstream {

Output::Output(ByteOrder order) : order_(order) {
    writeRawByte(streamerVersion);
    const std::string_view signature = order == ByteOrder::LittleEndian ? littleEndianSignature : bigEndianSignature;
    // The signature goes before the system version because it tells a reader the byte order, which
    // a multi-byte integer already depends on.
    writeUnsharedString(signature);
    writeSignedInteger(systemVersion);
}

template <class T>
void Output::writeOrdered(T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    const bool hostLittle = std::endian::native == std::endian::little;
    // On a little-endian host writing big-endian, the 16-bit value 300 lies in memory as 2C 01 and
    // goes out as 01 2C.
    if (hostLittle != (order_ == ByteOrder::LittleEndian)) std::reverse(std::begin(raw), std::end(raw));
    writeRawBytes(raw, sizeof(T));
}

void Output::writeRawBytes(const void* data, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + length);
}

void Output::writeSignedInteger(std::int64_t value) {
    // A small value that equals a tag must take the two-byte form, or a reader would take its head
    // for that tag.
    if (value >= -128 && value <= 127 && !isTag(static_cast<int>(value))) {
        writeHead(static_cast<int>(value));
    } else if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
        writeHead(tagInteger2);
        writeOrdered(static_cast<std::int16_t>(value));
    } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        writeHead(tagInteger4);
        writeOrdered(static_cast<std::int32_t>(value));
    } else {
        raise(NSInvalidArchiveOperationException, "*** typedstream: the integer %lld does not fit the archive's 32 bits",
              static_cast<long long>(value));
    }
}

void Output::writeUnsignedInteger(std::uint64_t value) {
    // Readers that take every integer as signed still read the same value, up to 2^31 - 1.
    if (value <= 127) {
        writeHead(static_cast<int>(value));
    } else if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max())) {
        writeHead(tagInteger2);
        // 40000 would fit two unsigned bytes but takes the four-byte form, since a signed reader
        // would see -25536.
        writeOrdered(static_cast<std::uint16_t>(value));
    } else if (value <= std::numeric_limits<std::uint32_t>::max()) {
        writeHead(tagInteger4);
        writeOrdered(static_cast<std::uint32_t>(value));
    } else {
        raise(NSInvalidArchiveOperationException, "*** typedstream: the integer %llu does not fit the archive's 32 bits",
              static_cast<unsigned long long>(value));
    }
}

namespace {
// Negative zero is refused because an integer would lose its sign. So 3.0 is stored as an integer,
// while 2.5 and 1e10 stay floating-point.
bool storesAsInteger(double value) {
    return std::isfinite(value) && value == std::trunc(value) && !(value == 0 && std::signbit(value)) &&
           value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}
} // namespace

void Output::writeFloat(float value) {
    if (storesAsInteger(value)) return writeSignedInteger(static_cast<std::int64_t>(value));
    writeHead(tagFloatingPoint);
    writeOrdered(std::bit_cast<std::uint32_t>(value));
}

void Output::writeDouble(double value) {
    if (storesAsInteger(value)) return writeSignedInteger(static_cast<std::int64_t>(value));
    writeHead(tagFloatingPoint);
    writeOrdered(std::bit_cast<std::uint64_t>(value));
}

void Output::writeUnsharedString(std::string_view text) {
    writeUnsignedInteger(text.size());
    writeRawBytes(text.data(), text.size());
}

void Output::writeSharedString(std::string_view text) {
    auto found = sharedStrings_.find(std::string(text));
    if (found != sharedStrings_.end()) return writeReference(found->second);
    // The size before insertion is the new string's index: the first string gets 0, the next new
    // one 1.
    const std::size_t index = sharedStrings_.size();
    sharedStrings_.emplace(std::string(text), index);
    writeHead(tagNew);
    writeUnsharedString(text);
}

void Output::writeReference(std::size_t index) {
    writeSignedInteger(static_cast<std::int64_t>(index) + firstReference);
}

} // namespace ns::typedstream
