#pragma once
// The inspector panel's content view. It never takes the keyboard, so a
// click on the panel's background leaves a text field's editing alone.
#include "appkit/View.h"

class NS_EXPORT QVInspectorContentView : public ns::View {
    NS_OBJECT(QVInspectorContentView, ns::View)
    static void describeClass(ns::ClassBuilder<QVInspectorContentView>& b);

    bool acceptsFirstResponder() override { return false; }

protected:
    QVInspectorContentView() = default;
    explicit QVInspectorContentView(ns::Rect frame) : View(frame) {}
};
