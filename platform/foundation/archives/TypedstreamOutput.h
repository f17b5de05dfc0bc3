#pragma once
// The byte level of writing a typedstream: the header, tagged integers,
// floating-point values, strings and reference numbers, in the byte order the
// header names. The shared-string table lives here because type encodings and
// class names share it; the object table is the archiver's.
#include "foundation/archives/TypedstreamFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ns::typedstream {

class NS_EXPORT Output {
public:
    explicit Output(ByteOrder order);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    void writeHead(int tag) { bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(tag))); }
    void writeRawByte(std::uint8_t byte) { bytes_.push_back(byte); }
    void writeRawBytes(const void* data, std::size_t length);
    // The shortest form whose head cannot be mistaken for a tag.
    void writeSignedInteger(std::int64_t value);
    void writeUnsignedInteger(std::uint64_t value);
    // Integral values within 32 bits are written as integers, as the platform did.
    void writeFloat(float value);
    void writeDouble(double value);
    // Length and bytes ("+" values and the literal form of shared strings).
    void writeUnsharedString(std::string_view text);
    // A reference to a shared string already written, or the new string.
    void writeSharedString(std::string_view text);
    void writeReference(std::size_t index);

private:
    template <class T>
    void writeOrdered(T value);

    ByteOrder order_;
    std::vector<std::uint8_t> bytes_;
    std::unordered_map<std::string, std::size_t> sharedStrings_;
};

} // namespace ns::typedstream
