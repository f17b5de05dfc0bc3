#pragma once
// The expression builder's window: Escape closes it, as it closes the
// program's other auxiliary windows, once no edit in it takes the key.
#include "appkit/Panel.h"

class QVExpressionBuilderPanel : public ns::Panel {
    NS_OBJECT(QVExpressionBuilderPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVExpressionBuilderPanel>& b);

    void cancelOperation(ns::Object* sender);

protected:
    QVExpressionBuilderPanel() = default;
    QVExpressionBuilderPanel(ns::Rect contentRect, unsigned styleMask)
        : Panel(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}
};
