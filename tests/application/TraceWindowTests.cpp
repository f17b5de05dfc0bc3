// The controller's trace window and its menu validation.
#include "Quivera/Controller.h"
#include "Quivera/QuiveraApplication.h"

#include "QVKFoundation/KLTTrace.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/TextView.h"
#include "appkit/Window.h"
#include "appkit/WindowController.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/Selector.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace ns;

namespace {

// Drives a fresh Controller in each test and reads the result back from its trace text, its
// window, the log or a menu. Text reaches the trace through traceWithFormat, through the global
// trace facility aimed at the controller, and from commands such as describeGraphics that write
// their own report. The window is made late, so debugWindow() is null until something needs it.
// The trace switch, the user defaults and the main menu are shared by the whole process, so they
// are reset after use.
class TraceWindow : public testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplicationOfClass(QuiveraApplication::classObject());
        harness_ = std::make_unique<AppHarness>();
        controller_ = make<Controller>();
    }
    void TearDown() override {
        // A test that never needed the trace has no window to hide. Tracing is switched off here
        // because TearDown runs even when an assertion ended the test early.
        if (Window* window = controller_->debugWindow()) window->orderOut(nullptr);
        KLTTraceEnable(false);
    }
    bool validates(const char* action) {
        // A throwaway item carrying just the action is enough, as the title plays no part in these
        // checks.
        Ref<MenuItem> item = MenuItem::itemWithTitle("item", SEL(action));
        return controller_->validateMenuItem(item.get());
    }
    std::unique_ptr<AppHarness> harness_;
    // Declared after the harness, so it is destroyed before it.
    Ref<Controller> controller_;
};

TEST_F(TraceWindow, TraceLinesAreStampedAndClearTraceIsEnabledOnlyWithText) {
    EXPECT_FALSE(validates("clearTrace:")) << "no trace window yet";
    controller_->showDebugWindow(nullptr);
    ASSERT_NE(controller_->debugWindow(), nullptr);
    EXPECT_TRUE(controller_->debugWindow()->isVisible());
    EXPECT_FALSE(validates("clearTrace:")) << "an empty trace";
    // The controller's own lines and those of the trace facility, which
    // stamps them itself, carry one stamp each.
    controller_->traceWithFormat("%@ took %d%%", "first", 3);
    KLTTraceSetTarget(controller_.get());
    KLTTraceEnable(true);
    // The percent sign is in the argument, not the format, so it must come through as it is: the
    // line ends in "100%".
    KLTTrace("second %@", String::with("100%").get());
    // The target is global; cleared, it no longer sends later traces to this test's controller.
    KLTTraceSetTarget(nullptr);
    std::string text = controller_->debugText()->string();
    // The match covers the whole text, so a second stamp on a line, a missing newline or an extra
    // line fails it. A stamp looks like 12:34:56:789.
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(\d\d:\d\d:\d\d:\d\d\d first took 3%\n\d\d:\d\d:\d\d:\d\d\d second 100%\n)")))
        << text;
    EXPECT_TRUE(validates("clearTrace:"));
    controller_->clearTrace(nullptr);
    EXPECT_EQ(controller_->debugText()->string(), "");
    EXPECT_FALSE(validates("clearTrace:"));
}

