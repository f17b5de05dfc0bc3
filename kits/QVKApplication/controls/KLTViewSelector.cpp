/*
 * Keeps an ordered list of views and puts one of them at a time in the box as its content view.
 * The list holds the views by reference, while the selected view and the delegate are held weakly.
 * Selecting by index ends in selectSelectableView, which asks the delegate, swaps the content and
 * reports back.
 */
#include "QVKApplication/controls/KLTViewSelector.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"

#include <algorithm>

NS_DEFINE_CLASS(KLTViewSelector)

void KLTViewSelector::describeClass(ns::ClassBuilder<KLTViewSelector>& b) {
    NS_METHODS(b, addSelectableView, removeSelectableView, selectSelectableView, selectSelectableViewAtIndex,
               selectedView, indexOfSelectedView)
        .property("switchDelegate", &KLTViewSelector::switchDelegate, &KLTViewSelector::setSwitchDelegate);
}

KLTViewSelector::KLTViewSelector(ns::Rect frame) : Box(frame) {
    setTitlePosition(ns::NoTitle);
    setContentViewMargins({0, 0});
}

void KLTViewSelector::addSelectableView(ns::View* view) {
    // Null and duplicates are ignored, so each view has one index.
    if (!view || std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    views_.emplace_back(view);
}

void KLTViewSelector::removeSelectableView(ns::View* view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    // Holds the view past the erase, since the weak selected_ could otherwise be empty before the
    // comparison below.
    ns::Ref<ns::View> keep = *it;
    views_.erase(it);
    if (selected_.get() == view) {
        selected_ = nullptr;
        setContentView(ns::make<ns::View>(ns::Rect{}).get());
    }
}

bool KLTViewSelector::selectSelectableView(ns::View* view) {
    if (!view || std::find(views_.begin(), views_.end(), view) == views_.end()) return false;
    // Choosing the shown view again succeeds without asking or telling the delegate.
    if (selected_.get() == view) return true;
    ns::Object* delegate = switchDelegate_.get();
    if (delegate && delegate->respondsToSelector("viewSelectorShouldSwitch:") &&
        !ns::fromObject<bool>(delegate->performSelector("viewSelectorShouldSwitch:", this).get()))
        return false;
    if (delegate && delegate->respondsToSelector("viewSelectorWillSwitch:"))
        delegate->performSelector("viewSelectorWillSwitch:", this);
    // The new view takes over the frame of the old content, so it is read before the content is
    // replaced.
    ns::Rect place = contentView() ? contentView()->frame() : bounds();
    view->setFrame(place);
    setContentView(view);
    selected_ = view;
    setNeedsDisplay(true);
    if (delegate && delegate->respondsToSelector("viewSelectorDidSwitch:"))
        delegate->performSelector("viewSelectorDidSwitch:", this);
    return true;
}

bool KLTViewSelector::selectSelectableViewAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(views_.size())) return false;
    return selectSelectableView(views_[index].get());
}

long KLTViewSelector::indexOfSelectedView() const {
    // With nothing selected the search is for null, which addSelectableView never stores, so it
    // ends in NotFound.
    auto it = std::find(views_.begin(), views_.end(), selected_.get());
    return it == views_.end() ? long(ns::NotFound) : long(it - views_.begin());
}
