#pragma once
// The tool box's palette window. Beside a document window it may stand
// partly off the screen, as the window it follows does; on its own the
// screen keeps it.
#include "appkit/Panel.h"

class NS_EXPORT QVToolBoxPanel : public ns::Panel {
    NS_OBJECT(QVToolBoxPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVToolBoxPanel>& b);

    ns::Rect constrainFrameRect(ns::Rect frame, ns::Screen* screen) const;

protected:
    QVToolBoxPanel() = default;
    QVToolBoxPanel(ns::Rect contentRect, unsigned styleMask)
        : ns::Panel(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}
    void placeBeforeFirstShow() override;
};
