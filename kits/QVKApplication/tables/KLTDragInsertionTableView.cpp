/*
 * Lets rows be dragged by a grip column to another place or out of the table, and hands foreign
 * drags to the drag delegate or, failing that, the data source. A drag from the grip goes from
 * `mouseDown` to `reorderRow`, which marks the row in `draggedRow_` and stays in `dragImage` while
 * the destination methods run. Those methods tell the table's own drag by that mark, and
 * `rowIsOut_` records whether the row has left. The data source makes the actual changes to the
 * rows; the table asks, notifies and reloads.
 */
#include "QVKApplication/tables/KLTDragInsertionTableView.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "appkit/ImageCell.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(KLTDragInsertionTableView)

const char* const KLTCustomTableViewReorderRowIdentifier = "KLTCustomTableViewReorderRowIdentifier";
const char* const KLTDragInsertionTableView::rowPasteboardType = "KLTCustomTableViewRowPboardType";

namespace {
constexpr float reorderColumnWidth = 16;
}

void KLTDragInsertionTableView::describeClass(ns::ClassBuilder<KLTDragInsertionTableView>& b) {
    NS_METHODS(b, insertRowReorderTableColumnAtIndex, insertionRowForLocation, draggedRow,
               draggingSourceOperationMaskForLocal, draggingEntered, draggingUpdated, draggingExited,
               prepareForDragOperation, performDragOperation, concludeDragOperation)
        NS_PROPERTIES((insertionRowNo, setInsertionRowNo), (dragDelegate, setDragDelegate))
        .method("reorder:row:", &KLTDragInsertionTableView::reorderRow);
}

void KLTDragInsertionTableView::insertRowReorderTableColumnAtIndex(int index) {
    auto identifier = ns::String::with(KLTCustomTableViewReorderRowIdentifier);
    // The column is added at most once, so repeated calls are harmless and do not move it.
    if (tableColumnWithIdentifier(identifier.get())) return;
    auto column = ns::TableColumn::withIdentifier(identifier.get());
    column->setWidth(reorderColumnWidth);
    column->setMinWidth(reorderColumnWidth);
    column->setMaxWidth(reorderColumnWidth);
    column->setResizingMask(ns::TableColumnNoResizing);
    // The table draws the grip itself: whatever the data source answers for
    // the column (YES where a row may move) shows no text over it.
    column->setDataCell(ns::ImageCell::imageCell(nullptr).get());
    addTableColumn(column.get());
    // A new column arrives at the end and is then moved. If there are now four columns, index 9
    // becomes 3 and index -1 becomes 0.
    moveColumn(numberOfColumns() - 1, std::clamp(index, 0, numberOfColumns() - 1));
}

// Returns a gap between rows, not a row: 0 lies before the first and `numberOfRows()` after the
// last. Rounding picks the nearest gap, so with rows 20 high y 29 gives 1 and y 31 gives 2.
int KLTDragInsertionTableView::insertionRowForLocation(ns::Point point) const {
    float height = rowHeight() + intercellSpacing().height;
    if (height <= 0) return 0;
    return std::clamp(static_cast<int>(std::lround(point.y / height)), 0, numberOfRows());
}

void KLTDragInsertionTableView::setInsertionRowNo(int row) {
    // Negative values are folded into one, so the comparison below recognises "no line" however it
    // was passed and skips the redraw.
    if (row < 0) row = noInsertionRow;
    if (row == insertionRow_) return;
    insertionRow_ = row;
    setNeedsDisplay(true);
}

void KLTDragInsertionTableView::mouseDown(ns::Event* event) {
    ns::Point point = convertPointFromView(event->locationInWindow(), nullptr);
    int row = rowAtPoint(point), column = columnAtPoint(point);
    auto reorderId = ns::String::with(KLTCustomTableViewReorderRowIdentifier);
    // The test for `column >= 0` matters when there is no grip column: a press outside the columns
    // must not match a failed lookup.
    if (row >= 0 && column >= 0 && column == columnWithIdentifier(reorderId.get())) {
        // Looked at, not taken: a release is an ordinary click.
        ns::Ref<ns::Event> next = ns::Application::sharedApplication()->nextEventMatchingMask(
            ns::LeftMouseUpMask | ns::LeftMouseDraggedMask, 63113904000.0, ns::NSEventTrackingRunLoopMode, false);
        if (next && next->type() == ns::EventType::LeftMouseDragged) {
            // The drag runs inside this send, and the table must outlive it. The original press is
            // passed on, not the drag event that was looked at.
            ns::Ref<KLTDragInsertionTableView> keep(this);
            ns::sendWithArguments(this, "reorder:row:", {event, ns::toObject(row).get()});
            return;
        }
    }
    TableView::mouseDown(event);
}

