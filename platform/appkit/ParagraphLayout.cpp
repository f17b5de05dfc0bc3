/*
 * Turns a stretch of attributed text and a paragraph style into one configured PangoLayout, then
 * measures and draws it. The constructors all go through build, which picks a pango context,
 * converts the stretch to UTF-8, indexes it, turns the attribute runs into pango attributes by
 * byte range and applies the style last. The head indent is not given to pango but kept in
 * indent_: pango's x = 0 stands at that indent, so line width, tabs, measuring and drawing all
 * have to allow for it.
 */
#include "appkit/ParagraphLayout.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontCatalog.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/TextLayout.h"
#include "foundation/text/TextIndex.h"
#include "foundation/text/Unicode.h"
#include "foundation/values/Number.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ns {

// A value that is not a Number also reads as 0, so a stored 0 and a missing attribute look alike;
// the ligature step below looks the object up first for that reason.
double attributeNumber(const Dictionary* attributes, const char* name) {
    auto* number = ns::dynamicCast<Number>(attributes->objectForKey(name));
    return number ? number->doubleValue() : 0;
}

// The attribute is the natural logarithm of the stretch: 0 gives exactly 1, and the clamp keeps
// the result between about 0.135 and 7.39.
double expansionScale(const Dictionary* attributes) {
    double expansion = std::clamp(attributeNumber(attributes, NSExpansionAttributeName), -2.0, 2.0);
    return std::exp(expansion);
}

namespace {

guint16 channel(double value) { return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0)); }

// The pango attributes of the runs, gathered in text order. An attribute equal
// to the one of its kind just before it, and touching it, extends that one:
// runs split only by attributes pango never sees (a merge token, a link) then
// reach it as one stretch, which it itemizes and shapes whole instead of run
// by run, as it would the same text without them.
class RunAttributeList {
public:
    explicit RunAttributeList(PangoAttrList* list) : list_(list) {}
    RunAttributeList(const RunAttributeList&) = delete;
    RunAttributeList& operator=(const RunAttributeList&) = delete;
    // The last attribute of each kind reaches the list only here, so this object must be gone
    // before the list is used.
    ~RunAttributeList() {
        for (PangoAttribute* attribute : open_) pango_attr_list_insert(list_, attribute);
    }

    // Takes ownership of `attribute` and expects calls in text order. The same font over bytes 0
    // to 3 and then 3 to 7 becomes one attribute over 0 to 7.
    void add(PangoAttribute* attribute) {
        for (PangoAttribute*& open : open_) {
            if (open->klass->type != attribute->klass->type) continue;
            // pango_attribute_equal compares values and ignores the ranges, so touching is tested
            // separately.
            if (open->end_index == attribute->start_index && pango_attribute_equal(open, attribute)) {
                open->end_index = attribute->end_index;
                pango_attribute_destroy(attribute);
            } else {
                // A new value or a gap closes the open attribute; the list owns it from here on.
                pango_attr_list_insert(list_, open);
                open = attribute;
            }
            return;
        }
        open_.push_back(attribute);
    }

private:
    // Borrowed: it must outlive this object, whose destructor still writes to it.
    PangoAttrList* list_;
    // The last attribute of each kind, not yet in the list.
    std::vector<PangoAttribute*> open_;
};

// The range has to be set before add, which compares start and end to decide on merging. Pango
// counts in UTF-8 bytes, not UTF-16 units.
void insert(RunAttributeList& list, PangoAttribute* attribute, ByteRange bytes) {
    attribute->start_index = static_cast<guint>(bytes.location);
    attribute->end_index = static_cast<guint>(bytes.end());
    list.add(attribute);
}

// Pango keeps alpha in an attribute of its own, added only for colours that are not opaque. Kinds
// without one pass a null `makeAlpha`, and their alpha is dropped.
void insertColor(RunAttributeList& list, Object* value, ByteRange bytes,
                 PangoAttribute* (*make)(guint16, guint16, guint16),
                 PangoAttribute* (*makeAlpha)(guint16)) {
    auto* color = ns::dynamicCast<Color>(value);
    if (!color) return;
    RGBA rgba = color->rgba();
    insert(list, make(channel(rgba.red), channel(rgba.green), channel(rgba.blue)), bytes);
    if (rgba.alpha < 1 && makeAlpha) insert(list, makeAlpha(channel(rgba.alpha)), bytes);
}

