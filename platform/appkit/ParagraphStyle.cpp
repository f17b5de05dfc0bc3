/*
 * Compares, hashes, copies and archives paragraph styles, whose values all sit in the one Settings
 * struct `s_`. The constructor fills in the default tab stops, which Settings itself leaves empty.
 * The coder methods lean on those defaults: encoding leaves out a value that equals its default,
 * and decoding puts the default back where the key is missing. A field added to Settings must
 * therefore also be added to isEqual, encodeWithCoder and initWithCoder, while copy carries it
 * along by assigning the struct whole.
 */
#include "appkit/ParagraphStyle.h"

#include "appkit/MutableParagraphStyle.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(ParagraphStyle, "NSParagraphStyle")

void ParagraphStyle::describeClass(ClassBuilder<ParagraphStyle>& b) {
    b.classMethod("defaultParagraphStyle", &ParagraphStyle::defaultParagraphStyle)
        NS_PROPERTIES((alignment), (lineBreakMode), (baseWritingDirection), (tabStops), (defaultTabInterval),
                      (firstLineHeadIndent), (headIndent), (tailIndent), (lineSpacing), (paragraphSpacing),
                      (paragraphSpacingBefore), (minimumLineHeight), (maximumLineHeight),
                      (lineHeightMultiple));
}

// Gives left tabs at 28, 56, 84 and so on up to 12 * 28 = 336. The list is built anew on each
// call, so encodeWithCoder compares it by value, through sameTabs.
std::vector<Ref<TextTab>> ParagraphStyle::defaultTabStops() {
    std::vector<Ref<TextTab>> tabs;
    for (int i = 1; i <= 12; ++i) tabs.push_back(TextTab::with(TextTabType::Left, 28.0f * static_cast<float>(i)));
    return tabs;
}

ParagraphStyle::ParagraphStyle() { s_.tabStops = defaultTabStops(); }

ParagraphStyle* ParagraphStyle::defaultParagraphStyle() {
    // Detached from its Ref, so that no Ref going out of scope releases it; callers get a borrowed
    // pointer to the one object.
    static ParagraphStyle* style = make<ParagraphStyle>().detach(); // shared for the whole process
    return style;
}

WritingDirection ParagraphStyle::defaultWritingDirectionForLanguage(const std::string& language) {
    static constexpr const char* rightToLeft[] = {"ar", "he", "fa", "ur", "yi"};
    // rfind from position 0 can match only at the start, so "ar-EG" is right to left and "en-ar"
    // is not. The match is case-sensitive.
    for (const char* code : rightToLeft)
        if (language.rfind(code, 0) == 0) return WritingDirection::RightToLeft;
    return WritingDirection::LeftToRight;
}

namespace {
// Order counts: the same tabs listed in another order are unequal. The size check comes first so
// that b[i] stays within b.
bool sameTabs(const std::vector<Ref<TextTab>>& a, const std::vector<Ref<TextTab>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i]->isEqual(b[i].get())) return false;
    return true;
}
} // namespace

bool ParagraphStyle::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* style = ns::dynamicCast<const ParagraphStyle>(other);
    if (!style) return false;
    const Settings& o = style->s_;
    // The floats must match exactly, without a tolerance. The tab lists come last, so they are
    // walked only when everything else agrees.
    return o.alignment == s_.alignment && o.lineBreakMode == s_.lineBreakMode &&
           o.writingDirection == s_.writingDirection && o.defaultTabInterval == s_.defaultTabInterval &&
           o.firstLineHeadIndent == s_.firstLineHeadIndent && o.headIndent == s_.headIndent &&
           o.tailIndent == s_.tailIndent && o.lineSpacing == s_.lineSpacing &&
           o.paragraphSpacing == s_.paragraphSpacing && o.paragraphSpacingBefore == s_.paragraphSpacingBefore &&
           o.minimumLineHeight == s_.minimumLineHeight && o.maximumLineHeight == s_.maximumLineHeight &&
           o.lineHeightMultiple == s_.lineHeightMultiple && sameTabs(o.tabStops, s_.tabStops);
}

// Built only from values that isEqual compares, so equal styles hash alike. The default style
// gives 4 * 31 + 0 * 7 + 12 = 136; styles that differ only in indents or spacing collide, and
// isEqual tells them apart.
std::size_t ParagraphStyle::hash() const {
    return static_cast<std::size_t>(s_.alignment) * 31 + static_cast<std::size_t>(s_.lineBreakMode) * 7 +
           s_.tabStops.size();
}

std::string ParagraphStyle::description() const {
    std::string text = "Alignment " + std::to_string(static_cast<int>(s_.alignment)) + ", LineBreakMode " +
                       std::to_string(static_cast<int>(s_.lineBreakMode)) + ", Tabs (";
    for (const auto& tab : s_.tabStops) text += " " + tab->description();
    return text + " )";
}

// A plain ParagraphStyle is immutable, so it answers itself. An object of a subclass may still
// change, so its settings go into a new plain style; the two then share the tab objects but not
// the list.
Ref<Object> ParagraphStyle::copy() const {
    if (isa() == classObject()) return Ref<Object>(const_cast<ParagraphStyle*>(this));
    auto style = make<ParagraphStyle>();
    style->s_ = s_;
    return style;
}

