/*
 * Keeps an ordered list of items and puts the selected item's view, and no other item's, into the
 * content area as a subview. Clicks and the select methods end in selectTabViewItem, which asks
 * the delegate, takes the old view out, records the new item and lets showSelectedView place its
 * view. Removing the selected item goes round that path and does not ask. Tab positions are not
 * stored: tabRect works them out from the labels, the font and the bounds each time, so drawing
 * and hit testing agree. items_ owns the items, while the selection, the delegate and an item's
 * link back are weak.
 */
#include "appkit/TabView.h"

#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/GraphicsContext.h"
#include "appkit/StringDrawing.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(TabView, "NSTabView")

namespace {
constexpr float tabThickness = 22;  // across the row of tabs
constexpr float tabPadding = 10;    // each side of a label
constexpr float firstTabIndent = 8; // before the first tab
} // namespace

void TabView::describeClass(ClassBuilder<TabView>& b) {
    // The insert method takes two arguments, so its selector is spelled out below instead of being
    // listed here.
    NS_METHODS(b, addTabViewItem, removeTabViewItem, numberOfTabViewItems, tabViewItemAtIndex, indexOfTabViewItem,
               indexOfTabViewItemWithIdentifier, selectedTabViewItem, selectTabViewItem, selectTabViewItemAtIndex,
               selectTabViewItemWithIdentifier, selectFirstTabViewItem, selectLastTabViewItem,
               selectNextTabViewItem, selectPreviousTabViewItem, contentRect, tabViewItemAtPoint)
        .method("insertTabViewItem:atIndex:", &TabView::insertTabViewItem)
        NS_PROPERTIES((tabViewType, setTabViewType), (font, setFont), (delegate, setDelegate));
}

TabView::TabView(Rect frame) : View(frame), font_(Font::systemFontOfSize(Font::systemFontSize())) {}

// ---- items

void TabView::addTabViewItem(TabViewItem* item) { insertTabViewItem(item, numberOfTabViewItems()); }

// The checks come before any change, so a refused call leaves both the list and the item as they
// were. An index equal to the count is allowed and appends.
void TabView::insertTabViewItem(TabViewItem* item, long index) {
    if (!item) raise(NSInvalidArgumentException, "NSTabView insertTabViewItem:atIndex: nil item");
    if (item->tabView() && item->tabView() != this)
        raise(NSInvalidArgumentException, "NSTabView insertTabViewItem:atIndex: the item belongs to another tab view");
    if (index < 0 || index > numberOfTabViewItems())
        raise(NSRangeException, "NSTabView insertTabViewItem:atIndex: index %ld beyond %ld items", index,
              numberOfTabViewItems());
    // An item already in this view stays where it is; inserting it again does not move it, and the
    // delegate hears nothing.
    if (indexOfTabViewItem(item) != static_cast<long>(NotFound)) return;
    items_.insert(items_.begin() + index, Ref<TabViewItem>(item));
    // Set before the delegate is called, so that the item already answers this view as its tab
    // view.
    item->tabView_ = this;
    notifyDelegate("tabViewDidChangeNumberOfTabViewItems:", nullptr);
    // This goes through the ordinary selection, so the delegate may refuse. Nothing is selected
    // then, and the next item inserted is tried in its turn.
    if (!selected_.get()) selectTabViewItem(item);
    setNeedsDisplay(true);
}

void TabView::removeTabViewItem(TabViewItem* item) {
    long index = indexOfTabViewItem(item);
    if (index == static_cast<long>(NotFound)) return;
    // The list may hold the last reference, and the item is still used after the erase.
    Ref<TabViewItem> keep(item);
    bool wasSelected = selected_.get() == item;
    // Done while the item is still selected and its view known; showSelectedView adds views but
    // takes none out.
    if (wasSelected && item->view()) item->view()->removeFromSuperview();
    items_.erase(items_.begin() + index);
    item->tabView_ = nullptr;
    if (wasSelected) {
        // The neighbour takes its place, without asking: the selected page is gone either way.
        selected_ = nullptr;
        if (!items_.empty()) {
            // After the erase, index names the item that followed, or lies past the end if the
            // last one went. Of three items, removing index 1 selects the former index 2, and
            // removing index 2 selects index 1.
            selected_ = items_[std::min<std::size_t>(index, items_.size() - 1)].get();
            showSelectedView();
        }
    }
    notifyDelegate("tabViewDidChangeNumberOfTabViewItems:", nullptr);
    setNeedsDisplay(true);
}

TabViewItem* TabView::tabViewItemAtIndex(long index) const {
    if (index < 0 || index >= numberOfTabViewItems())
        raise(NSRangeException, "NSTabView tabViewItemAtIndex: index %ld beyond %ld items", index,
              numberOfTabViewItems());
    return items_[index].get();
}

