/*
 * Turns presses, keys and menu commands on a table into work on its columns and cells, and hands
 * over to ordinary graphic handling or to the page editor view when no column is concerned. The
 * selection lives in the model, not in the tool: the table holds its selected column, and that
 * column holds its selected component. A press goes from mouseDownInPageView to
 * mouseDownGraphicInPageView, which tells clicks from drags and gives column drags to the event
 * loop in moveColumn. The move, tab, delete, cut and cancel commands first ask columnModeTable
 * whether a column is the target. Undo steps are named after the column or cell concerned.
 */
#include "QuiveraUI/tools/QVTableTool.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "appkit/Application.h"
#include "appkit/Pasteboard.h"
#include "appkit/TextView.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"

#include <algorithm>

NS_DEFINE_CLASS(QVTableTool)

using namespace ns;

namespace {

// Left mouse-dragged; the loop adds the mouse-up and periodic events.
constexpr unsigned columnDragEvents = LeftMouseDraggedMask;

std::string tableToolText(const char* key, const char* english) {
    return QVLocalizedString(key, "Tools", english);
}

// The format is localized first and the name of the graphic put in afterwards, so a translation
// must keep its %@. Without an undo manager or a named graphic the current action name stays as it
// is, which lets callers pass a selected column that may be null.
void nameTableStep(ZNRGraphic* graphic, const char* key, const char* format, ZNRGraphic* named) {
    UndoManager* undo = graphic ? graphic->undoManager() : nullptr;
    if (undo && named) KLTSetActionNameWithFormat(undo, tableToolText(key, format), named->localizedNameForUndo());
}

// Goes from window to page view to table coordinates; the null view stands for the window. Column
// and component lookups in the table take points in this last space.
Point locationInTable(Event* event, ZNRTable* table, ZNRPageView* view) {
    return table->convertPointFromBase(view->convertPointFromView(event->locationInWindow(), nullptr));
}

ZNRPageEditorView* editorOf(ZNRPageView* view) {
    return dynamicCast<ZNRPageEditorView>(view);
}

// These four choose the target for moveSelectedColumn from a column's index and the column count,
// with NotFound when the column is already at that end. Among four columns, index 1 goes to 0 by
// oneLeft, 2 by oneRight, 0 by first and 3 by last.
std::size_t oneLeft(std::size_t index, std::size_t) { return index == 0 ? NotFound : index - 1; }
std::size_t oneRight(std::size_t index, std::size_t count) { return index + 1 >= count ? NotFound : index + 1; }
std::size_t first(std::size_t index, std::size_t) { return index == 0 ? NotFound : 0; }
// Testing index + 1 against the count also covers a count of 0, where the unsigned count - 1 would
// wrap round to a huge index.
std::size_t last(std::size_t index, std::size_t count) { return index + 1 >= count ? NotFound : count - 1; }

} // namespace

void registerTableUndoActionNameForSelectColumn(ZNRTable* table) {
    if (table) nameTableStep(table, "TableTool select column", "select %@", table->selectedColumn());
}