ns::Ref<ns::Image> KLTDragInsertionTableView::imageOfRow(int row) {
    ns::Rect rect = rectOfRow(row);
    // The row is shown as a translucent grey block of its size. The minimum of 1 avoids an empty
    // image for a row without width or height.
    auto image = ns::make<ns::Image>(ns::Size{std::max(1.0f, rect.size.width), std::max(1.0f, rect.size.height)});
    image->lockFocus();
    ns::Color::colorWithCalibratedWhite(0.5, 0.4)->set();
    ns::RectFill({{0, 0}, image->size()});
    image->unlockFocus();
    return image;
}

void KLTDragInsertionTableView::reorderRow(ns::Event* event, int row) {
    if (row < 0 || row >= numberOfRows()) return;
    auto types = registeredDraggedTypes();
    // The table has to be registered for its own type to receive its own drag. The type is
    // appended once, and the types registered earlier are kept.
    if (std::find(types.begin(), types.end(), rowPasteboardType) == types.end()) {
        types.push_back(rowPasteboardType);
        registerForDraggedTypes(types);
    }
    ns::Pasteboard* pasteboard = ns::Pasteboard::pasteboardWithName(ns::NSDragPboard);
    // The type must be declared before its string can be set.
    pasteboard->declareTypes({rowPasteboardType}, nullptr);
    pasteboard->setString(std::to_string(row), rowPasteboardType);
    // Set before `dragImage`, because `isOwnRowDrag` depends on it during the drag.
    draggedRow_ = row;
    rowIsOut_ = false;
    ns::Rect rect = rectOfRow(row);
    // The image is placed by its lower left corner, and y grows downwards in the table: a row at y
    // 40 with height 20 puts it at y 60.
    dragImage(imageOfRow(row).get(), {rect.origin.x, rect.origin.y + rect.size.height}, {0, 0}, event, pasteboard,
              this, false);
    // Read before the state is cleared. A row that was allowed out and did not come back is
    // removed wherever the drag ended.
    bool removed = rowIsOut_;
    draggedRow_ = -1;
    rowIsOut_ = false;
    setInsertionRowNo(noInsertionRow);
    if (removed) {
        askDataSource("tableView:removeRow:", {this, ns::toObject(row).get()}, false);
        reloadData();
    }
}

void KLTDragInsertionTableView::drawRect(ns::Rect rect) {
    TableView::drawRect(rect);
    auto reorderId = ns::String::with(KLTCustomTableViewReorderRowIdentifier);
    if (int column = columnWithIdentifier(reorderId.get()); column >= 0) {
        // A grip of three lines in every row.
        ns::Color::colorWithCalibratedWhite(0.55, 1)->set();
        for (int row = 0; row < numberOfRows(); ++row) {
            ns::Rect cell = frameOfCellAtColumnRow(column, row);
            if (!ns::IntersectsRect(cell, rect)) continue;
            float x = cell.origin.x + 4, width = std::max(0.0f, cell.size.width - 8);
            float middle = std::floor(cell.origin.y + cell.size.height / 2);
            for (float dy : {-3.0f, 0.0f, 3.0f}) ns::RectFill({{x, middle + dy}, {width, 1}});
        }
    }
    if (insertionRow_ >= 0) {
        float height = rowHeight() + intercellSpacing().height;
        // The line, 2 high, straddles the gap, and the clamp keeps it visible at both ends: gap 0
        // gives -1 and is drawn at 0, while gap 5 with rows 20 high in bounds of 100 gives 99 and
        // is drawn at 98.
        float y = std::clamp(insertionRow_ * height - 1, 0.0f, std::max(0.0f, bounds().size.height - 2));
        ns::Color::selectedControlColor()->set();
        ns::RectFill({{bounds().origin.x, y}, {bounds().size.width, 2}});
    }
}

bool KLTDragInsertionTableView::isOwnRowDrag(ns::DraggingInfo* info) const {
    return info && draggedRow_ >= 0 && info->draggingSource() == this;
}

// Converts the gap into the index the row has after the move. Taking the row out shifts later rows
// up by one: for row 2, gap 5 means index 4, gaps 2 and 3 both mean 2, and gap 1 stays 1.
int KLTDragInsertionTableView::destinationRow(ns::DraggingInfo* info) const {
    int before = insertionRowForLocation(convertPointFromView(info->draggingLocation(), nullptr));
    return before > draggedRow_ ? before - 1 : before;
}

ns::Object* KLTDragInsertionTableView::dragDelegateOrDataSource() const {
    return dragDelegate_.get() ? dragDelegate_.get() : dataSource();
}

// False means that nobody took the message, which leaves the default to the caller; the answer
// itself comes back through `answer`.
bool KLTDragInsertionTableView::forward(const char* selector, ns::DraggingInfo* info, ns::Ref<ns::Object>* answer) {
    ns::Object* delegate = dragDelegateOrDataSource();
    if (!delegate || !delegate->respondsToSelector(selector)) return false;
    return ns::sendWithArguments(delegate, selector, {info, this}, answer);
}

