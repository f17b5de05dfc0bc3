#pragma once
// The pop-up window of an expanded blend editor: it stays open while the
// user clicks, moves or scrolls in the colour panel, so that the copy's
// stops can take colours from it.
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

class NS_EXPORT KLTBlendEditorPopUpWindow : public KLTPopUpWindow {
    NS_OBJECT(KLTBlendEditorPopUpWindow, KLTPopUpWindow)
    static void describeClass(ns::ClassBuilder<KLTBlendEditorPopUpWindow>& b);

    static ns::Ref<KLTBlendEditorPopUpWindow> withContentRect(ns::Rect contentRect) {
        return ns::make<KLTBlendEditorPopUpWindow>(contentRect, 0u, ns::BackingStoreType::Buffered, false);
    }

    bool shouldAnimateOutWithEventForOtherWindow(ns::Event* event) override;

protected:
    KLTBlendEditorPopUpWindow(ns::Rect contentRect, unsigned styleMask, ns::BackingStoreType backing, bool defer)
        : KLTPopUpWindow(contentRect, styleMask, backing, defer) {}
};
