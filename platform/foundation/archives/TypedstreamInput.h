#pragma once
// The byte level of reading a typedstream, over a byte range of some data:
// the header, head bytes, tagged integers, floating-point values and strings,
// each checked against the end of the range so that damaged data raises
// NSInconsistentArchiveException instead of reading past it.
#include "foundation/archives/TypedstreamFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ns::typedstream {

class NS_EXPORT Input {
public:
    // Reads the header; raises when the bytes are no typedstream.
    Input(std::span<const std::uint8_t> data, std::size_t begin, std::size_t end);
    // Whether the bytes begin with a typedstream header this reader understands.
    static bool hasHeader(std::span<const std::uint8_t> bytes);

    ByteOrder byteOrder() const { return order_; }
    int systemVersion() const { return systemVersion_; }
    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= end_; }
    std::size_t remaining() const { return end_ - pos_; }

    int readHead();
    int peekHead() const;
    std::uint8_t readRawByte();
    std::vector<std::uint8_t> readRawBytes(std::size_t length);
    // A tagged integer whose head has been read.
    std::int64_t readSignedInteger(int head);
    std::uint64_t readUnsignedInteger(int head);
    double readFloat(int head);
    double readDouble(int head);
    // Length and bytes after the head; nil gives no value.
    std::optional<std::string> readUnsharedString(int head);
    std::optional<std::string> readSharedString(int head);
    // The zero-based index of a reference number whose head has been read.
    std::size_t readReference(int head, std::size_t tableSize, const char* table);

    [[noreturn]] void fail(const std::string& what) const;

private:
    template <class T>
    T readOrdered();
    void require(std::size_t count) const;

    std::span<const std::uint8_t> data_;
    std::size_t pos_;
    std::size_t end_;
    ByteOrder order_ = ByteOrder::LittleEndian;
    int systemVersion_ = 0;
    std::vector<std::string> sharedStrings_;
};

} // namespace ns::typedstream
