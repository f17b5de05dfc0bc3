/*
 * Builds tabs from a label, a view and an identifier, looks them up and trims them from the end.
 * Both list methods check the shape of their input before adding anything, then pass each pair
 * through addTabWithLabelViewIdentifier. The title object itself becomes the identifier, so the
 * same title finds its tab again through tabViewItemWithIdentifier, on which viewWithIdentifier
 * rests.
 */
#include "QVKApplication/controls/KLTTabViewer.h"

#include "appkit/TabViewItem.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(KLTTabViewer)

void KLTTabViewer::describeClass(ns::ClassBuilder<KLTTabViewer>& b) {
    NS_METHODS(b, tabViewItemWithIdentifier, viewWithIdentifier, removeTabViewItemsFromIndex)
        .method("addTabWithLabel:view:identifier:", &KLTTabViewer::addTabWithLabelViewIdentifier)
        .method("addTabsWithTitles:forViews:", &KLTTabViewer::addTabsWithTitlesForViews)
        .method("addTabsWithTitlesForViews:", &KLTTabViewer::addTabsWithTitlesAndViews);
}

// The local reference ends with this method, so the pointer handed back is good only as long as
// the tab view keeps the item.
ns::TabViewItem* KLTTabViewer::addTabWithLabelViewIdentifier(const std::string& label, ns::View* view,
                                                             ns::Object* identifier) {
    auto item = ns::TabViewItem::withIdentifier(identifier);
    item->setLabel(label);
    item->setView(view);
    addTabViewItem(item.get());
    return item.get();
}

void KLTTabViewer::addTabsWithTitlesForViews(ns::Array* titles, ns::Array* views) {
    std::size_t count = titles ? titles->count() : 0;
    // A null list counts as empty, so two nulls add nothing, while a null beside a filled list
    // raises.
    if (count != (views ? views->count() : 0))
        ns::raise(ns::NSInvalidArgumentException, "%@ titles for %@ views", count, views ? views->count() : 0);
    for (std::size_t i = 0; i < count; ++i) {
        ns::Object* title = titles->objectAtIndex(i);
        addTabWithLabelViewIdentifier(title->description(), ns::dynamicCast<ns::View>(views->objectAtIndex(i)), title);
    }
}

void KLTTabViewer::addTabsWithTitlesAndViews(ns::Array* titlesAndViews) {
    std::size_t count = titlesAndViews ? titlesAndViews->count() : 0;
    if (count % 2) ns::raise(ns::NSInvalidArgumentException, "a title without its view");
    // Titles sit at even places with their views right after: four entries give tabs from 0 and 1,
    // then from 2 and 3.
    for (std::size_t i = 0; i < count; i += 2) {
        ns::Object* title = titlesAndViews->objectAtIndex(i);
        addTabWithLabelViewIdentifier(title->description(), ns::dynamicCast<ns::View>(titlesAndViews->objectAtIndex(i + 1)),
                                      title);
    }
}

ns::TabViewItem* KLTTabViewer::tabViewItemWithIdentifier(ns::Object* identifier) const {
    long index = indexOfTabViewItemWithIdentifier(identifier);
    // NotFound and a negative index both mean no such tab, and neither may reach
    // tabViewItemAtIndex.
    return index == long(ns::NotFound) || index < 0 ? nullptr : tabViewItemAtIndex(index);
}

ns::View* KLTTabViewer::viewWithIdentifier(ns::Object* identifier) const {
    ns::TabViewItem* item = tabViewItemWithIdentifier(identifier);
    return item ? item->view() : nullptr;
}

void KLTTabViewer::removeTabViewItemsFromIndex(long index) {
    if (index < 0) index = 0;
    // Going from the end keeps the lower indexes valid: with five tabs and index 2, tabs 4, 3 and
    // 2 go.
    while (numberOfTabViewItems() > index) {
        ns::Ref<ns::TabViewItem> last(tabViewItemAtIndex(numberOfTabViewItems() - 1));
        removeTabViewItem(last.get());
    }
}
