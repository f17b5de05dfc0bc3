// The page pane: what it shows, its edits and their undo names, and the
// page field and buttons that move the document's page selection.
#include "PageAndGridPanes.h"

#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/Image.h"
#include "appkit/Matrix.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/runloop/UndoManager.h"

using namespace ns;

// Adds the page pane to the three-page fixture. Tests call pane() again after changing the
// document directly, so that what they check is read from a freshly attached pane.
struct PagePane : PageAndGridPanes {
    QVInspector* pane() { return attach("Page Inspector"); }
    // The flags come in the order first, previous, next, last. On page 1 of 3 that reads false,
    // false, true, true, since there is nothing before the page.
    std::vector<bool> navigation(QVInspector* inspector) const {
        std::vector<bool> on;
        for (const char* key : {"pageSelectFirstCell", "pageSelectPrevCell", "pageSelectNextCell", "pageSelectLastCell"})
            on.push_back(enabled(inspector, key));
        return on;
    }
};

TEST_F(PagePane, IsOfferedWithAPageAndShowsThePageItsIconAndItsNeighbours) {
    QVInspector* inspector = pane();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->inspectorDisplayName(), "Page Inspector");
    ASSERT_NE(inspector->inspectorImage(), nullptr) << "the pane's own icon, from its bundle";
    EXPECT_EQ(text(inspector, "paperNameField"), document->paperName());
    EXPECT_EQ(text(inspector, "widthField"), measure(page()->size().width));
    EXPECT_FALSE(enabled(inspector, "widthField"));
    // The margin goes through the natural measurement, while the width above goes through the
    // scaled one. The two conversions are separate and must not be swapped in the expected text.
    EXPECT_EQ(text(inspector, "topMarginField"), document->stringFromNaturalMeasurement(page()->topMargin()));
    EXPECT_EQ(text(inspector, "pageSelectField"), "1 of 3");
    EXPECT_EQ(navigation(inspector), (std::vector<bool>{false, false, true, true}));

    auto* force = outlet<PopUpButton>(inspector, "pageForcePopUp");
    ASSERT_NE(force, nullptr);
    ASSERT_EQ(force->numberOfItems(), 3);
    EXPECT_EQ(force->itemAtIndex(1)->title(), "Odd Page Numbers");
    EXPECT_EQ(force->itemAtIndex(2)->tag(), ZNRPageForceEven);

    document->setSelectedPage(nullptr);
    EXPECT_EQ(attach("Page Inspector"), nullptr) << "no page, no pane";
}