long TabView::indexOfTabViewItem(const TabViewItem* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<long>(i);
    return NotFound;
}

// Returns the first match in tab order, so a duplicate identifier further along is not reached.
// Comparing the pointers first lets nil match nil: looking up nil finds the first item without an
// identifier.
long TabView::indexOfTabViewItemWithIdentifier(Object* identifier) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Object* own = items_[i]->identifier();
        if (own == identifier || (own && identifier && own->isEqual(identifier))) return static_cast<long>(i);
    }
    return NotFound;
}

void TabView::itemViewDidChange(TabViewItem* item, View* oldView) {
    // The view of an unselected item is not on show, so changing it needs no work until the item
    // is selected.
    if (item != selected_.get()) return;
    if (oldView) oldView->removeFromSuperview();
    showSelectedView();
}

// ---- selection

void TabView::notifyDelegate(const char* selector, TabViewItem* item) {
    Object* delegate = delegate_.get();
    if (!delegate || !delegate->respondsToSelector(selector)) return;
    if (item)
        delegate->performSelector(selector, this, item);
    else
        delegate->performSelector(selector, this);
}

// The order matters: the delegate is asked before anything changes, hears willSelect while the old
// item is still selected, and hears didSelect once the new view is in place.
bool TabView::selectTabViewItem(TabViewItem* item) {
    if (!item || item == selected_.get() || indexOfTabViewItem(item) == static_cast<long>(NotFound)) return false;
    // The delegate's methods may drop the last other reference to this view, which is still used
    // after they return.
    Ref<TabView> keep(this);
    Object* delegate = delegate_.get();
    SEL should("tabView:shouldSelectTabViewItem:");
    // No delegate, or one that does not implement the question, counts as consent.
    if (delegate && delegate->respondsToSelector(should) &&
        !fromObject<bool>(delegate->performSelector(should, this, item).get()))
        return false;
    notifyDelegate("tabView:willSelectTabViewItem:", item);
    if (TabViewItem* old = selected_.get())
        if (old->view()) old->view()->removeFromSuperview();
    // Set before showSelectedView, which takes the view to place from selected_.
    selected_ = item;
    showSelectedView();
    setNeedsDisplay(true);
    notifyDelegate("tabView:didSelectTabViewItem:", item);
    return true;
}

// An index out of range raises in tabViewItemAtIndex before the delegate is asked.
bool TabView::selectTabViewItemAtIndex(long index) { return selectTabViewItem(tabViewItemAtIndex(index)); }

bool TabView::selectTabViewItemWithIdentifier(Object* identifier) {
    long index = indexOfTabViewItemWithIdentifier(identifier);
    if (index == static_cast<long>(NotFound))
        raise(NSRangeException, "NSTabView selectTabViewItemWithIdentifier: no item has the identifier %s",
              identifier ? identifier->description().c_str() : "nil");
    return selectTabViewItemAtIndex(index);
}

void TabView::selectFirstTabViewItem(Object*) {
    if (!items_.empty()) selectTabViewItem(items_.front().get());
}

void TabView::selectLastTabViewItem(Object*) {
    if (!items_.empty()) selectTabViewItem(items_.back().get());
}

// Stops at the last item instead of wrapping round. With nothing selected the lookup gives
// NotFound, and the call does nothing.
void TabView::selectNextTabViewItem(Object*) {
    long index = indexOfTabViewItem(selected_.get());
    if (index != static_cast<long>(NotFound) && index + 1 < numberOfTabViewItems())
        selectTabViewItem(items_[index + 1].get());
}

void TabView::selectPreviousTabViewItem(Object*) {
    long index = indexOfTabViewItem(selected_.get());
    if (index != static_cast<long>(NotFound) && index > 0) selectTabViewItem(items_[index - 1].get());
}

// Fits the selected view to the content area and adds it only if it is not already a subview, so
// it can be called again after a resize or a change of type. It does not remove the previous view;
// callers that replace one do that first.
void TabView::showSelectedView() {
    TabViewItem* item = selected_.get();
    View* view = item ? item->view() : nullptr;
    if (!view) return;
    view->setFrame(contentRect());
    if (view->superview() != this) addSubview(view);
}

// ---- geometry

void TabView::setTabViewType(TabViewType type) {
    type_ = type;
    // Another type moves the content area, so the view on show must be fitted again.
    showSelectedView();
    setNeedsDisplay(true);
}

void TabView::setFont(Font* font) {
    // Null goes back to the system font, so font_ is never null when it is put into the attributes
    // for measuring and drawing.
    font_ = font ? Ref<Font>(font) : Font::systemFontOfSize(Font::systemFontSize());
    setNeedsDisplay(true);
}

