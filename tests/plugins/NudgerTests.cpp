// The printing-offset nudger: its Tools menu item, nudges and typed values
// with their undo names, and Escape in its fields.
#include "support/AppHarness.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/units/ZNRMeasurementUnit.h"
#include "appkit/Application.h"
#include "appkit/Button.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Panel.h"
#include "appkit/TextField.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Log.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// Loads the bundle on demand and hands back its principal class. A bundle that is missing or will
// not load is recorded as a test failure instead of being thrown, so the caller gets null and has
// to check for it.
Class* nudgerPluginClass() {
    Bundle* bundle = Bundle::bundleWithPath(QUIVERA_NUDGER_PLUGIN);
    std::string error;
    if (!bundle || !bundle->load(&error)) {
        ADD_FAILURE() << "cannot load the nudger: " << error;
        return nullptr;
    }
    return bundle->principalClass();
}

// A main menu of the given titles, each with an empty submenu.
Ref<Menu> nudgerMenuBar(std::initializer_list<const char*> titles) {
    Ref<Menu> bar = Menu::menuWithTitle("MainMenu");
    for (const char* title : titles) {
        Ref<MenuItem> item = MenuItem::itemWithTitle(title);
        bar->addItem(item.get());
        bar->setSubmenuForItem(Menu::menuWithTitle(title).get(), item.get());
    }
    return bar;
}

// A null menu gives an empty list, since the pointer is tested in the loop condition ahead of
// numberOfItems().
std::vector<std::string> nudgerMenuTitles(Menu* menu) {
    std::vector<std::string> titles;
    for (long i = 0; menu && i < menu->numberOfItems(); ++i) titles.push_back(menu->itemAtIndex(i)->title());
    return titles;
}

// What a test adds to the classes that exist when it starts is taken back
// when it ends, the application's showNudger: among them: the bundle loads
// before the first test, when the suite is to run.
class NudgerBundleEnvironment : public ::testing::Environment {
    void SetUp() override {
        const ::testing::UnitTest* tests = ::testing::UnitTest::GetInstance();
        for (int i = 0; i < tests->total_test_suite_count(); ++i) {
            const ::testing::TestSuite* suite = tests->GetTestSuite(i);
            // The count to run is zero when a filter leaves the suite out, so a run of other tests
            // does not load the plug-in here. The load's result is ignored because
            // nudgerPluginClass() loads again and reports the error inside a test.
            if (std::string(suite->name()) == "Nudger" && suite->test_to_run_count() > 0) {
                Bundle* bundle = Bundle::bundleWithPath(QUIVERA_NUDGER_PLUGIN);
                if (bundle) bundle->load(nullptr);
            }
        }
    }
};
// Registering from a namespace-scope initialiser puts the environment in place before the tests
// run. GoogleTest owns the object from then on and deletes it, so nothing here may.
[[maybe_unused]] const ::testing::Environment* const nudgerBundleEnvironment =
    ::testing::AddGlobalTestEnvironment(new NudgerBundleEnvironment);

} // namespace

// The harness is declared first, so it is built before the document and destroyed after it. The
// nudger pointer stays null until open() or a test sets it.
struct Nudger : ::testing::Test {
    AppHarness harness;
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Object* nudger = nullptr;