TEST_F(PagePane, ThePageFieldClampsWhatIsTypedAndNamesTheChange) {
    struct Case {
        unsigned from;
        const char* typed;
        unsigned expected;
    } cases[] = {{2, "0", 1}, {1, "7", 3}, {1, "-2", 3}, {2, "abc", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        document->setSelectedPageNumber(c.from);
        QVInspector* inspector = pane();
        ASSERT_NE(inspector, nullptr);
        type(inspector, "pageSelectField", c.typed);
        EXPECT_EQ(document->selectedPageNumber(), c.expected);
        // The field replaces the typed text with the page actually reached, so "7" reads "3 of 3"
        // afterwards.
        EXPECT_EQ(text(inspector, "pageSelectField"), std::to_string(c.expected) + " of 3");
    }
    // The page already shown: nothing moves and no step is named.
    document->setSelectedPageNumber(2);
    QVInspector* inspector = pane();
    UndoManager* undo = document->undoManager();
    // Emptying the stack first keeps the names of earlier page changes from being taken for a step
    // made by this edit.
    undo->removeAllActions();
    EXPECT_EQ(type(inspector, "pageSelectField", "2"), std::nullopt);
    EXPECT_EQ(document->selectedPageNumber(), 2u);
}

TEST_F(PagePane, TheButtonsMoveThroughThePages) {
    QVInspector* inspector = pane();
    struct Case {
        const char* button;
        unsigned expected;
        // The cases form one walk and cannot be reordered: from page 1 to 3, back to 2, to 1, then
        // on to 2. The flags follow the order used by navigation().
        std::vector<bool> enabled;
    } cases[] = {{"pageSelectLastCell", 3, {true, true, false, false}},
                 {"pageSelectPrevCell", 2, {true, true, true, true}},
                 {"pageSelectFirstCell", 1, {false, false, true, true}},
                 {"pageSelectNextCell", 2, {true, true, true, true}}};
    for (const Case& c : cases) {
        click(inspector, c.button);
        EXPECT_EQ(document->selectedPageNumber(), c.expected) << c.button;
        EXPECT_EQ(navigation(inspector), c.enabled) << c.button;
    }
}

TEST_F(PagePane, EditsRecordOneNamedStepOnlyWhenSomethingChanges) {
    QVInspector* inspector = pane();
    ASSERT_NE(inspector, nullptr);
    struct Case {
        const char* field;
        // A pointer to the getter lets one loop check all four margins, each paired with its own
        // field and undo name.
        float (ZNRPage::*margin)() const;
        const char* undo;
    } margins[] = {{"topMarginField", &ZNRPage::topMargin, "set %@ top margin"},
                   {"bottomMarginField", &ZNRPage::bottomMargin, "set %@ bottom margin"},
                   {"leftMarginField", &ZNRPage::leftMargin, "set %@ left margin"},
                   {"rightMarginField", &ZNRPage::rightMargin, "set %@ right margin"}};
    for (const Case& c : margins) {
        // The first entry has to change the margin, so this relies on no margin being 50 points
        // already. Typing the same value again then has to record nothing.
        EXPECT_EQ(type(inspector, c.field, "50 pt"), named(c.undo)) << c.field;
        EXPECT_FLOAT_EQ((page()->*c.margin)(), 50) << c.field;
        EXPECT_EQ(type(inspector, c.field, "50 pt"), std::nullopt) << c.field << ": unchanged";
        // "nan" and "inf" are no measurement: the field shows the margin again.
        for (const char* bad : {"nan", "inf"}) {
            EXPECT_EQ(type(inspector, c.field, bad), std::nullopt) << c.field << " " << bad;
            EXPECT_FLOAT_EQ((page()->*c.margin)(), 50);
        }
    }

    auto* force = outlet<PopUpButton>(inspector, "pageForcePopUp");
    // Selecting an item in code does not send the action, so it is sent by hand. Both happen
    // inside step(), whose result is the name of the undo step or nullopt when there is none.
    auto chooseForce = [&](long tag) {
        return step([&] {
            force->selectItemWithTag(tag);
            harness.app()->sendAction(force->action(), force->target(), force);
        });
    };
    // This must come before the odd choice, while the page still has the type it started with.
    EXPECT_EQ(chooseForce(ZNRPageForceAny), std::nullopt) << "the type the page has";
    EXPECT_EQ(chooseForce(ZNRPageForceOdd), named("set %@ force type"));
    EXPECT_EQ(page()->pageForceType(), ZNRPageForceOdd);

    // The orientation the page has is still recorded, named with the orientation.
    const std::string portrait = "set " + page()->localizedNameForUndo() + " " +
                                 ZNRPage::orientationDescription(ZNRPageOrientation::Portrait);
    // The size is copied before any change: choosing portrait on a portrait page must leave it
    // alone, and landscape must then swap its width and height.
    const Size size = page()->size();
    EXPECT_EQ(choose(inspector, "orientationMatrix", long(ZNRPageOrientation::Portrait)), portrait);
    EXPECT_EQ(page()->size(), size);
    EXPECT_NE(choose(inspector, "orientationMatrix", long(ZNRPageOrientation::Landscape)), std::nullopt);
    EXPECT_EQ(page()->size(), (Size{size.height, size.width}));
}

TEST_F(PagePane, TheBackgroundWellTakesOnlyAnotherColourAndIsOffWithoutOne) {
    // The colour is cleared before the pane is attached, so the pane reads a page without one. The
    // well then shows white but is disabled, and the page itself still holds no colour.
    page()->setBackgroundColor(nullptr);
    QVInspector* inspector = pane();
    auto* well = outlet<ColorWell>(inspector, "backgroundColourWell");
    ASSERT_NE(well, nullptr);
    ASSERT_EQ(page()->backgroundColor(), nullptr) << "the fixture's page has no background colour";
    EXPECT_FALSE(well->isEnabled());
    EXPECT_TRUE(well->color()->isEqual(Color::whiteColor().get()));

    Ref<Color> red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    page()->setBackgroundColor(red.get());
    // Attaching again makes the pane read the new colour. The well fetched earlier is still the
    // one checked, so the second attachment has to update that same control.
    inspector = pane();
    EXPECT_TRUE(well->isEnabled());
    auto pick = [&](Color* colour) {
        return step([&] {
            well->setColor(colour);
            harness.app()->sendAction(well->action(), well->target(), well);
        });
    };
    // This passes the same object the page holds, so it covers an identical colour, not an equal
    // one created separately.
    EXPECT_EQ(pick(page()->backgroundColor()), std::nullopt) << "the very colour the page holds";
    Ref<Color> blue = Color::colorWithCalibratedRed(0, 0, 1, 1);
    EXPECT_EQ(pick(blue.get()), named("set %@ background color"));
    // The pointers are compared, so the page has to hold the very colour that was picked.
    EXPECT_EQ(page()->backgroundColor(), blue.get());

    // The page has a background colour by now, so the disabled well can only come from the lock
    // and not from a missing colour.
    document->setLocked(true);
    inspector = pane();
    EXPECT_FALSE(well->isEnabled()) << "a locked document";
    EXPECT_FALSE(enabled(inspector, "orientationMatrix"));
}
