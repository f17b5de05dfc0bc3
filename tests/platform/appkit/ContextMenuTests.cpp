// Context menus: which presses open one, validation of its items, choosing
// by mouse and keyboard, leaving it, and its owner going away while it shows.
#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/Screen.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Offers a context menu whose actions it takes itself; "Paste" is enabled
// only while `canPaste` holds. Left presses that reach it are counted.
class MenuOwnerView : public ns::View {
    NS_OBJECT(MenuOwnerView, ns::View)
    static void describeClass(ns::ClassBuilder<MenuOwnerView>& b) {
        NS_METHODS(b, copyThing, pasteThing, closeWindow, validateMenuItem);
    }
    using ns::View::View;

public:
    ns::Object* menuForEvent(ns::Event* event) override {
        lastAsked = ns::Ref<ns::Event>(event);
        if (!menu_) {
            menu_ = ns::Menu::menuWithTitle("Context");
            for (auto [title, action] : {std::pair{"Copy", "copyThing:"}, std::pair{"Paste", "pasteThing:"},
                                         std::pair{"Close Window", "closeWindow:"}})
                menu_->addItemWithTitle(title, action, "")->setTarget(this);
            menu_->insertItemAtIndex(ns::MenuItem::separatorItem().get(), 2);
        }
        return menu_.get();
    }
    void mouseDown(ns::Event*) override { ++leftPresses; }
    void copyThing(ns::Object*) { chosen.push_back("Copy"); }
    void pasteThing(ns::Object*) { chosen.push_back("Paste"); }
    void closeWindow(ns::Object*) { window()->close(); }
    bool validateMenuItem(ns::MenuItem* item) { return item->action() != ns::SEL("pasteThing:") || canPaste; }

    ns::Ref<ns::Menu> menu_;
    ns::Ref<ns::Event> lastAsked;
    std::vector<std::string> chosen;
    bool canPaste = false;
    int leftPresses = 0;
};
NS_DEFINE_CLASS(MenuOwnerView)

class ContextMenuTest : public testing::Test {
protected:
    void SetUp() override {
        window = harness.showWindow(ns::MakeRect(100, 300, 300, 200));
        window->setReleasedWhenClosed(false);
        owner = ns::make<MenuOwnerView>(ns::MakeRect(0, 0, 300, 200));
        window->contentView()->addSubview(owner.get());
    }
    void rightClick(ns::Point point, unsigned modifiers = 0) {
        harness.postMouse(ns::EventType::RightMouseDown, window.get(), point, modifiers);
        harness.postMouse(ns::EventType::RightMouseUp, window.get(), point, modifiers);
        harness.runUntilIdle();
    }

    AppHarness harness;
    ns::Ref<ns::Window> window;
    ns::Ref<MenuOwnerView> owner;
};

TEST_F(ContextMenuTest, RightButtonAndControlClickOpenItButCommandClicksDoNot) {
    struct Case {
        ns::EventType press;
        unsigned modifiers;
        bool opens;
    } cases[] = {
        {ns::EventType::RightMouseDown, 0, true},
        {ns::EventType::RightMouseDown, ns::CommandKeyMask, true},
        {ns::EventType::LeftMouseDown, ns::ControlKeyMask, true},
        // The display's Control key types Command: a Control-click there is a Command-click.
        {ns::EventType::LeftMouseDown, ns::CommandKeyMask, false},
        {ns::EventType::LeftMouseDown, ns::ControlKeyMask | ns::CommandKeyMask, false},
        {ns::EventType::LeftMouseDown, 0, false},
    };
    for (const Case& c : cases) {
        owner->chosen.clear();
        owner->leftPresses = 0;
        if (c.opens) harness.thenUserChoosesMenuItem("Copy");
        harness.postMouse(c.press, window.get(), ns::MakePoint(40, 50), c.modifiers);
        harness.postMouse(c.press == ns::EventType::RightMouseDown ? ns::EventType::RightMouseUp
                                                                   : ns::EventType::LeftMouseUp,
                          window.get(), ns::MakePoint(40, 50), c.modifiers);
        harness.runUntilIdle();
        EXPECT_EQ(owner->chosen, c.opens ? std::vector<std::string>{"Copy"} : std::vector<std::string>{})
            << int(c.press) << " " << c.modifiers;
        EXPECT_EQ(owner->leftPresses, c.opens || c.press == ns::EventType::RightMouseDown ? 0 : 1)
            << "a press that opened the menu reaches no view: " << c.modifiers;
        EXPECT_EQ(harness.answersLeft(), 0u);
    }
    ASSERT_TRUE(owner->lastAsked);
    EXPECT_EQ(owner->lastAsked->locationInWindow(), ns::MakePoint(40, 50));
    EXPECT_EQ(AppHarness::menuWindow(), nullptr) << "the menu window is gone";
}

