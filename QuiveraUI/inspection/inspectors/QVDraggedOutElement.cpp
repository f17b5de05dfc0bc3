/*
 * Swaps an element of a list for a placeholder and back through a callback the caller supplies,
 * with undo registration off around each swap. hold() stores what the way back needs, and
 * putBackForRemoval() uses it up; putBack() is the same step with its result reduced to yes or no.
 */
#include "QuiveraUI/inspection/inspectors/QVDraggedOutElement.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"

namespace {
// The swaps are no edits of the user's: they leave the undo stack alone.
void draggedOutSwapWithoutUndo(ns::UndoManager* undo, const std::function<void()>& change) {
    // With registration already off the manager is left alone, and the caller's own disable stays
    // in force.
    if (!undo || !undo->isUndoRegistrationEnabled()) return change();
    undo->disableUndoRegistration();
    try {
        change();
    } catch (...) {
        undo->enableUndoRegistration();
        throw;
    }
    undo->enableUndoRegistration();
}
} // namespace

void QVDraggedOutElement::hold(ns::Object* element, std::size_t index, ns::Object* placeholder,
                               ns::UndoManager* undoManager, Replace replace, const char* reasonWhenHolding) {
    if (element_) ns::raise(ns::NSInternalInconsistencyException, "%s", reasonWhenHolding);
    // The swap runs before anything is stored, so if the callback throws, nothing is held.
    draggedOutSwapWithoutUndo(undoManager, [&] { replace(placeholder, index); });
    element_ = ns::Ref<ns::Object>(element);
    index_ = index;
    undoManager_ = ns::Ref<ns::UndoManager>(undoManager);
    replace_ = std::move(replace);
}

bool QVDraggedOutElement::putBack() { return static_cast<bool>(putBackForRemoval()); }

ns::Ref<ns::Object> QVDraggedOutElement::putBackForRemoval() {
    if (!element_) return nullptr;
    ns::Ref<ns::Object> element = std::move(element_);
    ns::Ref<ns::UndoManager> undoManager = std::move(undoManager_);
    Replace replace = std::move(replace_);
    // The fields are emptied before the callback runs, so a call back into this object finds
    // nothing held and can't swap twice.
    element_ = nullptr;
    undoManager_ = nullptr;
    replace_ = nullptr;
    draggedOutSwapWithoutUndo(undoManager.get(), [&] { replace(element.get(), index_); });
    return element;
}
