#pragma once
// A drop handler for document pages: one kind of dragged data (images,
// colours, merge tokens, ...) that it can take onto a page. The document's
// drag handling asks the handlers in ascending priority which takes a drag
// and lets the one that did prepare, perform and conclude the drop. The base
// takes nothing; subclasses override what they handle.
#include "appkit/DragOperation.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class DraggingInfo;
class View;
} // namespace ns
class ZNRDocument;

class NS_EXPORT QVDragOperationHandler : public ns::Object {
    NS_OBJECT(QVDragOperationHandler, ns::Object)
    static void describeClass(ns::ClassBuilder<QVDragOperationHandler>& b);

    // Smaller values are asked first.
    virtual int priority() const { return 0; }
    // The pasteboard types the handler takes.
    virtual std::vector<std::string> pasteboardTypes() const { return {}; }
    // Registers the page view for the handler's types.
    virtual void documentAddedPageView(ns::View* pageView);

    virtual bool isValidDuringGraphicEditing() const { return true; }
    virtual bool targetsGraphics() const { return true; }

    // The asking steps: an answer other than none, or `exclusive` left true,
    // makes the handler the document's current one. The base clears the flag.
    virtual ns::DragOperation draggingEnteredExclusive(ns::DraggingInfo* info, ZNRDocument* document,
                                                       ns::View* pageView, ns::Point location,
                                                       bool* exclusive);
    virtual ns::DragOperation draggingUpdatedExclusive(ns::DraggingInfo* info, ZNRDocument* document,
                                                       ns::View* pageView, ns::Point location,
                                                       bool* exclusive);
    virtual ns::DragOperation draggingEntered(ns::DraggingInfo* info, ZNRDocument* document,
                                              ns::View* pageView, ns::Point location);
    virtual ns::DragOperation draggingUpdated(ns::DraggingInfo* info, ZNRDocument* document,
                                              ns::View* pageView, ns::Point location);

    // Activating an active handler or deactivating an inactive one only logs.
    virtual void activateInPageView(ns::View* pageView);
    virtual void deactivateInPageView(ns::View* pageView);
    bool isActive() const { return active_; }
    virtual void removeHighlightsInPageView(ns::View*) {}
    virtual void draggingExited(ns::DraggingInfo*, ns::View*) {}
    virtual void draggingEnded(ns::DraggingInfo*, ns::View*) {}

    virtual bool prepareForDragOperation(ns::DraggingInfo*, ZNRDocument*, ns::View*) { return false; }
    virtual bool performDragOperation(ns::DraggingInfo*, ZNRDocument*, ns::View*) { return false; }
    virtual void concludeDragOperation(ns::DraggingInfo*) {}

protected:
    QVDragOperationHandler() = default;

private:
    bool active_ = false;
};