    Nudger() {
        // The offset belongs to the class, not to this document, so each test starts it from zero.
        // Expected results such as {-2, 4} count from there.
        ZNRDocument::setPrintingOffsetDefault({0, 0});
        document->addPage();
        document->setSelectedPage(document->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        // Without grouping by event a test can open and close undo groups by hand, as the arrow
        // test does. A test that needs a step for each turn of the loop switches the grouping back
        // on.
        document->undoManager()->setGroupsByEvent(false);
    }
    // The class is looked up by name, so the bundle has to be loaded first. The result is null
    // when either the load or the lookup fails.
    Object* shared() {
        if (!nudgerPluginClass()) return nullptr;
        Class* cls = Class::named("ZNRNudger");
        return cls ? cls->performSelector(SEL("sharedNudger")).get() : nullptr;
    }
    template <class T>
    T* outlet(const char* key) const {
        // Reads the nudger's outlet by key and does not check the nudger itself, so open() or
        // shared() must have filled in the pointer beforehand.
        return dynamicCast<T>(nudger->valueForKey(key).get());
    }
    Point offset() const { return ZNRDocument::printingOffsetDefault(); }
    // Expected text is built in whatever unit is the default, so the comparisons do not depend on
    // one unit setting.
    std::string shown(float points) const {
        return ZNRMeasurementUnit::stringFromMeasurementUnitName(points, ZNRMeasurementUnit::defaultMeasurementUnitName());
    }
    // Opens the panel as the Tools menu item does.
    Panel* open() {
        // Fetching the nudger first makes sure the plug-in is loaded before the action is sent.
        // With a null target the application has to find the receiver itself, as it does for the
        // menu item, whose target is null too.
        nudger = shared();
        if (!nudger) return nullptr;
        EXPECT_TRUE(harness.app()->sendAction(SEL("showNudger:"), nullptr, nullptr));
        return dynamicCast<Panel>(nudger->performSelector(SEL("nudgerPanel")).get());
    }
};

// First in the file: the plug-in's class is set up once per process, when its bundle loads.
TEST_F(Nudger, TheToolsMenuGetsItsItemOneTurnAfterLoading) {
    Ref<Menu> bar = nudgerMenuBar({"File", "Tools", "Window"});
    // The bar has to be in place before the event loop runs, because the item is added on a later
    // turn and not during the load: the Tools submenu is still empty before runUntilIdle() and
    // holds one item after it.
    harness.app()->setMainMenu(bar.get());
    ASSERT_NE(nudgerPluginClass(), nullptr);
    Menu* tools = bar->itemWithTitle("Tools")->submenu();
    EXPECT_TRUE(nudgerMenuTitles(tools).empty()) << "nothing before the next turn of the event loop";
    harness.runUntilIdle();
    ASSERT_EQ(nudgerMenuTitles(tools), (std::vector<std::string>{"Printing Offset..."}));
    MenuItem* item = tools->itemAtIndex(0);
    EXPECT_EQ(item->action(), SEL("showNudger:"));
    EXPECT_EQ(item->target(), nullptr);
    EXPECT_EQ(item->keyEquivalent(), "");

    // Choosing it opens the panel showing the offset.
    ZNRDocument::setPrintingOffsetDefault({3, -2});
    harness.app()->sendAction(item->action(), item->target(), item);
    nudger = shared();
    auto* panel = dynamicCast<Panel>(nudger->performSelector(SEL("nudgerPanel")).get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->becomesKeyOnlyIfNeeded()) << "clicks leave the keyboard with the document";
    EXPECT_EQ(outlet<TextField>("printingOffsetHTextField")->stringValue(), shown(3));
    EXPECT_EQ(outlet<TextField>("printingOffsetVTextField")->stringValue(), shown(-2));
}

TEST_F(Nudger, WithoutAToolsMenuNothingIsAddedOrReported) {
    Ref<Menu> bar = nudgerMenuBar({"File", "Window"});
    harness.app()->setMainMenu(bar.get());
    Class* plugin = nudgerPluginClass();
    ASSERT_NE(plugin, nullptr);
    // Capturing starts once the class is loaded, so messages from the load itself are not counted
    // against the menu code.
    LogCapture log;
    // The selector is sent directly because loading again would not repeat the class's one-time
    // setup.
    plugin->performSelector(SEL("addMenuItemToToolMenu"));
    harness.runUntilIdle();
    EXPECT_EQ(plugin->performSelector(SEL("toolsMenu")).get(), nullptr);
    for (const char* title : {"File", "Window"})
        EXPECT_TRUE(nudgerMenuTitles(bar->itemWithTitle(title)->submenu()).empty()) << title;
    EXPECT_EQ(bar->numberOfItems(), 2);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(Nudger, ArrowsMoveByOnePointWithoutBoundsAndNameEachStep) {
    ASSERT_NE(open(), nullptr);
    struct Case {
        const char* button;
        int times;
        const char* undo;
    } cases[] = {{"nudgeUp", 4, "move printing offset up"}, {"nudgeLeft", 2, "move printing offset left"}};
    UndoManager* undo = document->undoManager();
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) {
            // A named step of the document, so the name the nudge gives shows.
            undo->beginUndoGrouping();
            undo->registerUndoWithTarget(document.get(), [] {});
            outlet<Button>(c.button)->performClick(nullptr);
            undo->endUndoGrouping();
            // The name is read once the group has closed, so it is that of the finished step, and
            // it is checked after each click, not just after the last.
            EXPECT_EQ(undo->undoActionName(), c.undo) << c.button;
        }
    }
    EXPECT_EQ(offset(), (Point{-2, 4}));
    EXPECT_EQ(outlet<TextField>("printingOffsetHTextField")->stringValue(), shown(-2));
    EXPECT_EQ(outlet<TextField>("printingOffsetVTextField")->stringValue(), shown(4));

