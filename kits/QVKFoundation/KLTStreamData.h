#pragma once
// A reader over bytes that advances by each value's width. Multi-byte values
// are read in the byte order of the swap mode; reading past the end raises
// NSRangeException, so a truncated file can never be read beyond its end.
#include "foundation/values/Data.h"

#include <cstdint>
#include <string>

class NS_EXPORT KLTStreamData : public ns::Object {
    NS_OBJECT(KLTStreamData, ns::Object)

    enum SwapMode : int {
        KLTStreamSwapNative = 0,
        KLTStreamSwapLittleEndian = 1,
        KLTStreamSwapBigEndian = 2,
    };

    ns::Data* data() const { return data_.get(); }
    int swapMode() const { return swapMode_; }
    void setSwapMode(int mode) { swapMode_ = mode; }

    std::size_t offset() const { return offset_; }
    std::size_t length() const { return data_ ? data_->length() : 0; }
    std::size_t remaining() const { return length() - offset_; }
    bool isAtEnd() const { return offset_ >= length(); }
    // Moves to an absolute position; raises beyond the end (the end itself is allowed).
    void seekToOffset(std::size_t offset);
    void skipBytes(std::size_t count);

    std::uint8_t readByte();
    std::int16_t readShort();
    std::uint16_t readUnsignedShort() { return static_cast<std::uint16_t>(readShort()); }
    std::int32_t readInt();
    std::uint32_t readUnsignedInt() { return static_cast<std::uint32_t>(readInt()); }
    std::int64_t readLongLong();
    float readFloat();
    double readDouble();
    // The next `count` bytes as they stand.
    const std::uint8_t* readBytes(std::size_t count);
    ns::Ref<ns::Data> readData(std::size_t count);

    std::string description() const override;

protected:
    KLTStreamData() = default;
    explicit KLTStreamData(ns::Data* data, int swapMode = KLTStreamSwapNative);
    // Raises NSRangeException unless `count` bytes remain.
    void require(std::size_t count, const char* operation) const;
    std::uint64_t readUnsigned(std::size_t width, const char* operation);

private:
    ns::Ref<ns::Data> data_;
    std::size_t offset_ = 0;
    int swapMode_ = KLTStreamSwapNative;
};
