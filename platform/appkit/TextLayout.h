#pragma once
// Attributed text laid out by pango: the one place where attribute runs
// become pango attributes, for measuring and for drawing. Characters without
// a font are set in Helvetica 12 (as mapped here), without a colour in black.
//
// Paragraph settings come from the paragraph style of the first character and
// hold for the whole text (pango lays out one block); indents, spacing and
// tabs of later paragraphs that differ are not honoured. Stroke width and
// colour, obliqueness, expansion and the shadow attribute are kept in the
// text but not drawn.
#include "appkit/AttributedString.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace ns {

class Font;

class NS_EXPORT TextLayout {
public:
    // A width of 0 (or less) breaks lines only at line ends; a height above 0
    // with truncation ends the last line that fits with an ellipsis.
    TextLayout(const AttributedString* text, float width, float height = 0, bool truncateLastLine = false);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size of the lines' boxes.
    Size size() const;
    // The ink of the glyphs, from the top left of the text.
    Rect inkRect() const;
    // The first baseline, down from the top.
    float baseline() const;
    // Draws with the text's top left at `topLeft` in user space, whichever way
    // user space points (the text is never drawn upside down).
    void draw(cairo_t* cr, Point topLeft) const;

    PangoLayout* pangoLayout() const { return layout_; }
    // Whether y grows upwards in the context's user space (the platform's
    // unflipped coordinates), as opposed to downwards like the device's.
    static bool userSpacePointsUp(cairo_t* cr);
    // The font of characters that have none.
    static Font* defaultFont();

private:
    PangoLayout* layout_;
    float indent_ = 0; // the head indent, applied when drawing
};

} // namespace ns
