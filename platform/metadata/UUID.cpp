#include "metadata/UUID.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(UUID, "CFUUID")

Ref<UUID> UUID::withString(std::string_view text) {
    UUIDBytes bytes;
    if (!UUIDBytesFromString(text, bytes)) return nullptr;
    return withBytes(bytes);
}

std::string UUID::string() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes_.bytes[i] >> 4];
        text += digits[bytes_.bytes[i] & 0x0F];
    }
    return text;
}

bool UUID::isEqual(const Object* other) const {
    const auto* uuid = ns::dynamicCast<const UUID>(other);
    return uuid && uuid->bytes_ == bytes_;
}

std::size_t UUID::hash() const {
    std::size_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes_.bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

} // namespace ns
