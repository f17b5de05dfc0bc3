// Every item of the real program's menu bar and of a document window's
// toolbar sends an action that some receiver answers: its target, or the
// responder chain of the launched program's document window (whether the
// item is enabled now is another question). A misspelt action, or a category
// that no longer registers, leaves an item that nothing answers.
#include "Quivera/MainMenu.h"
#include "Quivera/QuiveraApplication.h"

#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "appkit/Toolbar.h"
#include "appkit/ToolbarItem.h"
#include "appkit/Window.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ns;

namespace {

// "File > Save As…" for the item's place in the menu bar.
void collectUnansweredMenuItems(Application* app, Menu* menu, const std::string& path, std::vector<std::string>& unanswered,
                                int& checked) {
    for (const Ref<MenuItem>& item : menu->items()) {
        if (item->isSeparatorItem()) continue;
        const std::string place = path + item->title();
        if (Menu* submenu = item->submenu()) {
            collectUnansweredMenuItems(app, submenu, place + " > ", unanswered, checked);
            continue;
        }
        if (item->action().isNull()) continue;
        // The program has no help book yet, so nothing shows help.
        if (item->action() == SEL("showHelp:")) continue;
        ++checked;
        if (!app->targetForAction(item->action(), item->target(), item.get()))
            unanswered.push_back(place + " (" + item->action().name() + ")");
    }
}

TEST(MenuActionReach, EveryMenuAndToolbarItemOfTheProgramReachesAReceiver) {
    Application::sharedApplicationOfClass(QuiveraApplication::classObject());
    AppHarness harness;
    QuiveraRegisterMainMenuNib();
    ASSERT_TRUE(Nib::loadNibNamed("MainMenu", harness.app()));
    // The launch opens an untitled document: its window is key, its page editor first responder.
    harness.app()->finishLaunching();
    harness.runUntilIdle();
    Window* window = harness.app()->mainWindow();
    ASSERT_NE(window, nullptr) << "the launch opened no document window";
    window->makeKeyAndOrderFront(nullptr);
    harness.runUntilIdle();

    std::vector<std::string> unanswered;
    int checked = 0;
    auto* bar = dynamicCast<Menu>(harness.app()->mainMenu());
    ASSERT_NE(bar, nullptr);
    collectUnansweredMenuItems(harness.app(), bar, "", unanswered, checked);
    EXPECT_GT(checked, 50) << "the menu bar lost its items";

    Toolbar* toolbar = window->toolbar();
    ASSERT_NE(toolbar, nullptr);
    int toolbarChecked = 0;
    for (const Ref<ToolbarItem>& item : toolbar->items()) {
        if (item->action().isNull()) continue;
        ++toolbarChecked;
        if (!harness.app()->targetForAction(item->action(), item->target(), item.get()))
            unanswered.push_back("toolbar " + item->itemIdentifier() + " (" + item->action().name() + ")");
    }
    EXPECT_GT(toolbarChecked, 3) << "the toolbar lost its items";
    for (const std::string& item : unanswered) ADD_FAILURE() << "nothing answers " << item;
}

} // namespace
