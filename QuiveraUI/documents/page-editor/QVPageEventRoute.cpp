/*
 * Hands out the event route through a stored maker function; setRoute must come first, or route
 * raises.
 */
#include "QuiveraUI/documents/page-editor/QVPageEventRoute.h"

#include "foundation/runtime/Exception.h"

namespace {

// A function-local static is ready even when setRoute runs during library load.
QVPageEventRoute& (*&routeMaker())() {
    static QVPageEventRoute& (*maker)() = nullptr;
    return maker;
}

} // namespace

QVPageEventRoute::~QVPageEventRoute() = default;

QVPageEventRoute& QVPageEventRoute::route() {
    if (!routeMaker()) ns::raise(ns::NSInternalInconsistencyException, "No page event route is set");
    return routeMaker()();
}

void QVPageEventRoute::setRoute(QVPageEventRoute& (*route)()) {
    routeMaker() = route;
}
