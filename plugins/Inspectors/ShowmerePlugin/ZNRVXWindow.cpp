/*
 * Keeps one page view for a window and moves it into and out of the content view, redrawing at
 * once after each move.
 */
#include "ZNRVXWindow.h"

#include "ZNRVXPageView.h"

#include "appkit/View.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(ZNRVXWindow)

void ZNRVXWindow::describeClass(ClassBuilder<ZNRVXWindow>& b) {
    NS_METHODS(b, insertPageView, removePageView)
        .property("pageView", &ZNRVXWindow::pageView, &ZNRVXWindow::setPageView);
}

ZNRVXWindow::ZNRVXWindow(Rect contentRect, unsigned styleMask)
    : Window(contentRect, styleMask, BackingStoreType::Buffered, true) {}

Ref<ZNRVXWindow> ZNRVXWindow::windowWithContentRect(Rect contentRect, unsigned styleMask) {
    return make<ZNRVXWindow>(contentRect, styleMask);
}

// Setting the view already held still inserts it again, which puts it back below the other
// subviews.
void ZNRVXWindow::setPageView(ZNRVXPageView* view) {
    if (view != pageView_.get()) pageView_ = Ref<ZNRVXPageView>(view);
    insertPageView();
}

void ZNRVXWindow::insertPageView() {
    View* content = contentView();
    if (!pageView_ || !content) return;
    content->addSubview(pageView_.get(), WindowOrderingMode::Below, nullptr);
    display();
}

// The view stays in pageView_, so insertPageView can put it back.
void ZNRVXWindow::removePageView() {
    if (pageView_) pageView_->removeFromSuperview();
    display();
}
