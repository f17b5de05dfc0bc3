#include "QVKFoundation/KLTStreamData.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <bit>
#include <cstring>

NS_DEFINE_CLASS(KLTStreamData)

KLTStreamData::KLTStreamData(ns::Data* data, int swapMode) : data_(data), swapMode_(swapMode) {}

void KLTStreamData::require(std::size_t count, const char* operation) const {
    if (count > remaining())
        ns::raise(ns::NSRangeException, "%s: %lu bytes wanted at offset %lu of %lu", operation, count, offset_, length());
}

void KLTStreamData::seekToOffset(std::size_t offset) {
    if (offset > length()) ns::raise(ns::NSRangeException, "seekToOffset: %lu is beyond the end (%lu)", offset, length());
    offset_ = offset;
}

void KLTStreamData::skipBytes(std::size_t count) {
    require(count, "skipBytes");
    offset_ += count;
}

std::uint64_t KLTStreamData::readUnsigned(std::size_t width, const char* operation) {
    require(width, operation);
    const std::uint8_t* p = data_->bytes() + offset_;
    offset_ += width;
    bool bigEndian = swapMode_ == KLTStreamSwapBigEndian ||
                     (swapMode_ == KLTStreamSwapNative && std::endian::native == std::endian::big);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        std::size_t k = bigEndian ? i : width - 1 - i;
        value = (value << 8) | p[k];
    }
    return value;
}

std::uint8_t KLTStreamData::readByte() { return static_cast<std::uint8_t>(readUnsigned(1, "readByte")); }
std::int16_t KLTStreamData::readShort() { return static_cast<std::int16_t>(readUnsigned(2, "readShort")); }
std::int32_t KLTStreamData::readInt() { return static_cast<std::int32_t>(readUnsigned(4, "readInt")); }
std::int64_t KLTStreamData::readLongLong() { return static_cast<std::int64_t>(readUnsigned(8, "readLongLong")); }
float KLTStreamData::readFloat() { return std::bit_cast<float>(static_cast<std::uint32_t>(readUnsigned(4, "readFloat"))); }
double KLTStreamData::readDouble() { return std::bit_cast<double>(readUnsigned(8, "readDouble")); }

const std::uint8_t* KLTStreamData::readBytes(std::size_t count) {
    require(count, "readBytes");
    const std::uint8_t* p = data_->bytes() + offset_;
    offset_ += count;
    return p;
}

ns::Ref<ns::Data> KLTStreamData::readData(std::size_t count) {
    const std::uint8_t* p = readBytes(count);
    return ns::Data::with(std::span<const std::uint8_t>(p, count));
}

std::string KLTStreamData::description() const {
    return ns::format("%d bytes offset = %d remaining = %d", length(), offset_, remaining());
}
