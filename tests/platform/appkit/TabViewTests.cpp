// Tab views: clicks on tabs select items unless the delegate refuses, the
// selected item's view fills the content area, and identifiers find items.
#include "appkit/TabView.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Selects tabs by click, by identifier and by stepping, and checks which item is selected and
// whose view is in place. The delegate writes down what it is asked and told, in order, and turns
// down the item whose label matches the refused one. The first test goes through a window and this
// delegate; the second calls tab views directly, with neither.
class TabDelegate : public ns::Object {
    NS_OBJECT(TabDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<TabDelegate>& b) {
        // The tab view's questions and notices are tied to these methods by selector name, so the
        // strings must keep the exact spelling.
        b.method("tabView:shouldSelectTabViewItem:", &TabDelegate::should)
            .method("tabView:willSelectTabViewItem:", &TabDelegate::will)
            .method("tabView:didSelectTabViewItem:", &TabDelegate::did);
    }
    bool should(ns::TabView*, ns::TabViewItem* item) {
        // Logged before the answer is given, so a refusal leaves a lone "should" entry with no
        // "will" or "did" after it.
        log.push_back("should " + item->label());
        return item->label() != refused;
    }
    void will(ns::TabView*, ns::TabViewItem* item) { log.push_back("will " + item->label()); }
    void did(ns::TabView* tabView, ns::TabViewItem* item) {
        log.push_back("did " + item->label());
        // By the time of this notice the selection has already changed; a delegate may read it
        // from the tab view.
        EXPECT_EQ(tabView->selectedTabViewItem(), item);
    }
    std::vector<std::string> log;
    // While empty it refuses nothing, since the items here all have labels.
    std::string refused;
};
NS_DEFINE_CLASS(TabDelegate)

ns::Ref<ns::TabViewItem> item(const char* identifier, const char* label) {
    auto made = ns::TabViewItem::withIdentifier(ns::String::with(identifier).get());
    made->setLabel(label);
    // Each item gets a view of its own with an empty frame, so any size found on it later was
    // given by the tab view.
    made->setView(ns::make<ns::View>(ns::Rect{}).get());
    return made;
}

} // namespace

