// The list of layers as the drop destination of the layer well: the
// insertion mark shows only where the page takes a user layer (moved up to
// the nearest such place), and a drop inserts a new layer there whose name
// then opens for editing.
#include "QVLayerInspector.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/TableView.h"
#include "appkit/Window.h"
#include "foundation/values/Array.h"

using namespace ns;

namespace {
// Also false for a null info or a missing pasteboard, so a caller that has passed this test may
// use info.
bool offersLayerProxy(DraggingInfo* info) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    return pasteboard && pasteboard->availableTypeFromArray({QuiveraEngineLayerProxyPasteboardType}) ==
                             QuiveraEngineLayerProxyPasteboardType;
}
} // namespace

// Built at the first request and then kept by the inspector, which owns the array behind the
// returned pointer.
Array* QVLayerInspector::pasteboardReceiveTypesTableView(TableView*) {
    if (!pasteboardReceiveTypes_) pasteboardReceiveTypes_ = Array::withStrings({QuiveraEngineLayerProxyPasteboardType});
    return pasteboardReceiveTypes_.get();
}

// Making the window its own first responder takes the focus from a field being edited, so that
// edit is ended before the list changes under it.
unsigned QVLayerInspector::draggingEnteredTableView(DraggingInfo* info, TableView* table) {
    if (Window* own = window()) own->makeFirstResponder(own);
    return draggingUpdatedTableView(info, table);
}

unsigned QVLayerInspector::draggingUpdatedTableView(DraggingInfo* info, TableView* table) {
    auto* insertion = dynamicCast<KLTDragInsertionTableView>(table);
    ZNRPage* page = currentPage();
    if (!insertion || !info || !page || !documentIsUnlocked()) return DragOperationNone;
    // The mark is cleared before the remaining tests, so a refusal from here on leaves no old mark
    // standing.
    insertion->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
    if (!offersLayerProxy(info)) return DragOperationNone;
    const Point point = table->convertPointFromView(info->draggingLocation(), nullptr);
    const int index = layerInsertionIndexForRow(insertion->insertionRowForLocation(point));
    unsigned operation = DragOperationNone;
    // A negative index means no place was found. It has to be tested before the cast, since -1
    // would become a huge size_t.
    if (index >= 0 && page->canInsertUserLayerAtIndex(static_cast<std::size_t>(index))) {
        // The mark is placed from the layer index, not from the pointer's row, so it shows where
        // the layer will really go when the two differ.
        insertion->setInsertionRowNo(rowForLayerInsertionIndex(index));
        operation = DragOperationGeneric;
    }
    // Keeps a band of 8 around the pointer visible, for y = 100 from 96 to 104, so the list
    // scrolls when the pointer nears its upper or lower edge. This happens even where a drop is
    // refused.
    insertion->scrollRectToVisible({{point.x, point.y - 4}, {1, 8}});
    return operation;
}

void QVLayerInspector::draggingExitedTableView(DraggingInfo*, TableView* table) {
    if (auto* insertion = dynamicCast<KLTDragInsertionTableView>(table))
        insertion->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
}

void QVLayerInspector::concludeDragOperationTableView(DraggingInfo* info, TableView* table) {
    draggingExitedTableView(info, table);
}

// The place is worked out again from the drop location, not read from the mark, and the page, the
// lock and the proxy type are tested again. Every refusal returns before the page is changed.
bool QVLayerInspector::performDragOperationTableView(DraggingInfo* info, TableView* table) {
    auto* insertion = dynamicCast<KLTDragInsertionTableView>(table);
    ZNRPage* page = currentPage();
    if (!insertion || !page || !offersLayerProxy(info) || !documentIsUnlocked()) return false;
    const Point point = table->convertPointFromView(info->draggingLocation(), nullptr);
    const int index = layerInsertionIndexForRow(insertion->insertionRowForLocation(point));
    if (index < 0 || !page->canInsertUserLayerAtIndex(static_cast<std::size_t>(index))) return false;
    ZNRLayer* layer = page->insertNewLayerAtIndex(static_cast<std::size_t>(index));
    if (!layer) return false;
    // The undo step is named only once a layer exists, since the name includes the layer's own.
    // The new layer then becomes the inspected one by name, and the flag records that its name is
    // still to be opened for editing.
    nameUndo("drop %@", layer->localizedNameForUndo());
    setInspectedLayerName(layer->layerName());
    shouldEditLayerName_ = true;
    return true;
}
