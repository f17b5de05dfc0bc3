#pragma once
// Attributed text laid out paragraph by paragraph (one ParagraphLayout each,
// split at line feeds, carriage returns and paragraph separators), each under
// the paragraph style of its first character, and stacked here: lines are
// placed one by one, so that line spacing, line height multiple, minimum and
// maximum line height and the spacing before and after paragraphs hold. Line
// spacing falls after every line but the text's last; paragraph spacing
// falls between paragraphs, not above the first or below the last.
//
// Characters without a font are set in Helvetica 12 (as mapped here), without
// a colour in black. Drawing honours the attributes pango does not know:
// stroke width and colour, obliqueness, expansion and shadows.
#include "appkit/AttributedString.h"

#include <memory>
#include <vector>

typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _cairo cairo_t;

namespace ns {

class Font;
class ParagraphLayout;
class Shadow;

class NS_EXPORT TextLayout {
public:
    // A width of 0 (or less) breaks lines only at line ends; a height above 0
    // with truncation ends the last line that fits with an ellipsis and lays
    // out no further paragraphs.
    TextLayout(const AttributedString* text, float width, float height = 0, bool truncateLastLine = false);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // A laid-out line, from the text's top left, y down.
    struct Line {
        const ParagraphLayout* paragraph;
        PangoLayoutLine* line;
        Point origin; // where the line starts on its baseline
        float top, height;
    };
    const std::vector<Line>& lines() const { return lines_; }

    // The size of the lines' boxes.
    Size size() const { return size_; }
    // The ink of the glyphs, from the top left of the text.
    Rect inkRect() const { return ink_; }
    // The first baseline, down from the top.
    float baseline() const { return lines_.empty() ? 0 : lines_.front().origin.y; }
    // The distinct shadows the text's runs carry.
    std::vector<Shadow*> shadows() const;
    // Draws with the text's top left at `topLeft` in user space, whichever way
    // user space points (the text is never drawn upside down): the runs that
    // carry `shadow`, or with nil those that carry none.
    void draw(cairo_t* cr, Point topLeft, const Shadow* shadow = nullptr) const;

    // Whether y grows upwards in the context's user space (the platform's
    // unflipped coordinates), as opposed to downwards like the device's.
    static bool userSpacePointsUp(cairo_t* cr);
    // The font of characters that have none.
    static Font* defaultFont();

private:
    void placeLines(float width);
    Dictionary* attributesOfRun(const ParagraphLayout& paragraph, int byteInParagraph) const;

    Ref<AttributedString> text_;
    // Shared with ParagraphLayoutCache: other text may show the same paragraphs.
    std::vector<std::shared_ptr<const ParagraphLayout>> paragraphs_;
    std::vector<Line> lines_;
    Size size_{};
    Rect ink_{};
};

} // namespace ns
