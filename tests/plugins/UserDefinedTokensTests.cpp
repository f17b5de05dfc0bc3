// The page of the document's own merge items, driven through its outlets and
// actions as the palette shows it: the list in numeric name order and its
// selection, the edits and their undo names, the menus, and the items files,
// which are read as untrusted.
#include "MergeTokenPages.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowser.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRUserMergeItemKeys.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Button.h"
#include "appkit/Event.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <vector>

using namespace ns;

namespace {

// Controls are fetched by outlet key and actions sent by selector, so the tests depend on those
// names as plain strings. What the page shows is read from its controls, by rows(), selected(),
// text() and enabled(), and what is stored is read from the document, by names(), so a test can
// tell the two apart. Changes made straight on the document are followed by refresh() before the
// page is read.
struct UserDefinedPage : MergeTokenPages {
    QVMergeTokenSource* page = nullptr;

    // The first test asserts that show() gave a page; the helpers use the pointer without checking
    // it.
    UserDefinedPage() { page = show("User Defined Tokens"); }

    // Gives null when the value under the key is missing or of another class. The local reference
    // ends on return, so the raw pointer is good only as long as the page itself keeps the
    // control.
    template <class T = Object>
    T* outlet(const char* key) const {
        Ref<Object> value = page->valueForKey(key);
        return dynamicCast<T>(value.get());
    }
    QVMergeTokenBrowser* browser() const { return outlet<QVMergeTokenBrowser>("browser"); }
    void act(const char* action, Object* sender = nullptr) { page->performSelector(SEL(action), sender); }
    void refresh() { page->revert(nullptr); }
    // The document's items, made through the engine.
    void items(std::initializer_list<const char*> names) {
        // Adds to the items already there, each with an empty default value. The file test relies
        // on this when it adds "Mine" beside the items it has loaded.
        step([&] {
            for (const char* name : names) document->newUserMergeItemForName(name, String::with("").get());
        });
        refresh();
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        // The matrix may be null; the loop condition checks it first, so a missing column reads as
        // an empty list.
        Matrix* column = browser()->matrixInColumn(0);
        for (long row = 0; column && row < column->numberOfRows(); ++row)
            shown.push_back(column->cellAtRow(row, 0)->stringValue());
        return shown;
    }
    std::string selected() const {
        // No selected cell reads as an empty string, so "" in an expectation means that nothing is
        // picked.
        Cell* cell = browser()->selectedCell();
        return cell ? cell->stringValue() : std::string();
    }
    void select(const std::string& name) { page->performSelector(SEL("selectMergeTokenWithName:"), String::with(name).get()); }
    // The user clicks a row: the browser selects it and sends its action.
    void click(long row) {
        // The row must be selected before the action is sent, since the action gets only the
        // browser and no row number.
        browser()->selectRowInColumn(row, 0);
        act("selectMergeTokenAction:", browser());
    }
    // Text typed into a field and committed, as Tab does.
    void type(const char* field, const std::string& text) {
        // Setting the string alone sends no action, so the field's own action is sent by hand. It
        // is read from the control, which also tests that the field is wired to an action the page
        // answers.
        auto* control = outlet<TextField>(field);
        control->setStringValue(text);
        page->performSelector(control->action(), control);
    }
    std::string text(const char* field) const { return outlet<TextField>(field)->stringValue(); }
    bool enabled(const char* control) const { return outlet<Control>(control)->isEnabled(); }
    // Keeps the order of the document's array, while rows() gives the order shown in the browser.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (Object* item : *document->userMergeItems())
            all.push_back(dynamicCast<Dictionary>(item)->objectForKey(ZNRUserMergeItemNameKey)->description());
        return all;
    }
    // Lies under the test's own home, where the tests also plant files through home.write().
    std::string itemsFolder() const { return home / ".local/share/Quivera/MergeItems"; }
};

TEST_F(UserDefinedPage, ListsItemsByTheValueOfTheirNumbersAndKeepsTheSelectionAcrossRefreshes) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mergeTokenSourceDisplayName(), "User Defined Tokens");
    EXPECT_EQ(page->displayOrder(), 70);
    items({"Item 10", "Item 2", "Alpha"});
    // Compared as plain text, "Item 10" would come before "Item 2", because '1' sorts before '2'.
    // Here the numbers 2 and 10 are compared.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alpha", "Item 2", "Item 10"}));
    EXPECT_EQ(browser()->titleOfColumn(0), "User Defined");
    EXPECT_EQ(selected(), "") << "nothing picked yet";
    // With nothing picked there is no item to rename or remove, but adding needs no selection and
    // stays enabled.
    EXPECT_FALSE(enabled("nameField"));
    EXPECT_FALSE(enabled("removeButton"));
    EXPECT_TRUE(enabled("addButton"));

    select("Item 10");
    EXPECT_EQ(text("nameField"), "Item 10");
    ASSERT_NE(page->mergeToken(), nullptr);
    EXPECT_EQ(page->mergeToken()->displayName(), "Item 10");
    refresh();
    EXPECT_EQ(selected(), "Item 10");
    // A row the user clicked stays picked when the palette refreshes.
    click(1);
    refresh();
    // Row 1 is the second one in the order Alpha, Item 2, Item 10.
    EXPECT_EQ(selected(), "Item 2");
    EXPECT_EQ(text("nameField"), "Item 2");
}