// The first trace makes the trace window without showing it; asked by name,
// the window and its text load the nib too, and a plug-in traces by name.
TEST_F(TraceWindow, TheFirstTraceOrARequestByNameMakesTheWindowWithoutShowingIt) {
    ASSERT_EQ(controller_->debugWindow(), nullptr);
    controller_->traceWithFormat("first %@", "line");
    ASSERT_NE(controller_->debugWindow(), nullptr);
    EXPECT_FALSE(controller_->debugWindow()->isVisible());
    EXPECT_TRUE(std::regex_match(controller_->debugText()->string(), std::regex(R"(\d\d:\d\d:\d\d:\d\d\d first line\n)")))
        << controller_->debugText()->string();

    // The first controller has its window by now, so a new one is needed to see what asking by
    // name does.
    Ref<Controller> other = make<Controller>();
    Ref<Object> byName = other->valueForKey("debugText");
    EXPECT_EQ(byName.get(), other->debugText());
    EXPECT_NE(other->debugWindow(), nullptr) << "the nib loaded for the text asked by name";
    // The string is passed as the format itself, with no arguments, so its "%%" comes out as a
    // single "%".
    other->performSelector(SEL("traceWithFormat:"), String::with("from a plug-in, 100%%").get());
    // The leading space is the one that follows the stamp, and the newline shows that the line was
    // ended.
    EXPECT_NE(other->debugText()->string().find(" from a plug-in, 100%\n"), std::string::npos)
        << other->debugText()->string();
    EXPECT_FALSE(other->debugWindow()->isVisible());
}

// The installed notes are rich text: they arrive as their text, after what
// the trace already holds, once, and bring the window forward.
TEST_F(TraceWindow, ReleaseNotesAreReadAsRichTextIntoTheTrace) {
    // Shown and then hidden, the window exists with a line in it; if it is visible later, the
    // release notes brought it forward.
    controller_->showDebugWindow(nullptr);
    controller_->traceWithFormat("before");
    controller_->debugWindow()->orderOut(nullptr);

    controller_->performSelector(SEL("showReleaseNotes:"), nullptr);
    std::string text = controller_->debugText()->string();
    // The notes follow the earlier line directly, with no stamp of their own.
    EXPECT_NE(text.find(" before\nRecently Done\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Help > Release Notes shows these notes."), std::string::npos) << text;
    EXPECT_EQ(text.find("\\rtf1"), std::string::npos) << "the notes were shown as source";
    EXPECT_TRUE(controller_->debugWindow()->isVisible());
    EXPECT_EQ(controller_->debugWindow()->title(), "Release Notes");
    // Asked again, the notes are not appended a second time.
    controller_->performSelector(SEL("showReleaseNotes:"), nullptr);
    EXPECT_EQ(controller_->debugText()->string(), text);
    // One window serves both uses, so showing the trace has to set the title back.
    controller_->showDebugWindow(nullptr);
    EXPECT_EQ(controller_->debugWindow()->title(), "Trace");
}

TEST_F(TraceWindow, ToggleTraceFlipsTracingAndItsItemShowsIt) {
    // toggleTrace only flips the switch, so the test needs a known start.
    KLTTraceEnable(false);
    Ref<MenuItem> item = MenuItem::itemWithTitle("Trace", SEL("toggleTrace:"));
    controller_->toggleTrace(nullptr);
    EXPECT_TRUE(KLTTraceEnabled());
    EXPECT_TRUE(controller_->validateMenuItem(item.get()));
    EXPECT_EQ(item->state(), OnState);
    controller_->toggleTrace(nullptr);
    // Called for its side effect: validating is what copies the switch into the item's state,
    // which would otherwise still be on.
    controller_->validateMenuItem(item.get());
    EXPECT_EQ(item->state(), OffState);
}

TEST_F(TraceWindow, DescribeGraphicsWithoutADocumentNamesTheStyleClasses) {
    EXPECT_FALSE(validates("describeGraphics:"));
    // The disabled item does not stop a direct call: the method still reports, and makes and shows
    // the window itself.
    controller_->describeGraphics(nullptr);
    ASSERT_NE(controller_->debugText(), nullptr);
    // The exact comparison also shows that this report carries no stamp, unlike traced lines.
    EXPECT_EQ(controller_->debugText()->string(),
              "\nNo current Document\nZNRGraphicLineStyle\nZNRGraphicFillStyle\nZNRSimpleShadow\n");
    EXPECT_TRUE(controller_->debugWindow()->isVisible());
}

