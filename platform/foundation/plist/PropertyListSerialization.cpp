/*
 * Chooses the reader or writer for a property list and holds text helpers the forms share. Input
 * goes through readAnyForm(), which tests for the binary signature first, has textAsUtf8() turn
 * the rest into checked UTF-8, and then picks XML or OpenStep with looksLikeXML().
 * stringsTableWithData() skips that choice and goes straight to the strings table reader. Output
 * is collected in a local buffer before it becomes a Data, so a writer that raises hands no
 * partial result to the caller.
 */
#include "foundation/plist/PropertyListSerialization.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/plist/PropertyListInternal.h"
#include "foundation/text/Unicode.h"

#include <algorithm>
#include <cstring>

namespace ns {

NS_DEFINE_CLASS_NAMED(KeyedArchiveUID, "NSKeyedArchiveUID")

bool KeyedArchiveUID::isEqual(const Object* other) const {
    auto* uid = ns::dynamicCast<const KeyedArchiveUID>(other);
    // Equality follows value_ alone, as hash() does, so equal references have equal hashes.
    return uid && uid->value_ == value_;
}

std::string KeyedArchiveUID::description() const {
    return format("{CF$UID = %llu;}", static_cast<unsigned long long>(value_));
}

namespace plist {

void raiseParseError(std::string_view reason) { throw Exception(NSParseErrorException, std::string(reason)); }

void raiseUnsupportedObject(const Object* object) {
    raise(NSInvalidArgumentException, "Property list invalid for format: %@ objects cannot be written",
          object ? object->className() : std::string("nil"));
}

std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

namespace {

// The offset of the first byte that does not begin a well-formed UTF-8
// sequence, or npos. Runs of ASCII are passed eight bytes at a time.
std::size_t invalidUtf8Offset(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            // memcpy reads eight bytes whatever the alignment of text. The mask keeps the top bit
            // of each byte, which is zero in ASCII, so byte order does not matter.
            std::memcpy(&word, text.data() + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        // C0 and C1 could begin nothing but overlong forms, F5 and above would exceed U+10FFFF,
        // and 80 to BF are continuation bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        if (c >= 0xC2 && c <= 0xDF) length = 2, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, code = c & 0x07;
        else return i;
        if (n - i < length) return i;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return i;
            code = code << 6 | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and codes past U+10FFFF: E0 80 80 would decode to 0.
        // Two-byte forms need no test, since C2 already gives at least 0x80.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

} // namespace

std::string_view textAsUtf8(std::span<const std::uint8_t> bytes, std::string& storage) {
    // The result is a view of storage for UTF-16 and of bytes otherwise, so both must outlive it.
    // storage is written in the UTF-16 case alone, which readAnyForm() relies on to tell a copy.
    auto bigEndianBOM = bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    auto littleEndianBOM = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    if (bigEndianBOM || littleEndianBOM) {
        std::u16string units((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            // FE FF 00 41 and FF FE 41 00 both give 0x0041.
            std::uint8_t a = bytes[2 + 2 * i], b = bytes[3 + 2 * i];
            units[i] = static_cast<char16_t>(bigEndianBOM ? (a << 8 | b) : (b << 8 | a));
        }
        storage = utf8FromUtf16(units);
        return storage;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t bad = invalidUtf8Offset(text);
    if (bad != std::string_view::npos)
        raise(NSParseErrorException, "Property list text is not valid UTF-8 at byte offset %llu (line %llu)",
              static_cast<unsigned long long>(bad), static_cast<unsigned long long>(lineOfOffset(text, bad)));
    return text;
}

namespace {

bool looksLikeXML(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    // Neither '?' nor '!' is a hex digit, so OpenStep data cannot begin this way.
    if (text.starts_with("<?") || text.starts_with("<!")) return true;
    // An element name, unlike OpenStep's <hex data>, is followed by '>' or '/'.
    for (std::string_view name : {"plist", "dict", "array", "string", "key", "integer", "real", "true", "false", "date", "data"}) {
        if (text.size() > name.size() + 1 && text[0] == '<' && text.substr(1, name.size()) == name) {
            char next = text[name.size() + 1];
            if (next == '>' || next == '/' || next == ' ') return true;
        }
    }
    return false;
}

} // namespace

Ref<Object> readAnyForm(std::span<const std::uint8_t> bytes, PropertyListFormat* format, FileBuffer* owner) {
    // This must precede the text conversion, which raises on bytes that are not valid UTF-8, as
    // binary lists may hold. format is set before parsing, so it is filled in even if the reader
    // then raises.
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "bplist", 6) == 0) {
        if (format) *format = PropertyListFormat::Binary;
        return readBinary(bytes);
    }
    std::string storage;
    std::string_view text = textAsUtf8(bytes, storage);
    if (looksLikeXML(text)) {
        if (format) *format = PropertyListFormat::XML;
        // Text converted from UTF-16 is a copy the reader cannot give back.
        return readXML(text, storage.empty() ? owner : nullptr);
    }
    if (format) *format = PropertyListFormat::OpenStep;
    return readOpenStep(text);
}

} // namespace plist

Ref<Object> PropertyListSerialization::propertyListWithData(std::span<const std::uint8_t> bytes, PropertyListFormat* format) {
    return plist::readAnyForm(bytes, format, nullptr);
}

Ref<Data> PropertyListSerialization::dataWithPropertyList(Object* plist, PropertyListFormat format) {
    switch (format) {
    case PropertyListFormat::Binary: {
        std::vector<std::uint8_t> bytes;
        plist::writeBinary(plist, bytes);
        return make<Data>(std::move(bytes));
    }
    case PropertyListFormat::XML: {
        std::string text;
        plist::writeXML(plist, text);
        return Data::with(text);
    }
    case PropertyListFormat::OpenStep: {
        std::string text;
        plist::writeOpenStep(plist, text);
        return Data::with(text);
    }
    }
    // Reached for a value outside the three enumerators, which a cast can produce.
    raise(NSInvalidArgumentException, "Unknown property list format %d", static_cast<int>(format));
}

Ref<Object> PropertyListSerialization::stringsTableWithData(std::span<const std::uint8_t> bytes) {
    std::string storage;
    return plist::readStringsTable(plist::textAsUtf8(bytes, storage));
}

} // namespace ns
