#include "Quivera/ArrangeMenu.h"

#include "QuiveraUI/documents/toolbar/QVLayerActionMenu.h"

#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"

using namespace ns;

namespace {

struct Command {
    const char* title; // nullptr: a separator
    const char* action;
    const char* key;
    long tag;
};

void addCommands(Menu* menu, std::initializer_list<Command> commands) {
    for (const Command& c : commands) {
        if (!c.title) {
            menu->addItem(MenuItem::separatorItem().get());
            continue;
        }
        MenuItem* item = menu->addItemWithTitle(c.title, SEL(c.action), c.key ? c.key : "");
        item->setTag(c.tag);
    }
}

Menu* addSubmenu(Menu* menu, const char* title, Ref<Menu> submenu) {
    Ref<MenuItem> item = MenuItem::itemWithTitle(title);
    menu->addItem(item.get());
    menu->setSubmenuForItem(submenu.get(), item.get());
    return submenu.get();
}

Ref<Menu> layerMenu() {
    Ref<Menu> menu = Menu::menuWithTitle("Layer");
    addCommands(menu.get(), {{"Add Layer", "addLayer:", nullptr, 0},
                             {"Insert Layer", "insertLayer:", nullptr, 0},
                             {"Delete Layer", "deleteLayer:", nullptr, 0},
                             {"Duplicate Layer to Pages", "duplicateLayerToPages:", nullptr, 0},
                             {nullptr, nullptr, nullptr, 0},
                             {"Cut Layer", "cutLayer:", nullptr, 0},
                             {"Copy Layer", "copyLayer:", nullptr, 0},
                             {"Paste Layer", "pasteLayer:", nullptr, 0},
                             {nullptr, nullptr, nullptr, 0}});
    auto moveTo = make<QVMoveToLayerActionMenu>("Move to Layer");
    moveTo->awakeFromNib();
    addSubmenu(menu.get(), "Move Selection to Layer", moveTo);
    auto copyTo = make<QVCopyToLayerActionMenu>("Copy to Layer");
    copyTo->awakeFromNib();
    addSubmenu(menu.get(), "Copy Selection to Layer", copyTo);
    addCommands(menu.get(),
                {{nullptr, nullptr, nullptr, 0}, {"Layer Inspector", "showLayerInspector:", nullptr, 0}});
    return menu;
}

} // namespace

void QuiveraAddArrangeMenu(Menu* bar) {
    Ref<Menu> arrange = Menu::menuWithTitle("Arrange");
    addCommands(arrange.get(), {{"Group", "group:", "g", 0},
                                {"Ungroup", "ungroup:", "G", 0},
                                {"Make Conditional Group", "makeConditionalGroup:", nullptr, 0},
                                {"Make Matrix", "matrixPrototype:", nullptr, 0},
                                {nullptr, nullptr, nullptr, 0},
                                {"Bring to Front", "bringToFront:", "}", 0},
                                {"Bring Forward", "bringForward:", "]", 0},
                                {"Send Backward", "sendBackward:", "[", 0},
                                {"Send to Back", "sendToBack:", "{", 0},
                                {nullptr, nullptr, nullptr, 0}});
    Ref<Menu> align = Menu::menuWithTitle("Align");
    addCommands(align.get(), {{"Tops in Row", "alignSelectionTopInRow:", nullptr, 0},
                              {"Centers in Row", "alignSelectionCenterInRow:", nullptr, 0},
                              {"Bottoms in Row", "alignSelectionBottomInRow:", nullptr, 0},
                              {nullptr, nullptr, nullptr, 0},
                              {"Left in Column", "alignSelectionLeftInColumn:", nullptr, 0},
                              {"Center in Column", "alignSelectionCenterInColumn:", nullptr, 0},
                              {"Right in Column", "alignSelectionRightInColumn:", nullptr, 0},
                              {nullptr, nullptr, nullptr, 0},
                              {"Distribute Widths", "distributeSelectionWidths:", nullptr, 0},
                              {"Distribute Heights", "distributeSelectionHeights:", nullptr, 0},
                              {"Center Horizontally", "centerSelectionHorizontally:", nullptr, 0},
                              {"Center Vertically", "centerSelectionVertically:", nullptr, 0}});
    addSubmenu(arrange.get(), "Align", align);
    Ref<Menu> size = Menu::menuWithTitle("Size");
    addCommands(size.get(), {{"Equal Width", "sizeSelectionToEqualWidth:", nullptr, 0},
                             {"Equal Height", "sizeSelectionToEqualHeight:", nullptr, 0},
                             {"Equal Size", "sizeSelectionToEqualSize:", nullptr, 0},
                             {nullptr, nullptr, nullptr, 0},
                             {"Size to Fit", "sizeToFit:", nullptr, 0},
                             {"Size to Grid", "sizeToGrid:", nullptr, 0},
                             {"Align to Grid", "alignToGrid:", nullptr, 0},
                             {"Move to Visible", "moveToVisible:", nullptr, 0}});
    addSubmenu(arrange.get(), "Size", size);
    Ref<Menu> transform = Menu::menuWithTitle("Rotate and Flip");
    addCommands(transform.get(), {{"Rotate 90° Left", "rotate:", nullptr, 90},
                                  {"Rotate 90° Right", "rotate:", nullptr, 270},
                                  {"Rotate 180°", "rotate:", nullptr, 180},
                                  {"Reset Rotation", "rotateTo:", nullptr, 0},
                                  {"Rotate...", "rotateSelectionUsingRotationTool:", nullptr, 0},
                                  {nullptr, nullptr, nullptr, 0},
                                  {"Flip Horizontally", "reflect:", nullptr, 90},
                                  {"Flip Vertically", "reflect:", nullptr, 0},
                                  {"Mirror Horizontally", "mirror:", nullptr, 90},
                                  {"Mirror Vertically", "mirror:", nullptr, 0}});
    addSubmenu(arrange.get(), "Rotate and Flip", transform);
    addCommands(arrange.get(), {{nullptr, nullptr, nullptr, 0},
                                {"Convert to Path", "convertToPaths:", nullptr, 0},
                                {"Flatten Path", "flattenPaths:", nullptr, 0},
                                {"Convert to Clip Art", "convertGraphicsToPDFClipArt:", nullptr, 0},
                                {nullptr, nullptr, nullptr, 0},
                                {"Set Graphic Prototypes", "setGraphicPrototypes:", nullptr, 0},
                                {"Remove Graphic Prototypes", "removeGraphicPrototypes:", nullptr, 0},
                                {"Remove All Graphic Prototypes", "removeAllGraphicPrototypes:", nullptr, 0},
                                {nullptr, nullptr, nullptr, 0}});
    addSubmenu(arrange.get(), "Layer", layerMenu());

    Ref<MenuItem> item = MenuItem::itemWithTitle("Arrange");
    bar->addItem(item.get());
    bar->setSubmenuForItem(arrange.get(), item.get());
}
