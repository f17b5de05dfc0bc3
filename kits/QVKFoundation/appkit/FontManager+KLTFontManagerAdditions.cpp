/*
 * Turns the font manager's current action, and for trait changes its trait mask, into a short
 * name, and answers it as a selector of the font manager class.
 */
#include "QVKFoundation/appkit/FontManager+KLTFontManagerAdditions.h"

#include "foundation/runtime/Category.h"

namespace {

// Masks are tested in this order and the first match wins: bold with italic gives "Bold". A mask
// with none of the four gives "Font Trait".
std::string traitName(unsigned traits) {
    if (traits & ns::BoldFontMask) return "Bold";
    if (traits & ns::ItalicFontMask) return "Italic";
    if (traits & ns::UnboldFontMask) return "Unbold";
    if (traits & ns::UnitalicFontMask) return "Unitalic";
    return "Font Trait";
}

} // namespace

std::string KLTFontManagerDescriptionOfChange(const ns::FontManager* manager) {
    switch (manager->currentFontAction()) {
    case ns::FontAction::AddTrait: return traitName(manager->traitsOfCurrentAction());
    // Removing the italic trait, for instance, gives "Remove Italic".
    case ns::FontAction::RemoveTrait: return "Remove " + traitName(manager->traitsOfCurrentAction());
    case ns::FontAction::SizeUp: return "Bigger";
    case ns::FontAction::SizeDown: return "Smaller";
    case ns::FontAction::Heavier: return "Heavier";
    case ns::FontAction::Lighter: return "Lighter";
    // Both cases leave the switch for the general name below.
    case ns::FontAction::ViaPanel:
    case ns::FontAction::NoFontChange: break;
    }
    return "Font";
}

NS_DEFINE_CATEGORY(KLTRegisterFontManagerAdditions) {
    ns::Category<ns::FontManager>().method("descriptionOfChange", &KLTFontManagerDescriptionOfChange);
}
