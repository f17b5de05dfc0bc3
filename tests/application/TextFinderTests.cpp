// The program's find panel controller: where Find Next and Previous search
// (the text being edited, else the front window's controller), the panel
// always opened with its replace part, the Find items enabled when there is
// something to search, and the Edit menu's find and spelling items.
#include "Quivera/MainMenu.h"
#include "Quivera/QVTextFinder.h"
#include "Quivera/QuiveraApplication.h"

#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ns;

namespace {

// A window controller that searches on its own, as a document window's does.
class SearchingController : public WindowController {
    NS_OBJECT(SearchingController, WindowController)
    static void describeClass(ClassBuilder<SearchingController>& b) {
        // This class is local to the test, so the finder knows nothing of it; registering find:
        // ties the selector to this method.
        b.method("find:", &SearchingController::find);
    }

public:
    bool find(bool forwards) {
        directions.push_back(forwards);
        return answer;
    }
    std::vector<bool> directions;
    // False stands for a document without a further match.
    bool answer = true;

protected:
    SearchingController() = default;
};

// Each test starts with the program's application and finder, and with "cat" as the string to
// find. The application's class is settled before the harness is made, and the finder is asked for
// after both.
class TextFinderRouting : public testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplicationOfClass(QuiveraApplication::classObject());
        harness = std::make_unique<AppHarness>();
        finder = QVTextFinder::sharedInstance();
        ASSERT_TRUE(finder) << "asked first, the finder is the program's";
        finder->findPanel();
        finder->findTextField()->setStringValue("cat");
    }
    // A main window whose first responder is a text view holding `text`.
    Ref<Window> windowWithText(const std::string& text, TextView** view) {
        // The text view is handed out as a plain pointer; once made goes out of scope the window's
        // view tree is what holds it, so a caller must keep the returned window while using it.
        Ref<Window> window = harness->showWindow({{0, 0}, {300, 200}});
        Ref<TextView> made = TextView::withFrame({{0, 0}, {300, 200}});
        made->setString(text);
        window->contentView()->addSubview(made.get());
        window->makeFirstResponder(made.get());
        window->makeMainWindow();
        *view = made.get();
        return window;
    }

    std::unique_ptr<AppHarness> harness;
    QVTextFinder* finder = nullptr;
};

NS_DEFINE_CLASS_UNLISTED(SearchingController)

TEST_F(TextFinderRouting, TextBeingEditedIsSearchedElseTheMainWindowsControllerWithTheSameDirection) {
    TextView* view = nullptr;
    // The matches start at 2 and 12: "a " takes 0 and 1, the first cat 2 to 4, and " and a " 5 to
    // 11.
    Ref<Window> plain = windowWithText("a cat and a cat", &view);
    view->setSelectedRange({0, 0});
    finder->findNext(nullptr);
    EXPECT_EQ(view->selectedRange().location, 2u);
    finder->findNext(nullptr);
    EXPECT_EQ(view->selectedRange().location, 12u);
    finder->findPrevious(nullptr);
    EXPECT_EQ(view->selectedRange().location, 2u);

    Ref<SearchingController> controller = make<SearchingController>();
    Ref<Window> document = harness->showWindow({{0, 0}, {300, 200}});
    controller->setWindow(document.get());
    document->makeMainWindow();
    // With the window as its own first responder no text is being edited in it, so the search has
    // to fall to the controller; the text view in the other window, no longer main, must be left
    // out.
    document->makeFirstResponder(document.get());
    finder->findNext(nullptr);
    finder->findPrevious(nullptr);
    EXPECT_EQ(controller->directions, (std::vector<bool>{true, false}));
    controller->answer = false;
    EXPECT_FALSE(finder->find(true));
    auto item = make<MenuItem>("Find Next", SEL("performFindPanelAction:"), "");
    // The controller has just answered false, yet the item stays enabled: it depends on having a
    // place to search, not on the last result.
    EXPECT_TRUE(finder->validateMenuItem(item.get())) << "there is something to search";

    // A text edited in the document's window is searched first, from its
    // selection to its end; past its last match the controller goes on.
    controller->directions.clear();
    Ref<TextView> edited = TextView::withFrame({{0, 0}, {300, 200}});
    edited->setString("one cat, two cat");
    document->contentView()->addSubview(edited.get());
    document->makeFirstResponder(edited.get());
    edited->setSelectedRange({0, 0});
    EXPECT_TRUE(finder->find(true));
    EXPECT_EQ(edited->selectedRange().location, 4u);
    EXPECT_TRUE(finder->find(true));
    EXPECT_EQ(edited->selectedRange().location, 13u);
    EXPECT_TRUE(controller->directions.empty()) << "the edited text held both matches";
    // The controller's answer is still false from above, so what counts is the recorded direction
    // and that the selection stays at 13 instead of wrapping to 4.
    finder->find(true);
    EXPECT_EQ(controller->directions, (std::vector<bool>{true})) << "no third match: on to the document";
    EXPECT_EQ(edited->selectedRange().location, 13u);

    // Both places to search are taken away: the controller loses its window and neither window
    // stays main. The assertion makes sure of that before find is asked.
    controller->setWindow(nullptr);
    plain->orderOut(nullptr);
    document->orderOut(nullptr);
    ASSERT_EQ(harness->app()->mainWindow(), nullptr);
    EXPECT_FALSE(finder->find(true)) << "nothing to search in";
    EXPECT_FALSE(finder->validateMenuItem(item.get()));
}

