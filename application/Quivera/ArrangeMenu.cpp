/*
 * Builds the Arrange menu out of lists of command constants and hangs it on the menu bar. The
 * order of the calls is the order of the items, and separatorRow draws a line between groups. The
 * Layer submenu has its own function because two of its entries are menu objects rather than lists
 * of commands.
 */
#include "Quivera/ArrangeMenu.h"

#include "QuiveraUI/documents/page-editor/PageEditorCommands.h"
#include "QuiveraUI/documents/toolbar/QVLayerActionMenu.h"

#include "appkit/CommandMenu.h"
#include "appkit/Menu.h"

using namespace ns;

namespace {

Ref<Menu> layerMenu() {
    Ref<Menu> menu = Menu::menuWithTitle("Layer");
    addCommandItems(menu.get(), {kAddLayer, kInsertLayer, kDeleteLayer, kDuplicateLayerToPages, separatorRow,
                                 kCutLayer, kCopyLayer, kPasteLayer, separatorRow});
    // awakeFromNib is normally sent by nib loading. These two menus are made in code, so it is
    // called by hand, before each is attached.
    auto moveTo = make<QVMoveToLayerActionMenu>("Move to Layer");
    moveTo->awakeFromNib();
    addSubmenu(menu.get(), "Move Selection to Layer", moveTo);
    auto copyTo = make<QVCopyToLayerActionMenu>("Copy to Layer");
    copyTo->awakeFromNib();
    addSubmenu(menu.get(), "Copy Selection to Layer", copyTo);
    // The list opens with a separator to set the inspector command apart from the two submenus
    // above it.
    addCommandItems(menu.get(), {separatorRow, kShowLayerInspector});
    return menu;
}

} // namespace

void QuiveraAddArrangeMenu(Menu* bar) {
    Ref<Menu> arrange = Menu::menuWithTitle("Arrange");
    addCommandItems(arrange.get(), {kGroup, kUngroup, kMakeConditionalGroup, kMatrixPrototype, separatorRow,
                                    kBringToFront, kBringForward, kSendBackward, kSendToBack, separatorRow});
    addSubmenu(arrange.get(), "Align",
               {kAlignSelectionTopInRow, kAlignSelectionCenterInRow, kAlignSelectionBottomInRow, separatorRow,
                kAlignSelectionLeftInColumn, kAlignSelectionCenterInColumn, kAlignSelectionRightInColumn,
                separatorRow, kDistributeSelectionWidths, kDistributeSelectionHeights,
                kCenterSelectionHorizontally, kCenterSelectionVertically});
    addSubmenu(arrange.get(), "Size",
               {kSizeSelectionToEqualWidth, kSizeSelectionToEqualHeight, kSizeSelectionToEqualSize,
                separatorRow, kSizeToFit, kSizeToGrid, kAlignToGrid, kMoveToVisible});
    addSubmenu(arrange.get(), "Rotate and Flip",
               {kRotateLeft, kRotateRight, kRotateHalfTurn, kRotateTo, kRotateSelectionUsingRotationTool,
                separatorRow, kFlipHorizontally, kFlipVertically, kMirrorHorizontally, kMirrorVertically});
    // The closing separator belongs to the Layer submenu added next: addSubmenu is given no line
    // of its own, so the list before it has to end with one.
    addCommandItems(arrange.get(), {separatorRow, kConvertToPaths, kFlattenPaths,
                                    kConvertGraphicsToPDFClipArt, separatorRow, kSetGraphicPrototypes,
                                    kRemoveGraphicPrototypes, kRemoveAllGraphicPrototypes, separatorRow});
    addSubmenu(arrange.get(), "Layer", layerMenu());

    addSubmenu(bar, "Arrange", arrange);
}
