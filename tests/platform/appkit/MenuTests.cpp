/*
 * Checks menus and their items from the outside: adding and removing with the notices posted,
 * refused insertions, submenus, mnemonics, automatic enabling and key equivalents. Two small
 * classes stand as targets and delegates and count the calls they get, so a test can tell an item
 * that was performed from one that merely looked enabled. Enabling is worked out in update(), so
 * the tests call it before they read isEnabled(). The shared application outlives a single test,
 * and items without a target are looked up through it, so what one test sets there can change what
 * another sees.
 */
#include "appkit/Application.h"
#include "appkit/Menu.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

// Answers copy: always; validates items by their tag (0 disables) and counts the calls.
class MenuTestsValidator : public ns::Object {
    // The methods listed in describeClass are the ones a menu can reach by selector, here copy:
    // and validateMenuItem:.
    NS_OBJECT(MenuTestsValidator, ns::Object)
    static void describeClass(ns::ClassBuilder<MenuTestsValidator>& b) { NS_METHODS(b, copy, validateMenuItem); }
    void copy(ns::Object*) { ++copies; }
    bool validateMenuItem(ns::MenuItem* item) {
        ++validations;
        return item->tag() != 0;
    }
    int copies = 0;
    int validations = 0;
};

// Has no validateMenuItem, so answering an item's action is enough to enable it. It also serves as
// a menu delegate.
class MenuTestsPlainTarget : public ns::Object {
    NS_OBJECT(MenuTestsPlainTarget, ns::Object)
    static void describeClass(ns::ClassBuilder<MenuTestsPlainTarget>& b) { NS_METHODS(b, copy, menuNeedsUpdate); }
    void copy(ns::Object*) { ++copies; }
    void menuNeedsUpdate(ns::Menu* menu) {
        ++updates;
        // Adds to an empty menu only, so a second update does not add the item twice.
        if (menu->numberOfItems() == 0) menu->addItemWithTitle("Added late", "copy:", "");
    }
    int copies = 0;
    int updates = 0;
};

} // namespace
NS_DEFINE_CLASS(MenuTestsValidator)
NS_DEFINE_CLASS(MenuTestsPlainTarget)

TEST(Menu, ItemsAreAddedFoundAndRemovedWithNotifications) {
    auto menu = ns::Menu::menuWithTitle("Edit");
    std::vector<std::string> posted;
    auto observer = ns::make<ns::Object>();
    // The menu is given as the sender, so notices from other menus are not recorded.
    for (const char* name : {ns::NSMenuDidAddItemNotification, ns::NSMenuDidRemoveItemNotification,
                             ns::NSMenuDidChangeItemNotification})
        ns::NotificationCenter::defaultCenter()->addObserver(observer.get(), name, menu.get(), [&](ns::Notification* n) {
            auto* info = n->userInfo();
            auto index = info ? info->objectForKey(ns::NSMenuItemIndexKey) : nullptr;
            // Skips the nine letters of NSMenuDid and keeps the next three, Add, Rem or Cha, then
            // the item's index, or a dash when the notice names no item.
            posted.push_back(n->name().substr(9, 3) + (index ? index->description() : "-"));
        });

    ns::MenuItem* cut = menu->addItemWithTitle("Cut", "cut:", "x");
    menu->addItem(ns::MenuItem::separatorItem().get());
    ns::MenuItem* paste = menu->insertItemWithTitle("Paste", "paste:", "v", 1);
    paste->setTag(7);
    cut->setState(ns::OnState);
    EXPECT_EQ(menu->numberOfItems(), 3);
    EXPECT_EQ(menu->itemWithTitle("Paste"), paste);
    EXPECT_EQ(menu->itemWithTag(7), paste);
    EXPECT_EQ(menu->indexOfItem(paste), 1);
    EXPECT_EQ(menu->indexOfItemWithTitle("Nothing"), -1);
    EXPECT_EQ(cut->menu(), menu.get());
    EXPECT_EQ(cut->keyEquivalentModifierMask(), 0x100000u);
    EXPECT_TRUE(menu->itemAtIndex(2)->isSeparatorItem());

    menu->setMenuChangedMessagesEnabled(false);
    cut->setTitle("Cut Text");
    cut->setTitle("Cut All");
    menu->setMenuChangedMessagesEnabled(true);  // one catch-up notice for the silent changes
    // Holds the item past its removal, which may drop the menu's reference, so that its menu can
    // still be asked for.
    ns::Ref<ns::MenuItem> kept(paste);
    menu->removeItem(paste);
    EXPECT_EQ(kept->menu(), nullptr);
    menu->removeAllItems();
    // Cut goes in at 0, the separator at 1, and Paste at 1 before it. Setting the tag posts
    // nothing, the state posts Cha0, and the two silent titles together give one Cha-. Paste
    // leaves from 1, then removeAllItems works from the last item to the first: Rem1, Rem0.
    EXPECT_EQ(posted, (std::vector<std::string>{"Add0", "Add1", "Add1", "Cha0", "Cha-", "Rem1", "Rem1", "Rem0"}));
}

