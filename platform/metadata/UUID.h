#pragma once
// Universally unique identifiers as the platform's plug-in model used them:
// made from their standard string form or their 16 bytes, compared by value.
#include "foundation/runtime/Object.h"
#include "foundation/text/HexDigit.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ns {

// The 16-byte form, passed by value through plug-in interfaces.
struct NS_EXPORT UUIDBytes {
    std::array<std::uint8_t, 16> bytes{};
    friend bool operator==(const UUIDBytes&, const UUIDBytes&) = default;
};

// Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (hex digits in either case).
// Answers false, leaving `out` alone, for any other text.
constexpr bool UUIDBytesFromString(std::string_view text, UUIDBytes& out) {
    if (text.size() != 36) return false;
    UUIDBytes parsed;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        parsed.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    out = parsed;
    return true;
}

// For identifiers fixed in the source: a malformed literal fails to compile.
consteval UUIDBytes UUIDBytesLiteral(std::string_view text) {
    UUIDBytes out;
    if (!UUIDBytesFromString(text, out)) throw "malformed UUID literal";
    return out;
}

class NS_EXPORT UUID : public Object {
    NS_OBJECT(UUID, Object)

    static Ref<UUID> withBytes(const UUIDBytes& bytes) { return make<UUID>(bytes); }
    // nil when the text is not a UUID string.
    static Ref<UUID> withString(std::string_view text);

    const UUIDBytes& bytes() const { return bytes_; }
    // Upper-case hex digits in the standard grouping, as the platform wrote them.
    std::string string() const;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override { return string(); }
    Ref<Object> copy() const override { return const_cast<UUID*>(this); }

protected:
    UUID() = default;
    explicit UUID(const UUIDBytes& bytes) : bytes_(bytes) {}

private:
    UUIDBytes bytes_;
};

} // namespace ns
