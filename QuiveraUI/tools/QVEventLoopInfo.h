#pragma once
// One event of a tool's tracking loop. The locations in the tool's page
// view, its root graphic and its limiting graphic are converted from the
// window location once, when first asked; the location in the loop graphic
// is worked out on every request, since the tool may change its graphic.
// A periodic event (autoscroll) invalidates the kept locations, so the same
// window point is converted again after the view scrolled.
#include "appkit/Event.h"
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

class QVTool;

class NS_EXPORT QVEventLoopInfo : public ns::Object {
    NS_OBJECT(QVEventLoopInfo, ns::Object)
    static void describeClass(ns::ClassBuilder<QVEventLoopInfo>& b);

    static ns::Ref<QVEventLoopInfo> eventLoopInfoWithEventTool(ns::Event* event, QVTool* tool);

    ns::Event* event() const { return event_.get(); }
    QVTool* tool() const { return tool_.get(); }
    ns::Point locationInWindow() const { return locationInWindow_; }
    unsigned type() const { return type_; }
    // Taken from the event; a modifier change during the loop replaces them.
    unsigned modifierFlags() const { return modifierFlags_; }
    void setModifierFlags(unsigned flags) { modifierFlags_ = flags; }
    // The point a drag really moves, in page-view coordinates.
    ns::Point effectiveLocation() const { return effectiveLocation_; }
    void setEffectiveLocation(ns::Point location) { effectiveLocation_ = location; }
    void invalidateLocations();
    void invalidateCachedLocations() { invalidateLocations(); }
    bool isMouseEventType() const;
    bool isFlagsChangedType() const { return type_ == unsigned(ns::EventType::FlagsChanged); }

    // Raises an internal inconsistency for an event that is not a mouse event.
    ns::Point locationInPageView();
    ns::Point locationInRootGraphic();
    // Raises an internal inconsistency when the tool has no limiting graphic.
    ns::Point locationInLimitingGraphic();
    // Zero without a loop graphic; clamped into the limiting graphic's bounds.
    ns::Point locationInGraphic();
    std::string description() const override;

protected:
    QVEventLoopInfo(ns::Event* event, QVTool* tool);

private:
    ns::Ref<ns::Event> event_;
    ns::Weak<QVTool> tool_;
    unsigned type_ = 0;
    ns::Point locationInWindow_{};
    ns::Point locationInPageView_{};
    ns::Point locationInRootGraphic_{};
    ns::Point locationInLimitingGraphic_{};
    ns::Point locationInGraphic_{};
    bool locationInPageViewValid_ = false;
    bool locationInRootGraphicValid_ = false;
    bool locationInLimitingGraphicValid_ = false;
    unsigned modifierFlags_ = 0;
    ns::Point effectiveLocation_{};
};