Font* fontOf(const Dictionary* attributes) {
    auto* font = ns::dynamicCast<Font>(attributes->objectForKey(NSFontAttributeName));
    return font ? font : TextLayout::defaultFont();
}

// One run's attributes as pango attributes over its bytes.
void addRunAttributes(RunAttributeList& list, const Dictionary* attributes, ByteRange bytes) {
    Font* font = fontOf(attributes);
    insert(list, pango_attr_font_desc_new(font->pangoDescription()), bytes);

    insertColor(list, attributes->objectForKey(NSForegroundColorAttributeName), bytes, pango_attr_foreground_new,
                pango_attr_foreground_alpha_new);
    insertColor(list, attributes->objectForKey(NSBackgroundColorAttributeName), bytes, pango_attr_background_new,
                pango_attr_background_alpha_new);

    // Only the low byte chooses the line: 0x0102 reads as 2, and 0x0100 draws none. Any value left
    // other than Double gives a single line.
    if (int style = static_cast<int>(attributeNumber(attributes, NSUnderlineStyleAttributeName)) & 0xff; style != 0) {
        insert(list, pango_attr_underline_new(style == static_cast<int>(UnderlineStyle::Double) ? PANGO_UNDERLINE_DOUBLE
                                                                                                : PANGO_UNDERLINE_SINGLE),
               bytes);
        insertColor(list, attributes->objectForKey(NSUnderlineColorAttributeName), bytes,
                    pango_attr_underline_color_new, nullptr);
    }
    if (static_cast<int>(attributeNumber(attributes, NSStrikethroughStyleAttributeName)) != 0) {
        insert(list, pango_attr_strikethrough_new(TRUE), bytes);
        insertColor(list, attributes->objectForKey(NSStrikethroughColorAttributeName), bytes,
                    pango_attr_strikethrough_color_new, nullptr);
    }
    // Points become pango units, 1024 to the point: a kern of 1.5 is a letter spacing of 1536.
    if (double kern = attributeNumber(attributes, NSKernAttributeName); kern != 0)
        insert(list, pango_attr_letter_spacing_new(static_cast<int>(std::lround(kern * PANGO_SCALE))), bytes);
    // Ligatures are switched off only by an explicit 0; without the attribute the font's own
    // features stand.
    if (Object* ligature = attributes->objectForKey(NSLigatureAttributeName);
        ligature && attributeNumber(attributes, NSLigatureAttributeName) == 0)
        insert(list, pango_attr_font_features_new("liga=0, clig=0"), bytes);

    // Superscript levels raise (or lower) by a third of the font size each
    // and set smaller; a baseline offset adds to that.
    double rise = attributeNumber(attributes, NSBaselineOffsetAttributeName);
    double scale = 1;
    if (int levels = static_cast<int>(attributeNumber(attributes, NSSuperscriptAttributeName)); levels != 0) {
        // At 12 points, level 1 raises by 4 and level 2 by 8; level -1 with a baseline offset of 1
        // ends at -3. The size drops to 0.75 once, whatever the level.
        rise += levels * font->pointSize() / 3.0;
        scale = 0.75;
    }
    // Expanded glyphs are set at the stretched size, so that they take the
    // stretched advances, and squeezed back vertically when drawn.
    scale *= expansionScale(attributes);
    // Superscript and expansion multiply into one factor, since a run can carry only one scale
    // attribute here. Without either it is exactly 1 and nothing is added.
    if (scale != 1) insert(list, pango_attr_scale_new(scale), bytes);
    if (rise != 0) insert(list, pango_attr_rise_new(static_cast<int>(std::lround(rise * PANGO_SCALE))), bytes);
}

