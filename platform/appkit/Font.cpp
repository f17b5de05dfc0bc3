/*
 * Turns a font name into a family, weight and slant through the catalog, and measures and draws
 * with pango and HarfBuzz. name_ is the name the font answers to, family_ the catalog's form of
 * its family, and installed_ the family pango really loads. The pango description, the pango font
 * and the metrics are made on first use, each from the one before, and then kept. Name, face and
 * size must therefore be settled before anything is measured or drawn, and a change of size or
 * face gives another font instead of altering this one.
 */
#include "appkit/Font.h"

#include "appkit/FontCatalog.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace ns {

NS_DEFINE_CLASS_NAMED(Font, "NSFont")

void Font::describeClass(ClassBuilder<Font>& b) {
    NS_METHODS(b, systemFontOfSize, boldSystemFontOfSize, userFontOfSize, userFixedPitchFontOfSize,
               toolTipsFontOfSize, menuFontOfSize, labelFontOfSize, systemFontSize, smallSystemFontSize,
               labelFontSize, systemFontSizeForControlSize)
        .classMethod("fontWithName:size:", &Font::fontWithNameSize)
        NS_PROPERTIES((fontName), (familyName), (displayName), (pointSize), (ascender), (descender),
                      (leading), (capHeight), (xHeight), (isFixedPitch))
        NS_MEMBERS(defaultLineHeightForFont, boundingRectForFont, widthOfString, set);
}

// Lengths are kept in the font's own units and multiplied by scale when read: with 1000 units to
// the em at 12 points, scale is 0.012 and an ascender of 800 gives 9.6 points. When pango loads no
// font, everything stays 0 and unitsFont null.
struct Font::Metrics {
    float scale = 0; // points per font unit
    float ascender = 0, descender = 0, lineGap = 0, capHeight = 0, xHeight = 0;
    float underlinePosition = 0, underlineThickness = 0;
    Rect bounds{};
    float maxAdvance = 0;
    hb_font_t* unitsFont = nullptr; // at the font's own units, for unhinted advances

    ~Metrics() {
        if (unitsFont) hb_font_destroy(unitsFont);
    }
};