TEST(Menu, BadInsertionsRaiseAndLeaveTheMenuAsItWas) {
    auto menu = ns::Menu::menuWithTitle("File");
    auto other = ns::Menu::menuWithTitle("Other");
    ns::MenuItem* open = menu->addItemWithTitle("Open", "open:", "o");
    // Refused because the item already belongs to the first menu. The next two fail for an index
    // past the end of an empty menu and for a null item.
    EXPECT_THROW(other->addItem(open), ns::Exception);
    EXPECT_THROW(other->insertItemAtIndex(ns::MenuItem::itemWithTitle("x").get(), 2), ns::Exception);
    EXPECT_THROW(other->addItem(nullptr), ns::Exception);
    EXPECT_THROW(menu->itemAtIndex(1), ns::Exception);
    EXPECT_THROW(menu->removeItemAtIndex(-1), ns::Exception);
    EXPECT_EQ(other->numberOfItems(), 0);
    EXPECT_EQ(open->menu(), menu.get());
}

TEST(Menu, SubmenusBelongToOneItemAndTargetTheirMenu) {
    auto main = ns::Menu::menuWithTitle("Main");
    auto format = ns::Menu::menuWithTitle("Format");
    ns::MenuItem* item = main->addItemWithTitle("Format", {}, "");
    main->setSubmenuForItem(format.get(), item);
    EXPECT_EQ(item->submenu(), format.get());
    EXPECT_EQ(format->supermenu(), main.get());
    // Attaching the submenu also sets the item's target, to the menu that holds the item, and its
    // action.
    EXPECT_EQ(item->target(), main.get());
    EXPECT_EQ(item->action().name(), "submenuAction:");
    ns::MenuItem* second = main->addItemWithTitle("Again", {}, "");
    // The submenu already hangs on the first item. The refusal must leave the second item without
    // one.
    EXPECT_THROW(second->setSubmenu(format.get()), ns::Exception);
    EXPECT_EQ(second->submenu(), nullptr);

    format->addItemWithTitle("Bold", "bold:", "b");
    // Copying an item copies its submenu too, so the two can change apart; the copy itself belongs
    // to no menu.
    auto copy = ns::dynamicCast<ns::MenuItem>(item->copy());
    ASSERT_TRUE(copy->submenu());
    EXPECT_NE(copy->submenu(), format.get());
    EXPECT_EQ(copy->submenu()->itemAtIndex(0)->title(), "Bold");
    EXPECT_EQ(copy->menu(), nullptr);
}

