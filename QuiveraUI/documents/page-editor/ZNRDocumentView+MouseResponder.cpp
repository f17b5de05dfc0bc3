/*
 * Hands mouse-downs and menu requests that reach a document view to the page event route, event
 * first and view second, and returns the route's menu unchanged. Nothing is kept here between
 * events; the category at the end ties the handlers to the selectors under which the view receives
 * them.
 */
#include "QuiveraUI/documents/page-editor/ZNRDocumentView+MouseResponder.h"

#include "QuiveraUI/documents/page-editor/QVPageEventRoute.h"

#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

void documentViewMouseDown(ZNRDocumentView* view, Event* event) {
    QVPageEventRoute::route().mouseDownInDocumentView(event, view);
}

Ref<Object> documentViewDefaultMenuForEvent(ZNRDocumentView*, Event*) {
    return nullptr;
}

// A tool's menu: the document view has none of its own (its default menu is nil).
Ref<Object> documentViewMenuForEvent(ZNRDocumentView* view, Event* event) {
    return QVPageEventRoute::route().menuForEventInDocumentView(event, view);
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterDocumentViewMouseResponder) {
    Category<ZNRDocumentView>()
        .method("mouseDown:", &documentViewMouseDown)
        .method("menuForEvent:", &documentViewMenuForEvent)
        .method("defaultMenuForEvent:", &documentViewDefaultMenuForEvent);
}
