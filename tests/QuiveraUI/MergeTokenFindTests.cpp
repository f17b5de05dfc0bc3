// The merge-token palette's Find: the find panel opens for the source's
// browser, which then takes Find Next and Previous for its tokens until the
// panel is opened for something else.
#include "MergeTokenFixture.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QVKApplication/text/KLTTextFinder.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Cell.h"
#include "appkit/MenuItem.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"

using namespace ns;

using MergeTokenFind = MergeTokenPaletteFixture;

// Walks from the palette's Find button to the finder's own commands and then to the Edit menu's
// path, which must all move the same browser selection.
TEST_F(MergeTokenFind, FindOpensThePanelForTheBrowserWhichFindsTokensByNameUntilThePanelOpensElsewhere) {
    auto source = add("Tokens", 0);
    source->given = {namedToken("Zip"), namedToken("City"), namedToken("Name"), namedToken("Country")};
    manager->showMergeTokenPanel(nullptr);
    update();
    // The button's enabled state is worked out in the panel's update(), so it has to run before
    // the state is read.
    panel->update();
    ASSERT_TRUE(panel->findButton()->isEnabled());
    harness.app()->sendAction(panel->findButton()->action(), panel->findButton()->target(),
                              panel->findButton());
    harness.runUntilIdle();

    KLTTextFinder* finder = KLTTextFinder::sharedInstance();
    auto* browser = dynamicCast<QVMergeTokenBrowser>(source->browser());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(finder->findPanel()->isVisible());
    EXPECT_EQ(finder->searchClient(), browser);
    auto selected = [&] {
        Cell* cell = browser->selectedCell();
        return cell ? cell->stringValue() : std::string("(none)");
    };
    struct Step {
        const char* typed;
        const char* action;
        const char* expected;
        int beeps;
    };
    // The steps build on each other. The sorted list is City, Country, Name, Zip: "c" finds City,
    // then Country, wraps to City, and going back wraps to Country. "NAME" matches whatever the
    // case. "Street" is nowhere, so Name stays selected and there is one beep.
    const Step steps[] = {
        {"c", "findNext:", "City", 0},    {"c", "findNext:", "Country", 0},
        {"c", "findNext:", "City", 0},    {"c", "findPrevious:", "Country", 0},
        {"NAME", "findNext:", "Name", 0}, {"Street", "findNext:", "Name", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + " " + step.action);
        finder->findTextField()->setStringValue(step.typed);
        // The counter is a running total, so each step compares the difference.
        int beeps = BeepCount();
        finder->performSelector(step.action, nullptr);
        EXPECT_EQ(selected(), step.expected);
        EXPECT_EQ(BeepCount() - beeps, step.beeps);
    }

    Ref<MenuItem> findNextItem = make<MenuItem>("Find Next", SEL("performFindPanelAction:"), "");
    // In AppKit's find panel actions, tag 2 stands for Find Next. The action reads the tag, not
    // the item's title.
    findNextItem->setTag(2);
    finder->findTextField()->setStringValue("zip");
    browser->performFindPanelAction(findNextItem.get());
    EXPECT_EQ(selected(), "Zip") << "the Edit menu's Find Next while the browser is first responder";

    finder->orderFrontFindPanel(nullptr);
    EXPECT_EQ(finder->searchClient(), nullptr) << "opened for the text being edited, not the tokens";
}