TEST(MenuItem, MnemonicsStatesAndModifierMasks) {
    // The location counts in the title after the markers are taken out: "Fish && &Chips" becomes
    // "Fish & Chips" with the C at 7. It counts characters and not bytes, so the two-byte Ü still
    // gives 5. An ampersand with nothing after it stays in the title and marks nothing.
    struct Case {
        const char* text;
        const char* title;
        std::size_t location;
    };
    for (const Case& c : std::vector<Case>{{"&Open", "Open", 0},
                                           {"Save &As…", "Save As…", 5},
                                           {"Fish && &Chips", "Fish & Chips", 7},
                                           {"Ünter&zug", "Ünterzug", 5},
                                           {"Plain", "Plain", ns::NotFound},
                                           {"Trailing&", "Trailing&", ns::NotFound}}) {
        auto item = ns::MenuItem::itemWithTitle("");
        item->setTitleWithMnemonic(c.text);
        EXPECT_EQ(item->title(), c.title) << c.text;
        EXPECT_EQ(item->mnemonicLocation(), c.location) << c.text;
    }
    auto item = ns::MenuItem::itemWithTitle("x");
    item->setTitleWithMnemonic("Save &As");
    EXPECT_EQ(item->mnemonic(), "A");
    item->setState(ns::MixedState);
    EXPECT_EQ(item->state(), -1);
    // A state other than the known ones is not kept as given: 5 reads back as on.
    item->setState(5);
    EXPECT_EQ(item->state(), ns::OnState);
    item->setKeyEquivalentModifierMask(0x100000 | 0x80000);
    item->setAlternate(true);
    EXPECT_EQ(ns::fromObject<unsigned>(item->valueForKey("keyEquivalentModifierMask").get()), 0x180000u);
    EXPECT_TRUE(item->respondsToSelector("setAlternate:"));
}

// One menu holds a row per case, so a single update decides them all and the index of a case is
// also the index of its item.
TEST(Menu, AutomaticEnablingAsksTheTarget) {
    auto validator = ns::make<MenuTestsValidator>();
    auto plain = ns::make<MenuTestsPlainTarget>();
    struct Case {
        const char* name;
        ns::Object* target;
        const char* action;
        long tag;
        bool enabled;
    };
    const std::vector<Case> cases{
        {"plain target answering the action", plain.get(), "copy:", 0, true},
        {"plain target not answering it", plain.get(), "paste:", 1, false},
        {"no action", plain.get(), "", 1, false},
        {"validator saying yes", validator.get(), "copy:", 1, true},
        {"validator saying no", validator.get(), "copy:", 0, false},
        {"no target and no application", nullptr, "copy:", 1, false},
    };
    auto menu = ns::Menu::menuWithTitle("Table");
    for (const Case& c : cases) {
        ns::MenuItem* item = menu->addItemWithTitle(c.name, c.action, "");
        item->setTarget(c.target);
        item->setTag(c.tag);
    }
    ns::MenuItem* sub = menu->addItemWithTitle("With submenu", {}, "");
    menu->setSubmenuForItem(ns::Menu::menuWithTitle("Sub").get(), sub);
    menu->addItem(ns::MenuItem::separatorItem().get());
    menu->update();
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(menu->itemAtIndex(static_cast<long>(i))->isEnabled(), cases[i].enabled) << cases[i].name;
    EXPECT_TRUE(sub->isEnabled());
    // Two rows have the validator as target with an action it answers, so it is asked twice. This
    // is read before the actions are performed, which may ask again.
    EXPECT_EQ(validator->validations, 2);

    EXPECT_TRUE(menu->performActionForItemAtIndex(3));
    EXPECT_FALSE(menu->performActionForItemAtIndex(4));  // refused by validation
    EXPECT_EQ(validator->copies, 1);

    // Without automatic enabling the flags stay as set.
    menu->setAutoenablesItems(false);
    // Automatic enabling had turned this item off, as its target does not answer paste:. Now
    // update must leave the flag alone.
    menu->itemAtIndex(1)->setEnabled(true);
    menu->update();
    EXPECT_TRUE(menu->itemAtIndex(1)->isEnabled());
}

TEST(Menu, DelegateFillsTheMenuBeforeEnabling) {
    auto delegate = ns::make<MenuTestsPlainTarget>();
    auto menu = ns::Menu::menuWithTitle("Lazy");
    menu->setDelegate(delegate.get());
    menu->update();
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(delegate->updates, 1);
    EXPECT_FALSE(menu->itemAtIndex(0)->isEnabled());  // no target and no responder chain here
    menu->itemAtIndex(0)->setTarget(delegate.get());
    menu->update();
    EXPECT_TRUE(menu->itemAtIndex(0)->isEnabled());
    // This was the one strong reference, so the object goes away, and with it the item's target.
    // The last update has to run with both gone.
    delegate = nullptr;  // a weak link: the menu no longer calls it
    EXPECT_EQ(menu->delegate(), nullptr);
    menu->update();
}

