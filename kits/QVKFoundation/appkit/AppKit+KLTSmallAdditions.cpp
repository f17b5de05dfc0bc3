/*
 * Free functions over screens, font managers, controls and pop-up buttons, which
 * KLTRegisterSmallAppKitAdditions also hangs on those classes as selectors. That registration is
 * an ordinary function, so its caller decides when it happens.
 */
#include "QVKFoundation/appkit/AppKit+KLTSmallAdditions.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"

ns::Rect KLTFrameForScreens() {
    ns::Rect frame{};
    bool first = true;
    for (const auto& screen : ns::Screen::screens()) {
        // The first frame is taken as it stands and later ones widen it: {0, 0, 100, 100} and
        // {100, 0, 50, 80} give {0, 0, 150, 100}. Without screens the zero rectangle is returned.
        frame = first ? screen->frame() : ns::UnionRect(frame, screen->frame());
        first = false;
    }
    return frame;
}

namespace {

// The first mask that matches wins, so bold and italic together give just "Bold".
std::string traitName(unsigned traits) {
    if (traits & ns::BoldFontMask) return "Bold";
    if (traits & ns::ItalicFontMask) return "Italic";
    if (traits & ns::UnboldFontMask) return "Unbold";
    if (traits & ns::UnitalicFontMask) return "Unitalic";
    return "Font Trait";
}

// A class method receives the class first; this adapter drops it.
ns::Rect frameForScreensBySelector(ns::Class*) { return KLTFrameForScreens(); }

} // namespace

std::string KLTFontManagerDescriptionOfChange(const ns::FontManager* manager) {
    switch (manager->currentFontAction()) {
    case ns::FontAction::AddTrait: return traitName(manager->traitsOfCurrentAction());
    case ns::FontAction::RemoveTrait: return "Remove " + traitName(manager->traitsOfCurrentAction());
    case ns::FontAction::SizeUp: return "Bigger";
    case ns::FontAction::SizeDown: return "Smaller";
    case ns::FontAction::Heavier: return "Heavier";
    case ns::FontAction::Lighter: return "Lighter";
    case ns::FontAction::ViaPanel:
    case ns::FontAction::NoFontChange: break;
    }
    return "Font";
}

void KLTUpdateStringValue(ns::Control* control, ns::Object* value) {
    // A string gives its text, another object its description, and nil the empty string.
    const std::string* text = value ? value->textIfString() : nullptr;
    control->setStringValue(text ? *text : value ? value->description() : std::string());
}

void KLTAddItemWithTitleAndTag(ns::PopUpButton* button, const std::string& title, long tag) {
    button->addItemWithTitle(title);
    // The tag goes to the last item, so this must directly follow the add.
    button->lastItem()->setTag(tag);
}

void KLTRegisterSmallAppKitAdditions() {
    ns::Category<ns::Screen>().classMethod("frameForScreens", &frameForScreensBySelector);
    ns::Category<ns::FontManager>().method("descriptionOfChange", &KLTFontManagerDescriptionOfChange);
    ns::Category<ns::Control>().method("updateStringValue:", &KLTUpdateStringValue);
    ns::Category<ns::PopUpButton>().method("addItemWithTitle:andTag:", &KLTAddItemWithTitleAndTag);
}
