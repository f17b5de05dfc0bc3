#pragma once
// One floating focus ring per process, put around any rectangle of the
// screen (an insertion point of a drag in a table, say). Callers hide it by
// ordering it out; closing it lets it go, and the next request makes another.
#include "appkit/Window.h"

class NS_EXPORT KLTFloatingHighlightWindow : public ns::Window {
    NS_OBJECT(KLTFloatingHighlightWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<KLTFloatingHighlightWindow>& b);

    static KLTFloatingHighlightWindow* sharedFloatingHighlightWindow();
    // The ring's room around the rectangle: 4 points left and right, 3 above and below.
    static ns::Rect adjustFrame(ns::Rect rect);
    // Moves the ring around `rect` (screen coordinates), displays and orders it front.
    void setHighlightAroundRect(ns::Rect rect);
    void close() override;
    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }

protected:
    // `rect` is the rectangle to surround.
    explicit KLTFloatingHighlightWindow(ns::Rect rect);
    ~KLTFloatingHighlightWindow() override;
};

// The ring itself: clear, with a rounded focus-colour frame.
class NS_EXPORT KLTFloatingHightlightView : public ns::View {
    NS_OBJECT(KLTFloatingHightlightView, ns::View)
    static void describeClass(ns::ClassBuilder<KLTFloatingHightlightView>&) {}

    void drawRect(ns::Rect rect) override;

protected:
    KLTFloatingHightlightView() = default;
    explicit KLTFloatingHightlightView(ns::Rect frame) : View(frame) {}
};
