/*
 * Checks the AppKit helpers on menus, matrices, fonts, controls, undo and nib loading, calling
 * them as free functions and, for many, again through performSelector under their selector names,
 * so a helper that works but is not registered still fails here. The small classes defined here
 * register their own selectors and act as validators, represented objects, undo targets and nib
 * owners. Screens, the shared font manager and the registered nib are process-wide and are not put
 * back afterwards. The font manager test therefore needs to start with no font change pending.
 */
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QVKFoundation/appkit/FontManager+KLTFontManagerAdditions.h"
#include "QVKFoundation/appkit/PopUpButton+KLTPopUpButtonAdditions.h"
#include "QVKFoundation/appkit/Screen+KLTScreenAdditions.h"
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QVKFoundation/appkit/Matrix+KLTMatrixAdditions.h"
#include "QVKFoundation/appkit/Menu+KLTMenuAdditions.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"

#include "support/AppHarness.h"

#include "appkit/AttributeNames.h"
#include "appkit/ButtonCell.h"
#include "appkit/Font.h"
#include "appkit/MutableAttributedString.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Null.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

namespace {

// A document-like validator: one action has its own validator, and the
// fallback for the others is overridden to refuse.
class Validating : public ns::Object {
    NS_OBJECT(Validating, ns::Object)
    static void describeClass(ns::ClassBuilder<Validating>& b) {
        // The selector is the prefix "validateMenuItem_" followed by the item's action, colon
        // included. The lookup builds this name from the action, so renaming either half sends
        // closeDocument: items to the fallback.
        b.method("validateMenuItem_closeDocument:", &Validating::validateClose);
    }
    // The answer hangs on the tag, so one item can be refused first and accepted after setTag(1).
    bool validateClose(ns::MenuItem* item) { return item->tag() == 1; }
};
NS_DEFINE_CLASS(Validating)

class Refusing : public Validating {
    NS_OBJECT(Refusing, Validating)
    static void describeClass(ns::ClassBuilder<Refusing>& b) {
        // Only the fallback is added here. The validator for closeDocument: comes from Validating,
        // so a Refusing object can still accept a Close item.
        b.method("validateMenuItemFailedBySelector:", &Refusing::refuse);
    }
    bool refuse(ns::MenuItem*) { return false; }
};
NS_DEFINE_CLASS(Refusing)

TEST(KLTMenuValidation, TheActionsValidatorDecidesElseTheFallback) {
    auto validating = ns::make<Validating>();
    auto refusing = ns::make<Refusing>();
    auto close = ns::MenuItem::itemWithTitle("Close", "closeDocument:");
    auto other = ns::MenuItem::itemWithTitle("Print", "print:");
    auto none = ns::MenuItem::itemWithTitle("Nothing");
    // The item does not carry tag 1 yet, so the validator runs and refuses; a fallback answer
    // would have been true.
    EXPECT_FALSE(KLTValidateMenuItemBySelector(validating.get(), close.get()));
    close->setTag(1);
    // Through the selector the bool comes back boxed and has to be unboxed; testing the pointer
    // alone would pass for a boxed false as well.
    EXPECT_TRUE(ns::fromObject<bool>(validating->performSelector("validateMenuItemBySelector:", close.get()).get()));
    // Validating has no validator for print: and leaves the fallback alone, so the default answer
    // is to accept.
    EXPECT_TRUE(KLTValidateMenuItemBySelector(validating.get(), other.get()));
    // An item without an action has no selector to build a validator name from, and it is accepted
    // too.
    EXPECT_TRUE(KLTValidateMenuItemBySelector(validating.get(), none.get()));
    // The Close item still has tag 1, so its own validator accepts it and the refusing fallback
    // has no say. The Print item on the next line has no validator and gets the refusal.
    EXPECT_TRUE(KLTValidateMenuItemBySelector(refusing.get(), close.get()));
    EXPECT_FALSE(KLTValidateMenuItemBySelector(refusing.get(), other.get()));
}

// Stands for a tool or a graphic class in a tool matrix.
class Ordered : public ns::Object {
    NS_OBJECT(Ordered, ns::Object)
    static void describeClass(ns::ClassBuilder<Ordered>& b) { NS_METHODS(b, displayOrder); }
    float displayOrder() const { return order; }
    // Set directly by the matrix test. Other tests use Ordered merely as an object to hold or
    // point at and leave this at 0.
    float order = 0;
};
NS_DEFINE_CLASS(Ordered)

TEST(KLTMatrixAdditions, CellsFoundByObjectAndTitleAndOrderedByDisplayOrder) {
    auto matrix = ns::make<ns::Matrix>(ns::MakeRect(0, 0, 100, 100));
    // The cell class is set before renewRows so that the cells made there are button cells.
    matrix->setCellClass(ns::ButtonCell::classObject());
    matrix->renewRows(2, 2);
    std::vector<ns::Ref<Ordered>> objects;
    // Deliberately neither ascending nor descending, so the sort has to move cells to get the
    // order right.
    const float orders[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        objects.push_back(ns::make<Ordered>());
        objects.back()->order = orders[i];
        // Fills row by row: 0 goes to (0,0), 1 to (0,1) and 2 to (1,0). The fourth cell, (1,1),
        // keeps no represented object, which the sort check relies on.
        ns::Cell* cell = matrix->cellAtRow(i / 2, i % 2);
        cell->setRepresentedObject(objects.back().get());
        cell->setTitle("tool " + std::to_string(i));
    }
    EXPECT_EQ(KLTCellWithRepresentedObject(matrix.get(), objects[2].get()), matrix->cellAtRow(1, 0));
    EXPECT_EQ(matrix->performSelector("cellWithTitle:", ns::String::with("tool 1").get()).get(), matrix->cellAtRow(0, 1));
    EXPECT_EQ(KLTCellWithTitle(matrix.get(), "tool 9"), nullptr);
    // A new object that no cell holds: the call reports false instead of selecting some other
    // cell.
    EXPECT_FALSE(KLTSelectCellWithRepresentedObject(matrix.get(), ns::make<Ordered>().get()));
    EXPECT_TRUE(KLTSelectCellWithRepresentedObject(matrix.get(), objects[1].get()));
    EXPECT_EQ(matrix->selectedCell(), matrix->cellAtRow(0, 1));

    // The cell without an object counts as 0 and goes first.
    matrix->sortUsingSelector("compareRepresentedObjectDisplayOrder:");
    // Read row by row, the sort keys are now 0, 1, 2, 3: the empty cell, then objects 1, 2 and 0,
    // whose orders were given as 1, 2 and 3.
    EXPECT_EQ(matrix->cellAtRow(0, 0)->representedObject(), nullptr);
    EXPECT_EQ(matrix->cellAtRow(0, 1)->representedObject(), objects[1].get());
    EXPECT_EQ(matrix->cellAtRow(1, 0)->representedObject(), objects[2].get());
    EXPECT_EQ(matrix->cellAtRow(1, 1)->representedObject(), objects[0].get());
}

TEST(KLTAppKitAdditions, ScreensFontChangesControlsAndPopUps) {
    // Each screen is a pair of rectangles, the full frame first and the smaller usable one second.
    // The first screen's two differ in height, 600 against 578.
    ns::Screen::setScreens({{ns::MakeRect(0, 0, 800, 600), ns::MakeRect(0, 0, 800, 578)},
                            {ns::MakeRect(800, -100, 1024, 768), ns::MakeRect(800, -100, 1024, 768)}});
    // The union of the full frames: x runs from 0 to 800 + 1024 = 1824, and y from -100 to -100 +
    // 768 = 668, which lies above the first screen's 600. That gives a height of 768 starting at
    // -100.
    EXPECT_EQ(ns::fromObject<ns::Rect>(ns::Class::named("NSScreen")->performSelector("frameForScreens").get()),
              ns::MakeRect(0, -100, 1824, 768));

    auto field = ns::make<ns::TextField>(ns::MakeRect(0, 0, 100, 20));
    field->setStringValue("old");
    // A null string empties the field; the old text must not stay.
    field->performSelector("updateStringValue:", nullptr);
    EXPECT_EQ(field->stringValue(), "");
    KLTUpdateStringValue(field.get(), ns::String::with("new").get());
    EXPECT_EQ(field->stringValue(), "new");

    auto popUp = ns::make<ns::PopUpButton>(ns::MakeRect(0, 0, 100, 20));
    // The tags differ from the indexes (2 at index 0, 7 at index 1), so confusing the two would
    // show.
    KLTAddItemWithTitleAndTag(popUp.get(), "Inches", 2);
    KLTAddItemWithTitleAndTag(popUp.get(), "Points", 7);
    EXPECT_EQ(popUp->itemAtIndex(1)->title(), "Points");
    EXPECT_EQ(popUp->itemAtIndex(1)->tag(), 7);
    // Adding the second item must leave the first one's tag alone.
    EXPECT_EQ(popUp->itemAtIndex(0)->tag(), 2);
}

TEST(KLTAppKitAdditions, TheFontManagerDescribesItsPendingChange) {
    ns::FontManager* manager = ns::FontManager::sharedFontManager();
    // With no change pending the answer is the plain word "Font". This has to come before the
    // loop, because the commands below leave their change on the shared manager.
    EXPECT_EQ(KLTFontManagerDescriptionOfChange(manager), "Font");
    struct Case {
        long tag;
        const char* command;
        const char* expected;
    } cases[] = {
        {ns::BoldFontMask, "addFontTrait:", "Bold"},
        {ns::ItalicFontMask, "removeFontTrait:", "Remove Italic"},
        {3, "modifyFont:", "Bigger"},
        {6, "modifyFont:", "Lighter"},
    };
    for (const Case& c : cases) {
        auto sender = ns::MenuItem::itemWithTitle("x");
        // The sender's tag says which change is meant: a trait mask for the two trait commands, a
        // number for modifyFont:, where 3 reads "Bigger" and 6 "Lighter".
        sender->setTag(c.tag);
        // Nothing is reset between the cases, so each command also has to replace the change left
        // by the one before it.
        manager->performSelector(c.command, sender.get());
        EXPECT_EQ(manager->performSelector("descriptionOfChange")->description(), c.expected) << c.command;
    }
}

TEST(KLTAttributedStringGathering, DistinctValuesAndTheirRuns) {
    auto text = ns::MutableAttributedString::with("aaabbbccc");
    auto big = ns::Font::systemFontOfSize(20);
    auto small = ns::Font::systemFontOfSize(9);
    text->addAttribute(ns::NSFontAttributeName, big.get(), ns::MakeRange(0, 3));
    text->addAttribute(ns::NSFontAttributeName, small.get(), ns::MakeRange(3, 3));
    // Asked for anew rather than reusing big, so that gathering has to treat equal fonts as one
    // value.
    text->addAttribute(ns::NSFontAttributeName, ns::Font::systemFontOfSize(20).get(), ns::MakeRange(6, 3));

    auto fonts = ns::make<ns::MutableArray>();
    // Characters 1 to 8 touch all three font runs, though the first one only in part. The two 20
    // point runs count once, and the fonts come out in the order they are first met.
    KLTGatherFontsInto(text.get(), fonts.get(), ns::MakeRange(1, 8));
    ASSERT_EQ(fonts->count(), 2u);
    EXPECT_TRUE(fonts->objectAtIndex(0)->isEqual(big.get()));
    EXPECT_TRUE(fonts->objectAtIndex(1)->isEqual(small.get()));
    auto styles = ns::make<ns::MutableArray>();
    KLTGatherParagraphStylesInto(text.get(), styles.get(), ns::MakeRange(0, 9));
    // No paragraph style was set, so nothing is gathered: neither a null nor a default style is
    // put in the array.
    EXPECT_EQ(styles->count(), 0u);
    // 5 + 5 = 10 reaches past the nine characters, and the range raises instead of being cut
    // short.
    EXPECT_THROW(KLTGatherFontsInto(text.get(), fonts.get(), ns::MakeRange(5, 5)), ns::Exception);

    auto values = ns::make<ns::MutableArray>();
    auto ranges = ns::make<ns::MutableArray>();
    // Underlines characters 2 and 3. Character 3 also starts the 9 point font, so the underline
    // crosses a font boundary.
    text->addAttribute(ns::NSUnderlineStyleAttributeName, ns::toObject(1).get(), ns::MakeRange(2, 2));
    KLTGetValuesAndLongestEffectiveRanges(text.get(), values.get(), ranges.get(), ns::NSUnderlineStyleAttributeName,
                                          ns::MakeRange(1, 7));
    ASSERT_EQ(values->count(), 3u);
    // A stretch without the attribute is reported as a Null object, which keeps the values and
    // ranges arrays in step. Unlike the gathered fonts, repeated values are kept, so the absent
    // value accounts for two of the three entries.
    EXPECT_EQ(values->objectAtIndex(0), ns::Null::null());
    EXPECT_EQ(ns::fromObject<int>(values->objectAtIndex(1)), 1);
    std::vector<ns::Range> runs;
    for (std::size_t i = 0; i < ranges->count(); ++i) runs.push_back(ns::fromObject<ns::Range>(ranges->objectAtIndex(i)));
    // The asked range covers characters 1 to 7: 1 is plain, 2 and 3 are underlined, 4 to 7 are
    // plain. The font changes at 3 and 6 do not split the runs, and the ends are clipped to the
    // asked range.
    EXPECT_EQ(runs, (std::vector<ns::Range>{ns::MakeRange(1, 1), ns::MakeRange(2, 2), ns::MakeRange(4, 4)}));
}

TEST(KLTUndoAdditions, ActionNamesFromFormatsAndAStackDescription) {
    auto undo = ns::make<ns::UndoManager>();
    // With grouping by event on, the manager would open a group of its own around this one and
    // keep it open until the run loop turned. Turning it off makes the explicit group the
    // outermost, complete at endUndoGrouping.
    undo->setGroupsByEvent(false);
    auto target = ns::make<Ordered>();
    undo->beginUndoGrouping();
    // The action does nothing; it is there so that the group holds something to undo and canUndo
    // is true below.
    undo->registerUndoWithTarget(target.get(), [] {});
    // The percent sign inside the argument must come through as text and not be read as another
    // format.
    KLTSetActionNameWithFormat(undo.get(), "Move %d Graphics (%@)", 3, "100%");
    undo->endUndoGrouping();
    EXPECT_EQ(undo->undoActionName(), "Move 3 Graphics (100%)");
    // A lone string sent by selector is used as it stands, so the "% G" in it is not taken for a
    // conversion. The group is already closed, so this renames the action on top of the undo
    // stack.
    undo->performSelector("setActionNameWithFormat:", ns::String::with("50% Gray").get());
    EXPECT_EQ(undo->undoActionName(), "50% Gray");
    ns::Ref<ns::Object> description = undo->performSelector("structuredStackDescriptions");
    EXPECT_EQ(description->valueForKey("undoActionName")->description(), "50% Gray");
    EXPECT_TRUE(ns::fromObject<bool>(description->valueForKey("canUndo").get()));
    EXPECT_FALSE(ns::fromObject<bool>(description->valueForKey("canRedo").get()));
}

class Owner : public ns::Object {
    NS_OBJECT(Owner, ns::Object)
    ns::Object* panel() const { return panel_.get(); }
    // The Ref keeps the connected object alive after the nib builder has let go of it.
    void setPanel(ns::Object* panel) { panel_ = ns::Ref<ns::Object>(panel); }
    ns::Ref<ns::Object> panel_;
};
NS_DEFINE_CLASS(Owner)

TEST(KLTNibLoading, OutletsAreConnectedOnReturnAndAMissingNibAlerts) {
    AppHarness harness;
    // The outlet is connected by calling the owner's setter with the object the nib adds, so the
    // tests can tell by panel() whether the connection was made.
    ns::Nib::registerNib("KLTTestPanel", [](ns::NibBuilder& nib) {
        nib.outlet(&Owner::setPanel, nib.add(ns::make<Ordered>()));
    });
    auto owner = ns::make<Owner>();
    // Sent to the class NSBundle, as a class method. The panel is read right after it returns,
    // with no run loop turn in between.
    EXPECT_TRUE(ns::fromObject<bool>(ns::Class::named("NSBundle")
                                         ->performSelector("loadWithAlertNibNamed:owner:",
                                                           ns::String::with("KLTTestPanel").get(), owner.get())
                                         .get()));
    EXPECT_TRUE(ns::isa<Ordered>(owner->panel()));
    EXPECT_TRUE(KLTLoadNibNamedFromBundleForClass("KLTTestPanel", owner.get(), Owner::classObject()));

    ns::LogCapture log;
    // The answer must be queued before the load, because the alert waits for it inside the call.
    harness.thenUserPresses("OK");
    EXPECT_FALSE(KLTLoadWithAlertNibNamed("KLTNoSuchPanel", owner.get()));
    EXPECT_EQ(harness.answersLeft(), 0u) << "the alert was shown";
    EXPECT_TRUE(log.contains("KLTNoSuchPanel"));
    // No answer is queued for this call: this loader just answers false for a missing nib. A null
    // class is accepted as well.
    EXPECT_FALSE(KLTLoadNibNamedFromBundleForClass("KLTNoSuchPanel", owner.get(), nullptr));
}

} // namespace

TEST(KLTAppKitAdditions, UpdatingAFieldToTheTextItShowsLeavesItsEditGoing) {
    // An inspector reverting after Tab must not end the edit the user has tabbed into.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 200, 100));
    auto field = ns::make<ns::TextField>(ns::MakeRect(10, 10, 100, 22));
    field->setEditable(true);
    window->contentView()->addSubview(field.get());
    field->setStringValue("2 pt");
    // Making the field first responder starts the edit. Both steps are asserted, since the checks
    // on currentEditor would mean nothing without a running edit.
    ASSERT_TRUE(window->makeFirstResponder(field.get()));
    ASSERT_NE(field->currentEditor(), nullptr);
    KLTUpdateStringValue(field.get(), ns::String::with("2 pt").get());
    EXPECT_NE(field->currentEditor(), nullptr) << "the same text";
    KLTUpdateStringValue(field.get(), ns::String::with("3 pt").get());
    EXPECT_EQ(field->currentEditor(), nullptr) << "new text ends the edit";
    EXPECT_EQ(field->stringValue(), "3 pt");
}