    ZNRDocument::setPrintingOffsetDefault({0, -10000});
    // One step down from -10000 gives -10001 and one step right from 0 gives 1, so even an offset
    // this large is not clamped.
    outlet<Button>("nudgeDown")->performClick(nullptr);
    outlet<Button>("nudgeRight")->performClick(nullptr);
    EXPECT_EQ(offset(), (Point{1, -10001}));
}

TEST_F(Nudger, ANudgeInALaterTurnLeavesTheLastStepItsName) {
    ASSERT_NE(open(), nullptr);
    UndoManager* undo = document->undoManager();
    undo->setGroupsByEvent(true);
    Ref<ZNRRectangle> shape = make<ZNRRectangle>();
    shape->setBounds({{10, 10}, {20, 20}});
    document->pageAtIndex(0)->addGraphic(shape.get());
    // Running the loop ends the step that added the shape, and clearing the stack afterwards
    // leaves the move below as the only step whose name can show.
    harness.runUntilIdle();
    undo->removeAllActions();
    shape->setOrigin({40, 40});
    undo->setActionName("move");
    // This turn closes the "move" step. Without it the nudge would fall into the same event group
    // and could rename it.
    harness.runUntilIdle();
    outlet<Button>("nudgeUp")->performClick(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(offset(), (Point{0, 1}));
    EXPECT_EQ(undo->undoActionName(), "move") << "the nudge registers no step of its own";
}

TEST_F(Nudger, TypedValuesAreReadInTheDefaultUnit) {
    ASSERT_NE(open(), nullptr);
    auto* h = outlet<TextField>("printingOffsetHTextField");
    auto* v = outlet<TextField>("printingOffsetVTextField");
    // Setting the text does not send the field's action, so the action is sent by hand to the
    // field's own target, as finishing an edit would do.
    auto typeInto = [&](TextField* field, const std::string& text) {
        field->setStringValue(text);
        harness.app()->sendAction(field->action(), field->target(), field);
    };
    // The typed text names its unit, so 72 and -36 points result whatever the default unit is. The
    // field then shows the value in the default unit.
    typeInto(h, "72 pt");
    typeInto(v, "-36 pt");
    EXPECT_EQ(offset(), (Point{72, -36}));
    EXPECT_EQ(h->stringValue(), shown(72));
    // Text that is no measurement changes nothing; the fields show the offset again.
    for (const char* bad : {"nan", "inf", "sideways"}) {
        typeInto(h, bad);
        EXPECT_EQ(offset(), (Point{72, -36})) << bad;
        EXPECT_EQ(h->stringValue(), shown(72)) << bad;
    }

    // With no document open the offset still changes.
    ZNRDocumentController::sharedDocumentController()->removeDocument(document.get());
    typeInto(v, "1 pt");
    // Only the vertical field was typed into, so the horizontal offset keeps the 72 set earlier.
    EXPECT_EQ(offset(), (Point{72, 1}));
}

TEST_F(Nudger, EscapeWhileTypingKeepsTheOldValueThenGoesToThePanel) {
    Panel* panel = open();
    ASSERT_NE(panel, nullptr);
    auto* h = outlet<TextField>("printingOffsetHTextField");
    // The field must start at the text for zero, so that finding the same text after Escape shows
    // that the typed 99 was dropped.
    ASSERT_EQ(h->stringValue(), shown(0));
    ASSERT_TRUE(panel->makeFirstResponder(h));
    harness.typeText(panel, "99");
    // The typed text is still being edited and has not been sent as an action, so cancelling ends
    // the editing and leaves the offset alone.
    panel->doCommandBySelector(SEL("cancelOperation:"));
    EXPECT_EQ(panel->firstResponder(), panel) << "the editing ended";
    EXPECT_EQ(offset(), (Point{0, 0}));
    EXPECT_EQ(h->stringValue(), shown(0));

    // With the editing over, the panel itself is first responder, so the same command now takes
    // another path. The count is read beforehand because only the increase matters.
    const int beeps = BeepCount();
    panel->doCommandBySelector(SEL("cancelOperation:"));
    EXPECT_EQ(BeepCount(), beeps + 1) << "the panel's own handling: nothing takes the command";
    panel->doCommandBySelector(SEL());
    EXPECT_EQ(BeepCount(), beeps + 1) << "a null command is ignored";
}
