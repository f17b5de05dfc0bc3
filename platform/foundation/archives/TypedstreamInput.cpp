/*
 * Reads the basic items of a typedstream: integers, floating-point numbers, strings and reference
 * numbers. The constructor checks the header and settles the byte order, on which every later
 * multi-byte read depends. Most readers take a head byte that the caller has already read, so the
 * caller can first test it for a tag; the value is then the head itself or the bytes after it.
 * They all advance one shared position, so items must be read in the order they were written, and
 * damaged input raises NSInconsistentArchiveException.
 */
#include "foundation/archives/TypedstreamInput.h"

#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ns::typedstream {

namespace {
constexpr std::size_t headerSignatureLength = 11;

std::optional<ByteOrder> orderOfSignature(std::span<const std::uint8_t> signature) {
    const std::string_view text(reinterpret_cast<const char*>(signature.data()), signature.size());
    if (text == littleEndianSignature) return ByteOrder::LittleEndian;
    if (text == bigEndianSignature) return ByteOrder::BigEndian;
    return std::nullopt;
}
} // namespace

// The size test comes first, so the bytes are indexed only when all 13 of the header are there:
// version, signature length and 11 characters.
bool Input::hasHeader(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 + headerSignatureLength && bytes[0] == streamerVersion &&
           bytes[1] == headerSignatureLength && orderOfSignature(bytes.subspan(2, headerSignatureLength));
}

Input::Input(std::span<const std::uint8_t> data, std::size_t begin, std::size_t end)
    : data_(data), pos_(begin), end_(std::min(end, data.size())) {
    // `begin` is compared first, since end_ - begin would wrap round if it lay past the end.
    if (begin > end_ || !hasHeader(data_.subspan(begin, end_ - begin)))
        raise(NSInconsistentArchiveException, "*** typedstream: the data is not a typedstream archive (no header)");
    order_ = *orderOfSignature(data_.subspan(begin + 2, headerSignatureLength));
    pos_ = begin + 2 + headerSignatureLength;
    // Needs order_ and pos_ already set: 1000 does not fit a head byte, so in a little-endian
    // archive it is the bytes 0x81 0xE8 0x03.
    systemVersion_ = static_cast<int>(readSignedInteger(readHead()));
}

void Input::fail(const std::string& what) const {
    raise(NSInconsistentArchiveException, "*** typedstream: %s at offset %lu", what, static_cast<unsigned long>(pos_));
}

void Input::require(std::size_t count) const {
    // Compares with what is left rather than adding to pos_, so a huge count from the archive
    // cannot overflow the sum.
    if (count > end_ - pos_) fail("the archive ends too early");
}

template <class T>
T Input::readOrdered() {
    require(sizeof(T));
    std::uint8_t raw[sizeof(T)];
    // Copied out because the value may lie at any offset, aligned or not.
    std::memcpy(raw, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    const bool hostLittle = std::endian::native == std::endian::little;
    if (hostLittle != (order_ == ByteOrder::LittleEndian)) std::reverse(std::begin(raw), std::end(raw));
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
}

int Input::readHead() { return static_cast<std::int8_t>(readRawByte()); }

// Leaves the position alone, so the next readHead gives the same byte.
int Input::peekHead() const {
    require(1);
    return static_cast<std::int8_t>(data_[pos_]);
}

std::uint8_t Input::readRawByte() {
    require(1);
    return data_[pos_++];
}

std::vector<std::uint8_t> Input::readRawBytes(std::size_t length) {
    require(length);
    std::vector<std::uint8_t> bytes(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                    data_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
    pos_ += length;
    return bytes;
}

std::int64_t Input::readSignedInteger(int head) {
    if (!isTag(head)) return head;
    if (head == tagInteger2) return readOrdered<std::int16_t>();
    if (head == tagInteger4) return readOrdered<std::int32_t>();
    fail("a tag (" + std::to_string(head) + ") where an integer was expected");
}

std::uint64_t Input::readUnsignedInteger(int head) {
    // A literal head is taken as its unsigned byte: 0x92, which is -110 when signed, reads as 146.
    // Values 128 to 145 share their bytes with the tags and so need the two-byte form.
    if (!isTag(head)) return static_cast<std::uint8_t>(head);
    if (head == tagInteger2) return readOrdered<std::uint16_t>();
    if (head == tagInteger4) return readOrdered<std::uint32_t>();
    fail("a tag (" + std::to_string(head) + ") where an integer was expected");
}

double Input::readFloat(int head) {
    // Only a number behind the tag is stored as floating point; any other head is read as an
    // integer and converted.
    if (head == tagFloatingPoint) return std::bit_cast<float>(readOrdered<std::uint32_t>());
    return static_cast<double>(readSignedInteger(head));
}

double Input::readDouble(int head) {
    if (head == tagFloatingPoint) return std::bit_cast<double>(readOrdered<std::uint64_t>());
    return static_cast<double>(readSignedInteger(head));
}

std::optional<std::string> Input::readUnsharedString(int head) {
    if (head == tagNil) return std::nullopt;
    const std::uint64_t length = readUnsignedInteger(head);
    // Checked before the string is made, so a false length raises instead of reading beyond the
    // archive. A length of 0 gives an empty string, distinct from nil.
    require(length);
    std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return text;
}

std::optional<std::string> Input::readSharedString(int head) {
    if (head == tagNil) return std::nullopt;
    if (head == tagNew) {
        auto text = readUnsharedString(readHead());
        if (!text) fail("a nil string inside a new shared string");
        // The order of these additions fixes the numbers by which later references find the
        // strings, so each new string must be added exactly once.
        sharedStrings_.push_back(*text);
        return text;
    }
    return sharedStrings_[readReference(head, sharedStrings_.size(), "shared string")];
}

std::size_t Input::readReference(int head, std::size_t tableSize, const char* table) {
    if (isTag(head) && head != tagInteger2 && head != tagInteger4)
        fail("a tag (" + std::to_string(head) + ") where a " + table + " reference was expected");
    // References start at -110: head -110 is index 0 and head -109 index 1. Index 300 is written
    // as 190, too large for a head byte, and so follows an integer tag.
    const std::int64_t index = readSignedInteger(head) - firstReference;
    if (index < 0 || static_cast<std::uint64_t>(index) >= tableSize)
        fail("a " + std::string(table) + " reference (" + std::to_string(index) + ") to no entry");
    return static_cast<std::size_t>(index);
}

} // namespace ns::typedstream
