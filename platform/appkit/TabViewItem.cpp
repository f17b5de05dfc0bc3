/*
 * Stores what one tab shows and passes changes on to the tab view holding the item, if there is
 * one.
 */
#include "appkit/TabViewItem.h"

#include "appkit/TabView.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TabViewItem, "NSTabViewItem")

void TabViewItem::describeClass(ClassBuilder<TabViewItem>& b) {
    NS_METHODS(b, tabView)
        NS_PROPERTIES((identifier, setIdentifier), (label, setLabel), (view, setView));
}

void TabViewItem::setLabel(const std::string& label) {
    label_ = label;
    // A new label also changes the tab's length, which is measured again when drawn.
    if (TabView* tabView = tabView_.get()) tabView->setNeedsDisplay(true);
}

void TabViewItem::setView(View* view) {
    if (view == view_.get()) return;
    // Keeps the old view alive after view_ lets go of it, since the tab view still has to remove
    // it from its superview.
    Ref<View> old = view_;
    view_ = view;
    if (TabView* tabView = tabView_.get()) tabView->itemViewDidChange(this, old.get());
}

} // namespace ns
