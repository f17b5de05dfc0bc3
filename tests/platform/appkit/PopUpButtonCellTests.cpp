/*
 * Checks a pop-up cell's items, selection and title, and how a click or a key press leads to a
 * chosen item and a sent action. Items may share a title, so the tests tell them apart by index
 * and by object. A callback takes the place of menu tracking and answers the chosen index, or -1
 * for a dismissal, so no user is needed. It is set on the class and not on one cell, and stays
 * until another replaces it.
 */
#include "appkit/Event.h"
#include "appkit/PopUpButton.h"
#include "appkit/PopUpButtonCell.h"
#include "foundation/values/Array.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace {
// Notes the selection at the moment the action arrives, which shows that the cell selects first
// and sends afterwards.
class PopUpTestsTarget : public ns::Object {
    NS_OBJECT(PopUpTestsTarget, ns::Object)
    static void describeClass(ns::ClassBuilder<PopUpTestsTarget>& b) { NS_METHODS(b, chosen); }
    void chosen(ns::Object* sender) {
        auto* cell = ns::dynamicCast<ns::PopUpButtonCell>(sender);
        // A sender that is no pop-up cell is noted as -2, apart from the -1 that stands for no
        // item.
        picks.push_back(cell ? cell->indexOfSelectedItem() : -2);
    }
    std::vector<long> picks;
};
} // namespace
NS_DEFINE_CLASS(PopUpTestsTarget)

TEST(PopUpButtonCell, DuplicateTitlesAreSeparateItemsSelectedByIdentity) {
    auto cell = ns::PopUpButtonCell::popUpCell("", false);
    cell->addItemsWithTitles({"Name", "Date", "Name"});
    ASSERT_EQ(cell->numberOfItems(), 3);
    EXPECT_EQ(cell->indexOfSelectedItem(), 0);  // a pop-up shows its first item once it has one
    cell->selectItem(cell->lastItem());
    EXPECT_EQ(cell->indexOfSelectedItem(), 2);
    EXPECT_EQ(cell->itemAtIndex(2)->state(), ns::OnState);
    EXPECT_EQ(cell->itemAtIndex(0)->state(), ns::OffState);
    EXPECT_EQ(cell->title(), "Name");
    // The cell's value is the index of the selected item, not its title.
    EXPECT_EQ(ns::fromObject<long>(cell->objectValue()), 2);

    // A title that is not found answers false and leaves the selection alone, whereas setTitle
    // below adds the item.
    EXPECT_FALSE(cell->selectItemWithTitle("Missing"));
    EXPECT_EQ(cell->indexOfSelectedItem(), 2);
    cell->setTitle("Size");  // not there: added and selected
    EXPECT_EQ(cell->indexOfSelectedItem(), 3);
    cell->removeItemAtIndex(3);
    // Removing the selected item moves the selection to the first one; only an explicit -1 leaves
    // nothing selected.
    EXPECT_EQ(cell->indexOfSelectedItem(), 0);
    cell->selectItemAtIndex(-1);
    EXPECT_EQ(cell->selectedItem(), nullptr);
    cell->removeAllItems();
    EXPECT_EQ(cell->lastItem(), nullptr);
    EXPECT_EQ(cell->title(), "");
}

TEST(PopUpButtonCell, PullDownKeepsItsHeading) {
    auto cell = ns::PopUpButtonCell::popUpCell("Actions", true);
    cell->addItemWithTitle("Copy");
    cell->addItemWithTitle("Paste");
    EXPECT_EQ(cell->selectedItem(), nullptr);
    cell->selectItemAtIndex(2);
    EXPECT_EQ(cell->title(), "Actions");
    EXPECT_EQ(cell->itemAtIndex(2)->state(), ns::OffState);  // a pull-down marks nothing
    // The heading is item 0, ahead of Copy and Paste. A new title renames it, where a pop-up would
    // add an item, so the count stays at 3.
    cell->setTitle("More");
    EXPECT_EQ(cell->itemAtIndex(0)->title(), "More");
    EXPECT_EQ(cell->numberOfItems(), 3);
}

