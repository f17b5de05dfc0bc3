#pragma once
// A borderless presentation window that takes the keyboard and holds one
// page view, below the control view's other subviews.
#include "appkit/Window.h"

class ZNRVXPageView;

class ZNRVXWindow : public ns::Window {
    NS_OBJECT(ZNRVXWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<ZNRVXWindow>& b);

    static ns::Ref<ZNRVXWindow> windowWithContentRect(ns::Rect contentRect, unsigned styleMask);

    bool canBecomeKeyWindow() const override { return true; }
    // Full screen the menu bar is out of sight: the show's keys come first.
    bool performsKeyEquivalentsBeforeMainMenu() const override { return fillsScreen_; }
    void setFillsScreen(bool flag) { fillsScreen_ = flag; }

    ZNRVXPageView* pageView() const { return pageView_.get(); }
    void setPageView(ZNRVXPageView* view);
    // Puts the page view into the content view, below its other subviews,
    // and redraws the whole window at once.
    void insertPageView();
    void removePageView();

protected:
    ZNRVXWindow(ns::Rect contentRect, unsigned styleMask);

private:
    ns::Ref<ZNRVXPageView> pageView_;
    bool fillsScreen_ = false;
};
