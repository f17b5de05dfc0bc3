// A command declared once, bound by the class that carries it out and named
// by menu rows: the row's item shows the command's title, key and tag, is
// enabled by the validator bound with it, and its action reaches the bound
// member. This is the example the command recipe in docs/ follows.
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "appkit/ActionDispatch.h"
#include "appkit/CommandBinding.h"
#include "appkit/CommandMenu.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The declarations, as they would sit beside the class.
inline constexpr ns::Command kCommandTestsStamp{"Stamp", "stampPage:", "k",
                                                ns::CommandKeyMask | ns::AlternateKeyMask};
inline constexpr ns::Command kCommandTestsTurn{nullptr, "turnPage:"};
inline constexpr ns::Command kCommandTestsTurnLeft = kCommandTestsTurn.variant("Turn Left", 90);
inline constexpr ns::Command kCommandTestsTurnRight = kCommandTestsTurn.variant("Turn Right", 270, "r");

class CommandTestsPage : public ns::Object {
    NS_OBJECT(CommandTestsPage, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<CommandTestsPage>& b) {
        b.method("validateMenuItem:", &KLTValidateMenuItemBySelector);
        ns::bindCommands(b)
            .command(kCommandTestsStamp, &CommandTestsPage::stampPage, &CommandTestsPage::canStamp)
            .command(kCommandTestsTurn, &CommandTestsPage::turnPage);
    }
    void stampPage(ns::Object*) { ++stamps; }
    bool canStamp(ns::MenuItem*) { return unlocked; }
    void turnPage(ns::Object* sender) { turns.push_back(ns::dynamicCast<ns::MenuItem>(sender)->tag()); }

    bool unlocked = true;
    int stamps = 0;
    std::vector<long> turns;
};

} // namespace

NS_DEFINE_CLASS(CommandTestsPage)

namespace {

ns::Ref<ns::Menu> pageMenu(CommandTestsPage* target) {
    ns::Ref<ns::Menu> menu = ns::Menu::menuWithTitle("Page");
    ns::addCommandItems(
        menu.get(), {kCommandTestsStamp, ns::separatorRow, kCommandTestsTurnLeft, kCommandTestsTurnRight});
    for (const ns::Ref<ns::MenuItem>& item : menu->items())
        item->setTarget(target);
    return menu;
}

TEST(Commands, ARowMakesTheItemItsCommandDeclares) {
    auto page = ns::make<CommandTestsPage>();
    ns::Ref<ns::Menu> menu = pageMenu(page.get());
    ASSERT_EQ(menu->items().size(), 4u);
    EXPECT_TRUE(menu->itemAtIndex(1)->isSeparatorItem());
    struct Expected {
        long index;
        const char* title;
        const char* action;
        const char* key;
        unsigned modifiers;
        long tag;
    };
    const Expected expected[] = {
        {0, "Stamp", "stampPage:", "k", ns::CommandKeyMask | ns::AlternateKeyMask, 0},
        {2, "Turn Left", "turnPage:", "", ns::CommandKeyMask, 90},
        {3, "Turn Right", "turnPage:", "r", ns::CommandKeyMask, 270},
    };
    for (const Expected& e : expected) {
        ns::MenuItem* item = menu->itemAtIndex(e.index);
        SCOPED_TRACE(e.title);
        EXPECT_EQ(item->title(), e.title);
        EXPECT_EQ(item->action(), ns::SEL(e.action));
        EXPECT_EQ(item->keyEquivalent(), e.key);
        EXPECT_EQ(item->keyEquivalentModifierMask(), e.modifiers);
        EXPECT_EQ(item->tag(), e.tag);
    }
}

TEST(Commands, TheBoundValidatorEnablesTheItemAndTheBoundMemberCarriesItOut) {
    auto page = ns::make<CommandTestsPage>();
    ns::Ref<ns::Menu> menu = pageMenu(page.get());
    ns::MenuItem* stamp = menu->itemAtIndex(0);

    page->unlocked = false;
    menu->update();
    EXPECT_FALSE(stamp->isEnabled());
    // A command bound without a validator is enabled, as the platform enables an item nothing validates.
    EXPECT_TRUE(menu->itemAtIndex(2)->isEnabled());

    page->unlocked = true;
    menu->update();
    EXPECT_TRUE(stamp->isEnabled());

    EXPECT_TRUE(ns::sendAction(stamp->action(), stamp->target(), stamp));
    EXPECT_EQ(page->stamps, 1);
    for (long index : {3, 2}) {
        ns::MenuItem* turn = menu->itemAtIndex(index);
        EXPECT_TRUE(ns::sendAction(turn->action(), turn->target(), turn));
    }
    EXPECT_EQ(page->turns, (std::vector<long>{270, 90}));
}

} // namespace