// Takes the row of tabs off the side it occupies, then the border off all four sides. Bounds of
// 200 by 100 at the origin with tabs on top leave a height of 78, and the border of 2 then gives
// origin (2, 2) and size 196 by 74.
Rect TabView::contentRect() const {
    Rect r = bounds();
    if (hasTabs()) {
        switch (type_) {
        case TopTabsBezelBorder: r.size.height -= tabThickness; break;
        case BottomTabsBezelBorder:
            r.origin.y += tabThickness;
            r.size.height -= tabThickness;
            break;
        case LeftTabsBezelBorder:
            r.origin.x += tabThickness;
            r.size.width -= tabThickness;
            break;
        // Only the right-hand tabs get here, since hasTabs() has ruled out the types without tabs.
        default: r.size.width -= tabThickness; break;
        }
    }
    float border = type_ == NoTabsNoBorder ? 0 : type_ == NoTabsLineBorder ? 1 : 2;
    r = InsetRect(r, border, border);
    // A view smaller than its tabs and border would give a negative size; it is held at zero.
    r.size = {std::max(0.0f, r.size.width), std::max(0.0f, r.size.height)};
    return r;
}

// The label's width in the current font plus padding at both ends, so an empty label still gives a
// tab 20 long. The index is not checked here; callers pass a valid one.
float TabView::tabLength(long index) const {
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(font_.get(), NSFontAttributeName);
    return sizeWithAttributes(items_[index]->label(), attributes.get()).width + 2 * tabPadding;
}

// Adds up the lengths of the tabs before this one. With labels 40 and 30 wide the tabs are 60 and
// 50 long, so the first starts at 8 and the second at 68. An index out of range or a type without
// tabs gives an empty rectangle.
Rect TabView::tabRect(long index) const {
    if (!hasTabs() || index < 0 || index >= numberOfTabViewItems()) return {};
    float along = firstTabIndent;
    for (long i = 0; i < index; ++i) along += tabLength(i);
    float length = tabLength(index);
    Rect b = bounds();
    switch (type_) {
    case TopTabsBezelBorder: return {{b.origin.x + along, MaxY(b) - tabThickness}, {length, tabThickness}};
    case BottomTabsBezelBorder: return {{b.origin.x + along, b.origin.y}, {length, tabThickness}};
    // Side tabs run down from the top.
    case LeftTabsBezelBorder: return {{b.origin.x, MaxY(b) - along - length}, {tabThickness, length}};
    default: return {{MaxX(b) - tabThickness, MaxY(b) - along - length}, {tabThickness, length}};
    }
}

TabViewItem* TabView::tabViewItemAtPoint(Point point) const {
    for (long i = 0; i < numberOfTabViewItems(); ++i)
        if (PointInRect(point, tabRect(i))) return items_[i].get();
    return nullptr;
}

void TabView::mouseDown(Event* event) {
    // The event's location is in window coordinates, while tabRect works in the view's own.
    if (TabViewItem* item = tabViewItemAtPoint(convertPointFromView(event->locationInWindow(), nullptr)))
        selectTabViewItem(item);
}

// Replaces the usual resizing of subviews: the selected view is fitted to the new content area,
// and other subviews keep their frames.
void TabView::resizeSubviewsWithOldSize(Size) { showSelectedView(); }

void TabView::drawRect(Rect) {
    if (!GraphicsContext::currentContext()) return;
    // The page's ground: the page shown before must not show through the one shown now.
    Color::controlColor()->setFill();
    RectFill(contentRect());
    if (type_ != NoTabsNoBorder) {
        Color::controlShadowColor()->setFill();
        FrameRectWithWidth(InsetRect(contentRect(), -1, -1), type_ == NoTabsLineBorder ? 1 : 2);
    }
    auto attributes = make<MutableDictionary>();
    attributes->setObjectForKey(font_.get(), NSFontAttributeName);
    for (long i = 0; i < numberOfTabViewItems(); ++i) {
        Rect tab = tabRect(i);
        // Tabs have no width only when the type shows none, as tabRect then answers an empty
        // rectangle.
        if (tab.size.width == 0) continue;
        // The selected tab is filled with the same colour as the page, the others with the shadow
        // colour.
        bool selected = items_[i].get() == selected_.get();
        (selected ? Color::controlColor() : Color::controlShadowColor())->setFill();
        RectFill(tab);
        Color::controlDarkShadowColor()->setFill();
        FrameRect(tab);
        attributes->setObjectForKey(Color::controlTextColor().get(), NSForegroundColorAttributeName);
        drawInRectWithAttributes(items_[i]->label(), InsetRect(tab, tabPadding, 3), attributes.get());
    }
}

} // namespace ns
