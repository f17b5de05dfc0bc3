#include "QVKApplication/controls/KLTMultipleColorWell.h"

#include "appkit/Color.h"
#include "appkit/ColorPanel.h"
#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"

#include <cmath>

NS_DEFINE_CLASS(KLTMultipleColorWell)

namespace {
// As far as the colour well's own: how far the pointer moves before a press becomes a drag.
constexpr float colorDragThreshold = 3;
} // namespace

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
    constexpr ns::EventMask mask = ns::LeftMouseUpMask | ns::LeftMouseDraggedMask;
    ns::Point start = event->locationInWindow();
    // A drag is the well's usual colour drag, left to it once the pointer has
    // moved far enough; a click (jitter included) toggles this well alone.
    for (;;) {
        ns::Ref<ns::Event> next = app->nextEventMatchingMask(mask, 63113904000.0, ns::NSEventTrackingRunLoopMode, false);
        if (!next) return;
        if (next->type() == ns::EventType::LeftMouseDragged) {
            ns::Point at = next->locationInWindow();
            if (std::hypot(at.x - start.x, at.y - start.y) >= colorDragThreshold) {
                ColorWell::mouseDown(event);
                return;
            }
        }
        app->nextEventMatchingMask(mask, 63113904000.0, ns::NSEventTrackingRunLoopMode, true);
        if (next->type() == ns::EventType::LeftMouseUp) break;
    }
    performClick(this);
}

void KLTMultipleColorWell::performClick(ns::Object*) {
    if (!isEnabled() || !isBordered()) return;
    if (isActive()) return deactivate();
    // A click opens the colour panel bound to the well, also before anything
    // else has made the panel (which then shows each well activated).
    if (!ns::ColorPanel::sharedColorPanelExists()) ns::ColorPanel::sharedColorPanel();
    activate(false);
}

void KLTMultipleColorWell::setColors(const std::vector<ns::Ref<ns::Color>>& colors) {
    colors_ = colors;
    if (!colors_.empty()) setColor(colors_.front().get());
    setNeedsDisplay(true);
}

void KLTMultipleColorWell::drawRect(ns::Rect rect) {
    ColorWell::drawRect(rect);
    // A colour set later on its own (the panel's, a drop) ends the list.
    if (colors_.size() < 2 || colors_.front().get() != color() || !ns::GraphicsContext::currentContext()) return;
    ns::Rect swatch = isBordered() ? ns::InsetRect(bounds(), 4, 4) : bounds();
    const float stripe = swatch.size.width / float(colors_.size());
    for (std::size_t i = 0; i < colors_.size(); ++i)
        colors_[i]->drawSwatchInRect(ns::Rect{{swatch.origin.x + stripe * float(i), swatch.origin.y},
                                              {stripe, swatch.size.height}});
}
