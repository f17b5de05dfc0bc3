// Input that a busy program reads late, on the real display: what the hand
// did is told by the times the X server stamped on it, not by when the
// program got round to reading it. A double click stays one when its second
// press is read late, two clicks a moment apart read together stay two, and
// a quick click on a menu title opens the menu however long the menu takes
// to come up.
#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "appkit/Window.h"
#include "appkit/display/MenuBar.h"
#include "foundation/runtime/ClassBuilder.h"
#include "tools/display_fixture.h"
#include "tools/xvfb_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using InputReadLateTest = DisplayFixture;

void restFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

TEST_F(InputReadLateTest, ClicksCountByWhenTheHandMadeThemNotWhenTheProgramReadThem) {
    showWindow();
    struct Case {
        const char* what;
        int pause;       // ms between the clicks
        int movedBy;     // pixels the hand moved between them
        bool readLate;   // the first click read, then the program busy for 0.7 s before it reads the second
        int secondCount; // the second press's click count
    };
    const Case cases[] = {
        {"a double click whose second press was read 0.7 s late", 100, 0, true, 2},
        {"two clicks 0.7 s apart read together", 700, 0, false, 1},
        {"two quick clicks 20 pixels apart, as on two switches one above the other", 50, 20, false, 1},
    };
    int place = 0;
    for (const Case& c : cases) {
        received_.clear();
        auto [x, y] = onScreen(ns::MakePoint(40 + 110 * place++, 150));
        auto readUps = [&](std::size_t n) {
            return pumpUntil([&] { return receivedOfType(ns::EventType::LeftMouseUp).size() == n; });
        };
        client_->moveTo(x, y);
        client_->click();
        client_->sync();
        if (c.readLate) {
            ASSERT_TRUE(readUps(1)) << c.what;
        }
        restFor(c.pause);
        if (c.movedBy) client_->moveTo(x + c.movedBy, y);
        client_->click();
        client_->sync();
        if (c.readLate) restFor(700);
        ASSERT_TRUE(readUps(2)) << c.what;
        std::vector<ns::Ref<ns::Event>> downs = receivedOfType(ns::EventType::LeftMouseDown);
        ASSERT_EQ(downs.size(), 2u) << c.what;
        EXPECT_EQ(downs[0]->clickCount(), 1) << c.what;
        EXPECT_EQ(downs[1]->clickCount(), c.secondCount) << c.what;
        EXPECT_EQ(receivedOfType(ns::EventType::LeftMouseUp)[1]->clickCount(), c.secondCount)
            << c.what << ": the release carries its press's count";
        if (c.readLate) {
            EXPECT_LT(downs[1]->timestamp() - downs[0]->timestamp(), 0.5)
                << "the press read late carries when it happened";
        }
    }
}

// Notes the tag of each menu item that sends it its action.
class LateMenuTarget : public ns::Object {
    NS_OBJECT(LateMenuTarget, ns::Object)
    static void describeClass(ns::ClassBuilder<LateMenuTarget>& b) { NS_METHODS(b, chooseItem); }

public:
    void chooseItem(ns::Object* sender) { tags.push_back(ns::dynamicCast<ns::MenuItem>(sender)->tag()); }
    std::vector<long> tags;
};
NS_DEFINE_CLASS(LateMenuTarget)

// Takes 0.7 s to bring its menu up to date, as a program under load may take
// to open one.
class SlowMenuDelegate : public ns::Object {
    NS_OBJECT(SlowMenuDelegate, ns::Object)
    static void describeClass(ns::ClassBuilder<SlowMenuDelegate>& b) { NS_METHODS(b, menuNeedsUpdate); }

public:
    void menuNeedsUpdate(ns::Object*) { restFor(700); }
};
NS_DEFINE_CLASS(SlowMenuDelegate)

TEST_F(InputReadLateTest, AClickOnAMenuTitleLeavesTheMenuOpenHoweverLongItTakesToComeUp) {
    auto target = ns::make<LateMenuTarget>();
    auto slow = ns::make<SlowMenuDelegate>();
    auto bar = ns::Menu::menuWithTitle("Main");
    auto file = ns::Menu::menuWithTitle("File");
    file->setDelegate(slow.get());
    bar->setSubmenuForItem(file.get(), bar->addItemWithTitle("File", {}, ""));
    ns::MenuItem* open = file->addItemWithTitle("Open", "chooseItem:", "");
    open->setTarget(target.get());
    open->setTag(1);
    app_->setMainMenu(bar.get());
    showWindow();

    // A person's click on the title: the button held a tenth of a second,
    // released while the program is still bringing the menu up. Then a click
    // on the menu's first row once it shows.
    std::atomic<bool> shown = false;
    std::thread hand([&] {
        xvfb::Client person(server_.name());
        const int openItemY = static_cast<int>(ns::MenuBarView::height) + 4 + 10;
        person.moveTo(25, 11);
        person.press(1);
        restFor(100);
        person.release(1);
        for (int tries = 0; tries < 500 && person.pixel(40, openItemY) != 0xFFFFFFu; ++tries) restFor(10);
        // Long enough for a menu that closed on the release to be gone.
        restFor(300);
        shown = person.pixel(40, openItemY) == 0xFFFFFFu;
        person.moveTo(40, openItemY);
        person.click();
    });
    const bool chosen = pumpUntil([&] { return !target->tags.empty(); }, 10);
    hand.join();
    EXPECT_TRUE(shown) << "the menu did not stay open after the click on its title";
    ASSERT_TRUE(chosen) << "the click on the menu's row chose nothing";
    EXPECT_EQ(target->tags, std::vector<long>{1}) << "the Open item";
}

} // namespace