TEST_F(UserDefinedPage, RemovingSelectsTheNextItemElseThePreviousOne) {
    // C is last, so B before it is selected; B has C after it, so C is selected; A is alone, so
    // nothing is.
    struct Case {
        std::vector<const char*> items;
        const char* removed;
        const char* selectedAfter;
    } cases[] = {{{"A", "B", "C"}, "C", "B"}, {{"A", "B", "C"}, "B", "C"}, {{"A"}, "A", ""}};
    for (const Case& c : cases) {
        // The items of the case before have to go first, or the row count below would include
        // them.
        step([&] {
            document->removeAllUserMergeItems();
            for (const char* name : c.items) document->newUserMergeItemForName(name, String::with("").get());
        });
        refresh();
        select(c.removed);
        EXPECT_EQ(step([&] { act("removeUserMergeItem:"); }), "remove user merge item");
        refresh();
        EXPECT_EQ(selected(), c.selectedAfter) << "removing " << c.removed;
        // Each case starts with at least one item, so the unsigned subtraction can't wrap.
        EXPECT_EQ(rows().size(), c.items.size() - 1);
    }
    // The last case leaves the document empty. The action is then sent directly, past the disabled
    // button, and must still do nothing and record no undo step.
    EXPECT_FALSE(enabled("removeButton"));
    EXPECT_EQ(step([&] { act("removeUserMergeItem:"); }), std::nullopt) << "nothing selected";
}

// The refusals differ: the item's own name passes silently, a blank one beeps and puts the old
// name back, and a taken one brings an alert and leaves the typed text in the field. None of them
// may record an undo step.
TEST_F(UserDefinedPage, RenamingRefusesBlankAndTakenNames) {
    items({"Sender", "Signature"});
    select("Sender");
    EXPECT_EQ(step([&] { type("nameField", "Sender"); }), std::nullopt) << "its own name";

    // The beep count keeps running, so it is compared with a reading taken just before the commit.
    const int beeps = BeepCount();
    EXPECT_EQ(step([&] { type("nameField", "   "); }), std::nullopt);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(text("nameField"), "Sender");

    std::string message;
    // The answer is queued before the name is committed, because the alert comes up while type()
    // is still running.
    harness.thenUser([&](Window* alert) {
        message = AppHarness::fieldTextStartingWith(alert, "You can't");
        harness.pressButton(alert, "OK");
    });
    EXPECT_EQ(step([&] { type("nameField", "Signature"); }), std::nullopt);
    EXPECT_EQ(message, "You can't rename the user merge token named \"Sender\" to \"Signature\", as there is "
                       "already a user merge token named \"Signature\"");
    // Field and document differ at this point: the field shows the refused name while the stored
    // item is still "Sender".
    EXPECT_EQ(text("nameField"), "Signature") << "the typed name stays";
    EXPECT_EQ(names(), (std::vector<std::string>{"Sender", "Signature"}));

    // The selection is still on the item stored as "Sender", so this commit renames that one. Rows
    // and selection are read without refresh(), so the page has to update itself after its own
    // edit.
    EXPECT_EQ(step([&] { type("nameField", "From"); }), "set user merge item name");
    EXPECT_EQ(rows(), (std::vector<std::string>{"From", "Signature"}));
    EXPECT_EQ(selected(), "From");
}

