/*
 * Leaves the palette's frame alone while it has a parent window, both when a frame is constrained
 * to a screen and before the first showing; without a parent the usual panel rules apply.
 */
#include "QuiveraUI/tools/QVToolBoxPanel.h"

#include "appkit/Screen.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVToolBoxPanel)

using namespace ns;

void QVToolBoxPanel::describeClass(ClassBuilder<QVToolBoxPanel>& b) {
    b.method("constrainFrameRect:toScreen:", &QVToolBoxPanel::constrainFrameRect);
}

Rect QVToolBoxPanel::constrainFrameRect(Rect frame, Screen* screen) const {
    return parentWindow() ? frame : Panel::constrainFrameRect(frame, screen);
}

void QVToolBoxPanel::placeBeforeFirstShow() {
    if (!parentWindow()) Panel::placeBeforeFirstShow();
}
