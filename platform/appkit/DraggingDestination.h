#pragma once
// The messages a drag destination answers, by name, as a drag session sends
// them: draggingEntered:, draggingUpdated: and draggingExited: while the
// pointer is over it, then on the drop prepareForDragOperation:,
// performDragOperation: and concludeDragOperation: (DragSession.h).

namespace ns {
class DraggingInfo;
}

// Declares the six members inside the body of a view that takes drops; its
// method table binds them under their selectors.
#define NS_DRAGGING_DESTINATION_MEMBERS                                                             \
    unsigned draggingEntered(::ns::DraggingInfo* info);                                             \
    unsigned draggingUpdated(::ns::DraggingInfo* info);                                             \
    void draggingExited(::ns::DraggingInfo* info);                                                  \
    bool prepareForDragOperation(::ns::DraggingInfo* info);                                         \
    bool performDragOperation(::ns::DraggingInfo* info);                                            \
    void concludeDragOperation(::ns::DraggingInfo* info);
