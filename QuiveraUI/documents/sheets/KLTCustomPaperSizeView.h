#pragma once
// The controls of the document paper-size sheet. Marked for a whole redraw,
// it has its controller revert the controls to the paper size.
#include "appkit/View.h"
#include "foundation/runtime/Weak.h"

class KLTCustomPaperSize;

class NS_EXPORT KLTCustomPaperSizeView : public ns::View {
    NS_OBJECT(KLTCustomPaperSizeView, ns::View)
    static void describeClass(ns::ClassBuilder<KLTCustomPaperSizeView>& b);

    KLTCustomPaperSize* controller() const { return controller_.get(); }
    void setController(KLTCustomPaperSize* controller) { controller_ = controller; }
    void needsRefreshing();
    void setNeedsDisplayInRect(ns::Rect rect);

protected:
    KLTCustomPaperSizeView() = default;
    explicit KLTCustomPaperSizeView(ns::Rect frame) : ns::View(frame) {}

private:
    ns::Weak<KLTCustomPaperSize> controller_;
    bool refreshing_ = false;
};