TEST(PopUpButtonCell, ChoosingAnItemAnnouncesSelectsAndSendsTheAction) {
    auto cell = ns::PopUpButtonCell::popUpCell("", false);
    cell->addItemsWithTitles({"A", "B", "B"});
    auto target = ns::make<PopUpTestsTarget>();
    cell->setTarget(target.get());
    cell->setAction("chosen:");
    int announced = 0;
    auto observer = ns::make<ns::Object>();
    ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), ns::NSPopUpButtonCellWillPopUpNotification,
                                                         cell.get(), [&](ns::Notification*) { ++announced; });
    long choice = 2;
    ns::PopUpButtonCell::setMenuTracker([&](ns::PopUpButtonCell*, ns::Menu* menu) {
        // The tracker must be given the cell's own menu, since the index it answers is applied to
        // that cell's items.
        EXPECT_EQ(menu, cell->menu());
        return choice;
    });
    EXPECT_TRUE(cell->performClickWithFrame({{0, 0}, {100, 20}}, nullptr));
    EXPECT_EQ(cell->indexOfSelectedItem(), 2);  // the second "B", not the first
    choice = -1;                                // dismissed
    EXPECT_FALSE(cell->performClickWithFrame({{0, 0}, {100, 20}}, nullptr));
    cell->itemAtIndex(0)->setEnabled(false);
    // Automatic enabling would decide the item's state itself, so it is turned off for the
    // disabled state to hold.
    cell->setAutoenablesItems(false);
    choice = 0;  // a disabled item cannot be chosen
    EXPECT_FALSE(cell->performClickWithFrame({{0, 0}, {100, 20}}, nullptr));
    // All three openings were announced, whatever came of them, but only the first ended in a
    // choice and an action.
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(target->picks, (std::vector<long>{2}));

    // A copy has its own items and selection.
    auto copy = ns::dynamicCast<ns::PopUpButtonCell>(cell->copy());
    copy->selectItemAtIndex(1);
    EXPECT_EQ(cell->indexOfSelectedItem(), 2);
    EXPECT_NE(copy->itemAtIndex(1), cell->itemAtIndex(1));
    // An item's target is its cell. If the copied items still pointed at the original, a choice in
    // the copy would act on the wrong cell.
    EXPECT_EQ(copy->itemAtIndex(1)->target(), copy.get());
}

// A pop-up button is in the key view loop while enabled and opens its menu on
// Space, as a click does; chorded Space and other keys do not open it.
TEST(PopUpButtonCell, SpaceOpensAFocusedPopUpButton) {
    auto button = ns::PopUpButton::withFrame({{0, 0}, {100, 20}}, true);
    button->addItemsWithTitles(ns::Array::withStrings({"Actions", "Duplicate"}).get());
    int opened = 0;
    ns::PopUpButtonCell::setMenuTracker([&](ns::PopUpButtonCell*, ns::Menu*) {
        ++opened;
        // Dismisses the menu at once, as only the openings are counted here.
        return -1L;
    });
    EXPECT_TRUE(button->acceptsFirstResponder());
    button->keyDown(ns::Event::keyEvent(u' ').get());
    EXPECT_EQ(opened, 1);
    button->keyDown(ns::Event::keyEvent(u' ', ns::CommandKeyMask).get());
    button->keyDown(ns::Event::keyEvent(u'a').get());
    EXPECT_EQ(opened, 1);
    button->setEnabled(false);
    EXPECT_FALSE(button->acceptsFirstResponder());
    // One that refuses stays out of the focus even while enabled.
    button->setEnabled(true);
    button->setRefusesFirstResponder(true);
    EXPECT_FALSE(button->acceptsFirstResponder());
    // The callback refers to a local variable of this test, so it must not stay installed once the
    // test ends.
    ns::PopUpButtonCell::setMenuTracker(nullptr);
}
