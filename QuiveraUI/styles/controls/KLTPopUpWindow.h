#pragma once
// The small borderless panel a control opens next to itself (an expanded
// slider, a colour well's slider). It grows out of the control, takes the
// keyboard without taking main status from the document window, can be
// dragged by its border, and shrinks back and closes as soon as the user
// does anything elsewhere: the application (KLTApplication) tells it of
// every event meant for another window while it is registered, which
// bringing it to the front does. Closed, it is released.
#include "QuiveraUI/Support/KLTOtherWindowEvents.h"

#include "appkit/Panel.h"

class NS_EXPORT KLTPopUpWindow : public ns::Panel, public KLTOtherWindowEvents {
    NS_OBJECT(KLTPopUpWindow, ns::Panel)
    static void describeClass(ns::ClassBuilder<KLTPopUpWindow>& b);

    static ns::Ref<KLTPopUpWindow>
    withContentRect(ns::Rect contentRect, unsigned styleMask,
                    ns::BackingStoreType backing = ns::BackingStoreType::Buffered, bool defer = false);

    // Whether an event for another window closes the pop-up. Subclasses may
    // turn the base's YES into NO, never the other way.
    virtual bool shouldAnimateOutWithEventForOtherWindow(ns::Event* event);
    // What the application sends: nil (the application hides) closes at
    // once; an event closes with the shrinking animation when it should.
    void eventForOtherWindow(ns::Event* event) override;

    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return false; }
    // 0.15 s, or 1.5 s while Shift is held in the current event.
    ns::TimeInterval animationResizeTime(ns::Rect frame) const override;

    // Brings the window to the front and registers it with the application.
    void makeKeyAndOrderFront(ns::Object* sender) override;
    // Up without animation, moved onto the screen.
    void makeFront();
    // Up, growing from where it is to `frame` (screen coordinates, moved onto the screen).
    void animateFrontWithFrame(ns::Rect frame);
    // Shrinks back to the frame it came up from (or about its centre when
    // that frame is too small to be seen) and closes; nothing when not visible.
    void animateOut();
    ns::Rect originalFrame() const { return originalFrame_; }

    // Keys no view of the pop-up takes close it; nothing is typed or performed.
    void cancelOperation(ns::Object* sender);
    void cancelKey(ns::Object* sender) { cancelOperation(sender); }
    void insertText(ns::Object* text) override;
    void doCommandBySelector(ns::SEL selector) override;
    void keyDown(ns::Event* event) override;

    // Unregisters the window when it is the registered one.
    void close() override;
    bool windowShouldZoomToFrame(ns::Window*, ns::Rect) const { return false; }

    // `frame` moved onto the visible frame of the window's screen (the main
    // screen's when it lies on none); its size never changes.
    ns::Rect validateNewFrame(ns::Rect frame) const;

protected:
    KLTPopUpWindow(ns::Rect contentRect, unsigned styleMask, ns::BackingStoreType backing, bool defer);
    // Owners place their pop-ups; the panel's own placing would move them.
    void placeBeforeFirstShow() override {}

private:
    ns::Rect originalFrame_{};
};
