#pragma once
// A box that shows one of several views at a time (the panes of an
// editor). Views are added in order; selecting one asks the switch delegate
// viewSelectorShouldSwitch: (a NO keeps the shown view) and tells it
// viewSelectorWillSwitch: before and viewSelectorDidSwitch: after the change.
#include "appkit/Box.h"
#include "foundation/runtime/Weak.h"

#include <vector>

class NS_EXPORT KLTViewSelector : public ns::Box {
    NS_OBJECT(KLTViewSelector, ns::Box)
    static void describeClass(ns::ClassBuilder<KLTViewSelector>& b);

    void addSelectableView(ns::View* view);
    void removeSelectableView(ns::View* view);
    const std::vector<ns::Ref<ns::View>>& selectableViews() const { return views_; }
    // Answers whether the view is shown now; a view never added is refused.
    bool selectSelectableView(ns::View* view);
    bool selectSelectableViewAtIndex(long index);
    ns::View* selectedView() const { return selected_.get(); }
    // The shown view's place among the added ones, NotFound when none is shown.
    long indexOfSelectedView() const;
    ns::Object* switchDelegate() const { return switchDelegate_.get(); }
    void setSwitchDelegate(ns::Object* delegate) { switchDelegate_ = delegate; }

protected:
    KLTViewSelector() : KLTViewSelector(ns::Rect{}) {}
    explicit KLTViewSelector(ns::Rect frame);

private:
    std::vector<ns::Ref<ns::View>> views_;
    ns::Weak<ns::View> selected_;
    ns::Weak<ns::Object> switchDelegate_;
};