// Climbs from the cell to its column and table through the containing graphics, then selects and
// returns the cell to go on in. The result is null, with nothing changed, when the graphic is not
// a cell inside a table column.
ZNRTableCell* selectTableCellAfterTab(ZNRGraphic* ended, bool forwards) {
    auto* cell = dynamicCast<ZNRTableCell>(ended);
    auto* column = cell ? dynamicCast<ZNRTableColumn>(cell->containingGraphic()) : nullptr;
    auto* table = column ? dynamicCast<ZNRTable>(column->containingGraphic()) : nullptr;
    // A missing or empty table leaves the index at NotFound, so the modulo by the column count
    // below never divides by zero.
    const std::size_t count = table ? table->numberOfColumns() : 0, index = count ? table->indexOfColumn(column) : NotFound;
    // Past this point the step wraps at both ends. With three columns, forwards from index 2 gives
    // (2 + 1) % 3 = 0, and backwards from 0 gives (0 + 3 - 1) % 3 = 2; adding the count before
    // subtracting keeps the unsigned value from dropping below zero. A single column leads back to
    // itself.
    if (index == NotFound) return nullptr;
    // From the column typed in, whichever column the table had selected.
    ZNRTableColumn* next = table->columnAtIndex(forwards ? (index + 1) % count : (index + count - 1) % count);
    table->setSelectedColumn(next);
    // The same row: a title goes to the next title, a data cell to that column's cell of its kind.
    ZNRTableCell* target = cell == column->header() ? next->header() : nullptr;
    // The next column is asked for a data cell only if it lists the kind among its types, since
    // columns need not hold the same kinds.
    if (!target) {
        if (Ref<Array> kinds = next->dataCellTypes())
            for (std::size_t i = 0; i < kinds->count() && !target; ++i)
                if (fromObject<int>(kinds->objectAtIndex(i)) == cell->dataCellType())
                    target = next->dataCellOfType(cell->dataCellType());
    }
    // A column without a matching data cell still gives the typist a place to go on: its header.
    if (!target) target = next->header();
    // Keeps the column's own selection in step with the returned cell, so later column commands
    // act on the cell being typed in.
    next->setSelectedComponent(target);
    registerTableUndoActionNameForSelectColumn(table);
    return target;
}

void QVTableTool::describeClass(ClassBuilder<QVTableTool>& b) {
    // The plain left, right, up and down selectors are bound to the column versions here, so those
    // methods must themselves pass the command on to the inherited move when no column is
    // selected.
    b.method("moveColumn:table:column:inPageView:", &QVTableTool::moveColumn)
        .method("editTextAction:inPageView:", &QVTableTool::editTextActionInPageView)
        .method("copyColumnToGeneralPasteboard:inPageView:", &QVTableTool::copyColumnToGeneralPasteboard)
        .method("moveLeft:inPageView:", &QVTableTool::moveColumnLeftInPageView)
        .method("moveRight:inPageView:", &QVTableTool::moveColumnRightInPageView)
        .method("moveToBeginningOfLine:inPageView:", &QVTableTool::moveColumnToBeginningInPageView)
        .method("moveToEndOfLine:inPageView:", &QVTableTool::moveColumnToEndInPageView)
        .method("moveUp:inPageView:", &QVTableTool::moveColumnUpInPageView)
        .method("moveDown:inPageView:", &QVTableTool::moveColumnDownInPageView)
        .method("insertTab:inPageView:", &QVTableTool::insertTabInPageView)
        .method("insertBacktab:inPageView:", &QVTableTool::insertBacktabInPageView)
        .method("cutAction:inPageView:", &QVTableTool::cutActionInPageView)
        .method("copyAction:inPageView:", &QVTableTool::copyActionInPageView)
        .method("pasteAction:inPageView:", &QVTableTool::pasteActionInPageView)
        .method("cancelOperation:inPageView:", &QVTableTool::cancelOperationInTableInPageView)
        .method("insertNewline:inPageView:", &QVTableTool::insertNewlineInPageView);
}

// Column mode means that the table is the only selected graphic and has a selected column. Callers
// rely on a non-null result to use selectedColumn() without testing it again.
ZNRTable* QVTableTool::columnModeTable(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* table = dynamicCast<ZNRTable>(graphic);
    if (!table || !view || view->numberOfSelectedGraphics() != 1 || view->selectedGraphic() != table) return nullptr;
    return table->selectedColumn() ? table : nullptr;
}

// ---- Clicks

Ref<ZNRGraphic> QVTableTool::createGraphic(Event* event, ZNRPageView* view) {
    Ref<ZNRGraphic> graphic = QVGraphicTool::createGraphic(event, view);
    // Only a table that arrives without columns is filled, so columns the inherited creation may
    // have supplied are not added to.
    if (auto* table = dynamicCast<ZNRTable>(graphic.get()); table && table->numberOfColumns() == 0)
        for (std::size_t i = 0; i < defaultColumnCount; ++i) table->addNewColumn();
    return graphic;
}

