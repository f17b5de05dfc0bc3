/*
 * Decides for which selections the group pane applies, which text the inspector window shows for
 * it, and how the member list is refreshed. The list's state lives in members_, which is reloaded
 * before the table is told to read again.
 */
#include "QVGroupContentInspector.h"

#include "QVGroupInspectorPlugin.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVGroupContentInspector)

void QVGroupContentInspector::describeClass(ClassBuilder<QVGroupContentInspector>& b) {
    using T = QVGroupContentInspector;
    NS_METHODS(b, numberOfGraphics, graphicIndexForRow, graphicInsertionIndexForRow, rowForGraphicIndex,
               isInvisibleAtIndex, getNumberInvisible)
        .classMethod("noGraphic", +[] { return QVGroupMemberList::noGraphic(); })
        .property("tableView", &T::memberTableView, &T::setMemberTableView);
}

std::string QVGroupContentInspector::inspectorDisplayName() { return QVGroupInspectorString("Group Inspector"); }

// A single selected graphic must itself be a group. With nothing selected the pane still applies
// if the page has key graphics, and two or more selected graphics rule it out.
bool QVGroupContentInspector::isValidInspectorForDocumentPageSelection(ZNRDocument*, ZNRPage* page,
                                                                       const QVInspectorSelection& selection) {
    if (selection.size() == 1) return dynamicCast<ZNRGraphicGroup>(selection.front().get()) != nullptr;
    if (selection.empty()) return page && !page->keyGraphics().empty();
    return false;
}

// With a selection the base class supplies the text; without one it is the selected layer's name,
// or empty when there is no page or layer.
std::string QVGroupContentInspector::informationForInspectorWindow() {
    if (informationDescribesSelection()) return QVInspector::informationForInspectorWindow();
    ZNRPage* page = currentPage();
    ZNRLayer* layer = page ? page->selectedLayer() : nullptr;
    return layer ? layer->layerName() : std::string();
}

void QVGroupContentInspector::revert(Object* sender) {
    ZNRGraphicGroup* g = group();
    QVInspector::revert(sender);
    // The order matters: the members are loaded first, the table then reads its rows from them,
    // and the columns are fitted to the new contents. Deselecting last keeps an old row selection
    // from pointing at a different member.
    members_.reload(g, currentDocument());
    if (KLTDragInsertionTableView* table = memberTableView()) {
        table->reloadData();
        members_.fitColumns(table);
        table->deselectAll(nullptr);
    }
    revertMoveToVisibleButton();
}
