/*
 * Splits attributed text into paragraphs, lays each out with pango and stacks the lines at
 * positions of its own. The constructor does all the measuring: it walks down with y and fills
 * lines_, size_ and ink_, which nothing here changes later. draw then replays those lines into a
 * cairo context, each call showing only the runs that match one shadow, or those without any. The
 * lines point into layouts that paragraphs_ keeps alive, so the two must stay together.
 */
#include "appkit/TextLayout.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ParagraphLayout.h"
#include "appkit/ParagraphLayoutCache.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/Shadow.h"
#include "foundation/text/TextIndex.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

float points(int pangoUnits) { return static_cast<float>(pangoUnits) / PANGO_SCALE; }

// The paragraphs' ranges, separators left out; text that ends with a
// separator ends with an empty paragraph, as it shows an empty last line.
std::vector<Range> paragraphRanges(const AttributedString* text) {
    std::string utf8 = text ? text->string() : std::string();
    // Scanning goes by bytes, and index turns the results into ranges of the string. "a\r\nb\n"
    // gives the byte ranges {0, 1}, {3, 1} and {5, 0}; empty or null text gives one empty range,
    // so there is still a paragraph to lay out.
    TextIndex index(utf8);
    std::vector<Range> ranges;
    std::size_t start = 0;
    auto add = [&](std::size_t end) { ranges.push_back(index.rangeOfByteRange({start, end - start})); };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n' || utf8[i] == '\r') {
            add(i);
            if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            start = i + 1;
        } else if (utf8.compare(i, 3, "\xE2\x80\xA9") == 0) { // paragraph separator
            add(i);
            start = i + 3;
            i += 2;
        }
    }
    add(utf8.size());
    return ranges;
}

// A rectangle without area is left out rather than joined, or the zero ink_ at the start would
// pull the union to the origin.
Rect unionOf(Rect a, Rect b) {
    if (a.size.width <= 0 || a.size.height <= 0) return b;
    if (b.size.width <= 0 || b.size.height <= 0) return a;
    float x = std::min(a.origin.x, b.origin.x), y = std::min(a.origin.y, b.origin.y);
    return {{x, y}, {std::max(MaxX(a), MaxX(b)) - x, std::max(MaxY(a), MaxY(b)) - y}};
}

// Two nulls match, which is how draw without a shadow picks the runs that have none.
bool sameShadow(const Object* a, const Shadow* b) { return a == b || (a && b && b->isEqual(a)); }

struct RunDrawing {
    double strokeWidth = 0;         // percent of the point size; > 0 strokes only
    double obliqueness = 0;         // skew: x moves by this much per unit of height
    double squeeze = 1;             // vertical undoing of the expansion the layout set
    bool special() const { return strokeWidth != 0 || obliqueness != 0 || squeeze != 1; }
};

void layoutSetSource(cairo_t* cr, Object* value, RGBA fallback) {
    auto* color = ns::dynamicCast<Color>(value);
    RGBA c = color ? color->rgba() : fallback;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

} // namespace

Font* TextLayout::defaultFont() {
    // detach gives up the reference, so the font is not released and the plain pointer stays good.
    static Font* font = Font::fontWithNameSize("Helvetica", 12).detach(); // shared for the whole process
    return font;
}