Ref<Object> ParagraphStyle::mutableCopy() const {
    auto style = make<MutableParagraphStyle>();
    style->setParagraphStyle(this);
    return style;
}

void ParagraphStyle::encodeWithCoder(Coder* coder) const {
    // Its tabStops is empty, not the twelve default tabs, which is why the tabs below are compared
    // with defaultTabStops() instead.
    const Settings defaults;
    if (s_.alignment != defaults.alignment) coder->encodeInt(static_cast<int>(s_.alignment), "NSAlignment");
    if (s_.lineBreakMode != defaults.lineBreakMode)
        coder->encodeInt(static_cast<int>(s_.lineBreakMode), "NSLineBreakMode");
    if (s_.writingDirection != defaults.writingDirection)
        coder->encodeInt(static_cast<int>(s_.writingDirection), "NSWritingDirection");
    // A style with no tabs differs from the default, so it is written as an empty array; leaving
    // the key out would bring the twelve tabs back on decoding.
    if (!sameTabs(s_.tabStops, defaultTabStops())) coder->encodeObject(Array::with(s_.tabStops), "NSTabStops");
    auto encodeLength = [&](float value, const char* key) {
        if (value != 0) coder->encodeFloat(value, key);
    };
    encodeLength(s_.defaultTabInterval, "NSDefaultTabInterval");
    encodeLength(s_.firstLineHeadIndent, "NSFirstLineHeadIndent");
    encodeLength(s_.headIndent, "NSHeadIndent");
    encodeLength(s_.tailIndent, "NSTailIndent");
    encodeLength(s_.lineSpacing, "NSLineSpacing");
    encodeLength(s_.paragraphSpacing, "NSParagraphSpacing");
    encodeLength(s_.paragraphSpacingBefore, "NSParagraphSpacingBefore");
    encodeLength(s_.minimumLineHeight, "NSMinLineHeight");
    encodeLength(s_.maximumLineHeight, "NSMaxLineHeight");
    encodeLength(s_.lineHeightMultiple, "NSLineHeightMultiple");
}

Ref<Object> ParagraphStyle::initWithCoder(Coder* coder) {
    int alignment = coder->decodeIntForKey("NSAlignment");
    // The key must be looked for: 0 is a valid alignment, Left, while a missing one means Natural.
    // Values outside 0 to 4 also become Natural, so that no number without an enumerator is cast.
    s_.alignment = coder->containsValueForKey("NSAlignment") && alignment >= 0 && alignment <= 4
                       ? static_cast<TextAlignment>(alignment)
                       : TextAlignment::Natural;
    // Needs no check for the key, since 0 is WordWrapping, the default anyway.
    int mode = coder->decodeIntForKey("NSLineBreakMode");
    s_.lineBreakMode = mode >= 0 && mode <= 5 ? static_cast<LineBreakMode>(mode) : LineBreakMode::WordWrapping;
    // -1 stands in for a missing key because 0 would mean LeftToRight and not Natural.
    int direction = coder->containsValueForKey("NSWritingDirection") ? coder->decodeIntForKey("NSWritingDirection") : -1;
    s_.writingDirection = direction >= -1 && direction <= 1 ? static_cast<WritingDirection>(direction)
                                                             : WritingDirection::Natural;
    // Without the key the tabs set by the constructor stay. With it they are replaced, and
    // elements that are not TextTabs are skipped; a value that is not an array leaves no tabs.
    if (coder->containsValueForKey("NSTabStops")) {
        s_.tabStops.clear();
        if (auto tabs = dynamicCast<Array>(coder->decodeObjectForKey("NSTabStops")))
            for (std::size_t i = 0; i < tabs->count(); ++i)
                if (auto* tab = ns::dynamicCast<TextTab>(tabs->objectAtIndex(i))) s_.tabStops.emplace_back(tab);
    }
    // An infinity or NaN in the archive becomes 0, the default of every length here, and so does
    // not reach the layout arithmetic.
    auto decodeLength = [&](const char* key) {
        float value = coder->decodeFloatForKey(key);
        return std::isfinite(value) ? value : 0.0f;
    };
    s_.defaultTabInterval = decodeLength("NSDefaultTabInterval");
    s_.firstLineHeadIndent = decodeLength("NSFirstLineHeadIndent");
    s_.headIndent = decodeLength("NSHeadIndent");
    s_.tailIndent = decodeLength("NSTailIndent");
    s_.lineSpacing = decodeLength("NSLineSpacing");
    s_.paragraphSpacing = decodeLength("NSParagraphSpacing");
    s_.paragraphSpacingBefore = decodeLength("NSParagraphSpacingBefore");
    s_.minimumLineHeight = decodeLength("NSMinLineHeight");
    s_.maximumLineHeight = decodeLength("NSMaxLineHeight");
    s_.lineHeightMultiple = decodeLength("NSLineHeightMultiple");
    return this;
}

} // namespace ns
