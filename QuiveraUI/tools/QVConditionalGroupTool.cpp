/*
 * Adds a submenu to the group tool's context menu that chooses which member of a conditional group
 * is displayed. The menu builder stores the group and a member's index in each item as represented
 * object and tag. Choosing an item sends setConditionalGroupDisplayedItem:, which the category at
 * the end installs on the page editor view, and the handler reads both values back from the item.
 */
#include "QuiveraUI/tools/QVConditionalGroupTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/MenuItem.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(QVConditionalGroupTool)

using namespace ns;

void QVConditionalGroupTool::describeClass(ClassBuilder<QVConditionalGroupTool>&) {}

Ref<Menu> QVConditionalGroupTool::menuForEventInPageView(Event* event, ZNRPageView* view) {
    Ref<Menu> menu = QVGroupTool::menuForEventInPageView(event, view);
    if (!menu || !event) return menu;
    Point location = view->convertPointFromView(event->locationInWindow(), nullptr);
    auto* group = dynamicCast<ZNRConditionalGroup>(view->selectedGraphicAtLocation(location));
    // Without a conditional group at the click the inherited menu goes back unchanged.
    if (!group) return menu;
    const std::size_t count = group->numberOfGraphics();
    const std::size_t displayed = group->displayedGraphicIndex();
    std::string title = QVLocalizedString("Display Graphic", "Tools");
    MenuItem* item = menu->addItemWithTitle(title, SEL(), "");
    Ref<Menu> submenu = Menu::menuWithTitle(title);
    // With auto-enabling on, the menu would work out the items' state itself and override the
    // setEnabled call below.
    submenu->setAutoenablesItems(false);
    for (std::size_t i = 0; i < count; ++i) {
        ZNRGraphic* member = group->graphicAtIndex(i);
        // Titles count from 1 and tags from 0: the first member reads "1." and carries tag 0.
        MenuItem* memberItem = submenu->addItemWithTitle(
            format("%d. %@ %@", int(i + 1), member->localizedNameForUndo(), member->summaryDescription()),
            SEL("setConditionalGroupDisplayedItem:"), "");
        memberItem->setEnabled(true);
        memberItem->setTag(long(i));
        memberItem->setRepresentedObject(group);
        memberItem->setState(i == displayed ? OnState : OffState);
    }
    menu->setSubmenuForItem(submenu.get(), item);
    return menu;
}

void ZNRPageEditorViewSetConditionalGroupDisplayedItem(ZNRPageEditorView*, MenuItem* item) {
    auto* group = item ? dynamicCast<ZNRConditionalGroup>(item->representedObject()) : nullptr;
    // The tag is checked against the present member count: with three members, tags 0 to 2 pass
    // and 3 is ignored.
    if (!group || item->tag() < 0 || std::size_t(item->tag()) >= group->numberOfGraphics()) return;
    group->setDisplayedGraphicIndex(std::size_t(item->tag()));
}

NS_DEFINE_CATEGORY(ZNRRegisterPageEditorViewConditionalGroup) {
    Category<ZNRPageEditorView>().method("setConditionalGroupDisplayedItem:",
                                         &ZNRPageEditorViewSetConditionalGroupDisplayedItem);
}
