#include "appkit/Panel.h"

#include "appkit/Screen.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Weak.h"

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

namespace {

Weak<Window>& lastPlacedPanel() {
    static auto* last = [] {
        auto* fresh = new Weak<Window>;
        addProcessReset([fresh] { *fresh = Weak<Window>(); });
        return fresh;
    }();
    return *last;
}

} // namespace

void Panel::placeBeforeFirstShow() {
    // A panel made at the origin may have grown downward since (an accessory
    // view keeps the top where it was): its corner below the screen's bottom
    // edge is no place anyone chose either.
    if (frame().origin.x != 0 || frame().origin.y > 0) return;
    Ref<Window> last = lastPlacedPanel().strong();
    if (last && last->isVisible())
        cascadeTopLeftFromPoint({MinX(last->frame()) + TitleBarHeight, MaxY(last->frame()) - TitleBarHeight});
    else
        center();
    setFrame(constrainFrameRect(frame(), screen() ? screen() : Screen::mainScreen()), false);
    lastPlacedPanel() = Weak<Window>(this);
}

// Panels take the keyboard with or without a title bar, unless borderless.
bool Panel::canBecomeKeyWindow() const { return styleMask() != BorderlessWindowMask || Window::canBecomeKeyWindow(); }

} // namespace ns
