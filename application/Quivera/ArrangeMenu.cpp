#include "Quivera/ArrangeMenu.h"

#include "Quivera/MenuCommands.h"

#include "QuiveraUI/documents/toolbar/QVLayerActionMenu.h"

#include "appkit/Menu.h"

using namespace ns;

namespace {

Ref<Menu> layerMenu() {
    Ref<Menu> menu = Menu::menuWithTitle("Layer");
    QuiveraAddMenuCommands(menu.get(), {{"Add Layer", "addLayer:"},
                             {"Insert Layer", "insertLayer:"},
                             {"Delete Layer", "deleteLayer:"},
                             {"Duplicate Layer to Pages", "duplicateLayerToPages:"},
                             {},
                             {"Cut Layer", "cutLayer:"},
                             {"Copy Layer", "copyLayer:"},
                             {"Paste Layer", "pasteLayer:"},
                             {}});
    auto moveTo = make<QVMoveToLayerActionMenu>("Move to Layer");
    moveTo->awakeFromNib();
    QuiveraAddSubmenu(menu.get(), "Move Selection to Layer", moveTo);
    auto copyTo = make<QVCopyToLayerActionMenu>("Copy to Layer");
    copyTo->awakeFromNib();
    QuiveraAddSubmenu(menu.get(), "Copy Selection to Layer", copyTo);
    QuiveraAddMenuCommands(menu.get(),
                {{}, {"Layer Inspector", "showLayerInspector:"}});
    return menu;
}

} // namespace

void QuiveraAddArrangeMenu(Menu* bar) {
    Ref<Menu> arrange = Menu::menuWithTitle("Arrange");
    QuiveraAddMenuCommands(arrange.get(), {{"Group", "group:", "g"},
                                {"Ungroup", "ungroup:", "G"},
                                {"Make Conditional Group", "makeConditionalGroup:"},
                                {"Make Matrix", "matrixPrototype:"},
                                {},
                                {"Bring to Front", "bringToFront:", "}"},
                                {"Bring Forward", "bringForward:", "]"},
                                {"Send Backward", "sendBackward:", "["},
                                {"Send to Back", "sendToBack:", "{"},
                                {}});
    QuiveraAddSubmenu(arrange.get(), "Align", {{"Tops in Row", "alignSelectionTopInRow:"},
                              {"Centers in Row", "alignSelectionCenterInRow:"},
                              {"Bottoms in Row", "alignSelectionBottomInRow:"},
                              {},
                              {"Left in Column", "alignSelectionLeftInColumn:"},
                              {"Center in Column", "alignSelectionCenterInColumn:"},
                              {"Right in Column", "alignSelectionRightInColumn:"},
                              {},
                              {"Distribute Widths", "distributeSelectionWidths:"},
                              {"Distribute Heights", "distributeSelectionHeights:"},
                              {"Center Horizontally", "centerSelectionHorizontally:"},
                              {"Center Vertically", "centerSelectionVertically:"}});
    QuiveraAddSubmenu(arrange.get(), "Size", {{"Equal Width", "sizeSelectionToEqualWidth:"},
                             {"Equal Height", "sizeSelectionToEqualHeight:"},
                             {"Equal Size", "sizeSelectionToEqualSize:"},
                             {},
                             {"Size to Fit", "sizeToFit:"},
                             {"Size to Grid", "sizeToGrid:"},
                             {"Align to Grid", "alignToGrid:"},
                             {"Move to Visible", "moveToVisible:"}});
    QuiveraAddSubmenu(arrange.get(), "Rotate and Flip", {{.title = "Rotate 90° Left", .action = "rotate:", .tag = 90},
                                  {.title = "Rotate 90° Right", .action = "rotate:", .tag = 270},
                                  {.title = "Rotate 180°", .action = "rotate:", .tag = 180},
                                  {"Reset Rotation", "rotateTo:"},
                                  {"Rotate...", "rotateSelectionUsingRotationTool:"},
                                  {},
                                  {.title = "Flip Horizontally", .action = "reflect:", .tag = 90},
                                  {"Flip Vertically", "reflect:"},
                                  {.title = "Mirror Horizontally", .action = "mirror:", .tag = 90},
                                  {"Mirror Vertically", "mirror:"}});
    QuiveraAddMenuCommands(arrange.get(), {{},
                                {"Convert to Path", "convertToPaths:"},
                                {"Flatten Path", "flattenPaths:"},
                                {"Convert to Clip Art", "convertGraphicsToPDFClipArt:"},
                                {},
                                {"Set Graphic Prototypes", "setGraphicPrototypes:"},
                                {"Remove Graphic Prototypes", "removeGraphicPrototypes:"},
                                {"Remove All Graphic Prototypes", "removeAllGraphicPrototypes:"},
                                {}});
    QuiveraAddSubmenu(arrange.get(), "Layer", layerMenu());

    QuiveraAddSubmenu(bar, "Arrange", arrange);
}