// With the developer's default on, the description also tells the undo
// stacks of text editing: the window's own once it has one, else its first
// responder's (none here), never making one just to describe it.
TEST_F(TraceWindow, DescribeGraphicsOfADocumentTellsItsTextUndoStacksWhenAsked) {
    ZNRDocument* document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
        ZNRDocument::defaultDocumentType(), true);
    ASSERT_TRUE(document);
    // The events of opening have to be handled before the document is expected to be the current
    // one, which the description depends on.
    harness_->runUntilIdle();
    ASSERT_EQ(ZNRDocumentController::sharedDocumentController()->currentDocument(), document);
    auto* window = dynamicCast<QVDocumentWindow>(document->windowControllers().front()->window());
    ASSERT_TRUE(window);
    EXPECT_TRUE(validates("describeGraphics:"));
    // The trace is cleared before each description, so a search cannot find text left by an
    // earlier one.
    auto described = [&] {
        controller_->clearTrace(nullptr);
        controller_->describeGraphics(nullptr);
        return controller_->debugText()->string();
    };
    std::string plain = described();
    EXPECT_EQ(plain.find("undoManager_"), std::string::npos) << plain;
    // The match stops at 0x because the address differs from run to run.
    EXPECT_NE(plain.find("\nfirstResponder ZNRDocument 0x"), std::string::npos) << plain;

    UserDefaults::standardUserDefaults()->setBoolForKey(true, "ZNRDebugDescribeUndoManager");
    window->makeFirstResponder(nullptr);
    std::string withoutEditing = described();
    // Checked after the description ran with the default on: it must have reported without making
    // the undo manager.
    EXPECT_EQ(window->editTextUndoManagerCreating(false), nullptr);
    UndoManager* text = window->editTextUndoManagerCreating(true);
    text->beginUndoGrouping();
    // The empty block is enough, since nothing is undone here; the action name on the closed group
    // is what the description should show.
    text->registerUndoWithTarget(document, [] {});
    text->setActionName("Typing");
    text->endUndoGrouping();
    std::string editing = described();
    // Everything needed is in strings by now, so the default is removed and the document closed
    // before the checks, where a failed assertion would leave the test.
    UserDefaults::standardUserDefaults()->removeObjectForKey("ZNRDebugDescribeUndoManager");
    document->close();

    EXPECT_NE(withoutEditing.find("\nundoManager_textView "), std::string::npos) << withoutEditing;
    std::size_t line = editing.find("\nundoManager_text {");
    ASSERT_NE(line, std::string::npos) << editing;
    // Cut at the undo line, so "Typing" has to appear from there on and not earlier in the
    // description.
    std::string stacks = editing.substr(line);
    EXPECT_NE(stacks.find("Typing"), std::string::npos) << stacks;
    EXPECT_LT(line, editing.find("\nfirstResponder ZNRDocument")) << editing;
    EXPECT_NE(editing.find("ZNRGraphicLineStyle\nZNRGraphicFillStyle\nZNRSimpleShadow\n"), std::string::npos);
}