void QVTableTool::mouseDownGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    auto* table = dynamicCast<ZNRTable>(graphic);
    if (!event || !table || !view) return QVGraphicTool::mouseDownGraphicInPageView(event, graphic, view);
    // Holds the table for the whole press, so that nothing done while tracking or editing can free
    // it under the code below.
    Ref<ZNRTable> keep(table);
    const Point location = locationInTable(event, table, view);

    if (event->clickCount() == 1) {
        setEventEventMaskInPageView(event, columnDragEvents, view);
        // Looks one event ahead to tell a drag from a click. A drag moves a column only if the
        // table already had a selected one; with none selected, click and drag alike go to moving
        // the selected graphics.
        Ref<Event> next = peekNextLoopEvent();
        ZNRTableColumn* selected = table->selectedColumn();
        if (next && next->type() == EventType::LeftMouseDragged && selected) {
            if (ZNRTableColumn* column = table->tableColumnAtLocation(location)) {
                // The column under the press is the one dragged, even if another was selected
                // until now.
                table->setSelectedColumn(column);
                moveColumn(event, table, column, view);
            }
        } else if (selected) {
            ZNRTableColumn* hit = table->tableColumnAtLocation(location);
            // All bits of the mask must be down; one key of a combined mask is not enough.
            const bool extend = (event->modifierFlags() & QVToolExtendSelectionEventMask()) == QVToolExtendSelectionEventMask();
            // An extending press takes the selected column out of the selection. On another column
            // it selects that one as a plain press does, because a table has one selected column
            // at a time.
            if (extend && hit == selected) {
                table->setSelectedColumn(nullptr);
            } else if (hit != selected) {
                table->selectTableColumnAtLocation(location);
                registerTableUndoActionNameForSelectColumn(table);
            } else {
                // A second click in the selected column selects a cell.
                selected->setSelectedComponent(table->componentAtLocation(location));
            }
        } else {
            moveGraphicsInPageView(event, view->selectedGraphics(), view);
        }
    } else if (event->clickCount() == 2) {
        // Makes the table the whole selection, which the column commands require before they act
        // on a column.
        view->setSelectedGraphic(table);
        // Read before the lines below can select a column, as it decides at the end whether the
        // column inspector is brought up.
        const bool columnWasSelected = table->selectedColumn() != nullptr;
        // The column under the pointer, when it is another: a double-click
        // edits where it is, whatever was selected before.
        if (ZNRTableColumn* hit = table->tableColumnAtLocation(location); hit && hit != table->selectedColumn()) {
            table->setSelectedColumn(hit);
            registerTableUndoActionNameForSelectColumn(table);
        }
        if (ZNRTableColumn* selected = table->selectedColumn()) {
            // A double-click on a cell edits its text; where the column has no component under the
            // pointer, the press is tracked as a column drag instead.
            if (ZNRGraphic* cell = table->componentAtLocation(location)) {
                selected->setSelectedComponent(cell);
                editTextGraphicInPageView(event, cell, view);
            } else {
                moveColumn(event, table, selected, view);
            }
        }
        if (!columnWasSelected)
            QVInspectorManager::sharedInspectorManager()->selectInspectorNamed("Table Column Inspector");
    }
}

void QVTableTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    auto* table = event && view && !view->isLocked()
                      ? dynamicCast<ZNRTable>(view->graphicAtLocation(
                            view->convertPointFromView(event->locationInWindow(), nullptr)))
                      : nullptr;
    // A locked page, a press off any table and a table that cannot be selected all take the
    // inherited path, which may make a new graphic.
    if (!table || !table->isSelectable()) return QVGraphicTool::mouseDownInPageView(event, view);
    // A press on a table works in that table: its column and cell, never a
    // second table made over it.
    Ref<ZNRTable> keep(table);
    // The selection is set only when it differs, so a press in a table that is already the sole
    // selection does not set it again.
    if (view->numberOfSelectedGraphics() != 1 || view->selectedGraphic() != table) view->setSelectedGraphic(table);
    // Selecting the column first sends the handler below into its branches for a selected column:
    // a drag then moves that column, and a plain click goes on to select the cell under the
    // pointer. Double-clicks are left alone, since the handler picks their column itself.
    if (event->clickCount() == 1 && !table->selectedColumn()) {
        const Point location = locationInTable(event, table, view);
        if (table->tableColumnAtLocation(location)) {
            table->selectTableColumnAtLocation(location);
            registerTableUndoActionNameForSelectColumn(table);
        }
    }
    mouseDownGraphicInPageView(event, table, view);
}

