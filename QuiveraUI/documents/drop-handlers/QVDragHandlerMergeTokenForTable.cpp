/*
 * Drops a merge token into a table, in one of three ways. On a break or end cell the token becomes
 * that cell's text; elsewhere in the selected column it updates the column; in any other column it
 * brings a new column beside the one that was hit. The drop tests them in that order. Both the
 * drag and the drop need exactly one target table and a column under the pointer, found through
 * soleTargetTable and tableColumnAtLocation. Points arrive in page view coordinates and are
 * converted before a table or column is asked about them.
 */
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeTokenForTable.h"

#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "appkit/AttributedString.h"
#include "appkit/DraggingInfo.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDragHandlerMergeTokenForTable)

using namespace ns;

void QVDragHandlerMergeTokenForTable::describeClass(ClassBuilder<QVDragHandlerMergeTokenForTable>& b) {
    b.method("targetTableAtLocation:inPageView:", &QVDragHandlerMergeTokenForTable::targetTableAtLocation);
}

// This handler takes the same pasteboard type as QVDragHandlerMergeToken. The priorities, 95 here
// and 100 there, keep the two from ranking equal.
QVDragHandlerMergeTokenForTable::QVDragHandlerMergeTokenForTable()
    : QVDragOperationHandler(
          {.name = "Merge Token Table handler", .priority = 95, .validDuringGraphicEditing = false}) {
    addPasteboardType(QuiveraEngineMergeTokenPasteboardType);
}

ZNRGraphicList QVDragHandlerMergeTokenForTable::targetTableAtLocation(Point location, ZNRPageView* pageView) {
    ZNRGraphicList tables;
    for (const auto& graphic : targetGraphicsAtLocation(location, pageView))
        if (dynamicCast<ZNRTable>(graphic.get())) tables.push_back(graphic);
    return tables;
}

ZNRTable* QVDragHandlerMergeTokenForTable::soleTargetTable(Point location, ZNRPageView* pageView) {
    ZNRGraphicList tables = targetTableAtLocation(location, pageView);
    // With two tables among the targets there is no single place for the token, so the answer is
    // null, as with none. The cast holds because targetTableAtLocation lets only tables through.
    // The list is released on return, so the plain pointer relies on the page keeping the table.
    return tables.size() == 1 ? static_cast<ZNRTable*>(tables.front().get()) : nullptr;
}

namespace {

// The break or end cell under a point of the page view, or nil: a token
// dropped there becomes that row's text.
ZNRTableCell* alternativeRowCellAt(ZNRTableColumn* column, Point location) {
    auto* cell = dynamicCast<ZNRTableCell>(column->componentAtLocation(column->convertPointFromBase(location)));
    if (!cell) return nullptr;
    const int type = cell->dataCellType();
    // An ordinary data cell gives null, like a point with no cell, and the drop is then treated as
    // one on the column.
    return type == ZNRTableColumnDataCellTypeBreak || type == ZNRTableColumnDataCellTypeEnd ? cell : nullptr;
}

} // namespace

DragOperation QVDragHandlerMergeTokenForTable::draggingUpdated(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView,
                                                               Point location) {
    if (!QVLocationIsInsideKeyGraphic(pageView, location) || offeredType(info).empty())
        return DragOperationNone;
    ZNRTable* table = soleTargetTable(location, pageView);
    if (!table) return DragOperationNone;
    // Between columns (or past the last) there is nowhere to put the token.
    ZNRTableColumn* column = table->tableColumnAtLocation(table->convertPointFromBase(location));
    if (!column) return DragOperationNone;
    updateHighlightWithGraphics({Ref<ZNRGraphic>(table)}, pageView);
    // The pointer shows the difference between the two column drops: generic where the selected
    // column would be updated, copy where a new one would be added.
    return column == table->selectedColumn() ? DragOperationGeneric : DragOperationCopy;
}

bool QVDragHandlerMergeTokenForTable::performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView* pageView) {
    if (!pageView || offeredType(info).empty()) return false;
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeTokenFromPasteboard(info->draggingPasteboard());
    if (!token) return false;
    ZNRTable* table = soleTargetTable(QVDraggingLocationInView(info, pageView), pageView);
    if (!table) return false;
    // In the table's coordinates, used both to find the column and to compare with its frame
    // further down.
    const Point point = table->convertPointFromBase(QVDraggingLocationInView(info, pageView));
    ZNRTableColumn* column = table->tableColumnAtLocation(point);
    if (!column) return false;
    UndoManager* undoManager = table->undoManager();
    // Tested before the selected column, so a break or end cell takes the token as text even in
    // that column, and the column's values stay as they are.
    if (ZNRTableCell* cell = alternativeRowCellAt(column, QVDraggingLocationInView(info, pageView))) {
        // Dressed as the cell's own text, else as the column's values.
        AttributedString* dressed = cell->attributedString();
        if (!dressed || dressed->length() == 0) dressed = column->dataCell()->attributedString();
        Dictionary* attributes = dressed && dressed->length() > 0 ? dressed->attributesAtIndex(0) : nullptr;
        cell->setAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get(), attributes).get());
        KLTSetActionNameWithFormat(undoManager, QVDragHandlersString("drop merge token on %@"),
                                   column->localizedNameForUndo());
        return true;
    }
    if (column == table->selectedColumn()) {
        column->updateWithMergeToken(token.get());
        KLTSetActionNameWithFormat(undoManager, QVDragHandlersString("drop merge token on %@"),
                                   column->localizedNameForUndo());
        return true;
    }
    const Rect frame = column->frame();
    std::size_t index = table->indexOfColumn(column);
    // The half of the column that was hit decides the side. For column 2 with its frame from x 100
    // and 60 wide, the middle is 130: a drop at 140 inserts at 3, after it; one at 120, or exactly
    // at 130, inserts at 2, before it.
    if (point.x > frame.origin.x + 0.5f * frame.size.width) ++index;
    Ref<ZNRTableColumn> added = ZNRTableColumn::tableColumnWithMergeToken(token.get());
    added->setAutoSizeForValueClassName(token->valueClassName());
    // The fonts come from the column that was hit, so the new one matches its neighbour. They must
    // be set before the width, which is measured from the data cell's text.
    added->setComponentFontsFromColumn(column);
    // As wide as a typical value when the token names no length of its own.
    const unsigned characters = ZNRMergeToken::widthForWidth(token->defaultLength(), token->valueClassName());
    added->setWidth(
        ZNRMergeToken::sizeForAttributedStringMaxWidth(added->dataCell()->attributedString(), characters, 0).width);
    // Inserted only when fully set up, so the table receives the column with its fonts and width
    // in place.
    table->insertColumn(added.get(), index);
    pageView->setSelectedGraphic(table);
    // Must follow the insertion, as the column is not in the table before. Once it is selected,
    // another token dropped on its data cells updates it rather than adding one more column.
    table->setSelectedColumn(added.get());
    KLTSetActionNameWithFormat(undoManager, QVDragHandlersString("drop merge token on new %@"),
                               added->localizedNameForUndo());
    return true;
}
