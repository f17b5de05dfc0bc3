// The text view as a drag destination.
#include "appkit/DragSession.h"
#include "appkit/Pasteboard.h"
#include "appkit/TextView.h"
#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"

namespace ns {

namespace {

std::string offeredType(const TextView* view, DraggingInfo* info) {
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    return pasteboard ? pasteboard->availableTypeFromArray(view->acceptableDragTypes()) : std::string{};
}

} // namespace

// Copy wins whenever the source permits it. Otherwise only the generic bit can survive: a mask
// with copy and generic gives copy, generic alone gives generic, and neither gives no operation. A
// null info is refused here, so callers can pass one straight through.
unsigned TextView::dragOperationForDraggingInfo(DraggingInfo* info, const std::string& type) const {
    if (!isEditable() || type.empty() || !info) return DragOperationNone;
    DragOperation mask = info->draggingSourceOperationMask();
    if (mask & DragOperationCopy) return DragOperationCopy;
    return mask & DragOperationGeneric;
}

// Reads `info` unchecked, so callers must first have got an operation other than None, which a
// null info never yields.
std::size_t TextView::dropIndexFor(DraggingInfo* info) const {
    return characterIndexForInsertionAtPoint(convertPointFromView(info->draggingLocation(), nullptr));
}

unsigned TextView::draggingEntered(DraggingInfo* info) {
    return draggingUpdated(info);
}

unsigned TextView::draggingUpdated(DraggingInfo* info) {
    unsigned operation = dragOperationForDraggingInfo(info, offeredType(this, info));
    // The index is kept only while a drop would be accepted, so a refused drag leaves no stale
    // insertion point.
    dropIndex_ = operation == DragOperationNone ? NotFound : dropIndexFor(info);
    return operation;
}

void TextView::draggingExited(DraggingInfo*) {
    cleanUpAfterDragOperation();
}

bool TextView::performDragOperation(DraggingInfo* info) {
    std::string type = offeredType(this, info);
    if (dragOperationForDraggingInfo(info, type) == DragOperationNone) return false;
    std::size_t at = dropIndexFor(info);
    Range old = selectedRange();
    // An empty selection at the drop point makes the read an insertion; with the old selection in
    // place, that text would be replaced.
    setSelectedRange({static_cast<unsigned>(at), 0});
    if (!readSelection(info->draggingPasteboard(), type)) {
        setSelectedRange(old);
        return false;
    }
    // Relies on the read leaving the selection just past the new text: a drop at 10 that ends at
    // 15 gives 5, so characters 10 to 14 end up selected.
    std::size_t inserted = selectedRange().location - at;
    setSelectedRange({static_cast<unsigned>(at), static_cast<unsigned>(inserted)});
    return true;
}

void TextView::concludeDragOperation(DraggingInfo*) {
    cleanUpAfterDragOperation();
}

void TextView::cleanUpAfterDragOperation() {
    dropIndex_ = NotFound;
}

// Enters the text view's drag-destination operations in its table.
NS_DEFINE_CATEGORY(RegisterTextViewDragging) {
    Category<TextView>()
        .method("dragOperationForDraggingInfo:type:", &TextView::dragOperationForDraggingInfo)
        .method("cleanUpAfterDragOperation", &TextView::cleanUpAfterDragOperation)
        .method("draggingEntered:", &TextView::draggingEntered)
        .method("draggingUpdated:", &TextView::draggingUpdated)
        .method("draggingExited:", &TextView::draggingExited)
        .method("performDragOperation:", &TextView::performDragOperation)
        .method("concludeDragOperation:", &TextView::concludeDragOperation);
}

} // namespace ns