TextLayout::TextLayout(const AttributedString* text, float width, float height, bool truncateLastLine)
    : text_(const_cast<AttributedString*>(text)) {
    float y = 0;
    std::vector<Range> ranges = paragraphRanges(text);
    const ParagraphStyle* previous = nullptr;
    for (std::size_t p = 0; p < ranges.size(); ++p) {
        Range range = ranges[p];
        const ParagraphStyle* style = nullptr;
        // An empty last paragraph starts at the text's length, past its last character; the clamp
        // gives it the separator's style. For "a\n" location 2 becomes 1.
        if (text && text->length() > 0)
            style = ns::dynamicCast<ParagraphStyle>(text->attributeAtIndex(
                NSParagraphStyleAttributeName, std::min<std::size_t>(range.location, text->length() - 1)));
        if (!style) style = ParagraphStyle::defaultParagraphStyle();
        if (p > 0) y += previous->paragraphSpacing() + style->paragraphSpacingBefore();
        float remaining = height - y;
        // The first paragraph is laid out however little room there is; later ones need at least 1
        // left.
        if (truncateLastLine && height > 0 && p > 0 && remaining < 1) break;
        paragraphs_.push_back(ParagraphLayoutCache::shared().layout(text, range, style, width,
                                                                    truncateLastLine ? remaining : 0, truncateLastLine));
        const ParagraphLayout& paragraph = *paragraphs_.back();

        PangoLayoutIter* iter = pango_layout_get_iter(paragraph.pangoLayout());
        bool first = true;
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle placed{}, own{}, ink{};
            // placed is in the layout's coordinates, own relative to the line's start, so placed.x
            // - own.x is the shift pango gave the line, as by alignment.
            pango_layout_iter_get_line_extents(iter, nullptr, &placed);
            pango_layout_line_get_extents(line, &ink, &own);
            float ascent = points(pango_layout_iter_get_baseline(iter) - placed.y);
            float natural = points(placed.height), descent = natural - ascent;
            float lineHeight = natural;
            // The maximum comes last and so beats the multiple and the minimum. The descent stays,
            // so the change in height falls above the baseline: 14 high with descent 3, multiple
            // 1.5 and maximum 18 gives 21, then 18, with the baseline 15 below the line's top.
            if (style->lineHeightMultiple() > 0) lineHeight *= style->lineHeightMultiple();
            if (style->minimumLineHeight() > 0) lineHeight = std::max(lineHeight, style->minimumLineHeight());
            if (style->maximumLineHeight() > 0) lineHeight = std::min(lineHeight, style->maximumLineHeight());
            if (!first) y += style->lineSpacing();
            first = false;
            Line placedLine{&paragraph, line, {paragraph.indent() + points(placed.x - own.x), y + lineHeight - descent},
                            y, lineHeight};
            lines_.push_back(placedLine);
            y += lineHeight;

            // The platform's kern follows every letter, the line's last too;
            // pango's letter spacing falls only between them.
            float right = placedLine.origin.x + points(own.x + own.width);
            if (line->length > 0 && text) {
                const char* chars = pango_layout_get_text(paragraph.pangoLayout());
                // The last byte may be inside a UTF-8 sequence; stepping back over bytes of the
                // form 10xxxxxx finds where the character starts.
                int last = line->start_index + line->length - 1;
                while (last > line->start_index && (chars[last] & 0xC0) == 0x80) --last;
                right += static_cast<float>(attributeNumber(attributesOfRun(paragraph, last), NSKernAttributeName));
            }
            size_.width = std::max(size_.width, right);
            ink_ = unionOf(ink_, {{placedLine.origin.x + points(ink.x), placedLine.origin.y + points(ink.y)},
                                  {points(ink.width), points(ink.height)}});
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // The next paragraph's first line keeps the line spacing of this one's last.
        y += style->lineSpacing();
        previous = style;
    }
    // Line spacing was added after the last line as well; it is taken back here.
    if (previous) y -= previous->lineSpacing();
    size_.height = y;
}

TextLayout::~TextLayout() = default;

Dictionary* TextLayout::attributesOfRun(const ParagraphLayout& paragraph, int byteInParagraph) const {
    // The text must not be empty, or length() - 1 would wrap. Both callers see to that, the
    // constructor through the line's length and draw by returning early.
    std::size_t index = paragraph.characterIndexOfByte(static_cast<std::size_t>(byteInParagraph));
    return text_->attributesAtIndex(std::min<std::size_t>(index, text_->length() - 1));
}

std::vector<Shadow*> TextLayout::shadows() const {
    std::vector<Shadow*> found;
    if (!text_) return found;
    for (const AttributedString::Run& run : text_->attributeRuns()) {
        auto* shadow = ns::dynamicCast<Shadow>(run.attributes->objectForKey(NSShadowAttributeName));
        // Equal shadows are listed once, since draw matches by equality and a second pass would
        // paint the same runs again.
        if (shadow && std::none_of(found.begin(), found.end(), [&](Shadow* s) { return s->isEqual(shadow); }))
            found.push_back(shadow);
    }
    return found;
}

bool TextLayout::userSpacePointsUp(cairo_t* cr) {
    // Device space points down; a transform that reverses orientation makes
    // user space point up.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // The determinant's sign tells mirroring from rotation: scaling by (1, -1) gives -1, while a
    // half turn gives 1 and does not count as pointing up.
    return ctm.xx * ctm.yy - ctm.xy * ctm.yx < 0;
}