TEST(Menu, ItemsWithoutTargetAreValidatedAlongTheResponderChain) {
    auto delegate = ns::make<MenuTestsValidator>();
    ns::Application::sharedApplication()->setDelegate(delegate.get());
    auto menu = ns::Menu::menuWithTitle("Edit");
    ns::MenuItem* copy = menu->addItemWithTitle("Copy", "copy:", "c");
    // The validator refuses tag 0, so without this the item would be disabled even though its
    // action is answered.
    copy->setTag(1);
    ns::MenuItem* paste = menu->addItemWithTitle("Paste", "paste:", "v");
    menu->update();
    EXPECT_TRUE(copy->isEnabled());   // the application's delegate answers copy: and validates it
    EXPECT_FALSE(paste->isEnabled()); // nothing on the chain answers paste:
    EXPECT_TRUE(menu->performActionForItemAtIndex(0));
    EXPECT_EQ(delegate->copies, 1);
    // The application is shared, and a delegate left here would answer copy: for items without a
    // target in other tests.
    ns::Application::sharedApplication()->setDelegate(nullptr);
}

TEST(Menu, KeyEquivalentsPerformTheMatchingItemInAnySubmenu) {
    auto target = ns::make<MenuTestsValidator>();
    auto bar = ns::Menu::menuWithTitle("Main");
    auto edit = ns::Menu::menuWithTitle("Edit");
    bar->setSubmenuForItem(edit.get(), bar->addItemWithTitle("Edit", {}, ""));
    struct Item {
        const char* key;
        unsigned mask;
        long tag;
    };
    // The last item has tag 0, so its key matches but validation refuses it.
    for (const Item& i : {Item{"c", ns::CommandKeyMask, 1}, Item{"S", ns::CommandKeyMask, 2},
                          Item{"?", ns::CommandKeyMask, 3}, Item{"d", ns::CommandKeyMask, 0}}) {
        ns::MenuItem* item = edit->addItemWithTitle(i.key, "copy:", i.key);
        item->setKeyEquivalentModifierMask(i.mask);
        item->setTarget(target.get());
        item->setTag(i.tag);
    }
    struct Case {
        const char* typed;
        unsigned flags;
        bool performed;
    };
    const unsigned cmd = ns::CommandKeyMask, shift = ns::ShiftKeyMask;
    // Shift counts through the character typed: "S" and "?" match with Shift held though their
    // items name Command alone, while "C" does not match "c" and "s" does not match "S". Option is
    // not covered by the character, so holding it as well spoils the match.
    for (const Case& c : {Case{"c", cmd, true}, Case{"c", 0, false}, Case{"C", cmd | shift, false},
                          Case{"c", cmd | ns::AlternateKeyMask, false}, Case{"S", cmd | shift, true},
                          Case{"s", cmd, false}, Case{"?", cmd | shift, true}, Case{"d", cmd, false}}) {
        // The count is compared with its value before the key, as the target is shared by all the
        // cases.
        int before = target->copies;
        auto event = ns::Event::keyEvent(ns::EventType::KeyDown, c.typed, c.typed, c.flags, nullptr);
        EXPECT_EQ(bar->performKeyEquivalent(event.get()), c.performed) << c.typed << " " << c.flags;
        EXPECT_EQ(target->copies - before, c.performed ? 1 : 0) << c.typed << " " << c.flags;
    }

    // The application offers Command keys to its main menu first.
    ns::Application* app = ns::Application::sharedApplication();
    app->setMainMenu(bar.get());
    int before = target->copies;
    app->sendEvent(ns::Event::keyEvent(ns::EventType::KeyDown, "c", "c", cmd, nullptr).get());
    EXPECT_EQ(target->copies, before + 1);
}