// Always writes `justify`, because pango holds justification apart from alignment. An absolute
// Right in a right-to-left paragraph returns PANGO_ALIGN_LEFT, which pango then mirrors back to
// the right.
PangoAlignment alignmentOf(TextAlignment alignment, WritingDirection direction, bool& justify) {
    justify = alignment == TextAlignment::Justified;
    bool rightToLeft = direction == WritingDirection::RightToLeft;
    // Pango mirrors left and right in right-to-left paragraphs; the platform's
    // left and right are absolute.
    switch (alignment) {
    case TextAlignment::Right: return rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    case TextAlignment::Left: return rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    default: return PANGO_ALIGN_LEFT; // natural and justified follow the paragraph's direction
    }
}

// `indent` is an output, set to the head indent before the line width, first-line indent and tabs,
// which are all measured from it. A `width` of 0 or less leaves the lines unbounded.
void applyParagraphStyle(PangoLayout* layout, const ParagraphStyle* style, float width, float height,
                         bool truncateLastLine, bool continuesParagraph, float& indent) {
    bool justify = false;
    WritingDirection direction = style->baseWritingDirection();
    pango_layout_set_alignment(layout, alignmentOf(style->alignment(), direction, justify));
    pango_layout_set_justify(layout, justify);
    // Otherwise pango would take the direction from the text itself and pass over the one build
    // set on the context.
    if (direction != WritingDirection::Natural) pango_layout_set_auto_dir(layout, FALSE);

    indent = style->headIndent();
    float lineWidth = width;
    if (width > 0) {
        float tail = style->tailIndent();
        // A positive tail indent is measured from the left edge, any other from the right. With
        // width 300 and head indent 20, a tail of -10 leaves 270 and a tail of 200 leaves 180.
        lineWidth = (tail > 0 ? tail : width + tail) - indent;
        // Indents wider than the text would leave 0 or less, which the tests below take for no
        // width at all.
        lineWidth = std::max(lineWidth, 1.0f);
    }
    LineBreakMode mode = style->lineBreakMode();
    bool wraps = mode == LineBreakMode::WordWrapping || mode == LineBreakMode::CharWrapping;
    // Clipping sets no width, so its lines run on without wrapping.
    if (lineWidth > 0 && mode != LineBreakMode::Clipping)
        pango_layout_set_width(layout, static_cast<int>(lineWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, mode == LineBreakMode::CharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
    switch (mode) {
    case LineBreakMode::TruncatingHead: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_START); break;
    case LineBreakMode::TruncatingMiddle: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE); break;
    case LineBreakMode::TruncatingTail: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END); break;
    default:
        // The wrapping modes get an ellipsis only on request, and only with a width to overflow.
        if (truncateLastLine && lineWidth > 0) pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        break;
    }
    // Pango reads a negative height as a number of lines per paragraph and a positive one as a
    // distance, and heeds either only while ellipsizing.
    if (!wraps && lineWidth > 0) pango_layout_set_height(layout, -1); // one line per paragraph
    else if (truncateLastLine && height > 0) pango_layout_set_height(layout, static_cast<int>(height * PANGO_SCALE));

    // Pango's indent is relative to the other lines: a first line at 30 over a head indent of 10
    // gives 20. A continued stretch keeps pango's 0, as its first line is not the paragraph's
    // first.
    if (!continuesParagraph)
        pango_layout_set_indent(layout, static_cast<int>((style->firstLineHeadIndent() - indent) * PANGO_SCALE));
    pango_layout_set_spacing(layout, static_cast<int>(style->lineSpacing() * PANGO_SCALE));

    // Explicit stops first; past the last one, stops every default interval.
    const auto& tabs = style->tabStops();
    float interval = style->defaultTabInterval();
    // With nothing to set, pango's own default tabs stay in force.
    if (tabs.empty() && interval <= 0) return;
    PangoTabArray* array = pango_tab_array_new(0, FALSE);
    int count = 0;
    // Measured from the text's left like the style's stops, while the positions put in the array
    // are relative to the head indent.
    float last = 0;
    for (const Ref<TextTab>& tab : tabs) {
        // Lines start at the head indent; tabs before it are passed.
        if (tab->location() < indent) continue;
        // The other alignments need pango 1.50; built against an older one, every stop is a left
        // stop.
        PangoTabAlign align = PANGO_TAB_LEFT;
#if PANGO_VERSION_CHECK(1, 50, 0)
        switch (tab->tabStopType()) {
        case TextTabType::Right: align = PANGO_TAB_RIGHT; break;
        case TextTabType::Center: align = PANGO_TAB_CENTER; break;
        case TextTabType::Decimal: align = PANGO_TAB_DECIMAL; break;
        case TextTabType::Left: break;
        }
#endif
        pango_tab_array_set_tab(array, count++, align, static_cast<int>(std::lround((tab->location() - indent) * PANGO_SCALE)));
        last = std::max(last, tab->location());
    }
    // The next stop is the first multiple of the interval strictly past the last one: after 70
    // with interval 36 it is 72, after 72 it is 108.
    if (interval > 0) {
        // Pango repeats the distance between the last two stops.
        float next = (std::floor(std::max(last, indent) / interval) + 1) * interval;
        // Two stops are needed, because the gap between the last explicit stop and `next` is
        // seldom a whole interval. With indent 20, stops at 72 and 108 are stored as 52 and 88.
        for (float stop : {next, next + interval})
            pango_tab_array_set_tab(array, count++, PANGO_TAB_LEFT, static_cast<int>(std::lround((stop - indent) * PANGO_SCALE)));
    }
    // The layout copies the array, so it is freed here.
    pango_layout_set_tabs(layout, array);
    pango_tab_array_free(array);
}

} // namespace

