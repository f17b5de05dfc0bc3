#pragma once
// The fonts installed here, as pango and fontconfig see them, and the names
// by which the system asks for fonts. Documents and code name the families of
// another platform ("Helvetica", "Times", "Courier"); those that are not
// installed map to an installed family of the same kind:
//
//   sans serif:  Helvetica, Helvetica Neue, Arial, Verdana, Tahoma  -> DejaVu Sans
//   serif:       Times, Times New Roman, Georgia, Palatino          -> DejaVu Serif
//   fixed pitch: Courier, Courier New                               -> DejaVu Sans Mono
//
// (each falls back to fontconfig's "Sans", "Serif" or "Monospace" when DejaVu
// is missing). An installed family always wins over the mapping. All
// measuring shares one font map and one context with hinting off, so metrics
// and widths scale exactly with the size and do not depend on a screen.
#include "foundation/runtime/Export.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace ns {

class NS_EXPORT FontCatalog {
public:
    enum class Kind { Sans, Serif, Mono };

    static FontCatalog& shared();

    PangoFontMap* fontMap() const { return fontMap_; }
    // The context every measurement and every layout is made in.
    PangoContext* context() const { return context_; }

    // Installed family names, sorted, without fontconfig's generic aliases.
    const std::vector<std::string>& installedFamilies() const { return families_; }
    // The installed family for a requested family name (any case, spaces
    // optional): the installed family of that name, else the mapped one;
    // nothing for a family neither installed nor mapped.
    std::optional<std::string> resolveFamily(std::string_view requested) const;
    // The spelling a family name is shown with: the installed or mapped
    // family's own spelling for any spelling of it.
    std::optional<std::string> canonicalFamily(std::string_view requested) const;
    // The installed family that stands in for a kind of family.
    std::string familyOfKind(Kind kind) const;

    struct Face {
        std::string family;
        int weight;      // pango's scale: 400 regular, 700 bold
        bool italic;
        bool condensed;
        std::string name; // the face's own name: "Book", "Bold Oblique"
    };
    // Every installed face of the installed families.
    std::vector<Face> installedFaces() const;

private:
    FontCatalog();
    PangoFontMap* fontMap_;
    PangoContext* context_;
    std::vector<std::string> families_;
};

// Lowercase, without spaces or hyphens: how family names are compared.
NS_EXPORT std::string fontNameKey(std::string_view name);

} // namespace ns