// Answers false, leaving the text untouched, unless a column is selected in the only selected
// graphic.
bool QVTableTool::insertTextGraphicInPageView(Object* text, ZNRGraphic* graphic, ZNRPageView* view) {
    ZNRTable* table = columnModeTable(graphic, view);
    if (!table || !text) return false;
    // Typing in a selected column fills its cell: the selected one, else the header.
    ZNRTableColumn* column = table->selectedColumn();
    ZNRGraphic* cell = column->selectedComponent();
    if (!cell) {
        cell = column->header();
        column->setSelectedComponent(cell);
    }
    ZNRDocument* document = table->document();
    // Editing has to begin before the field editor is asked for, because the text is inserted into
    // the editor that is current at that moment.
    editTextInGraphicInPageView(cell, view);
    if (auto* editor = document ? dynamicCast<TextView>(document->currentFieldEditor()) : nullptr) editor->insertText(text);
    return true;
}


// Runs its own event loop until the button goes up, sliding the column sideways and letting the
// table reorder as it passes its neighbours. The caller selects the column beforehand, and a press
// without a reorder is named as that selection.
void QVTableTool::moveColumn(Event* event, ZNRTable* table, ZNRTableColumn* column, ZNRPageView* view) {
    if (!event || !table || !column || !view) return;
    Ref<ZNRTableColumn> keep(column);
    // Position, width and index are taken once, before the drag. Each pass adds the whole travel
    // since the press to this start, so holding the column at an edge builds up no error: from x
    // 100, a press at 130 and a pointer at 170 give 140.
    const Point start = column->origin();
    const Rect interior = table->interiorBounds();
    const float width = column->bounds().size.width;
    const std::size_t index = table->indexOfColumn(column);
    bool reordered = false;

    // The pushed cursor stays on the cursor stack until the popCursor after the loop, so an early
    // exit between the two would leave the open hand showing.
    metaclassCast<QVTool>(isa())->openHandCursor()->push();
    beginEventLoop(event, columnDragEvents, view);
    // Set before the first event is fetched, since the loop below reads pointer positions relative
    // to this graphic and compares them with the table's interior.
    setEventLoopGraphic(table);
    getNextLoopEvent();
    while (continueEventLoop()) {
        // Only sideways movement counts; the column keeps its starting y however far the pointer
        // strays up or down.
        if (currentEventInfo()->locationInWindow().x != previousEventInfo()->locationInWindow().x) {
            float x = start.x + (currentEventInfo()->locationInGraphic().x - initialEventInfo()->locationInGraphic().x);
            // Held inside the interior; the left edge wins for a column wider than it.
            x = std::min(x, interior.origin.x + interior.size.width - width);
            // The order of the two limits matters. In an interior from 0 to 300, a column 120 wide
            // stops at 180; one 400 wide is first pushed to -100 and then brought back to 0, so
            // its left edge stays visible.
            x = std::max(x, interior.origin.x);
            table->setTableColumnFrameOrigin(column, {x, start.y});
            // Setting the origin can change the column's place in the table, so the index is
            // looked up again after every move.
            if (table->indexOfColumn(column) != index) reordered = true;
        }
        updateInEventLoop();
        getNextLoopEvent();
    }
    Cursor::popCursor();
    // The drag leaves the column at a free x position, so the table lays its columns out again
    // once the button is up.
    table->tileColumns();
    if (reordered)
        nameTableStep(table, "TableTool move column", "move %@", column);
    else
        registerTableUndoActionNameForSelectColumn(table);
    endEventLoop();
}