ParagraphLayout::ParagraphLayout(const AttributedString* text, Range range, const ParagraphStyle* style, float width,
                                 float height, bool truncateLastLine) {
    build(text, range, style, width, height, truncateLastLine);
}

ParagraphLayout::ParagraphLayout(const AttributedString* text, float width) {
    const ParagraphStyle* style = nullptr;
    std::size_t length = text ? text->length() : 0;
    // An empty text has no first character to ask; the style stays null and build takes the
    // default one.
    if (length > 0) style = ns::dynamicCast<ParagraphStyle>(text->attributeAtIndex(NSParagraphStyleAttributeName, 0));
    build(text, {0, static_cast<unsigned>(length)}, style, width, 0, false);
}

ParagraphLayout::ParagraphLayout(const AttributedString* text, Range range, const ParagraphStyle* style, float width,
                                 Font* fontPastEnd, bool continuesParagraph) {
    build(text, range, style, width, 0, false, fontPastEnd, continuesParagraph);
}

// Runs once per object, from a constructor. The text is converted and indexed before the runs are
// walked, since their byte ranges come from the index.
void ParagraphLayout::build(const AttributedString* text, Range range, const ParagraphStyle* style, float width,
                            float height, bool truncateLastLine, Font* fontPastEnd, bool continuesParagraph) {
    if (!style) style = ParagraphStyle::defaultParagraphStyle();
    PangoContext* shared = FontCatalog::shared().context();
    if (style->baseWritingDirection() == WritingDirection::Natural) {
        layout_ = pango_layout_new(shared);
    } else {
        // A fixed direction is the context's; the shared context stays natural.
        PangoContext* own = pango_font_map_create_context(pango_context_get_font_map(shared));
        // A new context lacks the shared one's font options, and its glyphs could then be rendered
        // differently from those of natural paragraphs.
        pango_cairo_context_set_font_options(own, pango_cairo_context_get_font_options(shared));
        pango_context_set_base_dir(own, style->baseWritingDirection() == WritingDirection::RightToLeft
                                            ? PANGO_DIRECTION_RTL
                                            : PANGO_DIRECTION_LTR);
        layout_ = pango_layout_new(own);
        // The layout holds its own reference to the context.
        g_object_unref(own);
    }
    // Only the paragraph's own characters are converted and indexed, so laying
    // out every paragraph of a text costs one pass over it, not one each.
    std::u16string_view characters = text ? std::u16string_view(text->characters()) : std::u16string_view();
    // substr throws when it starts past the end, so the start is clamped; a length that runs over
    // is cut by substr itself.
    utf8_ = utf8FromUtf16(characters.substr(std::min<std::size_t>(range.location, characters.size()), range.length));
    index_ = std::make_unique<TextIndex>(utf8_);
    const TextIndex& index = *index_;
    start_ = range.location;
    pango_layout_set_text(layout_, utf8_.data(), static_cast<int>(utf8_.size()));

    // An empty paragraph takes its height from its separator's font.
    std::size_t length = text ? text->length() : 0;
    Font* font = fontPastEnd ? fontPastEnd : TextLayout::defaultFont();
    // The font at the range's start wins. For a range at 5 in a text of 5 characters,
    // `fontPastEnd` is used if given, else the font of character 4.
    if (length > 0 && (!fontPastEnd || range.location < length))
        font = fontOf(text->attributesAtIndex(std::min<std::size_t>(range.location, length - 1)));
    pango_layout_set_font_description(layout_, font->pangoDescription());

    PangoAttrList* list = pango_attr_list_new();
    if (range.length > 0) {
        // The inner block matters: its end destroys `runs`, which flushes the last attributes into
        // `list` before the layout receives it.
        RunAttributeList runs(list);
        for (std::size_t at = range.location; at < MaxRange(range);) {
            Range run;
            Dictionary* attributes = text->attributesAtIndex(at, &run);
            // A run may reach past the range and is cut to it: for range 10 to 20, a run from 5 to
            // 15 covers the paragraph's characters 0 to 5.
            std::size_t to = std::min<std::size_t>(MaxRange(run), MaxRange(range));
            ByteRange runBytes =
                index.byteRangeOfRange({static_cast<unsigned>(at - range.location), static_cast<unsigned>(to - at)});
            addRunAttributes(runs, attributes, runBytes);
            at = to;
        }
    }
    pango_layout_set_attributes(layout_, list);
    pango_attr_list_unref(list);
    applyParagraphStyle(layout_, style, width, height, truncateLastLine, continuesParagraph, indent_);
}