// The dump of localisations: the languages first, then the frameworks, then
// the other bundles (the main one among them); a bundle with no .lproj
// folders shows "-- none --" twice.
TEST_F(TraceWindow, TheLocalisationDumpNamesEveryLoadedBundleFrameworksFirst) {
    UserDefaults::standardUserDefaults()->setObjectForKey(Array::withStrings({"fr", "en"}).get(),
                                                          "AppleLanguages");
    // In place before the dump runs, as its output goes to the log and not to the trace.
    LogCapture log;
    controller_->doI18NDebug();
    UserDefaults::standardUserDefaults()->removeObjectForKey("AppleLanguages");
    const std::vector<std::string>& lines = log.messages();
    std::vector<Bundle*> frameworks = Bundle::allFrameworks(), bundles = Bundle::allBundles();
    // One line for the languages and one for each bundle: 2 frameworks and 3 other bundles make 6.
    // Asserted, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 1 + frameworks.size() + bundles.size());
    EXPECT_EQ(lines[0], "AppleLanguages = " + Array::withStrings({"fr", "en"})->description());
    auto nameOf = [](Bundle* bundle) {
        // A bundle without an identifier is named by its path.
        return bundle->bundleIdentifier().empty() ? bundle->bundlePath() : bundle->bundleIdentifier();
    };
    for (std::size_t i = 0; i < frameworks.size(); ++i)
        EXPECT_TRUE(lines[1 + i].starts_with(nameOf(frameworks[i]) + " Dev = ")) << lines[1 + i];
    Bundle* main = Bundle::mainBundle();
    // With 2 frameworks and the main bundle first among the others, this is 1 + 2 + 0 = 3. Were
    // the main bundle absent, find would give the end and the index would equal the line count,
    // which the next assertion catches.
    std::size_t at = 1 + frameworks.size() +
                     (std::find(bundles.begin(), bundles.end(), main) - bundles.begin());
    ASSERT_LT(at, lines.size());
    EXPECT_TRUE(lines[at].starts_with(nameOf(main) + " Dev = ")) << lines[at];
    std::string localizations = main->localizations().empty()
                                    ? ", Loc = -- none -- Pref = -- none --"
                                    : ", Loc = " + Array::withStrings(main->localizations())->description() +
                                          " Pref = " +
                                          Array::withStrings(main->preferredLocalizations())->description();
    EXPECT_TRUE(lines[at].ends_with(localizations)) << lines[at];
}

// The two text switches go into a "Text" submenu when the main menu has
// one; without it the log says so and no menu changes.
TEST_F(TraceWindow, ExtendTextMenuAddsTheTwoSwitchesToTheTextMenuOnly) {
    Application* app = Application::sharedApplication();
    // Held in a Ref so that the old menu outlives its replacement and can be put back at the end.
    Ref<Object> savedMenu(app->mainMenu());
    for (bool hasText : {true, false}) {
        Ref<Menu> mainMenu = Menu::menuWithTitle("Main");
        Ref<Menu> other = Menu::menuWithTitle("Format");
        mainMenu->addItemWithTitle("Format", SEL{}, "")->setSubmenu(other.get());
        Ref<Menu> text = Menu::menuWithTitle("Text");
        // The item already there shows that the switches are appended: they must land at 1 and 2,
        // after it.
        text->addItemWithTitle("Align Left", SEL("alignLeft:"), "{");
        // Without this the Text menu exists but hangs from no main menu, so it must keep its
        // single item.
        if (hasText) mainMenu->addItemWithTitle("Text", SEL{}, "")->setSubmenu(text.get());
        app->setMainMenu(mainMenu.get());
        // Made anew on each pass, so the messages belong to that pass alone.
        LogCapture log;
        controller_->extendTextMenu();
        EXPECT_EQ(other->numberOfItems(), 0) << hasText;
        if (!hasText) {
            EXPECT_EQ(log.messages(), (std::vector<std::string>{"Can't find submenu Text to extendTextMenu"}));
            EXPECT_EQ(text->numberOfItems(), 1);
            continue;
        }
        EXPECT_TRUE(log.messages().empty());
        ASSERT_EQ(text->numberOfItems(), 3);
        EXPECT_EQ(text->itemAtIndex(1)->title(), "Invisible characters");
        EXPECT_EQ(text->itemAtIndex(1)->action(), SEL("toggleShowsInvisibleCharacters:"));
        EXPECT_EQ(text->itemAtIndex(2)->title(), "Control characters");
        EXPECT_EQ(text->itemAtIndex(2)->action(), SEL("toggleShowsControlCharacters:"));
        for (int i : {1, 2})
            EXPECT_EQ(text->itemAtIndex(i)->keyEquivalent(), "");
    }
    app->setMainMenu(savedMenu.get());
}

} // namespace
