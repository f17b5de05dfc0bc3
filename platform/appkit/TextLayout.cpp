#include "appkit/TextLayout.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/FontCatalog.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ParagraphStyle.h"
#include "foundation/text/TextIndex.h"
#include "foundation/values/Number.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

guint16 channel(double value) { return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0)); }

void insert(PangoAttrList* list, PangoAttribute* attribute, ByteRange bytes) {
    attribute->start_index = static_cast<guint>(bytes.location);
    attribute->end_index = static_cast<guint>(bytes.end());
    pango_attr_list_insert(list, attribute);
}

void insertColor(PangoAttrList* list, Object* value, ByteRange bytes,
                 PangoAttribute* (*make)(guint16, guint16, guint16),
                 PangoAttribute* (*makeAlpha)(guint16)) {
    auto* color = ns::dynamicCast<Color>(value);
    if (!color) return;
    RGBA rgba = color->rgba();
    insert(list, make(channel(rgba.red), channel(rgba.green), channel(rgba.blue)), bytes);
    if (rgba.alpha < 1 && makeAlpha) insert(list, makeAlpha(channel(rgba.alpha)), bytes);
}

double numberOf(Object* value) {
    auto* number = ns::dynamicCast<Number>(value);
    return number ? number->doubleValue() : 0;
}

// One run's attributes as pango attributes over its bytes.
void addRunAttributes(PangoAttrList* list, const Dictionary* attributes, ByteRange bytes) {
    auto* font = ns::dynamicCast<Font>(attributes->objectForKey(NSFontAttributeName));
    if (!font) font = TextLayout::defaultFont();
    insert(list, pango_attr_font_desc_new(font->pangoDescription()), bytes);

    insertColor(list, attributes->objectForKey(NSForegroundColorAttributeName), bytes, pango_attr_foreground_new,
                pango_attr_foreground_alpha_new);
    insertColor(list, attributes->objectForKey(NSBackgroundColorAttributeName), bytes, pango_attr_background_new,
                pango_attr_background_alpha_new);

    if (Object* underline = attributes->objectForKey(NSUnderlineStyleAttributeName)) {
        auto style = static_cast<int>(numberOf(underline)) & 0xff;
        if (style != 0) {
            insert(list, pango_attr_underline_new(style == static_cast<int>(UnderlineStyle::Double) ? PANGO_UNDERLINE_DOUBLE
                                                                                                    : PANGO_UNDERLINE_SINGLE),
                   bytes);
            insertColor(list, attributes->objectForKey(NSUnderlineColorAttributeName), bytes,
                        pango_attr_underline_color_new, nullptr);
        }
    }
    if (static_cast<int>(numberOf(attributes->objectForKey(NSStrikethroughStyleAttributeName))) != 0) {
        insert(list, pango_attr_strikethrough_new(TRUE), bytes);
        insertColor(list, attributes->objectForKey(NSStrikethroughColorAttributeName), bytes,
                    pango_attr_strikethrough_color_new, nullptr);
    }
    if (double kern = numberOf(attributes->objectForKey(NSKernAttributeName)); kern != 0)
        insert(list, pango_attr_letter_spacing_new(static_cast<int>(std::lround(kern * PANGO_SCALE))), bytes);
    if (Object* ligature = attributes->objectForKey(NSLigatureAttributeName); ligature && numberOf(ligature) == 0)
        insert(list, pango_attr_font_features_new("liga=0, clig=0"), bytes);

    // Superscript levels raise (or lower) by a third of the font size each
    // and set smaller; a baseline offset adds to that.
    double rise = numberOf(attributes->objectForKey(NSBaselineOffsetAttributeName));
    if (int levels = static_cast<int>(numberOf(attributes->objectForKey(NSSuperscriptAttributeName))); levels != 0) {
        rise += levels * font->pointSize() / 3.0;
        insert(list, pango_attr_scale_new(0.75), bytes);
    }
    if (rise != 0) insert(list, pango_attr_rise_new(static_cast<int>(std::lround(rise * PANGO_SCALE))), bytes);
}

PangoAlignment alignmentOf(TextAlignment alignment, bool& justify) {
    justify = alignment == TextAlignment::Justified;
    switch (alignment) {
    case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    default: return PANGO_ALIGN_LEFT;
    }
}

