// Every key equivalent of the menu bar reaches its own item: two items typed
// by the same keys would leave the later one unreachable from the keyboard.
#include "Quivera/MainMenu.h"

#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/Nib.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

using namespace ns;

namespace {

// The keys a person presses for an item: the character as typed without Shift
// for letters (an upper-case letter needs Shift) and the modifiers.
std::string menuBarKeysOf(MenuItem* item) {
    std::string key = item->keyEquivalent();
    unsigned modifiers = item->keyEquivalentModifierMask() &
                         (ShiftKeyMask | ControlKeyMask | AlternateKeyMask | CommandKeyMask);
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
        if (std::isupper(static_cast<unsigned char>(key[0]))) modifiers |= ShiftKeyMask;
        key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    }
    return key + " " + std::to_string(modifiers);
}

void collectMenuBarKeys(Menu* menu, const std::string& path, std::map<std::string, std::string>& seen,
                        std::vector<std::string>& clashes) {
    for (long i = 0; i < menu->numberOfItems(); ++i) {
        MenuItem* item = menu->itemAtIndex(i);
        std::string where = path + " > " + item->title();
        if (Menu* submenu = item->submenu()) collectMenuBarKeys(submenu, where, seen, clashes);
        if (item->keyEquivalent().empty() || item->isAlternate()) continue;
        auto [at, added] = seen.emplace(menuBarKeysOf(item), where);
        if (!added) clashes.push_back(at->second + " and " + where + " (" + item->keyEquivalent() + ")");
    }
}

} // namespace

TEST(MenuBarKeys, NoTwoItemsShareTheirKeys) {
    AppHarness harness;
    QuiveraRegisterMainMenuNib();
    ASSERT_TRUE(Nib::loadNibNamed("MainMenu", harness.app()));
    auto* bar = dynamicCast<Menu>(harness.app()->mainMenu());
    ASSERT_NE(bar, nullptr);
    std::map<std::string, std::string> seen;
    std::vector<std::string> clashes;
    collectMenuBarKeys(bar, "", seen, clashes);
    EXPECT_GT(seen.size(), 40u);
    for (const std::string& clash : clashes)
        ADD_FAILURE() << "the same keys type " << clash;
}