namespace {

constexpr float userFontSize = 12.0f;
constexpr float userFixedPitchFontSize = 10.0f;
constexpr float toolTipsFontSize = 11.0f;
constexpr float menuFontSize = 14.0f;

struct WeightWord {
    const char* word;
    int weight;
};
// Longer words first, so "extrabold" is not read as "bold".
constexpr std::array weightWords{
    WeightWord{"extrabold", 800}, WeightWord{"ultrabold", 800}, WeightWord{"semibold", 600},
    WeightWord{"demibold", 600},  WeightWord{"extralight", 200}, WeightWord{"ultralight", 200},
    WeightWord{"bold", 700},      WeightWord{"black", 900},     WeightWord{"heavy", 900},
    WeightWord{"light", 300},     WeightWord{"medium", 500},    WeightWord{"thin", 100},
};
// "psmt" stands before "mt" because each word is erased in turn: taking "mt" out first would leave
// "ps" behind, and the style would be refused.
constexpr std::array regularWords{"regular", "roman", "plain", "normal", "book", "psmt", "mt"};

// Erases the first occurrence only, wherever it stands in the text.
bool eraseWord(std::string& text, std::string_view word) {
    auto at = text.find(word);
    if (at == std::string::npos) return false;
    text.erase(at, word.size());
    return true;
}

// Reads a style part ("BoldOblique", "Roman", "Italic") into a face.
bool parseStyle(std::string_view style, int& weight, bool& italic) {
    // Known words are struck out one by one, and the style is accepted only if nothing remains.
    // "BoldOblique" loses "oblique" (italic), then "bold" (700), and is empty; "Boldish" leaves
    // "ish" and fails. At most one weight word is taken, and with none the weight is 400.
    std::string rest = fontNameKey(style);
    italic = eraseWord(rest, "italic") || eraseWord(rest, "oblique");
    weight = 400;
    for (const WeightWord& w : weightWords)
        if (eraseWord(rest, w.word)) {
            weight = w.weight;
            break;
        }
    for (const char* word : regularWords) eraseWord(rest, word);
    return rest.empty();
}

// Each name covers the weights around its hundred, so 600 and 650 are both "Semibold". From 351 to
// 450 the answer is empty, which keeps a regular face's name free of a suffix.
const char* weightName(int weight) {
    if (weight <= 150) return "Thin";
    if (weight <= 250) return "ExtraLight";
    if (weight <= 350) return "Light";
    if (weight <= 450) return "";
    if (weight <= 550) return "Medium";
    if (weight <= 650) return "Semibold";
    if (weight <= 750) return "Bold";
    if (weight <= 850) return "ExtraBold";
    return "Black";
}

// Font tables are big-endian. The unsigned casts keep a high byte from spreading its sign: FF 38
// reads as -200. The caller checks that both bytes are there.
std::int16_t readInt16(const char* data, unsigned offset) {
    return static_cast<std::int16_t>((static_cast<unsigned char>(data[offset]) << 8) |
                                     static_cast<unsigned char>(data[offset + 1]));
}

// Bounds and greatest advance from the head and hhea tables, in font units.
void readTables(hb_face_t* face, Rect& bounds, float& maxAdvance) {
    hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(head, &length);
    // The last field read, yMax, ends at byte 44. A table that is absent or too short leaves the
    // bounds as they were.
    if (length >= 44) {
        float xMin = readInt16(data, 36), yMin = readInt16(data, 38);
        float xMax = readInt16(data, 40), yMax = readInt16(data, 42);
        bounds = {{xMin, yMin}, {xMax - xMin, yMax - yMin}};
    }
    hb_blob_destroy(head);
    hb_blob_t* hhea = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    data = hb_blob_get_data(hhea, &length);
    // The greatest advance is unsigned, so the signed reading is cast back: 40000 would otherwise
    // come out as -25536.
    if (length >= 12) maxAdvance = static_cast<std::uint16_t>(readInt16(data, 10));
    hb_blob_destroy(hhea);
}

// The height of a character's top above the baseline, in the font's scale; 0 when the font has no
// such glyph or no extents for it.
float glyphTop(hb_font_t* font, char32_t character) {
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t extents{};
    if (!hb_font_get_nominal_glyph(font, character, &glyph) || !hb_font_get_glyph_extents(font, glyph, &extents))
        return 0;
    return static_cast<float>(extents.y_bearing);
}

float positionOr(hb_font_t* font, hb_ot_metrics_tag_t tag, float fallback) {
    hb_position_t position = 0;
    return hb_ot_metrics_get_position(font, tag, &position) ? static_cast<float>(position) : fallback;
}

} // namespace

// The style part of a face name, empty for a regular upright one. Sans, mono, Helvetica and
// Courier families call their slanted face oblique, others italic: at 700, Helvetica gives
// "BoldOblique" and Times "BoldItalic".
std::string fontFaceWords(std::string_view family, int weight, bool italic) {
    std::string words = weightName(weight);
    if (italic) {
        std::string key = fontNameKey(family);
        bool oblique = key.find("sans") != std::string::npos || key.find("mono") != std::string::npos ||
                       key.starts_with("helvetica") || key.starts_with("courier");
        words += oblique ? "Oblique" : "Italic";
    }
    return words;
}

Font::~Font() {
    if (description_) pango_font_description_free(description_);
    if (font_) g_object_unref(font_);
}

