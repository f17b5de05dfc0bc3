#pragma once
// A browser whose rows the user reorders and removes by dragging, and which
// passes other drops to a drag delegate. Its columns are custom matrices,
// so its cells (KLTCustomBrowserCell) drag out by themselves.
//
// Delegate (besides the browser's own messages):
//   browser:matrixInColumn:didMoveRow:toRow: after a row was dragged to
//     another place of its column (toRow: its index after the move);
//   browser:matrixInColumn:shouldRemoveRow: (BOOL) and
//   browser:matrixInColumn:didRemoveRow: when a row was dragged out of the
//     browser and dropped where nothing took it.
// Drag delegate, for drops that are not a row of this browser:
//   draggingEntered:browser:, draggingUpdated:browser: (operation),
//   draggingExited:browser:, prepareForDragOperation:browser: (BOOL),
//   performDragOperation:browser: (BOOL), concludeDragOperation:browser:.
#include "appkit/DraggingDestination.h"
#include "appkit/Browser.h"
#include "foundation/runtime/Weak.h"

namespace ns {
}

class NS_EXPORT KLTCustomBrowser : public ns::Browser {
    NS_OBJECT(KLTCustomBrowser, ns::Browser)
    static void describeClass(ns::ClassBuilder<KLTCustomBrowser>& b);

    ns::Object* dragDelegate() const { return dragDelegate_.get(); }
    void setDragDelegate(ns::Object* delegate) { dragDelegate_ = delegate; }

    NS_DRAGGING_DESTINATION_MEMBERS
    // Told by a column's matrix when a drag out of one of its cells has ended.
    void matrixDraggedCellEndedAtOperation(ns::Matrix* matrix, ns::Cell* cell, ns::Point screenPoint,
                                           unsigned operation);

protected:
    KLTCustomBrowser() : KLTCustomBrowser(ns::Rect{}) {}
    explicit KLTCustomBrowser(ns::Rect frame);

private:
    struct RowDrag {
        long column = -1;
        long row = -1;
    };
    // The row of this browser the running drag comes from, if any.
    RowDrag ownRowDrag(ns::DraggingInfo* info) const;
    // The row before which a drop at the info's location inserts, in `column`.
    long insertionRow(ns::DraggingInfo* info, long column) const;
    bool forward(const char* selector, ns::DraggingInfo* info, ns::Ref<ns::Object>* answer = nullptr);

    ns::Weak<ns::Object> dragDelegate_;
};
