#pragma once
// One paragraph (or, for the layout manager, a whole text under its first
// paragraph style) laid out by one pango layout: the place where attribute
// runs become pango attributes and a paragraph style becomes the layout's
// alignment, wrapping, indents and tabs. TextLayout stacks these.
#include "appkit/AttributedString.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _cairo cairo_t;

namespace ns {

class Font;
class ParagraphStyle;
class TextIndex;

class NS_EXPORT ParagraphLayout {
public:
    // Lays out `range` of `text` (without its paragraph separator). A width of
    // 0 (or less) breaks lines only at line ends; a height above 0 with
    // truncation ends the last line that fits with an ellipsis.
    ParagraphLayout(const AttributedString* text, Range range, const ParagraphStyle* style, float width,
                    float height = 0, bool truncateLastLine = false);
    // The whole text under the paragraph style of its first character.
    ParagraphLayout(const AttributedString* text, float width);
    // A stretch of a text laid out apart from the rest, under the settings
    // the whole text's layout gives it: empty lines where `text` has no
    // character at the stretch's start take `fontPastEnd` (the whole text's
    // first font), and a stretch that continues a paragraph begun before it
    // has no first-line indent.
    ParagraphLayout(const AttributedString* text, Range range, const ParagraphStyle* style, float width,
                    Font* fontPastEnd, bool continuesParagraph);
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    // The size of the lines' boxes, the head indent included.
    Size size() const;
    // Draws the lines with the paragraph's top left at `topLeft`, whichever way
    // user space points.
    void draw(cairo_t* cr, Point topLeft) const;
    // Lines of layouts made under one style, each with its start on its
    // baseline at `origin` from the text's top left (x from the head indent).
    struct PlacedLine {
        PangoLayoutLine* line;
        double x, baseline;
    };
    static void drawLines(cairo_t* cr, Point topLeft, float indent, const std::vector<PlacedLine>& lines);

    PangoLayout* pangoLayout() const { return layout_; }
    // The head indent: pango's x = 0 lies this far right of the text's left.
    float indent() const { return indent_; }
    // The first character of the paragraph in the text, and the character of
    // the text that holds a byte of the paragraph's pango text.
    std::size_t start() const { return start_; }
    std::size_t characterIndexOfByte(std::size_t byteInParagraph) const;
    // The laid-out characters, and their UTF-16 and byte places.
    std::string_view text() const { return utf8_; }
    const TextIndex& textIndex() const { return *index_; }

private:
    // Saves the state and sets user space up for drawing, which restores it.
    static void beginDrawing(cairo_t* cr, Point topLeft, float indent);
    void build(const AttributedString* text, Range range, const ParagraphStyle* style, float width, float height,
               bool truncateLastLine, Font* fontPastEnd = nullptr, bool continuesParagraph = false);

    PangoLayout* layout_ = nullptr;
    float indent_ = 0;
    std::size_t start_ = 0;
    std::string utf8_;
    std::unique_ptr<TextIndex> index_;
};

// Attribute values read from an attribute dictionary, 0 when absent.
NS_EXPORT double attributeNumber(const Dictionary* attributes, const char* name);
// How far expansion stretches glyphs horizontally (1: not at all).
NS_EXPORT double expansionScale(const Dictionary* attributes);

} // namespace ns