// Changes nothing, as the press has already settled the selection. It only logs a single click
// released exactly where it was pressed.
void QVTableTool::mouseUpInPageView(Event* event, ZNRPageView*) {
    QVEventLoopInfo* initial = initialEventInfo();
    if (event && initial && event->clickCount() == 1 && event->locationInWindow() == initial->locationInWindow())
        Log("table mouse up with no movement & 1 click");
}

void QVTableTool::editTextActionInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (graphic && view) editTextInGraphicInPageView(graphic, view);
}

// Wraps the column in a graphic list so it travels as an ordinary graphic, the form
// pasteActionInPageView looks for. A view that is not a page editor copies nothing.
void QVTableTool::copyColumnToGeneralPasteboard(ZNRTableColumn* column, ZNRPageView* view) {
    if (!column) return;
    if (ZNRPageEditorView* editor = editorOf(view))
        editor->copyGraphicsToPasteboard({Ref<ZNRGraphic>(column)}, Pasteboard::generalPasteboard());
}

// ---- Key and menu commands

bool QVTableTool::moveSelectedColumn(ZNRTable* table, std::size_t (*target)(std::size_t, std::size_t),
                                     const char* key, const char* format) {
    // Callers pass a table from columnModeTable, so a column is selected here. The key and format
    // name the undo step.
    ZNRTableColumn* column = table->selectedColumn();
    const std::size_t index = table->indexOfColumn(column);
    const std::size_t to = index == NotFound ? NotFound : target(index, table->numberOfColumns());
    // A column already at the end it is sent to gets a beep, and neither the table nor the action
    // name changes.
    if (to == NotFound) {
        Beep();
        return false;
    }
    table->moveColumnAtIndex(index, to);
    table->tileColumns();
    nameTableStep(table, key, format, column);
    return true;
}

// With no column selected, the arrow key moves the graphic itself through the inherited method;
// the right, up and down versions make the same choice.
void QVTableTool::moveColumnLeftInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (ZNRTable* table = columnModeTable(graphic, view))
        moveSelectedColumn(table, oneLeft, "TableTool move left", "move %@ to left");
    else
        moveLeftInPageView(graphic, view);
}

void QVTableTool::moveColumnRightInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (ZNRTable* table = columnModeTable(graphic, view))
        moveSelectedColumn(table, oneRight, "TableTool move right", "move %@ to right");
    else
        moveRightInPageView(graphic, view);
}

// Has no counterpart for whole graphics: without a selected column the command does nothing, and
// the same holds for the move to the end.
void QVTableTool::moveColumnToBeginningInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (ZNRTable* table = columnModeTable(graphic, view))
        moveSelectedColumn(table, first, "TableTool move to left", "move %@ to left");
}

void QVTableTool::moveColumnToEndInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (ZNRTable* table = columnModeTable(graphic, view))
        moveSelectedColumn(table, last, "TableTool move to right", "move %@ to right");
}

// Columns have only a left-to-right order, so in column mode up and down just beep and do not move
// the table by surprise.
void QVTableTool::moveColumnUpInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (columnModeTable(graphic, view))
        Beep();
    else
        moveUpInPageView(graphic, view);
}

void QVTableTool::moveColumnDownInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (columnModeTable(graphic, view))
        Beep();
    else
        moveDownInPageView(graphic, view);
}

// In column mode Tab steps through the table's components; otherwise it keeps the meaning the page
// editor view gives it.
void QVTableTool::insertTabInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (ZNRTable* table = columnModeTable(graphic, view)) {
        table->selectNextComponent();
        registerTableUndoActionNameForSelectColumn(table);
    } else if (ZNRPageEditorView* editor = editorOf(view)) {
        editor->insertTab(editor);
    }
}

void QVTableTool::insertBacktabInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    if (ZNRTable* table = columnModeTable(graphic, view)) {
        table->selectPreviousComponent();
        registerTableUndoActionNameForSelectColumn(table);
    } else if (ZNRPageEditorView* editor = editorOf(view)) {
        editor->insertBacktab(editor);
    }
}