// Tries the whole name as a family first, so a family whose own name holds a hyphen or spaces is
// not cut apart. The fields are set only once everything has been read; on false the font is
// unchanged, which initWithCoder relies on.
bool Font::assign(std::string_view name, float size) {
    const FontCatalog& catalog = FontCatalog::shared();
    int weight = 400;
    bool italic = false;
    std::string_view familyPart = name;
    std::optional<std::string> family = catalog.canonicalFamily(name);
    if (!family) {
        // "Family-Style", else "Family Style Words" with the style words last.
        auto hyphen = name.rfind('-');
        // With a hyphen only the last one is tried. With spaces the cut moves left until a family
        // is found: "Times Bold Italic" is tried as "Times Bold", then as "Times", which leaves
        // "Bold Italic" as the style.
        auto split = hyphen != std::string_view::npos ? hyphen : name.rfind(' ');
        while (split != std::string_view::npos && split > 0) {
            familyPart = name.substr(0, split);
            if ((family = catalog.canonicalFamily(familyPart))) break;
            split = hyphen != std::string_view::npos ? std::string_view::npos : name.rfind(' ', split - 1);
        }
        // A family found by cutting is shorter than the name, so skipping one more character for
        // the separator stays within it.
        if (!family || !parseStyle(name.substr(familyPart.size() + 1), weight, italic)) return false;
    }
    name_ = std::string(name);
    family_ = *family;
    // Counts on the catalog resolving every family that canonicalFamily returns, as the result is
    // not checked.
    installed_ = *catalog.resolveFamily(*family);
    weight_ = weight;
    italic_ = italic;
    size_ = size;
    return true;
}

// Returns nullptr for a name that assign can't read. A size of zero or less becomes the user
// font's 12 points.
Ref<Font> Font::fontWithNameSize(std::string_view name, float size) {
    auto font = make<Font>();
    if (!font->assign(name, size > 0 ? size : userFontSize)) return nullptr;
    return font;
}

// Builds the name from the face instead of reading the face from a name: a family "Foo Sans" at
// 700 and italic is named "FooSans-BoldOblique". The size is taken as given, so callers put in
// their own default first.
Ref<Font> Font::fontWithFamily(std::string_view family, int weight, bool italic, float size) {
    std::optional<std::string> canonical = FontCatalog::shared().canonicalFamily(family);
    if (!canonical) return nullptr;
    auto font = make<Font>();
    font->family_ = *canonical;
    font->installed_ = *FontCatalog::shared().resolveFamily(*canonical);
    font->weight_ = std::clamp(weight, 100, 1000);
    font->italic_ = italic;
    font->size_ = size;
    std::string words = fontFaceWords(font->family_, font->weight_, italic);
    font->name_ = font->family_;
    font->name_.erase(std::remove(font->name_.begin(), font->name_.end(), ' '), font->name_.end());
    if (!words.empty()) font->name_ += "-" + words;
    return font;
}

namespace {
// A size of zero or less asks for the default. The family comes from the catalog's sans kind, so
// the result is nullptr only if the catalog does not know its own answer.
Ref<Font> systemFace(int weight, float size, float defaultSize) {
    const FontCatalog& catalog = FontCatalog::shared();
    return Font::fontWithFamily(catalog.familyOfKind(FontCatalog::Kind::Sans), weight, false,
                                size > 0 ? size : defaultSize);
}
} // namespace

Ref<Font> Font::systemFontOfSize(float size) { return systemFace(400, size, systemFontSize()); }
Ref<Font> Font::boldSystemFontOfSize(float size) { return systemFace(700, size, systemFontSize()); }
Ref<Font> Font::toolTipsFontOfSize(float size) { return systemFace(400, size, toolTipsFontSize); }
Ref<Font> Font::menuFontOfSize(float size) { return systemFace(400, size, menuFontSize); }
Ref<Font> Font::labelFontOfSize(float size) { return systemFace(400, size, labelFontSize()); }
Ref<Font> Font::userFontOfSize(float size) { return fontWithNameSize("Helvetica", size > 0 ? size : userFontSize); }
Ref<Font> Font::userFixedPitchFontOfSize(float size) {
    return fontWithNameSize("Courier", size > 0 ? size : userFixedPitchFontSize);
}

float Font::systemFontSizeForControlSize(ControlSize size) {
    switch (size) {
    case ControlSize::Small: return smallSystemFontSize();
    case ControlSize::Mini: return 9.0f;
    case ControlSize::Regular: break;
    }
    return systemFontSize();
}

// A regular upright face shows the family alone; Helvetica at 800 and italic shows "Helvetica
// Extra Bold Oblique".
std::string Font::displayName() const {
    std::string words = fontFaceWords(family_, weight_, italic_);
    std::string shown = family_;
    // Split "BoldOblique" into words: a capital starts each.
    for (char c : words) {
        if (std::isupper(static_cast<unsigned char>(c))) shown += ' ';
        shown += c;
    }
    return shown;
}

