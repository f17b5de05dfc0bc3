#include "tools/iphoto_fixtures.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace iphoto_fixtures {

namespace {
void put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
void put32le(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
Bytes be32(std::uint32_t value) {
    Bytes out;
    put32(out, value);
    return out;
}
Bytes be64(std::uint64_t value) {
    Bytes out = be32(static_cast<std::uint32_t>(value >> 32));
    put32(out, static_cast<std::uint32_t>(value));
    return out;
}
} // namespace

std::uint32_t code(std::string_view c) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<unsigned char>(c[3]);
}

Bytes utf16BigEndian(std::string_view text) {
    Bytes out;
    for (char c : text) put16(out, static_cast<unsigned char>(c));
    return out;
}

CodedWriter& CodedWriter::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}
CodedWriter& CodedWriter::u16(std::uint16_t value) {
    put16(bytes_, value);
    return *this;
}
CodedWriter& CodedWriter::u32(std::uint32_t value) {
    put32(bytes_, value);
    return *this;
}
CodedWriter& CodedWriter::field(std::string_view c, const Bytes& value) {
    put32(bytes_, code(c));
    put32(bytes_, static_cast<std::uint32_t>(value.size()));
    return raw(value);
}
CodedWriter& CodedWriter::intField(std::string_view c, std::int32_t value) {
    return field(c, be32(static_cast<std::uint32_t>(value)));
}
CodedWriter& CodedWriter::shortField(std::string_view c, std::int16_t value) {
    Bytes out;
    put16(out, static_cast<std::uint16_t>(value));
    return field(c, out);
}
CodedWriter& CodedWriter::longLongField(std::string_view c, std::int64_t value) {
    return field(c, be64(static_cast<std::uint64_t>(value)));
}
CodedWriter& CodedWriter::floatField(std::string_view c, float value) {
    return field(c, be32(std::bit_cast<std::uint32_t>(value)));
}
CodedWriter& CodedWriter::doubleField(std::string_view c, double value) {
    return field(c, be64(std::bit_cast<std::uint64_t>(value)));
}
CodedWriter& CodedWriter::sizeField(std::string_view c, float width, float height) {
    Bytes out = be32(std::bit_cast<std::uint32_t>(width));
    put32(out, std::bit_cast<std::uint32_t>(height));
    return field(c, out);
}
CodedWriter& CodedWriter::textField(std::string_view c, std::string_view text) {
    return field(c, utf16BigEndian(text));
}
CodedWriter& CodedWriter::intArrayField(std::string_view c, std::initializer_list<std::int32_t> values) {
    return intArrayField(c, std::vector<std::int32_t>(values));
}
CodedWriter& CodedWriter::intArrayField(std::string_view c, const std::vector<std::int32_t>& values) {
    Bytes out;
    for (std::int32_t v : values) put32(out, static_cast<std::uint32_t>(v));
    return field(c, out);
}
CodedWriter& CodedWriter::imageRecord(const CodedWriter& fields) {
    put32(bytes_, 0x1d1d1d1d);
    put32(bytes_, static_cast<std::uint32_t>(fields.bytes().size()));
    return raw(fields.bytes());
}
CodedWriter& CodedWriter::subRecord(std::uint32_t index, const CodedWriter& fields) {
    put32(bytes_, index);
    put32(bytes_, static_cast<std::uint32_t>(fields.bytes().size()));
    return raw(fields.bytes());
}
CodedWriter& CodedWriter::rollRecord(const CodedWriter& fields) {
    put32(bytes_, static_cast<std::uint32_t>(fields.bytes().size() + 4));
    return raw(fields.bytes());
}

Bytes atom(std::uint32_t c, const Bytes& payload) {
    Bytes out;
    put32(out, static_cast<std::uint32_t>(payload.size() + 8));
    put32(out, c);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
Bytes stringAtom(std::uint32_t c, std::string_view text, std::uint16_t type) {
    Bytes payload;
    put16(payload, static_cast<std::uint16_t>(text.size()));
    put16(payload, type);
    payload.insert(payload.end(), text.begin(), text.end());
    return atom(c, payload);
}
Bytes shortAtom(std::uint32_t c, std::uint16_t value) {
    Bytes payload;
    put16(payload, value);
    return atom(c, payload);
}
Bytes rationalAtom(std::uint32_t c, std::uint32_t numerator, std::uint32_t denominator) {
    Bytes payload = be32(numerator);
    put32(payload, denominator);
    return atom(c, payload);
}

Bytes segmentCache(std::uint32_t itemSize, const std::vector<CacheEntry>& entries,
                   std::initializer_list<std::uint8_t> firstPixel) {
    const std::size_t count = entries.size();
    Bytes out(4096 + count * itemSize + count * 16, 0);
    std::memcpy(out.data(), "iPhotoSegmentCache", 18);
    put32le(out, 132, itemSize);
    put32le(out, 136, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* item = out.data() + 4096 + i * itemSize;
        std::memset(item, static_cast<int>(i & 0xff), itemSize);
        std::copy(firstPixel.begin(), firstPixel.end(), item);
        std::size_t entry = 4096 + count * itemSize + i * 16;
        put32le(out, entry, entries[i].inUse);
        put32le(out, entry + 8, entries[i].key);
    }
    return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace iphoto_fixtures
