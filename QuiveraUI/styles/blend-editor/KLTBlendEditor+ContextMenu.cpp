// Operation group "ContextMenu" of the blend editor: the colour panel, the
// stop commands, and Expand (Contract in an expanded copy).
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "appkit/Application.h"
#include "appkit/ColorPanel.h"
#include "foundation/files/Bundle.h"

using namespace ns;

namespace {
std::string blendEditorText(const char* key, const char* table) {
    Bundle* bundle = Bundle::bundleForClass(KLTBlendEditor::classObject());
    std::string_view value = table ? std::string_view() : std::string_view(key);
    return bundle ? bundle->localizedStringForKey(key, value, table ? table : "") : std::string(key);
}
} // namespace

Object* KLTBlendEditor::menuForEvent(Event*) {
    Ref<Menu> menu = Menu::menuWithTitle("Context Menu");
    // The items act on the editor that showed the menu, whichever view has the keyboard.
    auto add = [&](const std::string& title, const char* action) {
        menu->addItemWithTitle(title, SEL(action), "")->setTarget(this);
    };
    if (ColorPanel::sharedColorPanelExists() && ColorPanel::sharedColorPanel()->isVisible())
        add(blendEditorText("Hide Colors", nullptr), "hideColorPanel:");
    else
        add(blendEditorText("Show Colors", nullptr), "showColorPanel:");
    menu->addItem(MenuItem::separatorItem().get());
    add(blendEditorText("Add Color", nullptr), "addChip:");
    add(blendEditorText("Remove Selected Color", nullptr), "deleteSelectedChip:");
    add(blendEditorText("Remove Optional Colors", nullptr), "deleteOptionalChips:");
    menu->addItem(MenuItem::separatorItem().get());
    add(blendEditorText("Reverse Colors", nullptr), "reverseColorOrder:");
    add(blendEditorText("Distribute Colors Evenly", nullptr), "distributeColorsEvenly:");
    menu->addItem(MenuItem::separatorItem().get());
    if (ns::isa<KLTPopUpWindow>(window()))
        add(blendEditorText("Contract", "KLTBlendEditor"), "contractControl:");
    else
        add(blendEditorText("Expand", "KLTBlendEditor"), "expandControl:");
    setMenu(menu.get());
    return menu.get();
}

bool KLTBlendEditor::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

bool KLTBlendEditor::validateDeleteSelectedChip(MenuItem*) {
    return highlightChip_ != NotFound && numberOfChips() >= 3;
}

bool KLTBlendEditor::validateDeleteOptionalChips(MenuItem*) { return numberOfChips() > 2; }

bool KLTBlendEditor::validateDistributeColorsEvenly(MenuItem*) { return numberOfChips() > 2; }

void KLTBlendEditor::showColorPanel(Object* sender) {
    Application::sharedApplication()->orderFrontColorPanel(sender);
}

void KLTBlendEditor::hideColorPanel(Object*) {
    if (ColorPanel::sharedColorPanelExists()) ColorPanel::sharedColorPanel()->performClose(nullptr);
}