// Goes by the name of the installed family, the one that draws, and not by the name asked for or
// by the glyphs' advances.
bool Font::isFixedPitch() const {
    std::string key = fontNameKey(installed_);
    return key.find("mono") != std::string::npos;
}

// The description belongs to the font and is freed in its destructor; callers must not free it. It
// names the installed family, since that is what pango can load.
const PangoFontDescription* Font::pangoDescription() const {
    if (!description_) {
        description_ = pango_font_description_new();
        pango_font_description_set_family(description_, installed_.c_str());
        pango_font_description_set_weight(description_, static_cast<PangoWeight>(weight_));
        pango_font_description_set_style(description_, italic_ ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // Absolute size: one point is one unit of user space, whatever the
        // context's resolution.
        pango_font_description_set_absolute_size(description_, size_ * PANGO_SCALE);
    }
    return description_;
}

// The loaded font is a reference that the destructor gives up. A failed load is not remembered, so
// the next call tries again.
PangoFont* Font::pangoFont() const {
    if (!font_) {
        const FontCatalog& catalog = FontCatalog::shared();
        font_ = pango_font_map_load_font(catalog.fontMap(), catalog.context(), pangoDescription());
    }
    return font_;
}

const Font::Metrics& Font::metrics() const {
    if (metrics_) return *metrics_;
    auto metrics = std::make_unique<Metrics>();
    if (PangoFont* font = pangoFont()) {
        hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
        // pango's own font is scaled to the size in use and may be hinted; a fresh font on the
        // same face measures in plain font units, so that one scale factor serves for all lengths.
        metrics->unitsFont = hb_font_create(face); // scale = units per em
        hb_font_t* units = metrics->unitsFont;
        unsigned upem = hb_face_get_upem(face);
        metrics->scale = size_ / static_cast<float>(upem ? upem : 1000);
        // A font without these values gets fractions of the em. The descender is negative, below
        // the baseline.
        metrics->ascender = positionOr(units, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, 0.8f * upem);
        metrics->descender = positionOr(units, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -0.2f * upem);
        metrics->lineGap = positionOr(units, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, 0);
        // Old fonts leave the OS/2 heights out; the glyphs' tops tell them.
        metrics->capHeight = positionOr(units, HB_OT_METRICS_TAG_CAP_HEIGHT, 0);
        // A height of 0 stored in the font counts as left out too, so the glyph is measured in
        // both cases.
        if (metrics->capHeight == 0) metrics->capHeight = glyphTop(units, U'H');
        metrics->xHeight = positionOr(units, HB_OT_METRICS_TAG_X_HEIGHT, 0);
        if (metrics->xHeight == 0) metrics->xHeight = glyphTop(units, U'x');
        metrics->underlinePosition = positionOr(units, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, -0.1f * upem);
        metrics->underlineThickness = positionOr(units, HB_OT_METRICS_TAG_UNDERLINE_SIZE, 0.05f * upem);
        readTables(face, metrics->bounds, metrics->maxAdvance);
    }
    // Kept even when no font was loaded, so the zeros then stay for the life of this object.
    metrics_ = std::move(metrics);
    return *metrics_;
}

float Font::ascender() const { return metrics().ascender * metrics().scale; }
float Font::descender() const { return metrics().descender * metrics().scale; }
float Font::leading() const { return metrics().lineGap * metrics().scale; }
float Font::capHeight() const { return metrics().capHeight * metrics().scale; }
float Font::xHeight() const { return metrics().xHeight * metrics().scale; }
float Font::underlinePosition() const { return metrics().underlinePosition * metrics().scale; }
float Font::underlineThickness() const { return metrics().underlineThickness * metrics().scale; }
// The descender is negative, so subtracting it adds its depth: 9.6 - (-2.4) + 0 gives 12.
float Font::defaultLineHeightForFont() const { return ascender() - descender() + leading(); }

Rect Font::boundingRectForFont() const {
    const Metrics& m = metrics();
    return {{m.bounds.origin.x * m.scale, m.bounds.origin.y * m.scale},
            {m.bounds.size.width * m.scale, m.bounds.size.height * m.scale}};
}

Size Font::maximumAdvancement() const { return {metrics().maxAdvance * metrics().scale, 0}; }

// The advance of the character's own glyph, without kerning or ligatures, so a sum of these can
// differ from widthOfString, which lays the text out. A character the font lacks gives a zero
// size.
Size Font::advancementForCharacter(char32_t character) const {
    const Metrics& m = metrics();
    hb_codepoint_t glyph = 0;
    if (!m.unitsFont || !hb_font_get_nominal_glyph(m.unitsFont, character, &glyph)) return {};
    return {static_cast<float>(hb_font_get_glyph_h_advance(m.unitsFont, glyph)) * m.scale, 0};
}

float Font::widthOfString(const std::string& text) const {
    PangoLayout* layout = pango_layout_new(FontCatalog::shared().context());
    pango_layout_set_font_description(layout, pangoDescription());
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical{};
    // The logical extents count the advance of spaces, which the ink extents would leave out. They
    // are in pango units, 1024 to the point: 12288 is 12 points.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<float>(logical.width) / PANGO_SCALE;
}

void Font::set() const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) return;
    if (context->logsOperations()) context->logOperation("setFont", {description()});
    // The scaled font stays pango's, and cairo takes its own reference, so nothing is released
    // here.
    if (PangoFont* font = pangoFont())
        cairo_set_scaled_font(context->graphicsPort(), pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
}

