#include "appkit/Panel.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Panel, "NSPanel")

void Panel::describeClass(ClassBuilder<Panel>& b) {
    b.property("isFloatingPanel", &Panel::isFloatingPanel, &Panel::setFloatingPanel)
        .property("becomesKeyOnlyIfNeeded", &Panel::becomesKeyOnlyIfNeeded, &Panel::setBecomesKeyOnlyIfNeeded);
    b.method("setFloatingPanel:", &Panel::setFloatingPanel);
}

Panel::Panel() : Panel(MakeRect(0, 0, 100, 100), TitledWindowMask, BackingStoreType::Buffered, true) {}

Panel::Panel(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer)
    : Window(contentRect, styleMask, backing, defer) {
    setHidesOnDeactivate(true);
    setReleasedWhenClosed(false);
}

Ref<Panel> Panel::withContentRect(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer) {
    return make<Panel>(contentRect, styleMask, backing, defer);
}

// Panels take the keyboard with or without a title bar, unless borderless.
bool Panel::canBecomeKeyWindow() const { return styleMask() != BorderlessWindowMask || Window::canBecomeKeyWindow(); }

} // namespace ns
