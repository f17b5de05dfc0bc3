/*
 * Gathers text in one UTF-8 buffer with one current style, and turns the buffer into an attribute
 * run when the style changes or the text ends. Text enters through append, to which
 * appendCodePoint hands the bytes it encodes. A flush builds the attributes of the run, with fonts
 * from a cache the builder keeps. finish comes last and once, as it ends the editing that the
 * constructor began.
 */
#include "appkit/RichTextBuilder.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontManager.h"
#include "appkit/MutableParagraphStyle.h"
#include "foundation/values/Number.h"

namespace ns {

RichTextBuilder::RichTextBuilder() : result_(MutableAttributedString::with("")) { result_->beginEditing(); }

void RichTextBuilder::append(std::string_view utf8, const RichTextStyle& style) {
    if (utf8.empty()) return;
    // Buffered text must go out before the style is replaced, or it would take the new style. With
    // an empty buffer the stored style is a leftover and is just overwritten.
    if (!pending_.empty() && !(style == pendingStyle_)) flush();
    if (pending_.empty()) pendingStyle_ = style;
    pending_ += utf8;
    // Kept apart from the buffer, so that lastCharacterIs still answers after a flush. It is a
    // byte, not a whole character, so the test suits ASCII characters.
    last_ = utf8.back();
}

void RichTextBuilder::appendCodePoint(char32_t c, const RichTextStyle& style) {
    // Surrogates, zero and values beyond the Unicode range have no place in the text and become
    // the replacement character.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0) c = 0xFFFD;
    char out[4];
    int n;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        n = 1;
    } else if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: the top four bits, then six and six.
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        n = 3;
    } else {
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        n = 4;
    }
    append(std::string_view(out, static_cast<std::size_t>(n)), style);
}

bool RichTextBuilder::lastCharacterIs(char c) const { return last_ == c; }

Font* RichTextBuilder::fontFor(const RichTextStyle& style) {
    auto key = std::make_tuple(style.family, style.size, style.bold, style.italic);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    // A family that is not installed here reads as the user font, so the text survives.
    Ref<Font> font = style.family.empty() ? nullptr : Font::fontWithNameSize(style.family, style.size);
    if (!font) font = Font::userFontOfSize(style.size);
    unsigned traits = (style.bold ? BoldFontMask : 0) | (style.italic ? ItalicFontMask : 0);
    if (font && traits) {
        // Without a converted font the plain one stays, so the run loses its trait but not its
        // font.
        Ref<Font> converted = FontManager::sharedFontManager()->convertFontToHaveTrait(font.get(), traits);
        if (converted) font = converted;
    }
    // The cache owns the font, which keeps the returned bare pointer valid while the builder
    // lives.
    fonts_[key] = font;
    return font.get();
}

void RichTextBuilder::flush() {
    if (pending_.empty()) return;
    auto attributes = make<MutableDictionary>();
    if (Font* font = fontFor(pendingStyle_)) attributes->setObjectForKey(font, NSFontAttributeName);
    if (pendingStyle_.color) {
        const RGBA& c = *pendingStyle_.color;
        attributes->setObjectForKey(Color::colorWithCalibratedRed(c.red, c.green, c.blue, c.alpha).get(),
                                    NSForegroundColorAttributeName);
    }
    if (pendingStyle_.underline)
        attributes->setObjectForKey(Number::withInt(static_cast<int>(UnderlineStyle::Single)).get(),
                                    NSUnderlineStyleAttributeName);
    if (pendingStyle_.alignment != TextAlignment::Natural) {
        auto paragraph = make<MutableParagraphStyle>();
        paragraph->setAlignment(pendingStyle_.alignment);
        attributes->setObjectForKey(paragraph.get(), NSParagraphStyleAttributeName);
    }
    result_->appendAttributedString(AttributedString::with(pending_, attributes.get()).get());
    pending_.clear();
}

Ref<AttributedString> RichTextBuilder::finish() {
    flush();
    result_->endEditing();
    return result_;
}

} // namespace ns
