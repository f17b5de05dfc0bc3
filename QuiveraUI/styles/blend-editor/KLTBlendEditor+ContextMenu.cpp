// Operation group "ContextMenu" of the blend editor: the colour panel, the
// stop commands, and Expand (Contract in an expanded copy).
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "appkit/Application.h"
#include "appkit/ColorPanel.h"

using namespace ns;

// Built anew for each event, so the titles follow the colour panel and the window at that moment.
Object* KLTBlendEditor::menuForEvent(Event*) {
    Ref<Menu> menu = Menu::menuWithTitle("Context Menu");
    // The items act on the editor that showed the menu, whichever view has the keyboard.
    auto add = [&](const std::string& title, const char* action) {
        menu->addItemWithTitle(title, SEL(action), "")->setTarget(this);
    };
    // Asking whether the panel exists comes first, because sharedColorPanel would create it just
    // to learn that it is hidden.
    if (ColorPanel::sharedColorPanelExists() && ColorPanel::sharedColorPanel()->isVisible())
        add(QVLocalizedString("Hide Colors", ""), "hideColorPanel:");
    else
        add(QVLocalizedString("Show Colors", ""), "showColorPanel:");
    menu->addItem(MenuItem::separatorItem().get());
    add(QVLocalizedString("Add Color", ""), "addChip:");
    add(QVLocalizedString("Remove Selected Color", ""), "deleteSelectedChip:");
    add(QVLocalizedString("Remove Optional Colors", ""), "deleteOptionalChips:");
    menu->addItem(MenuItem::separatorItem().get());
    add(QVLocalizedString("Reverse Colors", ""), "reverseColorOrder:");
    add(QVLocalizedString("Distribute Colors Evenly", ""), "distributeColorsEvenly:");
    menu->addItem(MenuItem::separatorItem().get());
    // An expanded copy sits in a KLTPopUpWindow, so the window's class tells which of the two
    // commands applies.
    if (ns::isa<KLTPopUpWindow>(window()))
        add(QVLocalizedString("Contract", "KLTBlendEditor"), "contractControl:");
    else
        add(QVLocalizedString("Expand", "KLTBlendEditor"), "expandControl:");
    // The local reference ends with this call, so the view is given the menu before its bare
    // pointer is returned.
    setMenu(menu.get());
    return menu.get();
}

bool KLTBlendEditor::validateMenuItem(MenuItem* item) { return KLTValidateMenuItemBySelector(this, item); }

// Deleting must leave two stops, the same limit that deleteSelectedChip enforces with a beep.
bool KLTBlendEditor::validateDeleteSelectedChip(MenuItem*) {
    return highlightChip_ != NotFound && numberOfChips() >= 3;
}

// The first and last stops are kept, so a third is needed before there is one to remove.
bool KLTBlendEditor::validateDeleteOptionalChips(MenuItem*) { return numberOfChips() > 2; }

// Distributing moves the stops between the first and the last; with two there are none.
bool KLTBlendEditor::validateDistributeColorsEvenly(MenuItem*) { return numberOfChips() > 2; }

void KLTBlendEditor::showColorPanel(Object* sender) {
    Application::sharedApplication()->orderFrontColorPanel(sender);
}

void KLTBlendEditor::hideColorPanel(Object*) {
    if (ColorPanel::sharedColorPanelExists()) ColorPanel::sharedColorPanel()->performClose(nullptr);
}
