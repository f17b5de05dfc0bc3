/*
 * Reads the installed families from a cairo font map and answers name lookups against them. A
 * requested name is reduced to a key, which is compared with the installed families first and with
 * a fixed table of mapped names second. The constructor fills and sorts the family list, and the
 * later lookups rely on that order and on its having no generic aliases. Faces are not cached:
 * listing them asks pango again on each call.
 */
#include "appkit/FontCatalog.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace ns {

namespace {

struct MappedFamily {
    const char* name;
    FontCatalog::Kind kind;
};

// These names all have different keys, so the order of the entries does not affect a lookup.
constexpr std::array mappedFamilies{
    MappedFamily{"Helvetica", FontCatalog::Kind::Sans},     MappedFamily{"Helvetica Neue", FontCatalog::Kind::Sans},
    MappedFamily{"Arial", FontCatalog::Kind::Sans},         MappedFamily{"Verdana", FontCatalog::Kind::Sans},
    MappedFamily{"Tahoma", FontCatalog::Kind::Sans},        MappedFamily{"Times", FontCatalog::Kind::Serif},
    MappedFamily{"Times New Roman", FontCatalog::Kind::Serif}, MappedFamily{"Georgia", FontCatalog::Kind::Serif},
    MappedFamily{"Palatino", FontCatalog::Kind::Serif},     MappedFamily{"Courier", FontCatalog::Kind::Mono},
    MappedFamily{"Courier New", FontCatalog::Kind::Mono},
};

// fontconfig's aliases name no font of their own.
bool isGenericAlias(std::string_view family) {
    // Entries must be in key form, because they are compared with a key: "Sans Serif" arrives here
    // as "sansserif".
    static constexpr std::array aliases{"sans", "serif", "monospace", "systemui", "sansserif", "cursive", "fantasy"};
    std::string key = fontNameKey(family);
    return std::find(aliases.begin(), aliases.end(), key) != aliases.end();
}

} // namespace

std::string fontNameKey(std::string_view name) {
    std::string key;
    // The cast matters because tolower is undefined for negative char values, which bytes of UTF-8
    // names can be. "Helvetica-Neue" and "helvetica neue" both become "helveticaneue".
    for (char c : name)
        if (c != ' ' && c != '-') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

FontCatalog& FontCatalog::shared() {
    static FontCatalog* catalog = new FontCatalog(); // lives for the whole process
    return *catalog;
}

FontCatalog::FontCatalog() {
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    // The context keeps its own copy of the options, so they can be released here.
    cairo_font_options_destroy(options);
    // Pango rounds glyph positions to whole units by default, which would stop widths from scaling
    // in proportion to the size.
    pango_context_set_round_glyph_positions(context_, FALSE);

    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(fontMap_, &families, &count);
    for (int i = 0; i < count; ++i) {
        std::string name = pango_font_family_get_name(families[i]);
        if (!isGenericAlias(name)) families_.push_back(std::move(name));
    }
    // Frees the array alone; the families in it belong to the font map.
    g_free(families);
    // familyOfKind searches this list by halves, so it must stay sorted.
    std::sort(families_.begin(), families_.end());
}

std::optional<std::string> FontCatalog::resolveFamily(std::string_view requested) const {
    std::string key = fontNameKey(requested);
    // A name made of nothing but spaces and hyphens also ends here.
    if (key.empty()) return std::nullopt;
    for (const std::string& family : families_)
        if (fontNameKey(family) == key) return family;
    for (const MappedFamily& mapped : mappedFamilies)
        if (fontNameKey(mapped.name) == key) return familyOfKind(mapped.kind);
    return std::nullopt;
}

// Differs from resolveFamily for mapped names: if Times New Roman is not installed, "times new
// roman" gives "Times New Roman" here, not the serif family that draws it.
std::optional<std::string> FontCatalog::canonicalFamily(std::string_view requested) const {
    std::string key = fontNameKey(requested);
    for (const std::string& family : families_)
        if (fontNameKey(family) == key) return family;
    for (const MappedFamily& mapped : mappedFamilies)
        if (fontNameKey(mapped.name) == key) return std::string(mapped.name);
    return std::nullopt;
}

std::string FontCatalog::familyOfKind(Kind kind) const {
    // Both arrays are indexed by the value of Kind, so their order must stay Sans, Serif, Mono.
    static constexpr std::array preferred{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    static constexpr std::array generic{"Sans", "Serif", "Monospace"};
    auto index = static_cast<std::size_t>(kind);
    if (std::binary_search(families_.begin(), families_.end(), std::string(preferred[index]))) return preferred[index];
    return generic[index];
}

std::vector<FontCatalog::Face> FontCatalog::installedFaces() const {
    std::vector<Face> faces;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(fontMap_, &families, &count);
    for (int i = 0; i < count; ++i) {
        std::string family = pango_font_family_get_name(families[i]);
        // The same filter as in the constructor, so the faces belong to families that
        // installedFamilies lists.
        if (isGenericAlias(family)) continue;
        PangoFontFace** familyFaces = nullptr;
        int faceCount = 0;
        pango_font_family_list_faces(families[i], &familyFaces, &faceCount);
        for (int j = 0; j < faceCount; ++j) {
            PangoFontDescription* description = pango_font_face_describe(familyFaces[j]);
            // Oblique faces count as italic, and a stretch even one step below normal counts as
            // condensed.
            faces.push_back({family, static_cast<int>(pango_font_description_get_weight(description)),
                             pango_font_description_get_style(description) != PANGO_STYLE_NORMAL,
                             pango_font_description_get_stretch(description) < PANGO_STRETCH_NORMAL,
                             pango_font_face_get_face_name(familyFaces[j])});
            pango_font_description_free(description);
        }
        g_free(familyFaces);
    }
    g_free(families);
    return faces;
}

} // namespace ns
