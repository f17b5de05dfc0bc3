#pragma once
// Collects text with the character and paragraph formatting that the RTF and
// HTML readers understand, and turns it into an attributed string. Runs of
// equal formatting are gathered as UTF-8 and become one attribute run each.
#include "appkit/AttributedString.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/ParagraphStyle.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace ns {



struct NS_EXPORT RichTextStyle {
    std::string family;  // empty: the user font
    float size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<RGBA> color;
    TextAlignment alignment = TextAlignment::Natural;
    friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

class NS_EXPORT RichTextBuilder {
public:
    RichTextBuilder();
    // Appends UTF-8 text in the given style.
    void append(std::string_view utf8, const RichTextStyle& style);
    void appendCodePoint(char32_t c, const RichTextStyle& style);
    const std::string& pendingText() const { return pending_; }
    bool lastCharacterIs(char c) const;
    Ref<AttributedString> finish();

private:
    void flush();
    Font* fontFor(const RichTextStyle& style);

    Ref<MutableAttributedString> result_;
    std::string pending_;
    RichTextStyle pendingStyle_;
    char last_ = 0;
    std::map<std::tuple<std::string, float, bool, bool>, Ref<Font>> fonts_;
};

// Sizes are clamped to this range so damaged input cannot ask for absurd fonts.
inline float clampedFontSize(double size) { return size < 1 ? 1 : size > 1638 ? 1638 : static_cast<float>(size); }

} // namespace ns
