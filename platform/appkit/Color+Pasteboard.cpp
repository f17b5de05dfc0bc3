/*
 * Moves a colour to and from a pasteboard as one typed data item, leaving the encoding to Color's
 * pasteboardData and colorFromPasteboardData, and registers both directions as methods of the
 * Color class.
 */
#include "appkit/Color+Pasteboard.h"

#include "appkit/Color.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/Category.h"

#include <algorithm>

namespace ns {

Ref<Color> ColorFromPasteboard(Pasteboard* pasteboard) {
    if (!pasteboard || pasteboard->availableTypeFromArray({NSColorPboardType}).empty()) return nullptr;
    Ref<Data> data = pasteboard->dataForType(NSColorPboardType);
    return Color::colorFromPasteboardData(data.get());
}

void ColorWriteToPasteboard(const Color* color, Pasteboard* pasteboard) {
    if (!color || !pasteboard) return;
    std::vector<std::string> types = pasteboard->types();
    // The type is declared before its data is set, and only when absent, so types already on the
    // pasteboard stay as they are.
    if (std::find(types.begin(), types.end(), NSColorPboardType) == types.end())
        pasteboard->addTypes({NSColorPboardType}, nullptr);
    pasteboard->setData(color->pasteboardData().get(), NSColorPboardType);
}

NS_DEFINE_CATEGORY(RegisterColorPasteboardAdditions) {
    Category<Color>()
        .classMethod(
            "colorFromPasteboard:",
            +[](Class*, Pasteboard* pasteboard) { return ColorFromPasteboard(pasteboard); })
        .method("writeToPasteboard:", &ColorWriteToPasteboard);
}

} // namespace ns
