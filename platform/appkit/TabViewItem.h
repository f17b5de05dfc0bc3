#pragma once
// One page of a tab view: an identifier (any object, compared by isEqual),
// the label its tab shows and the view shown while it is selected.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"

#include <string>

namespace ns {

class TabView;
class View;
template <class T> class ClassBuilder;

class NS_EXPORT TabViewItem : public Object {
    NS_OBJECT(TabViewItem, Object)
    static void describeClass(ClassBuilder<TabViewItem>& b);

    static Ref<TabViewItem> withIdentifier(Object* identifier) { return make<TabViewItem>(identifier); }

    Object* identifier() const { return identifier_.get(); }
    void setIdentifier(Object* identifier) { identifier_ = identifier; }
    const std::string& label() const { return label_; }
    void setLabel(const std::string& label);
    View* view() const { return view_.get(); }
    void setView(View* view);
    TabView* tabView() const { return tabView_.get(); }

protected:
    TabViewItem() = default;
    explicit TabViewItem(Object* identifier) : identifier_(identifier) {}

private:
    friend class TabView;
    Ref<Object> identifier_;
    std::string label_;
    Ref<View> view_;
    Weak<TabView> tabView_;
};

} // namespace ns
