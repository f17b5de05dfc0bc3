#include "QVKApplication/controls/KLTTabViewer.h"

#include "appkit/TabViewItem.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTTabViewer)

void KLTTabViewer::describeClass(ns::ClassBuilder<KLTTabViewer>& b) {
    NS_METHODS(b, tabViewItemWithIdentifier, viewWithIdentifier, removeTabViewItemsFromIndex)
        .method("addTabWithLabel:view:identifier:", &KLTTabViewer::addTabWithLabelViewIdentifier);
}

ns::TabViewItem* KLTTabViewer::addTabWithLabelViewIdentifier(const std::string& label, ns::View* view,
                                                             ns::Object* identifier) {
    auto item = ns::TabViewItem::withIdentifier(identifier);
    item->setLabel(label);
    item->setView(view);
    addTabViewItem(item.get());
    return item.get();
}

ns::TabViewItem* KLTTabViewer::tabViewItemWithIdentifier(ns::Object* identifier) const {
    long index = indexOfTabViewItemWithIdentifier(identifier);
    return index == long(ns::NotFound) || index < 0 ? nullptr : tabViewItemAtIndex(index);
}

ns::View* KLTTabViewer::viewWithIdentifier(ns::Object* identifier) const {
    ns::TabViewItem* item = tabViewItemWithIdentifier(identifier);
    return item ? item->view() : nullptr;
}

void KLTTabViewer::removeTabViewItemsFromIndex(long index) {
    if (index < 0) index = 0;
    while (numberOfTabViewItems() > index) {
        ns::Ref<ns::TabViewItem> last(tabViewItemAtIndex(numberOfTabViewItems() - 1));
        removeTabViewItem(last.get());
    }
}
