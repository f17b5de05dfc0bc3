#pragma once
// A pane whose KLTDragInsertionTableView takes drops: the table hands the
// pane, its drag delegate, each drop message by selector. A pane declares the
// messages with QV_TABLE_DROP_DESTINATION (a drop is always prepared for) and
// enters them in its table with QVEnterTableDropDestination, from its
// describeClass.
#include "foundation/runtime/ClassBuilder.h"

namespace ns {
class Array;
class DraggingInfo;
class TableView;
} // namespace ns

#define QV_TABLE_DROP_DESTINATION                                                                            \
    ns::Array* pasteboardReceiveTypesTableView(ns::TableView* table);                                        \
    unsigned draggingEnteredTableView(ns::DraggingInfo* info, ns::TableView* table);                         \
    unsigned draggingUpdatedTableView(ns::DraggingInfo* info, ns::TableView* table);                         \
    void draggingExitedTableView(ns::DraggingInfo* info, ns::TableView* table);                              \
    bool prepareForDragOperationTableView(ns::DraggingInfo*, ns::TableView*) {                               \
        return true;                                                                                         \
    }                                                                                                        \
    bool performDragOperationTableView(ns::DraggingInfo* info, ns::TableView* table);                        \
    void concludeDragOperationTableView(ns::DraggingInfo* info, ns::TableView* table);

template <class T> ns::ClassBuilder<T>& QVEnterTableDropDestination(ns::ClassBuilder<T>& b) {
    return b.member("pasteboardReceiveTypesTableView", &T::pasteboardReceiveTypesTableView)
        .method("draggingEntered:tableView:", &T::draggingEnteredTableView)
        .method("draggingUpdated:tableView:", &T::draggingUpdatedTableView)
        .method("draggingExited:tableView:", &T::draggingExitedTableView)
        .method("prepareForDragOperation:tableView:", &T::prepareForDragOperationTableView)
        .method("performDragOperation:tableView:", &T::performDragOperationTableView)
        .method("concludeDragOperation:tableView:", &T::concludeDragOperationTableView);
}
