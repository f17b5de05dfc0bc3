/*
 * Turns a redraw request that covers the whole view into a call of the controller's revert; the
 * controller is held weakly, so with none left nothing is reverted.
 */
#include "QuiveraUI/documents/sheets/KLTCustomPaperSizeView.h"

#include "QuiveraUI/documents/sheets/KLTCustomPaperSize.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTCustomPaperSizeView)

using namespace ns;

void KLTCustomPaperSizeView::describeClass(ClassBuilder<KLTCustomPaperSizeView>& b) {
    NS_METHODS(b, needsRefreshing, setNeedsDisplayInRect)
        .property("controller", &KLTCustomPaperSizeView::controller, &KLTCustomPaperSizeView::setController);
}

void KLTCustomPaperSizeView::needsRefreshing() {
    // Reverting redraws the controls, which must not start another revert.
    if (refreshing_) return;
    refreshing_ = true;
    if (KLTCustomPaperSize* controller = controller_.get()) controller->revert();
    refreshing_ = false;
}

void KLTCustomPaperSizeView::setNeedsDisplayInRect(Rect rect) {
    View::setNeedsDisplayInRect(rect);
    // A request for just part of the bounds is passed on to View and leaves the controls as they
    // are.
    if (EqualRects(rect, bounds())) needsRefreshing();
}
