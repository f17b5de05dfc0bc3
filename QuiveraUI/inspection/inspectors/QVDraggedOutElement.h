#pragma once
// The element of an engine list whose row an inspector table drags out:
// while the row is outside the table the element is held here and a
// placeholder stands in its place in the list; if the row comes back the
// element goes back; if the drag ends outside, the element goes back just
// before the caller removes it, so that the removal's undo step restores the
// element itself and never the placeholder. The swaps record no undo step.
//
// A pane that holds an element puts it back whenever it lets go of the list
// first (it is detached, its document closes), so a document is never saved
// with the placeholder in the user's element's place.
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <functional>

class NS_EXPORT QVDraggedOutElement {
public:
    // Puts an element at an index of the list, replacing what is there.
    using Replace = std::function<void(ns::Object* element, std::size_t index)>;

    bool isHolding() const { return static_cast<bool>(element_); }
    ns::Object* element() const { return element_.get(); }
    std::size_t index() const { return index_; }

    // Holds `element`, taken from `index`, and puts `placeholder` there
    // through `replace`. Raises NSInternalInconsistencyException with
    // `reasonWhenHolding` when an element is held already, changing nothing.
    void hold(ns::Object* element, std::size_t index, ns::Object* placeholder, ns::UndoManager* undoManager,
              Replace replace, const char* reasonWhenHolding);
    // The row came back or the pane lets go: the held element replaces the
    // placeholder again. False when nothing was held.
    bool putBack();
    // The drag ended outside: the element goes back and is no longer held;
    // the caller removes it next. Nil when nothing was held.
    ns::Ref<ns::Object> putBackForRemoval();

private:
    void withoutUndo(const std::function<void()>& change) const;

    ns::Ref<ns::Object> element_;
    std::size_t index_ = 0;
    ns::Ref<ns::UndoManager> undoManager_;
    Replace replace_;
};