// Each step builds on the one before: two adds, an edited default, a copy that makes three items,
// then removal of all and its undo.
TEST_F(UserDefinedPage, AddDuplicateDefaultAndRemoveAllAreNamedSteps) {
    // The + button.
    EXPECT_EQ(step([&] { outlet<Button>("addButton")->performClick(nullptr); }), "add user merge item");
    EXPECT_EQ(selected(), "New Token");
    EXPECT_EQ(text("defaultField"), "<default value>");
    EXPECT_EQ(step([&] { act("addUserMergeItem:"); }), "add user merge item");
    // The second item can't be called "New Token" too, and its name is left to the engine, so the
    // test only asks that the second stored item is selected. The count is checked first so that
    // names()[1] is not read past the end if the add failed.
    EXPECT_EQ(selected(), document->userMergeItems()->count() == 2 ? names()[1] : "") << "the engine's new name";

    // Committing the value the item already has must not leave an empty step in the undo history.
    EXPECT_EQ(step([&] { type("defaultField", "<default value>"); }), std::nullopt) << "unchanged";
    EXPECT_EQ(step([&] { type("defaultField", "Oslo"); }), "set user merge item default value");
    // The name is kept because copying moves the selection to the new item, which needs a name of
    // its own but takes over the default "Oslo".
    const std::string edited = selected();
    EXPECT_EQ(document->userMergeItemWithName(edited)->objectForKey(ZNRUserMergeItemDefaultValueKey)->description(),
              "Oslo");
    EXPECT_EQ(step([&] { act("copyUserMergeItem:"); }), "copy user merge item");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_NE(selected(), edited);
    EXPECT_EQ(text("defaultField"), "Oslo");

    EXPECT_EQ(step([&] { act("removeAllUserMergeItems:"); }), "remove all user merge items");
    refresh();
    EXPECT_TRUE(rows().empty());
    // The undo is called on the document, not through the page, so the list is refreshed before it
    // is read. One undo brings back all three items.
    document->undoManager()->undo();
    refresh();
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(UserDefinedPage, TheClassPopUpOffersThePlainDateWithOptionAndSetsTheClass) {
    auto* classes = outlet<PopUpButton>("classPopUp");
    ASSERT_NE(classes, nullptr);
    std::vector<std::string> titles;
    MenuItem* plainDate = nullptr;
    // An alternate item is an ordinary entry of the array, though the menu shows it only while
    // Option is held. It has to stand directly after the item it replaces, hence "NSDate" right
    // behind "Date" in the expected titles.
    Ref<Array> entries = classes->itemArray();
    for (Object* entry : *entries) {
        auto* item = dynamicCast<MenuItem>(entry);
        titles.push_back(item->title());
        if (item->isAlternate()) plainDate = item;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Text", "Number", "Decimal Number", "Date", "NSDate", "Yes or No"}));
    ASSERT_NE(plainDate, nullptr);
    EXPECT_EQ(plainDate->title(), "NSDate");
    EXPECT_EQ(plainDate->keyEquivalentModifierMask(), AlternateKeyMask);
    EXPECT_EQ(classes->titleOfSelectedItem(), "Text") << "nothing selected shows the first class";

    items({"Count"});
    select("Count");
    // Numbers and yes-or-no values lock the default field, while dates and decimal numbers leave
    // it open. The cases run on one item and each class differs from the one before, so every pass
    // is a real change with an undo step.
    struct Case {
        const char* title;
        const char* valueClass;
        bool defaultEditable;
    } cases[] = {{"Number", ZNRValueClassNameNumber, false},
                 {"NSDate", "NSDate", true},
                 {"Yes or No", ZNRValueClassNameBoolean, false},
                 {"Decimal Number", ZNRValueClassNameDecimalNumber, true}};
    for (const Case& c : cases) {
        // Selecting by title only changes what the pop-up shows. The action, with the pop-up as
        // its sender, is what applies the class to the item.
        classes->selectItemWithTitle(c.title);
        EXPECT_EQ(step([&] { act("setMergeItemClassName:", classes); }), "set user merge item value class");
        EXPECT_EQ(page->mergeToken()->valueClassName(), c.valueClass);
        EXPECT_EQ(enabled("defaultField"), c.defaultEditable) << c.title;
        // Checked after the action, since the page's own update must leave the pop-up on the class
        // just chosen.
        EXPECT_EQ(classes->titleOfSelectedItem(), c.title);
    }
}

TEST_F(UserDefinedPage, ANameBeingTypedIsCommittedBeforeTheClassPopUpOpens) {
    items({"Sender"});
    select("Sender");
    auto* name = outlet<TextField>("nameField");
    Window* window = name->window();
    ASSERT_NE(window, nullptr);
    // The window must be key and the field first responder, or the typed keys would not reach the
    // field. The typed "From" replaces the old name instead of being added to it.
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(window->makeFirstResponder(name));
    // Typing alone commits nothing. The notification stands in for the opening menu and makes the
    // page commit the name, so both belong in the same step.
    EXPECT_EQ(step([&] {
                  harness.typeText(window, "From");
                  NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification,
                                                                            outlet<PopUpButton>("classPopUp"));
              }),
              "set user merge item name");
    EXPECT_EQ(names(), (std::vector<std::string>{"From"}));
}

TEST_F(UserDefinedPage, ALockedDocumentDisablesEveryEdit) {
    items({"Sender"});
    select("Sender");
    // All five controls must be enabled first, or finding them disabled after the lock would prove
    // nothing.
    EXPECT_TRUE(enabled("nameField") && enabled("classPopUp") && enabled("defaultField") && enabled("addButton") &&
                enabled("removeButton"));
    step([&] { document->setLocked(true); });
    refresh();
    for (const char* control : {"nameField", "classPopUp", "defaultField", "addButton", "removeButton"})
        EXPECT_FALSE(enabled(control)) << control;
    EXPECT_EQ(text("nameField"), "Sender");
}

TEST_F(UserDefinedPage, TheActionsMenuOffersMergeWithOptionAndNeedsItems) {
    auto* gear = outlet<PopUpButton>("actionPullDown");
    ASSERT_NE(gear, nullptr);
    // The page rebuilds the menu when the pop-up is about to open, so the notification is posted
    // before each reading. Every titled entry is paired with the page's own answer on whether it
    // is enabled.
    auto rebuilt = [&] {
        NotificationCenter::defaultCenter()->postNotificationName(NSPopUpButtonWillPopUpNotification, gear);
        std::vector<std::pair<std::string, bool>> entries;
        Ref<Array> listed = gear->itemArray();
        for (Object* entry : *listed) {
            auto* item = dynamicCast<MenuItem>(entry);
            if (item->isSeparatorItem() || item->title().empty()) continue;  // the gear face
            // The answer comes back as a boxed object and is unboxed to a bool.
            entries.emplace_back(item->title(), fromObject<bool>(page->performSelector(SEL("validateMenuItem:"), item).get()));
        }
        return entries;
    };
    using Entries = std::vector<std::pair<std::string, bool>>;
    // An empty document has nothing to duplicate, remove, save or merge into, so only loading is
    // offered.
    EXPECT_EQ(rebuilt(), (Entries{{"Duplicate", false},
                                  {"Remove All", false},
                                  {"Save to File...", false},
                                  {"Load from File...", true},
                                  {"Merge from File...", false}}));
    items({"Sender"});
    EXPECT_EQ(rebuilt(), (Entries{{"Duplicate", false},
                                  {"Remove All", true},
                                  {"Save to File...", true},
                                  {"Load from File...", true},
                                  {"Merge from File...", true}}));
    select("Sender");
    // The first entry is "Duplicate", the one that stayed disabled when there were items but no
    // selection.
    EXPECT_TRUE(rebuilt().front().second) << "Duplicate with a selection";
    // Merging is the last entry, the alternate of "Load from File..." before it, and replaces that
    // while Option is held.
    MenuItem* merge = dynamicCast<MenuItem>(gear->lastItem());
    EXPECT_TRUE(merge->isAlternate());
    EXPECT_EQ(merge->keyEquivalentModifierMask(), AlternateKeyMask);
}

TEST_F(UserDefinedPage, ItemsSavedToAFileLoadIntoAnotherDocumentAndMergeAsOneStepEach) {
    items({"Sender", "Item 2"});
    // A default value is set on one item to show that the file carries more than the names.
    step([&] { document->setUserMergeItemDefaultValue("Sender", String::with("The Board").get()); });
    harness.thenUserSaves("Letters");
    act("saveUserMergeItems:");
    const std::string file = itemsFolder() + "/Letters.plist";
    // The pointers taken below lie inside this property list, so the reference must outlive them.
    // The file is a dictionary keyed by item name, and each value is a dictionary with the item's
    // own keys.
    Ref<Object> contents = propertyListWithContentsOfFile(file);
    auto* saved = dynamicCast<Dictionary>(contents.get());
    ASSERT_NE(saved, nullptr) << file;
    EXPECT_EQ(saved->count(), 2u);
    auto* sender = dynamicCast<Dictionary>(saved->objectForKey("Sender"));
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->objectForKey(ZNRUserMergeItemDefaultValueKey)->description(), "The Board");

    // A second document shows that the file stands on its own. "Old" is gone after the load,
    // because loading replaces the items there.
    switchTo(newDocument().get());
    items({"Old"});
    harness.thenUserChooses({file});
    EXPECT_EQ(step([&] { act("loadUserMergeItems:"); }), "load user merge items");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Item 2", "Sender"}));

    // Sets up all three kinds of item for the merge: "Mine" is only in the document, "Sender" only
    // in the file and "Item 2" in both, where it must not appear twice.
    items({"Mine"});
    step([&] { document->removeUserMergeItemWithName("Sender"); });
    refresh();
    harness.thenUserChooses({file});
    EXPECT_EQ(step([&] { act("mergeUserMergeItems:"); }), "merge user merge items");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Item 2", "Mine", "Sender"}));
    // One undo takes back the merge alone: "Sender" goes again, and the items there before it
    // stay.
    document->undoManager()->undo();
    refresh();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Item 2", "Mine"})) << "one step";

    // A cancelled panel must change nothing and leave no undo step.
    harness.thenUserCancels();
    EXPECT_EQ(step([&] { act("loadUserMergeItems:"); }), std::nullopt);
}

