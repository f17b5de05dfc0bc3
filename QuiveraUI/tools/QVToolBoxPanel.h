#pragma once
// The tool box's palette window. Beside a document window it may stand
// partly off the screen, as the window it follows does; on its own the
// screen keeps it. It never takes the keyboard: its cells work by the mouse,
// and a palette that became key when it is shown or moves with its document
// window would take the document's keys.
#include "appkit/Panel.h"

class NS_EXPORT QVToolBoxPanel : public ns::Panel {
    NS_OBJECT(QVToolBoxPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<QVToolBoxPanel>& b);

    ns::Rect constrainFrameRect(ns::Rect frame, ns::Screen* screen) const;
    bool canBecomeKeyWindow() const override { return false; }

protected:
    QVToolBoxPanel() = default;
    QVToolBoxPanel(ns::Rect contentRect, unsigned styleMask)
        : ns::Panel(contentRect, styleMask, ns::BackingStoreType::Buffered, true) {}
    void placeBeforeFirstShow() override;
};
