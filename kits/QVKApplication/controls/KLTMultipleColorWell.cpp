#include "QVKApplication/controls/KLTMultipleColorWell.h"

#include "appkit/Color.h"
#include "appkit/Application.h"
#include "appkit/Event.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTMultipleColorWell)

void KLTMultipleColorWell::describeClass(ns::ClassBuilder<KLTMultipleColorWell>& b) {
    NS_METHODS(b, numberOfActiveColorWells, deactivateAllColorWells);
}

int KLTMultipleColorWell::numberOfActiveColorWells() {
    int count = 0;
    for (ns::ColorWell* well : activeColorWells())
        if (ns::isa<KLTMultipleColorWell>(well)) ++count;
    return count;
}

void KLTMultipleColorWell::deactivateAllColorWells() {
    for (ns::ColorWell* well : activeColorWells())
        if (ns::isa<KLTMultipleColorWell>(well)) well->deactivate();
}

void KLTMultipleColorWell::mouseDown(ns::Event* event) {
    if (!isEnabled() || !window()) return;
    auto* app = ns::Application::sharedApplication();
    // A drag is the well's usual colour drag; a click toggles this well alone.
    ns::Ref<ns::Event> next = app->nextEventMatchingMask(ns::LeftMouseUpMask | ns::LeftMouseDraggedMask,
                                                         63113904000.0, ns::NSEventTrackingRunLoopMode, false);
    if (next && next->type() == ns::EventType::LeftMouseDragged) {
        ColorWell::mouseDown(event);
        return;
    }
    if (next) app->nextEventMatchingMask(ns::LeftMouseUpMask, 63113904000.0, ns::NSEventTrackingRunLoopMode, true);
    if (!isBordered()) return;
    if (isActive())
        deactivate();
    else
        activate(false);
}