TEST_F(UserDefinedPage, AFileWithAnythingButItemsIsRefusedWholeAfterThePanelCloses) {
    // This valid item stands beside the bad one in each file that parses. If items were taken one
    // by one, "Good" would turn up in the document, and the check of the names would fail.
    const std::string good = "<dict><key>name</key><string>Good</string><key>valueClassName</key><string>NSString"
                             "</string><key>defaultValue</key><string>x</string></dict>";
    auto plist = [&](const std::string& bad) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Good</key>" + good + "<key>Bad</key>" + bad +
               "</dict></plist>";
    };
    // The control character \001 can't be written in XML 1.0, so that case uses the older brace
    // syntax. An octal escape ends after three digits, so the "b" behind it stays a letter; a hex
    // escape would have taken it in.
    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        {"a value lacking the default", plist("<dict><key>name</key><string>Bad</string><key>valueClassName</key>"
                                              "<string>NSString</string></dict>")},
        {"a class not offered", plist("<dict><key>name</key><string>Bad</string><key>valueClassName</key>"
                                      "<string>NSTask</string><key>defaultValue</key><string>x</string></dict>")},
        {"a default that is no string", plist("<dict><key>name</key><string>Bad</string><key>valueClassName</key>"
                                              "<string>NSString</string><key>defaultValue</key><array/></dict>")},
        {"a value that is no item", plist("<string>Bad</string>")},
        {"a default that could not be saved again",
         "{ Good = { name = Good; valueClassName = NSString; defaultValue = x; }; Bad = { name = Bad; "
         "valueClassName = NSString; defaultValue = \"a\001b\"; }; }"},
        {"not a property list", "this is { not a plist"},
    };
    items({"Kept"});
    // Loading and merging must refuse the same files. Each refusal leaves just "Kept", which is
    // also the starting point of the next pass.
    for (bool merging : {false, true}) {
        for (const Case& c : cases) {
            const std::string file = home.write(".local/share/Quivera/MergeItems/refused.plist", c.contents);
            std::string message;
            // Two answers are queued in the order they are needed: the file panel first, then the
            // alert.
            harness.thenUserChooses({file});
            harness.thenUser([&](Window* alert) {
                message = AppHarness::fieldTextStartingWith(alert, "Can't");
                harness.pressButton(alert, "OK");
            });
            // The alert must not appear before the action has returned, so the message is still
            // empty right after act() and is filled while the run loop goes on. Both parts lie
            // inside the step, so nullopt covers them together.
            EXPECT_EQ(step([&] {
                          act(merging ? "mergeUserMergeItems:" : "loadUserMergeItems:");
                          EXPECT_TRUE(message.empty()) << "not while the panel is up";
                          harness.runUntilIdle();
                      }),
                      std::nullopt)
                << c.what;
            EXPECT_EQ(message, (merging ? "Can't merge user merge tokens from file\n"
                                        : "Can't load user merge tokens from file\n") +
                                   file)
                << c.what;
            EXPECT_EQ(names(), (std::vector<std::string>{"Kept"})) << c.what;
        }
    }
}

TEST_F(UserDefinedPage, AFolderThatCannotBeMadeIsToldAndThePanelStillOpens) {
    items({"Sender"});
    // A plain file already has the folder's name, so creating the directory must fail.
    home.write(".local/share/Quivera/MergeItems", "a file where the folder goes");
    std::string message;
    harness.thenUser([&](Window* alert) {
        message = AppHarness::fieldTextStartingWith(alert, "Can't");
        harness.pressButton(alert, "OK");
    });
    // Queued after the alert's answer because the panel opens second.
    harness.thenUserCancels();
    act("saveUserMergeItems:");
    EXPECT_EQ(message, "Can't create directory " + itemsFolder() + "\nMerge Items not saved");
    // Both answers are used up only if the panel still opened after the alert was closed.
    EXPECT_EQ(harness.answersLeft(), 0u) << "the save panel opened and was cancelled";
}

} // namespace