TEST_F(ContextMenuTest, ItemsAreValidatedAndTheKeyboardMovesChoosesAndLeaves) {
    ns::Point at = ns::MakePoint(60, 150);
    ns::Rect shownAt;
    // The arrows pass over separators, hidden and disabled items.
    harness.thenUser([&](ns::Window*) {
        ns::Window* menu = AppHarness::menuWindow();
        ASSERT_TRUE(menu);
        shownAt = menu->frame();
        EXPECT_FALSE(owner->menu_->itemWithTitle("Paste")->isEnabled()) << "validated before it shows";
        EXPECT_TRUE(owner->menu_->itemWithTitle("Copy")->isEnabled());
        // Paste is disabled: Down goes from Copy to Close Window, Up back to Copy.
        for (char32_t key : {char32_t(ns::DownArrowFunctionKey), char32_t(ns::DownArrowFunctionKey),
                             char32_t(ns::UpArrowFunctionKey), char32_t(ns::CarriageReturnCharacter)})
            harness.postKey(menu, key);
    });
    rightClick(at);
    EXPECT_EQ(owner->chosen, std::vector<std::string>{"Copy"}) << "a disabled item is passed over";
    ns::Point topLeftOnScreen = window->convertBaseToScreen(at);
    EXPECT_EQ(shownAt.origin.x, topLeftOnScreen.x) << "the menu opens at the pointer";
    EXPECT_EQ(ns::MaxY(shownAt), topLeftOnScreen.y);

    owner->canPaste = true;
    harness.thenUserTypesInMenu(
        {ns::DownArrowFunctionKey, ns::DownArrowFunctionKey, ns::CarriageReturnCharacter});
    rightClick(at);
    EXPECT_EQ(owner->chosen, (std::vector<std::string>{"Copy", "Paste"}));

    // Up from nothing wraps to the last item, over the separator; Escape leaves without choosing.
    harness.thenUserTypesInMenu({ns::UpArrowFunctionKey, ns::UpArrowFunctionKey, ns::EscapeCharacter});
    rightClick(at);
    EXPECT_EQ(owner->chosen, (std::vector<std::string>{"Copy", "Paste"}));
    EXPECT_TRUE(window->isVisible());

    // A press outside the menu leaves it too.
    harness.thenUser([&](ns::Window*) {
        harness.postMouse(ns::EventType::LeftMouseDown, window.get(), ns::MakePoint(280, 10));
    });
    rightClick(at);
    EXPECT_EQ(owner->chosen, (std::vector<std::string>{"Copy", "Paste"}));
    EXPECT_EQ(harness.answersLeft(), 0u);
}

// A quick click opens the menu and leaves it open. What counts is when the
// release happened, not when a busy application got round to it.
TEST_F(ContextMenuTest, AQuickClickHandledLateStillLeavesTheMenuOpen) {
    ns::Point at = ns::MakePoint(40, 50);
    ns::TimeInterval pressed = harness.clock().now();
    harness.thenUser([&](ns::Window*) {
        harness.clock().advance(0.5);
        // Released 0.1 s after the press, beside the menu, and handled 0.4 s later.
        ns::App()->postEvent(ns::Event::mouseEvent(ns::EventType::RightMouseUp, ns::MakePoint(30, 60), 0,
                                                   window.get(), 1, pressed + 0.1).get(),
                             false);
        harness.postKey(AppHarness::menuWindow(), ns::DownArrowFunctionKey);
        harness.postKey(AppHarness::menuWindow(), ns::CarriageReturnCharacter);
    });
    harness.postMouse(ns::EventType::RightMouseDown, window.get(), at);
    harness.runUntilIdle();
    EXPECT_EQ(owner->chosen, std::vector<std::string>{"Copy"}) << "the menu stayed open for the keyboard";
    EXPECT_EQ(AppHarness::menuWindow(), nullptr);
}

