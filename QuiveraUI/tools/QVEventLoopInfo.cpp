/*
 * Turns one event of a tool's loop into points in the coordinate systems the tool works in. The
 * constructor fixes the event's type and window point; the location methods then build on one
 * another, from the window to the page view and from there to the root, limiting and loop
 * graphics. They ask the weakly held tool for its view and graphics at the moment of the
 * conversion. A non-mouse event makes the page-view step raise, and with it the conversions that
 * go through it.
 */
#include "QuiveraUI/tools/QVEventLoopInfo.h"

#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

#include <algorithm>

NS_DEFINE_CLASS(QVEventLoopInfo)

using namespace ns;

namespace {

// Mouse down, up and dragged of every button, and mouse moved.
constexpr unsigned mouseEventTypes = 0xe0000fe;

// The event's point in the window of the tool's loop: the pointer passes over
// other windows during a drag (the tip window that follows it, a palette), and
// their events carry points in their own windows.
Point loopWindowLocation(Event* event, QVTool* tool) {
    if (!event) return {};
    ZNRPageView* view = tool ? tool->eventLoopPageView() : nullptr;
    Window* loopWindow = view ? view->window() : nullptr;
    // A key a loop takes (Escape ending a curve) has no point: the pointer's.
    if (!(EventMaskFromType(event->type()) & mouseEventTypes))
        return loopWindow ? loopWindow->mouseLocationOutsideOfEventStream() : Point{};
    Point location = event->locationInWindow();
    Window* from = event->window();
    // The two windows meet in screen coordinates. With the event's window at (300, 200) and the
    // loop's at (100, 100), both unscaled, point (10, 10) becomes (310, 210) on screen and (210,
    // 110) in the loop's window.
    if (loopWindow && from && from != loopWindow)
        location = loopWindow->convertScreenToBase(from->convertBaseToScreen(location));
    return location;
}

} // namespace

void QVEventLoopInfo::describeClass(ClassBuilder<QVEventLoopInfo>& b) {
    NS_METHODS(b, event, tool, locationInWindow, type, modifierFlags, setModifierFlags, effectiveLocation,
               setEffectiveLocation, invalidateLocations, invalidateCachedLocations, isMouseEventType,
               isFlagsChangedType, locationInPageView, locationInRootGraphic, locationInLimitingGraphic,
               locationInGraphic)
        .classMethod("eventLoopInfoWithEvent:tool:", &QVEventLoopInfo::eventLoopInfoWithEventTool);
}

Ref<QVEventLoopInfo> QVEventLoopInfo::eventLoopInfoWithEventTool(Event* event, QVTool* tool) {
    return make<QVEventLoopInfo>(event, tool);
}

// For a key event the pointer is sampled here, once, so the record keeps that point however the
// pointer moves later. A null event gets type 0, which is not in the mouse mask.
QVEventLoopInfo::QVEventLoopInfo(Event* event, QVTool* tool)
    : event_(event), tool_(tool), type_(event ? unsigned(event->type()) : 0),
      locationInWindow_(loopWindowLocation(event, tool)),
      modifierFlags_(event ? event->modifierFlags() : 0) {}

// The page-view flag must fall together with the other two, whose points are computed from it. The
// window point and the effective location stay.
void QVEventLoopInfo::invalidateLocations() {
    locationInPageViewValid_ = false;
    locationInRootGraphicValid_ = false;
    locationInLimitingGraphicValid_ = false;
}

bool QVEventLoopInfo::isMouseEventType() const {
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined. Type
    // 6 gives bit 0x40, which is in the mask; type 10 gives 0x400, which is not.
    return type_ < 32 && (mouseEventTypes & (1u << type_));
}

Point QVEventLoopInfo::locationInPageView() {
    if (!locationInPageViewValid_) {
        // Checking on a cache miss is enough: the type is fixed at construction, so a non-mouse
        // event never gets a kept point.
        if (!isMouseEventType())
            raise(NSInternalInconsistencyException,
                  "Attempt to get event location in non mouse event (type = %d)", int(type_));
        QVTool* tool = tool_.get();
        ZNRPageView* view = tool ? tool->eventLoopPageView() : nullptr;
        locationInPageView_ =
            view ? view->convertPointFromView(locationInWindow_, nullptr) : locationInWindow_;
        locationInPageViewValid_ = true;
    }
    return locationInPageView_;
}

Point QVEventLoopInfo::locationInRootGraphic() {
    if (!locationInRootGraphicValid_) {
        Point p = locationInPageView();
        QVTool* tool = tool_.get();
        ZNRPageView* view = tool ? tool->eventLoopPageView() : nullptr;
        ZNRGraphic* root = view ? view->rootGraphic() : nullptr;
        // Without a root graphic the page-view point itself is kept as the answer.
        locationInRootGraphic_ = root ? root->convertPointFromBase(p) : p;
        locationInRootGraphicValid_ = true;
    }
    return locationInRootGraphic_;
}

Point QVEventLoopInfo::locationInLimitingGraphic() {
    if (!locationInLimitingGraphicValid_) {
        QVTool* tool = tool_.get();
        ZNRGraphic* limiting = tool ? tool->eventLoopLimitingGraphic() : nullptr;
        if (!limiting)
            raise(NSInternalInconsistencyException, "[%@ %@] with no limitingGraphic", isa()->name(),
                  "locationInLimitingGraphic");
        locationInLimitingGraphic_ = limiting->convertPointFromBase(locationInPageView());
        locationInLimitingGraphicValid_ = true;
    }
    return locationInLimitingGraphic_;
}

Point QVEventLoopInfo::locationInGraphic() {
    QVTool* tool = tool_.get();
    ZNRGraphic* graphic = tool ? tool->eventLoopGraphic() : nullptr;
    // This return comes before any conversion, so a key event without a loop graphic yields zero
    // instead of raising.
    if (!graphic) return locationInGraphic_ = Point{};
    if (ZNRGraphic* limiting = tool->eventLoopLimitingGraphic()) {
        Point p = locationInLimitingGraphic();
        Rect bounds = limiting->bounds();
        // The clamp happens in the limiting graphic's coordinates, before the conversion to the
        // loop graphic: with bounds from 10 to 110, an x of 130 becomes 110. The inner max keeps
        // the upper limit from falling below the lower one, which std::clamp does not allow.
        p.x = std::clamp(p.x, MinX(bounds), std::max(MinX(bounds), MaxX(bounds)));
        p.y = std::clamp(p.y, MinY(bounds), std::max(MinY(bounds), MaxY(bounds)));
        locationInGraphic_ = graphic->convertPointFromContainingGraphic(p);
    } else {
        locationInGraphic_ = graphic->convertPointFromBase(locationInPageView());
    }
    return locationInGraphic_;
}

std::string QVEventLoopInfo::description() const {
    // Describing never converts: a record of a key event has no page location.
    auto* self = const_cast<QVEventLoopInfo*>(this);
    // The tool may be gone by the time the record is described, hence the placeholder text for it.
    QVTool* tool = tool_.get();
    std::string pageLocation = isMouseEventType() ? StringFromPoint(self->locationInPageView()) : "-";
    return Object::description() + format(" %@ %@ lInPV %@ locInG %@",
                                          tool ? tool->isa()->name() : "<no tool>",
                                          event_ ? event_->description() : std::string("<no event>"),
                                          pageLocation, StringFromPoint(self->locationInGraphic()));
}