// Copies the resolved families without asking the catalog again, so a font that kept an unknown
// name when decoded can still be resized. The cached pango objects and metrics are not copied,
// because they depend on the size.
Ref<Font> Font::fontWithSize(float size) const {
    if (size == size_) return Ref<Font>(const_cast<Font*>(this));
    auto font = make<Font>();
    font->name_ = name_;
    font->family_ = family_;
    font->installed_ = installed_;
    font->weight_ = weight_;
    font->italic_ = italic_;
    font->size_ = size;
    return font;
}

// Looks the family up again and builds a new name from the face, so unlike fontWithSize it returns
// nullptr for a family the catalog does not know.
Ref<Font> Font::fontWithFace(int weight, bool italic) const {
    if (weight == weight_ && italic == italic_) return Ref<Font>(const_cast<Font*>(this));
    return fontWithFamily(family_, weight, italic, size_);
}

// Compares the name as it was given, not the face it led to: "Helvetica" and "Helvetica-Regular"
// are different fonts. hash uses the same two fields and must change along with this.
bool Font::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* font = ns::dynamicCast<const Font>(other);
    return font && font->name_ == name_ && font->size_ == size_;
}

std::size_t Font::hash() const { return std::hash<std::string>{}(name_) ^ std::hash<float>{}(size_); }

std::string Font::description() const {
    char size[32];
    // %g drops needless zeros: "Helvetica 12 pt.", but "Helvetica 12.5 pt."
    std::snprintf(size, sizeof size, " %g pt.", size_);
    return name_ + size;
}

void Font::encodeWithCoder(Coder* coder) const {
    // Weight and slant are not written on their own; initWithCoder reads them back out of the
    // name.
    coder->encodeObject(String::with(name_), "NSName");
    coder->encodeDouble(size_, "NSSize");
    coder->encodeInt(16, "NSfFlags");
}

Ref<Object> Font::initWithCoder(Coder* coder) {
    auto name = dynamicCast<String>(coder->decodeObjectForKey("NSName"));
    float size = coder->decodeFloatForKey("NSSize");
    // A missing or damaged size must not reach the metrics, where it would spoil every length.
    if (!std::isfinite(size) || size <= 0) size = userFontSize;
    if (name && assign(name->string(), size)) return this;
    // A font not installed here keeps its name, so the document writes it
    // back unchanged, and draws with the system face.
    name_ = name ? name->string() : std::string();
    family_ = name_;
    installed_ = FontCatalog::shared().familyOfKind(FontCatalog::Kind::Sans);
    size_ = size;
    return this;
}

} // namespace ns