// An alternate stands in for the item before it while Option is held, and
// shows nowhere otherwise: the menu keeps its rows either way.
TEST_F(ContextMenuTest, AnAlternateTakesItsItemsPlaceOnlyWithOption) {
    float height = 0;
    auto chooseFirstRow = [&] {
        harness.thenUser([&](ns::Window*) {
            ns::Window* menu = AppHarness::menuWindow();
            ASSERT_TRUE(menu);
            height = menu->frame().size.height;
            harness.postKey(menu, ns::DownArrowFunctionKey);
            harness.postKey(menu, ns::CarriageReturnCharacter);
        });
    };
    chooseFirstRow();
    rightClick(ns::MakePoint(40, 50));
    const float plainHeight = height;
    EXPECT_EQ(owner->chosen, std::vector<std::string>{"Copy"});

    ns::MenuItem* alternate = owner->menu_->insertItemWithTitle("Copy All", "pasteThing:", "", 1);
    alternate->setTarget(owner.get());
    alternate->setAlternate(true);
    alternate->setKeyEquivalentModifierMask(ns::AlternateKeyMask);
    owner->canPaste = true;
    for (auto [modifiers, chosen] : {std::pair{0u, "Copy"}, std::pair{unsigned(ns::AlternateKeyMask), "Paste"}}) {
        owner->chosen.clear();
        chooseFirstRow();
        rightClick(ns::MakePoint(40, 50), modifiers);
        EXPECT_EQ(height, plainHeight) << modifiers;
        EXPECT_EQ(owner->chosen, std::vector<std::string>{chosen}) << modifiers;
    }
}

TEST_F(ContextMenuTest, AMenuNearTheScreensBottomOpensUpwards) {
    window->setFrameOrigin(ns::MakePoint(100, 0));
    ns::Rect shownAt;
    harness.thenUser([&](ns::Window*) {
        shownAt = AppHarness::menuWindow()->frame();
        harness.postKey(AppHarness::menuWindow(), ns::EscapeCharacter);
    });
    rightClick(ns::MakePoint(20, 5));
    EXPECT_GE(shownAt.origin.y, ns::Screen::mainScreen()->visibleFrame().origin.y);
}

TEST_F(ContextMenuTest, TheMenuClosesWithoutACrashWhenItsOwnerGoesAway) {
    // The owner's window closes while the menu shows (another part of the program closes it).
    harness.thenUser([&](ns::Window*) { window->close(); });
    rightClick(ns::MakePoint(40, 50));
    EXPECT_EQ(AppHarness::menuWindow(), nullptr);
    EXPECT_TRUE(owner->chosen.empty());

    // The owner leaves its window and is released while the menu shows; the
    // next event ends the menu, which sends nothing to the freed view.
    window->makeKeyAndOrderFront(nullptr);
    ns::Weak<MenuOwnerView> weakOwner(owner.get());
    harness.thenUser([&](ns::Window*) {
        owner->removeFromSuperview();
        owner = nullptr;
        harness.postKey(AppHarness::menuWindow(), ns::CarriageReturnCharacter);
    });
    harness.postMouse(ns::EventType::RightMouseDown, window.get(), ns::MakePoint(40, 50));
    harness.runUntilIdle();
    EXPECT_FALSE(weakOwner.get());
    EXPECT_EQ(AppHarness::menuWindow(), nullptr);

    // An item's own action closes the owner's window: the action runs once, nothing more.
    owner = ns::make<MenuOwnerView>(ns::MakeRect(0, 0, 300, 200));
    window->contentView()->addSubview(owner.get());
    window->makeKeyAndOrderFront(nullptr);
    harness.thenUserChoosesMenuItem("Close Window");
    rightClick(ns::MakePoint(40, 50));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(harness.answersLeft(), 0u);
}

} // namespace
