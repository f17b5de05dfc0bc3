#pragma once
// The appearance inspector's swatch: a double click, or "Open
// Appearances..." from its context menu, brings the shared appearance
// palette front; any other press drags the appearance as every swatch does.
#include "QuiveraUI/styles/appearances/QVAppearanceSwatch.h"

#include "appkit/Menu.h"

class QVInspectorAppearanceSwatch : public QVAppearanceSwatch {
    NS_OBJECT(QVInspectorAppearanceSwatch, QVAppearanceSwatch)
    static void describeClass(ns::ClassBuilder<QVInspectorAppearanceSwatch>& b);

    static ns::Ref<QVInspectorAppearanceSwatch> withFrame(ns::Rect frame) {
        return ns::make<QVInspectorAppearanceSwatch>(frame);
    }

    void showAppearancePanel(ns::Object* sender);
    void mouseDown(ns::Event* event) override;
    // The menu's item has no target: it goes to the first responder that
    // shows the palette (the swatch itself, or the application's delegate).
    ns::Object* menuForEvent(ns::Event* event) override;

protected:
    explicit QVInspectorAppearanceSwatch(ns::Rect frame) : QVAppearanceSwatch(frame) {}

private:
    ns::Ref<ns::Menu> menu_;
};
