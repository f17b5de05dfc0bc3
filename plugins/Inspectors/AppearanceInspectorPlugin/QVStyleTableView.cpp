/*
 * Adds two things to the drag-insertion table: dragging a copy of a style out with Option, and
 * moving the selection with the arrow keys. For a copy, reorderRow asks the data source for the
 * row's style and types, fills the drag pasteboard and starts the drag itself. The optionDragging_
 * flag is what links that drag to the operation mask asked for while it runs.
 */
#include "QVStyleTableView.h"

#include "QVStyleCell.h"

#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "appkit/DragOperation.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"

#include <algorithm>

using namespace ns;

NS_DEFINE_CLASS(QVStyleTableView)

void QVStyleTableView::describeClass(ClassBuilder<QVStyleTableView>& b) {
    NS_METHODS(b, draggingSourceOperationMaskForLocal, ignoreModifierKeysWhileDragging)
        .method("namesOfPromisedFilesDroppedAtDestination:", &QVStyleTableView::namesOfPromisedFilesDroppedAtDestination)
        .method("draggedImage:beganAt:", +[](QVStyleTableView*, Image*, Point) {})
        .method("draggedImage:movedTo:", +[](QVStyleTableView*, Image*, Point) {})
        .method("draggedImage:endedAt:operation:", +[](QVStyleTableView*, Image*, Point, unsigned) {});
}

void QVStyleTableView::reorderRow(Event* event, int row) {
    Object* source = dataSource();
    // Without Option, or with a data source that cannot hand out a style, the drag is an ordinary
    // reordering.
    if (!(event->modifierFlags() & AlternateKeyMask) || !source ||
        !source->respondsToSelector("tableView:representedObjectForRow:"))
        return KLTDragInsertionTableView::reorderRow(event, row);
    Ref<Object> style, types;
    sendWithArguments(source, "tableView:representedObjectForRow:", {this, toObject(row).get()}, &style);
    // The types method is optional; without it the list of declared types stays empty.
    if (source->respondsToSelector("tableView:pasteboardTypesForRow:"))
        sendWithArguments(source, "tableView:pasteboardTypesForRow:", {this, toObject(row).get()}, &types);
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    std::vector<std::string> typeNames;
    if (auto* list = dynamicCast<Array>(types.get()))
        for (const auto& type : *list) typeNames.push_back(type->description());
    // Declaring types starts the pasteboard's contents afresh, so it has to come before the style
    // is written.
    pasteboard->declareTypes(typeNames, nullptr);
    ZNRWriteStyleToPasteboard(dynamicCast<ZNRGraphicStyle>(style.get()), pasteboard);
    Ref<Image> image = QVStyleDragImage(dynamicCast<ZNRGraphicStyle>(style.get()), {24, 24});
    Point at = convertPointFromView(event->locationInWindow(), nullptr);
    // The flag is up just for the length of the drag call, which returns when the drag has ended.
    // Left set, it would turn a later reordering into a copy.
    optionDragging_ = true;
    // Puts the pointer a third of the way into the image from its left and bottom edges. With a 24
    // x 24 image and a press at (100, 50) the image's corner goes to (92, 58), y growing downwards
    // in a table.
    dragImage(image.get(), {at.x - image->size().width / 3, at.y + image->size().height / 3}, {0, 0}, event,
              pasteboard, this, true);
    optionDragging_ = false;
}

void QVStyleTableView::keyDown(Event* event) {
    const char32_t key = event->firstCharacter();
    const int rows = numberOfRows();
    // Other keys, and the arrows in an empty table, go to the base class; with no rows the clamp
    // below would have no valid range.
    if ((key != UpArrowFunctionKey && key != DownArrowFunctionKey) || rows == 0)
        return KLTDragInsertionTableView::keyDown(event);
    const int selected = selectedRow();
    // With five rows and nothing selected, Down picks row 0 and Up picks row 4. From row 4, Down
    // gives 5, which the clamp brings back to 4, so the selection stops at the ends and does not
    // wrap.
    int row = key == DownArrowFunctionKey ? (selected < 0 ? 0 : selected + 1) : (selected < 0 ? rows - 1 : selected - 1);
    row = std::clamp(row, 0, rows - 1);
    // False replaces the selection instead of extending it.
    selectRow(row, false);
    scrollRowToVisible(row);
}

unsigned QVStyleTableView::draggingSourceOperationMaskForLocal(bool local) {
    // A row being reordered moves within the table: only a style dragged with
    // Option is offered as a copy.
    return optionDragging_ ? DragOperationCopy : KLTDragInsertionTableView::draggingSourceOperationMaskForLocal(local);
}

// A style drag promises no files, so the list is empty.
Ref<Array> QVStyleTableView::namesOfPromisedFilesDroppedAtDestination(Object*) { return Array::withStrings({}); }