void QVTableTool::deleteBackwardInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    ZNRTable* table = columnModeTable(graphic, view);
    if (!table) return QVGraphicTool::deleteBackwardInPageView(graphic, view);
    // Deleting the only column is refused with a beep, which leaves the table with at least one.
    if (table->numberOfColumns() < 2) {
        Beep();
        return;
    }
    // The reference keeps the column alive after the table lets go of it, because its name is
    // still needed for the undo step.
    Ref<ZNRTableColumn> removed(table->selectedColumn());
    table->removeSelectedColumn();
    nameTableStep(table, "TableTool remove column", "remove %@", removed.get());
}

void QVTableTool::cutActionInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    ZNRTable* table = columnModeTable(graphic, view);
    if (!table) {
        if (ZNRPageEditorView* editor = editorOf(view)) editor->cutAction(editor);
        return;
    }
    Ref<ZNRTableColumn> cut(table->selectedColumn());
    // Copied before it is removed, while the column still belongs to its table.
    copyColumnToGeneralPasteboard(cut.get(), view);
    table->removeColumn(cut.get());
    nameTableStep(table, "TableTool cut column", "cut %@", cut.get());
}

// Needs only a table with a selected column, not that the table is the sole selection, so it tests
// less than columnModeTable does.
void QVTableTool::copyActionInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* table = dynamicCast<ZNRTable>(graphic);
    if (table && table->selectedColumn())
        copyColumnToGeneralPasteboard(table->selectedColumn(), view);
    else if (ZNRPageEditorView* editor = editorOf(view))
        editor->copyAction(editor);
}

// A pasteboard holding exactly one graphic, a table column, is pasted into the table; several
// graphics or one of another kind go to the editor's ordinary paste.
void QVTableTool::pasteActionInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* table = dynamicCast<ZNRTable>(graphic);
    ZNRPageEditorView* editor = editorOf(view);
    if (!editor) return;
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    if (table && !pasteboard->availableTypeFromArray({QuiveraEngineGraphicsPasteboardType}).empty()) {
        ZNRGraphicList pasted = editor->graphicsFromPasteboard(pasteboard);
        if (pasted.size() == 1) {
            if (auto* column = dynamicCast<ZNRTableColumn>(pasted.front().get())) {
                Ref<ZNRTableColumn> keep(column);
                // The pasted column takes the index of the selected one: with index 1 selected it
                // goes in at 1. Without a selected column it is added through addColumn.
                if (ZNRTableColumn* selected = table->selectedColumn())
                    table->insertColumn(column, table->indexOfColumn(selected));
                else
                    table->addColumn(column);
                table->setSelectedColumn(column);
                return;
            }
        }
    }
    editor->pasteAction(editor);
}

// Backs out one level at a time: the first cancel drops the selected cell, the next the column,
// and after that the inherited cancel takes over.
void QVTableTool::cancelOperationInTableInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    ZNRTable* table = columnModeTable(graphic, view);
    if (!table) return cancelOperationInPageView(nullptr, view);
    ZNRTableColumn* column = table->selectedColumn();
    if (ZNRGraphic* cell = column->selectedComponent()) {
        // Held across the deselection so that the name can still be read for the undo step.
        Ref<ZNRGraphic> keep(cell);
        column->setSelectedComponent(nullptr);
        nameTableStep(table, "TableTool deselect column cell", "deselect %@", cell);
    } else {
        Ref<ZNRTableColumn> keep(column);
        table->setSelectedColumn(nullptr);
        nameTableStep(table, "TableTool deselect column", "deselect %@", column);
    }
}

// Adds a column whether or not one is selected, so unlike the other column commands it works on a
// table selected as a whole.
void QVTableTool::insertNewlineInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* table = dynamicCast<ZNRTable>(graphic);
    if (!table || !view) return;
    ZNRTableColumn* added = table->addNewColumn();
    nameTableStep(table, "TableTool add column", "add %@", added);
}