void TextLayout::draw(cairo_t* cr, Point topLeft, const Shadow* shadow) const {
    if (!text_ || text_->length() == 0) return;
    cairo_save(cr);
    // The origin moves first, so that a flip turns the text about topLeft.
    cairo_translate(cr, topLeft.x, topLeft.y);
    // The text's lines run downwards; turn them back in a user space that points up.
    if (userSpacePointsUp(cr)) cairo_scale(cr, 1, -1);
    for (const Line& line : lines_) {
        // Each run by itself when some runs are left out or drawn specially;
        // otherwise the whole line at once.
        struct Piece { double x, width; Dictionary* attributes; RunDrawing drawing; bool shown; };
        std::vector<Piece> pieces;
        bool whole = true;
        double x = 0;
        // Hidden runs are measured too, as x must count their widths for the runs after them.
        for (GSList* item = line.line->runs; item; item = item->next) {
            auto* run = static_cast<PangoGlyphItem*>(item->data);
            double width = points(pango_glyph_string_get_width(run->glyphs));
            Dictionary* attributes = attributesOfRun(*line.paragraph, run->item->offset);
            RunDrawing drawing{attributeNumber(attributes, NSStrokeWidthAttributeName),
                               attributeNumber(attributes, NSObliquenessAttributeName),
                               1 / expansionScale(attributes)};
            bool shown = sameShadow(attributes->objectForKey(NSShadowAttributeName), shadow);
            whole = whole && shown && !drawing.special();
            pieces.push_back({x, width, attributes, drawing, shown});
            x += width;
        }
        if (whole) {
            cairo_move_to(cr, line.origin.x, line.origin.y);
            pango_cairo_show_layout_line(cr, line.line);
            continue;
        }
        // Each shown run draws the whole line again and lets the clip leave only its own part, so
        // the glyphs stay where the layout put them.
        for (const Piece& piece : pieces) {
            if (!piece.shown) continue;
            // Clips only shrink and transforms add up, so each run needs a state of its own.
            cairo_save(cr);
            double x0 = line.origin.x + piece.x, y0 = line.origin.y;
            // Skew and squeeze about the run's start on the baseline, then
            // keep to the run's own slanted box.
            cairo_matrix_t shape;
            double skew = -piece.drawing.obliqueness * piece.drawing.squeeze;
            // Gives x + skew * (y - y0) and y0 + squeeze * (y - y0), so the baseline stays put.
            // Obliqueness 0.2 with squeeze 0.8 makes skew -0.16: a point 10 above the baseline
            // goes 1.6 right and ends 8 above, still 0.2 per unit of drawn height.
            cairo_matrix_init(&shape, 1, 0, skew, piece.drawing.squeeze, -skew * y0, y0 - piece.drawing.squeeze * y0);
            cairo_transform(cr, &shape);
            auto* font = ns::dynamicCast<Font>(piece.attributes->objectForKey(NSFontAttributeName));
            double stroke = piece.drawing.strokeWidth, lineWidth = std::abs(stroke) * (font ? font : defaultFont())->pointSize() / 100;
            // The outline's outer half may pass the run's ends.
            double reach = 4 * std::max(line.height, 1.0f);
            // Set under the transform, the box slants with the run. Its height is generous, since
            // it is the neighbours at the sides that must be kept out.
            cairo_rectangle(cr, x0 - lineWidth / 2, y0 - reach, piece.width + lineWidth, 2 * reach);
            cairo_clip(cr);
            // A width of 3 draws outlines only; -3 fills first and then outlines, 0.36 wide at 12
            // points.
            if (stroke <= 0) {
                cairo_move_to(cr, line.origin.x, line.origin.y);
                pango_cairo_show_layout_line(cr, line.line);
            }
            if (stroke != 0) {
                cairo_new_path(cr);
                cairo_move_to(cr, line.origin.x, line.origin.y);
                pango_cairo_layout_line_path(cr, line.line);
                Object* color = piece.attributes->objectForKey(NSStrokeColorAttributeName);
                if (!color) color = piece.attributes->objectForKey(NSForegroundColorAttributeName);
                layoutSetSource(cr, color, {0, 0, 0, 1});
                cairo_set_line_width(cr, lineWidth);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace ns
