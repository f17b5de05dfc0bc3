#pragma once
// A tab view its owner fills in code: a tab is added with its label, view
// and identifier in one step, found again by its identifier, and all tabs
// but the first ones can be dropped when the owner rebuilds them. Tabs may
// also come from lists of titles and views.
#include "appkit/TabView.h"

namespace ns {
class Array;
}

class NS_EXPORT KLTTabViewer : public ns::TabView {
    NS_OBJECT(KLTTabViewer, ns::TabView)
    static void describeClass(ns::ClassBuilder<KLTTabViewer>& b);

    ns::TabViewItem* addTabWithLabelViewIdentifier(const std::string& label, ns::View* view, ns::Object* identifier);
    // One tab per title and view, the title being its identifier too; the
    // lists must be as long as each other (NSInvalidArgumentException).
    void addTabsWithTitlesForViews(ns::Array* titles, ns::Array* views);
    // The same from one list of titles and views in turn.
    void addTabsWithTitlesAndViews(ns::Array* titlesAndViews);
    ns::TabViewItem* tabViewItemWithIdentifier(ns::Object* identifier) const;
    ns::View* viewWithIdentifier(ns::Object* identifier) const;
    // Removes the tabs from `index` on.
    void removeTabViewItemsFromIndex(long index);

protected:
    KLTTabViewer() : KLTTabViewer(ns::Rect{}) {}
    explicit KLTTabViewer(ns::Rect frame) : TabView(frame) {}
};