ParagraphLayout::~ParagraphLayout() { g_object_unref(layout_); }

// A byte past the end maps to the end of the paragraph.
std::size_t ParagraphLayout::characterIndexOfByte(std::size_t byteInParagraph) const {
    return start_ + index_->indexOfByteOffset(std::min(byteInParagraph, utf8_.size()));
}

Size ParagraphLayout::size() const {
    PangoRectangle logical{};
    pango_layout_get_extents(layout_, nullptr, &logical);
    // logical.x counts because alignment shifts lines within a set width: a right-aligned line of
    // 40 in a width of 100 starts at 60, so the size reaches to 100.
    return {static_cast<float>(logical.x + logical.width) / PANGO_SCALE + indent_,
            static_cast<float>(logical.height) / PANGO_SCALE};
}

// Leaves a cairo_save open, which draw and drawLines each close with cairo_restore.
void ParagraphLayout::beginDrawing(cairo_t* cr, Point topLeft, float indent) {
    cairo_save(cr);
    bool up = TextLayout::userSpacePointsUp(cr);
    // Moving before flipping keeps `topLeft` in the caller's coordinates; after a flip its y would
    // be negated.
    cairo_translate(cr, topLeft.x + indent, topLeft.y);
    // The text's lines run downwards; turn them back in a user space that points up.
    if (up) cairo_scale(cr, 1, -1);
    // Black is for text without a foreground colour; pango's colour attributes override it.
    cairo_set_source_rgb(cr, 0, 0, 0);
}

void ParagraphLayout::draw(cairo_t* cr, Point topLeft) const {
    beginDrawing(cr, topLeft, indent_);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

// The lines are borrowed, so their layouts must live, unchanged, through the call. One `indent`
// serves them all.
void ParagraphLayout::drawLines(cairo_t* cr, Point topLeft, float indent, const std::vector<PlacedLine>& lines) {
    beginDrawing(cr, topLeft, indent);
    for (const PlacedLine& placed : lines) {
        cairo_move_to(cr, placed.x, placed.baseline);
        pango_cairo_show_layout_line(cr, placed.line);
    }
    cairo_restore(cr);
}

} // namespace ns