TEST(TabView, ClicksOnTabsSelectItemsUnlessTheDelegateRefuses) {
    AppHarness harness;
    auto window = harness.showWindow(ns::MakeRect(0, 0, 400, 300));
    auto tabs = ns::make<ns::TabView>(ns::MakeRect(0, 0, 400, 300));
    window->contentView()->addSubview(tabs.get());
    auto state = item("state", "State"), totals = item("totals", "Totals"), breaks = item("breaks", "Breaks");
    for (auto* each : {state.get(), totals.get(), breaks.get()}) tabs->addTabViewItem(each);
    // Set after the items are added, so selecting the first of them leaves nothing in the log.
    auto delegate = ns::make<TabDelegate>();
    tabs->setDelegate(delegate.get());

    // The first item added is selected and its view fills the content area.
    EXPECT_EQ(tabs->selectedTabViewItem(), state.get());
    EXPECT_EQ(state->view()->superview(), tabs.get());
    EXPECT_EQ(state->view()->frame(), tabs->contentRect());
    EXPECT_LT(tabs->contentRect().size.height, 300 - 20);

    // Takes the middle of the tab's rectangle and converts it to window coordinates. The rectangle
    // is asked for at each click, so it fits the tabs as they are then laid out.
    auto clickTab = [&](long index) {
        ns::Rect tab = tabs->tabRect(index);
        harness.click(window.get(), tabs->convertPointToView({ns::MidX(tab), ns::MidY(tab)}, nullptr));
    };
    clickTab(1);
    EXPECT_EQ(tabs->selectedTabViewItem(), totals.get());
    // The old item's view is taken out of the tab view, not just covered by the new one.
    EXPECT_EQ(state->view()->superview(), nullptr);
    EXPECT_EQ(totals->view()->superview(), tabs.get());
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"should Totals", "will Totals", "did Totals"}));

    // Emptied so that the next comparison sees just the refused click.
    delegate->log.clear();
    delegate->refused = "Breaks";
    clickTab(2);
    EXPECT_EQ(tabs->selectedTabViewItem(), totals.get());
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"should Breaks"}));
    tabs->selectNextTabViewItem(nullptr); // refused the same way
    EXPECT_EQ(tabs->selectedTabViewItem(), totals.get());
    // A click beside the tabs does nothing.
    harness.click(window.get(), {395, 295});
    EXPECT_EQ(tabs->selectedTabViewItem(), totals.get());

    // "Breaks" was refused until here; lifting that lets the selection below go through.
    delegate->refused.clear();
    // The string is a new object with the same text, so identifiers are matched by value and not
    // by pointer.
    EXPECT_TRUE(tabs->selectTabViewItemWithIdentifier(ns::String::with("breaks").get()));
    EXPECT_EQ(tabs->selectedTabViewItem(), breaks.get());
}
TEST(TabView, ItemsByIndexAndIdentifierAndTheirErrors) {
    auto tabs = ns::make<ns::TabView>(ns::MakeRect(0, 0, 200, 100));
    auto a = item("a", "A"), b = item("b", "B"), c = item("c", "C");
    tabs->addTabViewItem(a.get());
    tabs->addTabViewItem(c.get());
    // Inserting at 1 pushes "C" along, giving the order A, B, C and index 2 for "c" below.
    tabs->insertTabViewItem(b.get(), 1);
    EXPECT_EQ(tabs->indexOfTabViewItemWithIdentifier(ns::String::with("c").get()), 2);
    // Looking up an unknown identifier answers NotFound, while selecting by one throws, as the
    // next line shows.
    EXPECT_EQ(tabs->indexOfTabViewItemWithIdentifier(ns::String::with("z").get()), long(ns::NotFound));
    EXPECT_THROW(tabs->selectTabViewItemWithIdentifier(ns::String::with("z").get()), ns::Exception);
    // Three items have indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(tabs->tabViewItemAtIndex(3), ns::Exception);
    EXPECT_THROW(tabs->insertTabViewItem(item("d", "D").get(), 5), ns::Exception);
    auto other = ns::make<ns::TabView>(ns::MakeRect(0, 0, 200, 100));
    // The item still belongs to the first tab view, and a second one must not take it.
    EXPECT_THROW(other->addTabViewItem(b.get()), ns::Exception);

    tabs->selectLastTabViewItem(nullptr);
    EXPECT_EQ(tabs->selectedTabViewItem(), c.get());
    tabs->selectNextTabViewItem(nullptr); // at the end: stays
    EXPECT_EQ(tabs->selectedTabViewItem(), c.get());
    tabs->selectPreviousTabViewItem(nullptr);
    EXPECT_EQ(tabs->selectedTabViewItem(), b.get());
    // Removing the selected item shows its neighbour.
    tabs->removeTabViewItem(b.get());
    // "B" stood at 1 between its neighbours; the one after it, "C", takes over the selection, not
    // "A".
    EXPECT_EQ(tabs->selectedTabViewItem(), c.get());
    EXPECT_EQ(c->view()->superview(), tabs.get());
    // A removed item no longer points back at the tab view.
    EXPECT_EQ(b->tabView(), nullptr);

    // Without tabs the content area is the bounds less the border; a resize follows.
    tabs->setTabViewType(ns::NoTabsNoBorder);
    EXPECT_EQ(tabs->contentRect(), tabs->bounds());
    EXPECT_EQ(tabs->tabViewItemAtPoint({10, 95}), nullptr);
    tabs->setFrameSize({300, 150});
    // The resize goes through to the selected item's view, which here fills the whole 300 by 150
    // because there are no tabs or border.
    EXPECT_EQ(c->view()->frame(), ns::MakeRect(0, 0, 300, 150));
}
