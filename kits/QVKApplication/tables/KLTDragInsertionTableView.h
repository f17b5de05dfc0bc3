#pragma once
// A table whose rows the user drags to another place or out of the table,
// and which shows where a drop would insert (a line between rows).
//
// A press in the reorder column (identifier
// KLTCustomTableViewReorderRowIdentifier, added by
// insertRowReorderTableColumnAtIndex:) followed by a drag starts
// `reorder:row:`, which drags the row. The data source hears
//   tableView:shouldMoveRow:toRow: (optional, BOOL) and
//   tableView:didMoveRow:toRow: when the row is dropped at another place of
//     the table (toRow: its index after the move);
//   tableView:shouldRemoveRow: (BOOL) when the row leaves the table, then
//   tableView:will:removeRow: with YES, or with NO when it comes back, and
//   tableView:removeRow: when the drag ends with the row out.
// Other drops go to the drag delegate (else the data source), when it
// answers them (KLTCustomTableViewDragDelegate):
//   draggingEntered:tableView:, draggingUpdated:tableView: (operation),
//   draggingExited:tableView:, prepareForDragOperation:tableView: (BOOL),
//   performDragOperation:tableView: (BOOL), concludeDragOperation:tableView:.
#include "appkit/DraggingDestination.h"
#include "appkit/TableView.h"
#include "foundation/runtime/Weak.h"

namespace ns {
class Event;
class Image;
} // namespace ns

NS_EXPORT extern const char* const KLTCustomTableViewReorderRowIdentifier;

class NS_EXPORT KLTDragInsertionTableView : public ns::TableView {
    NS_OBJECT(KLTDragInsertionTableView, ns::TableView)
    static void describeClass(ns::ClassBuilder<KLTDragInsertionTableView>& b);

    // No insertion mark.
    static constexpr int noInsertionRow = -2;
    // The pasteboard type of a row being reordered.
    static const char* const rowPasteboardType;

    void insertRowReorderTableColumnAtIndex(int index);
    // The row before which a drop at `point` (the table's coordinates) inserts.
    int insertionRowForLocation(ns::Point point) const;
    int insertionRowNo() const { return insertionRow_; }
    void setInsertionRowNo(int row);

    ns::Object* dragDelegate() const { return dragDelegate_.get(); }
    void setDragDelegate(ns::Object* delegate) { dragDelegate_ = delegate; }
    // The row being dragged, or -1.
    int draggedRow() const { return draggedRow_; }

    // Drags `row`, started by `event`; subclasses may start other drags.
    virtual void reorderRow(ns::Event* event, int row);

    void mouseDown(ns::Event* event) override;
    void drawRect(ns::Rect rect) override;

    unsigned draggingSourceOperationMaskForLocal(bool local);
    NS_DRAGGING_DESTINATION_MEMBERS

protected:
    KLTDragInsertionTableView() : KLTDragInsertionTableView(ns::Rect{}) {}
    explicit KLTDragInsertionTableView(ns::Rect frame) : TableView(frame) {}
    virtual ns::Ref<ns::Image> imageOfRow(int row);

private:
    bool isOwnRowDrag(ns::DraggingInfo* info) const;
    int destinationRow(ns::DraggingInfo* info) const;
    ns::Object* dragDelegateOrDataSource() const;
    bool forward(const char* selector, ns::DraggingInfo* info, ns::Ref<ns::Object>* answer = nullptr);
    bool askDataSource(const char* selector, std::initializer_list<ns::Object*> arguments, bool otherwise);

    ns::Weak<ns::Object> dragDelegate_;
    int insertionRow_ = noInsertionRow;
    int draggedRow_ = -1;
    bool rowIsOut_ = false;
};
