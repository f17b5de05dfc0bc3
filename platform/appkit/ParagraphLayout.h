#pragma once
// One paragraph (or, for the layout manager, a whole text under its first
// paragraph style) laid out by one pango layout: the place where attribute
// runs become pango attributes and a paragraph style becomes the layout's
// alignment, wrapping, indents and tabs. TextLayout stacks these.
#include "appkit/AttributedString.h"

#include <memory>
#include <string>

typedef struct _PangoLayout PangoLayout;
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
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    // The size of the lines' boxes, the head indent included.
    Size size() const;
    // Draws the lines with the paragraph's top left at `topLeft`, whichever way
    // user space points.
    void draw(cairo_t* cr, Point topLeft) const;
    // Only the lines `first` to `last` (counted from 0), where draw puts them.
    void drawLines(cairo_t* cr, Point topLeft, std::size_t first, std::size_t last) const;

    PangoLayout* pangoLayout() const { return layout_; }
    // The head indent: pango's x = 0 lies this far right of the text's left.
    float indent() const { return indent_; }
    // The first character of the paragraph in the text, and the character of
    // the text that holds a byte of the paragraph's pango text.
    std::size_t start() const { return start_; }
    std::size_t characterIndexOfByte(std::size_t byteInParagraph) const;

private:
    // Saves the state and sets user space up for draw and drawLines, which restore it.
    void beginDrawing(cairo_t* cr, Point topLeft) const;
    void build(const AttributedString* text, Range range, const ParagraphStyle* style, float width, float height,
               bool truncateLastLine);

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
