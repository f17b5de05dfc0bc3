/*
 * Compares, hashes, prints and archives a tab stop by its alignment and position.
 */
#include "appkit/TextTab.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(TextTab, "NSTextTab")

bool TextTab::isEqual(const Object* other) const {
    auto* tab = ns::dynamicCast<const TextTab>(other);
    return tab && tab->type_ == type_ && tab->location_ == location_;
}

std::size_t TextTab::hash() const { return std::hash<float>{}(location_) ^ static_cast<std::size_t>(type_); }

std::string TextTab::description() const {
    static constexpr const char* names[] = {"L", "R", "C", "D"};
    // The mask keeps the index within the four names. A centred tab at 71.6 prints as C72.
    return std::string(names[static_cast<int>(type_) & 3]) + std::to_string(static_cast<int>(std::lround(location_)));
}

void TextTab::encodeWithCoder(Coder* coder) const {
    coder->encodeFloat(location_, "NSLocation");
    // Left, the default, is left out of the archive.
    if (type_ != TextTabType::Left) coder->encodeInt(static_cast<int>(type_), "NSTabType");
}

Ref<Object> TextTab::initWithCoder(Coder* coder) {
    location_ = coder->decodeFloatForKey("NSLocation");
    // A NaN location would make the tab unequal to itself.
    if (!std::isfinite(location_)) location_ = 0;
    int type = coder->decodeIntForKey("NSTabType");
    // A number outside the enum falls back to Left, so the cast yields a named value.
    type_ = type >= 0 && type <= 3 ? static_cast<TextTabType>(type) : TextTabType::Left;
    return this;
}

} // namespace ns
