#pragma once
// A tab view: a row of tabs, one per item, over a content area showing the
// selected item's view. A click on a tab selects its item; the delegate may
// refuse (tabView:shouldSelectTabViewItem:) and hears willSelect/didSelect.
// The first item added is selected.
#include "appkit/Font.h"
#include "appkit/TabViewItem.h"
#include "appkit/View.h"

#include <vector>

namespace ns {

enum TabViewType : int { TopTabsBezelBorder = 0, LeftTabsBezelBorder = 1, BottomTabsBezelBorder = 2,
                         RightTabsBezelBorder = 3, NoTabsBezelBorder = 4, NoTabsLineBorder = 5, NoTabsNoBorder = 6 };

class NS_EXPORT TabView : public View {
    NS_OBJECT(TabView, View)
    static void describeClass(ClassBuilder<TabView>& b);

    void addTabViewItem(TabViewItem* item);
    // Raises NSRangeException beyond the end, NSInvalidArgumentException for
    // nil or an item of another tab view.
    void insertTabViewItem(TabViewItem* item, long index);
    void removeTabViewItem(TabViewItem* item);
    long numberOfTabViewItems() const { return static_cast<long>(items_.size()); }
    const std::vector<Ref<TabViewItem>>& tabViewItems() const { return items_; }
    // Raises NSRangeException for an index out of range.
    TabViewItem* tabViewItemAtIndex(long index) const;
    // NotFound when absent.
    long indexOfTabViewItem(const TabViewItem* item) const;
    long indexOfTabViewItemWithIdentifier(Object* identifier) const;

    TabViewItem* selectedTabViewItem() const { return selected_.get(); }
    // Each asks the delegate first; false when it refused or nothing changed.
    bool selectTabViewItem(TabViewItem* item);
    bool selectTabViewItemAtIndex(long index);
    // Raises NSRangeException when no item has the identifier.
    bool selectTabViewItemWithIdentifier(Object* identifier);
    void selectFirstTabViewItem(Object* sender);
    void selectLastTabViewItem(Object* sender);
    void selectNextTabViewItem(Object* sender);
    void selectPreviousTabViewItem(Object* sender);

    TabViewType tabViewType() const { return type_; }
    void setTabViewType(TabViewType type);
    Font* font() const { return font_.get(); }
    void setFont(Font* font);
    Object* delegate() const { return delegate_.get(); }
    void setDelegate(Object* delegate) { delegate_ = delegate; }

    // Where the selected item's view goes, and where each tab is (own coordinates).
    Rect contentRect() const;
    Rect tabRect(long index) const;
    // The item whose tab is under `point` (own coordinates), or nil.
    TabViewItem* tabViewItemAtPoint(Point point) const;

    void mouseDown(Event* event) override;
    void resizeSubviewsWithOldSize(Size oldSize) override;
    void drawRect(Rect rect) override;

    // From the items.
    void itemViewDidChange(TabViewItem* item, View* oldView);

protected:
    TabView() : TabView(Rect{}) {}
    explicit TabView(Rect frame);

private:
    bool hasTabs() const { return type_ <= RightTabsBezelBorder; }
    float tabLength(long index) const;
    void showSelectedView();
    void notifyDelegate(const char* selector, TabViewItem* item);

    std::vector<Ref<TabViewItem>> items_;
    Weak<TabViewItem> selected_;
    TabViewType type_ = TopTabsBezelBorder;
    Ref<Font> font_;
    Weak<Object> delegate_;
};

} // namespace ns