void applyParagraphStyle(PangoLayout* layout, const ParagraphStyle* style, float width, float height,
                         bool truncateLastLine, float& indent) {
    bool justify = false;
    pango_layout_set_alignment(layout, alignmentOf(style->alignment(), justify));
    pango_layout_set_justify(layout, justify);
    if (style->baseWritingDirection() == WritingDirection::RightToLeft) pango_layout_set_auto_dir(layout, FALSE);

    indent = style->headIndent();
    float lineWidth = width;
    if (width > 0) {
        float tail = style->tailIndent();
        lineWidth = (tail > 0 ? tail : width + tail) - indent;
        lineWidth = std::max(lineWidth, 1.0f);
    }
    LineBreakMode mode = style->lineBreakMode();
    bool wraps = mode == LineBreakMode::WordWrapping || mode == LineBreakMode::CharWrapping;
    if (lineWidth > 0 && (wraps || mode != LineBreakMode::Clipping))
        pango_layout_set_width(layout, static_cast<int>(lineWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, mode == LineBreakMode::CharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
    switch (mode) {
    case LineBreakMode::TruncatingHead: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_START); break;
    case LineBreakMode::TruncatingMiddle: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE); break;
    case LineBreakMode::TruncatingTail: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END); break;
    default:
        if (truncateLastLine && lineWidth > 0) pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        break;
    }
    if (!wraps && lineWidth > 0) pango_layout_set_height(layout, -1); // one line per paragraph
    else if (truncateLastLine && height > 0) pango_layout_set_height(layout, static_cast<int>(height * PANGO_SCALE));
    if (mode == LineBreakMode::Clipping) pango_layout_set_width(layout, -1);

    pango_layout_set_indent(layout, static_cast<int>((style->firstLineHeadIndent() - indent) * PANGO_SCALE));
    pango_layout_set_spacing(layout, static_cast<int>(style->lineSpacing() * PANGO_SCALE));

    const auto& tabs = style->tabStops();
    if (!tabs.empty() || style->defaultTabInterval() > 0) {
        PangoTabArray* array = pango_tab_array_new(0, FALSE);
        int count = 0;
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            // Lines start at the head indent; tabs before it are passed.
            if (tabs[i]->location() < indent) continue;
            PangoTabAlign align = PANGO_TAB_LEFT;
#if PANGO_VERSION_CHECK(1, 50, 0)
            switch (tabs[i]->tabStopType()) {
            case TextTabType::Right: align = PANGO_TAB_RIGHT; break;
            case TextTabType::Center: align = PANGO_TAB_CENTER; break;
            case TextTabType::Decimal: align = PANGO_TAB_DECIMAL; break;
            case TextTabType::Left: break;
            }
#endif
            pango_tab_array_set_tab(array, count++, align,
                                    static_cast<int>(std::lround((tabs[i]->location() - indent) * PANGO_SCALE)));
        }
        pango_layout_set_tabs(layout, array);
        pango_tab_array_free(array);
    }
}

} // namespace

Font* TextLayout::defaultFont() {
    static Font* font = Font::fontWithNameSize("Helvetica", 12).detach(); // shared for the whole process
    return font;
}

TextLayout::TextLayout(const AttributedString* text, float width, float height, bool truncateLastLine) {
    layout_ = pango_layout_new(FontCatalog::shared().context());
    std::string utf8 = text ? text->string() : std::string();
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_font_description(layout_, defaultFont()->pangoDescription());

    const ParagraphStyle* style = ParagraphStyle::defaultParagraphStyle();
    PangoAttrList* list = pango_attr_list_new();
    if (text && text->length() > 0) {
        TextIndex index(utf8);
        for (const AttributedString::Run& run : text->attributeRuns())
            addRunAttributes(list, run.attributes, index.byteRangeOfRange(run.range));
        if (auto* first = ns::dynamicCast<ParagraphStyle>(text->attributeAtIndex(NSParagraphStyleAttributeName, 0)))
            style = first;
    }
    pango_layout_set_attributes(layout_, list);
    pango_attr_list_unref(list);
    applyParagraphStyle(layout_, style, width, height, truncateLastLine, indent_);
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

Size TextLayout::size() const {
    PangoRectangle logical{};
    pango_layout_get_extents(layout_, nullptr, &logical);
    return {static_cast<float>(logical.x + logical.width) / PANGO_SCALE + indent_,
            static_cast<float>(logical.height) / PANGO_SCALE};
}

Rect TextLayout::inkRect() const {
    PangoRectangle ink{};
    pango_layout_get_extents(layout_, &ink, nullptr);
    return {{static_cast<float>(ink.x) / PANGO_SCALE + indent_, static_cast<float>(ink.y) / PANGO_SCALE},
            {static_cast<float>(ink.width) / PANGO_SCALE, static_cast<float>(ink.height) / PANGO_SCALE}};
}

float TextLayout::baseline() const { return static_cast<float>(pango_layout_get_baseline(layout_)) / PANGO_SCALE; }

bool TextLayout::userSpacePointsUp(cairo_t* cr) {
    // Device space points down; a transform that reverses orientation makes
    // user space point up.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    return ctm.xx * ctm.yy - ctm.xy * ctm.yx < 0;
}

void TextLayout::draw(cairo_t* cr, Point topLeft) const {
    cairo_save(cr);
    bool up = userSpacePointsUp(cr);
    cairo_translate(cr, topLeft.x + indent_, topLeft.y);
    // The text's lines run downwards; turn them back in a user space that points up.
    if (up) cairo_scale(cr, 1, -1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

} // namespace ns