// `otherwise` stands in when there is no data source, it lacks the selector, the send fails or no
// object comes back. Plain notifications pass false and ignore the result.
bool KLTDragInsertionTableView::askDataSource(const char* selector, std::initializer_list<ns::Object*> arguments,
                                              bool otherwise) {
    ns::Object* source = dataSource();
    ns::Ref<ns::Object> answer;
    if (!source || !source->respondsToSelector(selector) || !ns::sendWithArguments(source, selector, arguments, &answer))
        return otherwise;
    return answer ? ns::fromObject<bool>(answer.get()) : otherwise;
}

unsigned KLTDragInsertionTableView::draggingSourceOperationMaskForLocal(bool local) {
    // Rows can be dragged within this application but offer no operation to others.
    return local ? ns::DragOperationEvery : ns::DragOperationNone;
}

unsigned KLTDragInsertionTableView::draggingEntered(ns::DraggingInfo* info) {
    if (isOwnRowDrag(info)) {
        if (rowIsOut_) {
            // The row is coming back, so the data source is told with false that the removal is
            // off. The reload comes before `draggingUpdated`, which limits the gap to the current
            // number of rows.
            rowIsOut_ = false;
            askDataSource("tableView:will:removeRow:",
                          {this, ns::toObject(false).get(), ns::toObject(draggedRow_).get()}, false);
            reloadData();
        }
        return draggingUpdated(info);
    }
    // A drag delegate without its own answer on entering answers as on updating.
    ns::Ref<ns::Object> answer;
    if (forward("draggingEntered:tableView:", info, &answer)) return ns::fromObject<unsigned>(answer.get());
    return forward("draggingUpdated:tableView:", info, &answer) ? ns::fromObject<unsigned>(answer.get())
                                                                : ns::DragOperationNone;
}

unsigned KLTDragInsertionTableView::draggingUpdated(ns::DraggingInfo* info) {
    if (isOwnRowDrag(info)) {
        setInsertionRowNo(insertionRowForLocation(convertPointFromView(info->draggingLocation(), nullptr)));
        return ns::DragOperationMove;
    }
    ns::Ref<ns::Object> answer;
    return forward("draggingUpdated:tableView:", info, &answer) ? ns::fromObject<unsigned>(answer.get())
                                                                : ns::DragOperationNone;
}

void KLTDragInsertionTableView::draggingExited(ns::DraggingInfo* info) {
    if (!isOwnRowDrag(info)) {
        forward("draggingExited:tableView:", info);
        return;
    }
    setInsertionRowNo(noInsertionRow);
    // Without a yes from the data source the row stays in. With one, it is told with true that the
    // row is leaving; `draggedRow_` keeps the original index so that a return or the final removal
    // can name it.
    if (askDataSource("tableView:shouldRemoveRow:", {this, ns::toObject(draggedRow_).get()}, false)) {
        rowIsOut_ = true;
        askDataSource("tableView:will:removeRow:", {this, ns::toObject(true).get(), ns::toObject(draggedRow_).get()},
                      false);
        reloadData();
    }
}

bool KLTDragInsertionTableView::prepareForDragOperation(ns::DraggingInfo* info) {
    if (isOwnRowDrag(info)) return true;
    ns::Ref<ns::Object> answer;
    // A delegate that does not implement this step still gets to perform the drop.
    return forward("prepareForDragOperation:tableView:", info, &answer) ? ns::fromObject<bool>(answer.get()) : true;
}

bool KLTDragInsertionTableView::performDragOperation(ns::DraggingInfo* info) {
    if (!isOwnRowDrag(info)) {
        ns::Ref<ns::Object> answer;
        return forward("performDragOperation:tableView:", info, &answer) && ns::fromObject<bool>(answer.get());
    }
    int from = draggedRow_, to = destinationRow(info);
    // A drop in the gap just before or after the row changes nothing; it succeeds without asking
    // the data source.
    if (to == from) return true;
    auto fromObject = ns::toObject(from), toObject = ns::toObject(to);
    // The default here is true, so a data source that does not implement the question allows the
    // move.
    if (!askDataSource("tableView:shouldMoveRow:toRow:", {this, fromObject.get(), toObject.get()}, true))
        return false;
    // The data source reorders its rows in this call, so the reload must follow it, and selecting
    // `to` must follow the reload to hit the moved row.
    askDataSource("tableView:didMoveRow:toRow:", {this, fromObject.get(), toObject.get()}, false);
    reloadData();
    selectRow(to, false);
    return true;
}

void KLTDragInsertionTableView::concludeDragOperation(ns::DraggingInfo* info) {
    // The line goes for both kinds of drag. For its own, the table needs nothing more here, as
    // `reorderRow` clears the rest once `dragImage` returns.
    setInsertionRowNo(noInsertionRow);
    if (!isOwnRowDrag(info)) forward("concludeDragOperation:tableView:", info);
}
