#pragma once
// A window for auxiliary controls: it can float above documents, become key
// only when a view needs the keyboard, hide while the application is
// inactive, and never becomes main.
#include "appkit/Window.h"

namespace ns {

class NS_EXPORT Panel : public Window {
    NS_OBJECT(Panel, Window)
    static void describeClass(ClassBuilder<Panel>& b);

    static Ref<Panel> withContentRect(Rect contentRect, unsigned styleMask,
                                      BackingStoreType backing = BackingStoreType::Buffered, bool defer = true);

    bool isFloatingPanel() const { return level() == FloatingWindowLevel; }
    void setFloatingPanel(bool flag) { setLevel(flag ? FloatingWindowLevel : NormalWindowLevel); }
    bool becomesKeyOnlyIfNeeded() const { return becomesKeyOnlyIfNeeded_; }
    void setBecomesKeyOnlyIfNeeded(bool flag) { becomesKeyOnlyIfNeeded_ = flag; }
    bool canBecomeKeyWindow() const override;
    bool canBecomeMainWindow() const override { return false; }

protected:
    Panel();
    Panel(Rect contentRect, unsigned styleMask, BackingStoreType backing, bool defer);
    // A panel nobody placed (still at the screen's origin, or grown
    // downward from it; no saved frame moved it) opens centred, or cascaded from the last panel so placed
    // while that one is on screen, and kept on the screen.
    void placeBeforeFirstShow() override;
    // Places the panel beside the window it serves (see placeBeforeFirstShow); false without one.
    bool placeBesideServedWindow();

private:
    bool becomesKeyOnlyIfNeeded_ = false;
};

} // namespace ns