TEST_F(TextFinderRouting, ReturnTypedInTheFindFieldSearchesForWhatWasTyped) {
    Ref<SearchingController> controller = make<SearchingController>();
    Ref<Window> document = harness->showWindow({{0, 0}, {300, 200}});
    controller->setWindow(document.get());
    document->makeMainWindow();
    // SetUp left "cat" here; emptied, the field ends up with just the typed letters.
    finder->findTextField()->setStringValue("");
    finder->orderFrontFindPanel(nullptr);
    Panel* panel = finder->findPanel();
    TextField* field = finder->findTextField();
    // Converting to a null view gives window coordinates, and the click goes to the middle of that
    // rectangle.
    Rect frame = field->convertRectToView(field->bounds(), nullptr);
    harness->click(panel, {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    harness->typeText(panel, "dog");
    harness->typeKey(panel, U'\r');
    EXPECT_EQ(finder->findString(), "dog");
    // One entry: typing the three letters started no search, Return started one, forwards.
    EXPECT_EQ(controller->directions, (std::vector<bool>{true}));
    controller->setWindow(nullptr);
}

TEST_F(TextFinderRouting, ThePanelOpensWithItsReplacePartFromTheFinderAndFromTheApplication) {
    for (bool fromApplication : {false, true}) {
        SCOPED_TRACE(fromApplication ? "the application" : "the finder");
        // Hidden again on each pass, so that the second route cannot succeed on the panel the
        // first one opened.
        finder->findPanel()->orderOut(nullptr);
        if (fromApplication)
            harness->app()->sendAction(SEL("orderFrontFindPanel:"), nullptr, nullptr);
        else
            finder->orderFrontFindPanel(nullptr);
        EXPECT_TRUE(finder->findPanel()->isVisible());
        // While a field is being edited the first responder is its field editor, so the panel's
        // responder is compared with that and not with the field.
        EXPECT_EQ(finder->findPanel()->firstResponder(), finder->findTextField()->currentEditor())
            << "the find field takes the typing";
        EXPECT_TRUE(finder->replaceTextField()->window() == finder->findPanel()) << "the replace part is shown";
    }
}

TEST_F(TextFinderRouting, TheEditMenuHasTheFindAndSpellingItemsWithTheirKeysAndActionNumbers) {
    QuiveraRegisterMainMenuNib();
    ASSERT_TRUE(Nib::loadNibNamed("MainMenu", harness->app()));
    Menu* edit = dynamicCast<Menu>(harness->app()->mainMenu())->itemWithTitle("Edit")->submenu();
    ASSERT_NE(edit, nullptr);
    struct Item {
        const char* title;
        const char* action;
        const char* key;
        long tag;
    };
    // The four find items share one action, so the tag tells them apart: 2 is next, 3 previous.
    // Upper-case K means the key with Shift, which keeps it distinct from Find Next's k.
    const Item items[] = {
        {"Find...", "performFindPanelAction:", "f", 1},
        {"Find Next", "performFindPanelAction:", "k", 2},
        {"Find Previous", "performFindPanelAction:", "K", 3},
        {"Use Selection for Find", "performFindPanelAction:", "e", 7},
        {"Spelling...", "showGuessPanel:", ":", 0},
        {"Check Spelling", "checkSpelling:", ";", 0},
    };
    for (const Item& expected : items) {
        SCOPED_TRACE(expected.title);
        MenuItem* item = edit->itemWithTitle(expected.title);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->action(), SEL(expected.action));
        EXPECT_EQ(item->keyEquivalent(), expected.key);
        EXPECT_EQ(item->tag(), expected.tag);
    }
}

} // namespace
