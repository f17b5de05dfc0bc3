// The styles table as a drop destination: a style inserts where the
// insertion mark shows, an appearance replaces the graphic's, and a colour
// dropped on a row recolours that row's style. What does not decode from the
// pasteboard is refused and changes nothing.
#include "QVAppearanceInspector.h"

#include "KLTDragInsertionTableView+FloatingHighLight.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatch.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/TableView.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

using namespace ns;

namespace {
// The order of the list decides: availableTypeFromArray answers with the first listed type the
// pasteboard holds, so a drag that carries both a style and a colour counts as a style.
std::string styleDropType(DraggingInfo* info) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    return pasteboard ? pasteboard->availableTypeFromArray({QuiveraEngineStylePasteboardType,
                                                            QuiveraEngineAppearancePasteboardType, NSColorPboardType})
                      : std::string();
}

// draggingLocation is in window coordinates, and a null view tells the conversion to start from
// the window. The info must not be null here; both callers test it first.
Point styleDropPoint(DraggingInfo* info, TableView* table) {
    return table->convertPointFromView(info->draggingLocation(), nullptr);
}

// Takes down both marks, because the drag may have shown either one: the insertion mark for a
// style or the row highlight for a colour.
void clearStyleDropMarks(TableView* table) {
    if (auto* insertion = dynamicCast<KLTDragInsertionTableView>(table)) {
        insertion->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
        KLTSetFloatingHighlightRow(insertion, KLTNoFloatingHighlightRow);
    }
}
} // namespace

// Built on first use and kept by the inspector, so the caller gets a borrowed pointer. The list
// has to match the one in styleDropType: a type named only here would be registered with the table
// and then refused.
Array* QVAppearanceInspector::pasteboardReceiveTypesTableView(TableView*) {
    if (!pasteboardReceiveTypes_)
        pasteboardReceiveTypes_ = Array::withStrings(
            {QuiveraEngineStylePasteboardType, QuiveraEngineAppearancePasteboardType, NSColorPboardType});
    return pasteboardReceiveTypes_.get();
}

unsigned QVAppearanceInspector::draggingEnteredTableView(DraggingInfo* info, TableView* table) {
    return draggingUpdatedTableView(info, table);
}

unsigned QVAppearanceInspector::draggingUpdatedTableView(DraggingInfo* info, TableView* table) {
    auto* insertion = dynamicCast<KLTDragInsertionTableView>(table);
    if (!insertion || !info) return DragOperationNone;
    // The old insertion mark goes first, so it comes back only if this move still carries a style.
    insertion->setInsertionRowNo(KLTDragInsertionTableView::noInsertionRow);
    const std::string type = styleDropType(info);
    const Point point = styleDropPoint(info, table);
    if (type == QuiveraEngineStylePasteboardType) {
        insertion->setInsertionRowNo(insertion->insertionRowForLocation(point));
        // The rectangle reaches 4 points above and below the pointer: at y 50 it spans 46 to 54.
        // Near the edge of the visible rows part of it is hidden, and the table scrolls.
        insertion->scrollRectToVisible({{point.x, point.y - 4}, {1, 8}});
        return DragOperationCopy;
    }
    // A colour needs a row to land on, so past the last row the highlight goes and the drop is
    // refused.
    if (type == NSColorPboardType) {
        const int row = table->rowAtPoint(point);
        KLTSetFloatingHighlightRow(insertion, row >= 0 ? row : KLTNoFloatingHighlightRow);
        return row >= 0 ? DragOperationCopy : DragOperationNone;
    }
    if (type == QuiveraEngineAppearancePasteboardType)
        return QVAppearanceSwatch::dragSourceCell() ? DragOperationNone : DragOperationCopy;
    return DragOperationNone;
}

void QVAppearanceInspector::draggingExitedTableView(DraggingInfo*, TableView* table) { clearStyleDropMarks(table); }

void QVAppearanceInspector::concludeDragOperationTableView(DraggingInfo*, TableView* table) {
    clearStyleDropMarks(table);
}

// Each refusal returns before the graphic has been changed, the undo named or ok() called. The
// type and point are worked out again here rather than remembered from the last dragging update.
bool QVAppearanceInspector::performDragOperationTableView(DraggingInfo* info, TableView* table) {
    ZNRGraphic* g = graphic();
    auto* insertion = dynamicCast<KLTDragInsertionTableView>(table);
    if (!g || !insertion || !info) return false;
    Pasteboard* pasteboard = info->draggingPasteboard();
    const std::string type = styleDropType(info);
    const Point point = styleDropPoint(info, table);
    if (type == QuiveraEngineAppearancePasteboardType) {
        if (QVAppearanceSwatch::dragSourceCell()) return false;
        Ref<Dictionary> appearance = ZNRAppearanceFromPasteboard(pasteboard);
        if (!appearance) return false;
        g->setAppearance(appearance.get());
        nameUndo("set appearance");
    } else if (type == QuiveraEngineStylePasteboardType) {
        Ref<ZNRGraphicStyle> style = ZNRStyleFromPasteboard(pasteboard);
        if (!style) return false;
        // The mark names a gap between rows, not a row, hence the insertion variant of the index.
        // With 3 styles a drop above row 0 gives index 3, the top of the stack.
        const int index = styleInsertionIndexForRow(insertion->insertionRowForLocation(point));
        if (index < 0) return false;
        try {
            g->insertStyleAtIndex(style.get(), static_cast<std::size_t>(index));
        } catch (const Exception&) {
            return false;
        }
        // Set before ok(), which reselects whatever index it finds in this field.
        selectedStyleIndex_ = index;
        nameUndo("drop style");
    } else if (type == NSColorPboardType) {
        Ref<Color> colour = ColorFromPasteboard(pasteboard);
        const int row = table->rowAtPoint(point);
        const int index = styleIndexForRow(row);
        ZNRGraphicStyle* style = styleAtIndex(index);
        if (!colour || row < 0 || !style) return false;
        // The styleWithStyleInk call goes through the style's own class, so each kind of style can
        // decide how it takes a colour. The result then replaces the style at the same index.
        Ref<ZNRGraphicStyle> coloured = metaclassCast<ZNRGraphicStyle>(style->isa())->styleWithStyleInk(style, colour.get());
        g->replaceStyleAtIndexWithStyle(static_cast<std::size_t>(index), coloured.get());
        nameUndo("set style color");
    } else {
        return false;
    }
    ok(this);
    return true;
}
