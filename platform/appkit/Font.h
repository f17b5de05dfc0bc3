#pragma once
// A font: a family, a face (weight and slant) and a size in points, drawn and
// measured through pango. A font keeps the name it was asked for, so names
// read from documents come back unchanged, while its face resolves to an
// installed family (see FontCatalog for the mapping of common family names).
// Fonts are immutable and compare by name and size.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFont PangoFont;

namespace ns {

template <class T>
class ClassBuilder;

enum class ControlSize { Regular = 0, Small = 1, Mini = 2 };

class NS_EXPORT Font : public Object {
    NS_OBJECT(Font, Object)
    static void describeClass(ClassBuilder<Font>& b);

    Font() = default;
    ~Font() override;

    // nil when the name is neither an installed family nor a mapped one, or
    // its style part is not a known style; a size of 0 asks for the user font size.
    static Ref<Font> fontWithNameSize(std::string_view name, float size);
    // A size of 0 (or less) gives each kind's default size.
    static Ref<Font> systemFontOfSize(float size);
    static Ref<Font> boldSystemFontOfSize(float size);
    static Ref<Font> userFontOfSize(float size);
    static Ref<Font> userFixedPitchFontOfSize(float size);
    static Ref<Font> toolTipsFontOfSize(float size);
    static Ref<Font> menuFontOfSize(float size);
    static Ref<Font> labelFontOfSize(float size);
    static float systemFontSize() { return 13.0f; }
    static float smallSystemFontSize() { return 11.0f; }
    static float labelFontSize() { return 10.0f; }
    static float systemFontSizeForControlSize(ControlSize size);
    // A face of a family (any spelling of an installed or mapped family);
    // weight on pango's scale (400 regular, 700 bold); nil for an unknown family.
    static Ref<Font> fontWithFamily(std::string_view family, int weight, bool italic, float size);

    const std::string& fontName() const { return name_; }
    const std::string& familyName() const { return family_; }
    // The family and the face's words: "Helvetica Bold Oblique".
    std::string displayName() const;
    float pointSize() const { return size_; }
    // Pango's weight scale: 400 regular, 700 bold.
    int weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    bool isBold() const { return weight_ >= 600; }
    bool isFixedPitch() const;
    // The installed family that draws this font.
    const std::string& installedFamily() const { return installed_; }

    // Metrics in points, from the font's own tables (no hinting).
    float ascender() const;
    float descender() const; // negative: below the baseline
    float leading() const;
    float capHeight() const;
    float xHeight() const;
    float underlinePosition() const;
    float underlineThickness() const;
    // Ascender minus descender plus leading: the distance between baselines.
    float defaultLineHeightForFont() const;
    // The union of every glyph's bounds, relative to the origin on the baseline.
    Rect boundingRectForFont() const;
    Size maximumAdvancement() const;
    // Advance of one character, without kerning; zero when the font lacks it.
    Size advancementForCharacter(char32_t character) const;
    // Width of a line of text in this font, with kerning and shaping.
    float widthOfString(const std::string& text) const;


    // Makes this the font of the current graphics context's cairo port, for
    // code that draws glyphs through cairo itself.
    void set() const;

    // The same face at another size, or with another weight or slant; the
    // name follows the family's naming.
    Ref<Font> fontWithSize(float size) const;
    Ref<Font> fontWithFace(int weight, bool italic) const;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override { return Ref<Object>(const_cast<Font*>(this)); }
    NS_CODING_SUPPORTED

    // For the text drawing code: the pango description of this font (owned
    // by the font) and the loaded pango font.
    const PangoFontDescription* pangoDescription() const;
    PangoFont* pangoFont() const;

private:
    struct Metrics;
    const Metrics& metrics() const;
    bool assign(std::string_view name, float size);

    std::string name_;
    std::string family_;
    std::string installed_;
    int weight_ = 400;
    bool italic_ = false;
    float size_ = 0;
    mutable PangoFontDescription* description_ = nullptr;
    mutable PangoFont* font_ = nullptr;
    mutable std::unique_ptr<Metrics> metrics_;
};

// The traits of a face as words of a font name ("Bold", "Oblique",
// "BoldItalic", "" for the regular face), following the family's habit of
// calling its slanted faces oblique or italic.
NS_EXPORT std::string fontFaceWords(std::string_view family, int weight, bool italic);

} // namespace ns
