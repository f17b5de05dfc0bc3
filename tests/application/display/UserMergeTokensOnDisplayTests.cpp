// The program's own merge-token pages on a private X server: Window > Merge
// Tokens shows the Document, vCard and User Defined pages for a document; a
// person adds items with the page's + button, renames one in its name field,
// inserts it into the text box being edited, saves the items through the
// gear's "Save to File..." and loads them into a new document through "Load
// from File...". Menus and panels open by mouse and close by Return and Escape.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr std::uint32_t userTokensBoxBlue = 0x6699E6;

// A one-page document holding a light blue text box that says "Dear".
bool writeUserTokensLetter(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{72, 72}, {320, 160}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0x66 / 255.0, 0x99 / 255.0, 0xE6 / 255.0, 1).get())});
    box->setAttributedString(ns::AttributedString::with("Dear").get());
    document->pages().front()->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void commandKey(xvfb::Client& client, const char* key) {
    client.tapWith("Control_L", key);
}

// The light blue box on the window `window`: its bounds on the screen.
std::optional<Frame> userTokensBox(xvfb::Client& client, const Frame& window) {
    xvfb::Client::Picture page = client.picture(window.x, window.y, window.width, window.height);
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (int y = page.y; y < page.y + page.height; ++y)
        for (int x = page.x; x < page.x + page.width; ++x)
            if (xvfb::near(page.at(x, y), userTokensBoxBlue, 10)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right - left < 100) return std::nullopt;
    return Frame{left, top, right - left, bottom - top};
}

// The Merge Tokens palette as the program publishes it: its pages' buttons,
// the page's items by name, the User Defined page's fields and buttons.
class UserTokensPalette {
public:
    UserTokensPalette(xvfb::Client& client, const published_views::Views& views) : client_(client), views_(views) {}

    // The names the page lists now.
    std::vector<std::string> items() const {
        std::vector<std::string> names;
        if (std::optional<published_views::Control> list = views_.control(title, "QVMergeTokenMatrix"))
            for (const published_views::Part& row : list->parts) names.push_back(row.name);
        return names;
    }
    bool waitForItems(const std::function<bool(const std::vector<std::string>&)>& holds, double seconds = 20) const {
        return views_.waitUntil([&](const auto&) { return holds(items()); }, seconds);
    }
    bool lists(const std::string& name) const {
        std::vector<std::string> names = items();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Shows the page whose button is named `page`; whether it showed.
    bool showPage(const std::string& page) {
        std::optional<Frame> button = views_.waitForPart(title, "chooseMergeTokenSource:", page);
        if (!button) return false;
        published_views::clickIn(client_, *button);
        return views_.waitUntil([&](const auto&) {
            std::optional<published_views::Control> pages = views_.control(title, "chooseMergeTokenSource:");
            return pages && pages->value == page &&
                   (page != "User Defined Tokens" || views_.control(title, "addUserMergeItem:"));
        });
    }
    // Clicks the control named `name`; whether it showed.
    bool click(const std::string& name) {
        std::optional<Frame> control = views_.waitForControl(title, name);
        if (control) published_views::clickIn(client_, *control);
        return control.has_value();
    }
    // Clicks the item `name` in the page's list and waits for the name field to show it.
    bool chooseItem(const std::string& name) {
        std::optional<Frame> row = views_.waitForPart(title, "QVMergeTokenMatrix", name);
        if (!row) return false;
        published_views::clickIn(client_, *row);
        return views_.waitUntil([&](const auto&) { return fieldValue("setMergeItemName:") == name; });
    }
    std::string fieldValue(const std::string& action) const {
        std::optional<published_views::Control> field = views_.control(title, action);
        return field ? field->value : std::string();
    }
    // Types `name` over the name field's text and commits it with Return.
    void rename(const std::string& name) {
        click("setMergeItemName:");
        commandKey(client_, "a");
        client_.typeText(name);
        client_.tap("Return");
    }
    // + adds an item; whether the list grew by one.
    bool add() {
        const std::size_t before = items().size();
        return click("addUserMergeItem:") &&
               waitForItems([&](const std::vector<std::string>& names) { return names.size() == before + 1; });
    }
    // The gear's menu, opened by the mouse; whether it showed.
    bool openGear() {
        return click("QVActionMenuPopUpButton") && published_views::waitForMenuItem(views_, "Save to File...");
    }

    static constexpr const char* title = "Merge Tokens";

private:
    xvfb::Client& client_;
    const published_views::Views& views_;
};

bool noMenuShows(const published_views::Views& views) {
    return views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); });
}

TEST(UserMergeTokensOnTheDisplay, AnItemIsAddedRenamedInsertedSavedAndLoadedIntoAnotherDocument) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("user-merge-tokens-on-display-");
    fs::path letter = home / "Letter.qvdoc";
    ASSERT_TRUE(writeUserTokensLetter(letter));
    auto shot = [&](const char* variable, const char* name) {
        const char* given = std::getenv(variable);
        EXPECT_TRUE(client.saveScreenshot(given ? given : (home / name).string(), &error)) << error;
    };
    const fs::path itemsFile = home / ".local/share/Quivera/MergeItems/UserMergeItems.plist";
    {
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
        const published_views::Views& views = program.views();
        std::optional<published_views::Window> document = views.waitForWindow("Letter.qvdoc", 60);
        ASSERT_TRUE(document) << "no document window appeared";
        const Frame window = document->frame;

        // Window > Merge Tokens: Command-2, typed with Control.
        client.moveTo(window.x + window.width / 2, window.y + 40);
        commandKey(client, "2");
        UserTokensPalette palette(client, views);
        ASSERT_TRUE(views.waitForWindow(UserTokensPalette::title)) << "Window > Merge Tokens showed no palette";

        // The pages: Document (shown first), vCard, then the user's own items.
        EXPECT_TRUE(palette.waitForItems([&](const auto&) { return palette.lists("Document File Name"); }))
            << "the palette did not open on the Document page";
        const std::vector<std::string> documentTokens = palette.items();
        shot("QUIVERA_DOCUMENT_TOKENS_SHOT", "document-tokens.png");
        ASSERT_TRUE(palette.showPage("vCard Tokens"));
        EXPECT_TRUE(palette.waitForItems([&](const auto& names) { return !names.empty() && names != documentTokens; }))
            << "the vCard page lists no tokens of its own";
        shot("QUIVERA_VCARD_TOKENS_SHOT", "vcard-tokens.png");
        ASSERT_TRUE(palette.showPage("User Defined Tokens"));
        EXPECT_TRUE(palette.waitForItems([](const auto& names) { return names.empty(); }))
            << "a fresh home's User Defined page lists items";
        shot("QUIVERA_USER_TOKENS_EMPTY_SHOT", "user-defined-empty.png");

        // The + button adds "New Token", selected; renamed in the name field
        // (everything typed over, Return commits it).
        ASSERT_TRUE(palette.add()) << "+ added no item";
        EXPECT_TRUE(palette.lists("New Token"));
        palette.rename("Sender");
        ASSERT_TRUE(palette.waitForItems([](const auto& names) {
            return names == std::vector<std::string>{"Sender"};
        })) << "the item was not renamed";
        // Two more: "New Token" and "New Token 2" sort before "Sender".
        ASSERT_TRUE(palette.add());
        ASSERT_TRUE(palette.add());
        EXPECT_EQ(palette.items(), (std::vector<std::string>{"New Token", "New Token 2", "Sender"}));
        ASSERT_TRUE(palette.chooseItem("Sender"));
        shot("QUIVERA_USER_TOKENS_SHOT", "user-defined-tokens.png");

        // Into the text box: a double-click starts editing it; Insert types the token.
        std::optional<Frame> box = userTokensBox(client, window);
        ASSERT_TRUE(box) << "no text box on the page";
        auto edited = [&]() -> std::optional<std::string> {
            if (std::optional<published_views::Control> editor = views.control("Letter.qvdoc", "ZNRMergeTokenTextEditView"))
                return editor->value;
            return std::nullopt;
        };
        auto [boxX, boxY] = published_views::middle(*box);
        client.moveTo(boxX, boxY);
        client.click();
        client.click();
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return edited() == "Dear"; }))
            << "a double-click did not edit the box";
        ASSERT_TRUE(palette.chooseItem("Sender"));
        ASSERT_TRUE(palette.click("insertMergeTokenAction:"));
        EXPECT_TRUE(views.waitUntil([&](const auto&) { return edited().value_or("").find("<<Sender>>") != std::string::npos; }))
            << "Insert put nothing into the text box: " << edited().value_or("(not editing)");
        shot("QUIVERA_USER_TOKEN_INSERTED_SHOT", "user-token-inserted.png");

        // The gear: opened by the mouse, closed by Escape; then "Save to File..." (second from the
        // bottom) chosen with the arrows and Return, and the save panel's sheet taken with Return.
        ASSERT_TRUE(palette.openGear()) << "no gear menu";
        client.tap("Escape");
        EXPECT_TRUE(noMenuShows(views)) << "Escape left the gear menu open";
        ASSERT_TRUE(palette.openGear());
        client.tap("Up");
        client.tap("Up");
        client.tap("Return");
        ASSERT_TRUE(views.waitForKeyWindowHolding("Save")) << "Save to File... showed no save panel";
        shot("QUIVERA_USER_TOKENS_SAVE_SHOT", "user-tokens-save.png");
        client.tap("Return");
        ns::Ref<ns::Object> saved;
        ASSERT_TRUE(waitFor([&] { return (saved = ns::propertyListWithContentsOfFile(itemsFile.string())) != nullptr; }, 10))
            << "nothing saved at " << itemsFile;
        auto* items = ns::dynamicCast<ns::Dictionary>(saved.get());
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->count(), 3u);
        EXPECT_NE(items->objectForKey("Sender"), nullptr) << "the renamed item";

        // A new document: its page lists nothing until the items are loaded into it.
        commandKey(client, "n");
        EXPECT_TRUE(palette.waitForItems([](const auto& names) { return names.empty(); }))
            << "the new document's page is not empty";
        // "Load from File..." (the last) opens the open panel: Escape cancels it, then Down picks the
        // saved file and Return loads it.
        ASSERT_TRUE(palette.openGear());
        client.tap("Up");
        client.tap("Return");
        ASSERT_TRUE(views.waitForKeyWindowHolding("Open")) << "Load from File... showed no open panel";
        client.tap("Escape");
        EXPECT_TRUE(views.waitUntil([](const auto& windows) {
            return std::none_of(windows.begin(), windows.end(), [](const published_views::Window& w) {
                return std::any_of(w.controls.begin(), w.controls.end(),
                                   [](const published_views::Control& c) { return c.title == "Open"; });
            });
        })) << "Escape left the open panel up";
        EXPECT_TRUE(palette.items().empty()) << "Escape loaded something";
        ASSERT_TRUE(palette.openGear());
        client.tap("Up");
        client.tap("Return");
        ASSERT_TRUE(views.waitForKeyWindowHolding("Open"));
        client.tap("Down");
        shot("QUIVERA_USER_TOKENS_LOAD_SHOT", "user-tokens-load.png");
        client.tap("Return");
        EXPECT_TRUE(palette.waitForItems([](const auto& names) { return names.size() == 3; }))
            << "the new document did not take the three items";
        shot("QUIVERA_USER_TOKENS_LOADED_SHOT", "user-tokens-loaded.png");

        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    if (!std::getenv("QUIVERA_KEEP_USER_TOKENS_HOME")) fs::remove_all(home);
}

TEST(UserMergeTokensOnTheDisplay, SheetsAndTheClassPopUpCloseByReturnAndEscapeAndARefusedFileIsTold) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("user-merge-token-sheets-on-display-");
    fs::path letter = home / "Letter.qvdoc";
    ASSERT_TRUE(writeUserTokensLetter(letter));
    // A file whose item names a class the page does not offer.
    const fs::path folder = home / ".local/share/Quivera/MergeItems";
    fs::create_directories(folder);
    {
        std::ofstream(folder / "Broken.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Bad</key><dict><key>name</key>"
               "<string>Bad</string><key>valueClassName</key><string>NSTask</string><key>defaultValue</key>"
               "<string>x</string></dict></dict></plist>";
    }
    auto shot = [&](const char* variable, const char* name) {
        const char* given = std::getenv(variable);
        EXPECT_TRUE(client.saveScreenshot(given ? given : (home / name).string(), &error)) << error;
    };
    {
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
        const published_views::Views& views = program.views();
        std::optional<published_views::Window> document = views.waitForWindow("Letter.qvdoc", 60);
        ASSERT_TRUE(document) << "no document window appeared";
        client.moveTo(document->frame.x + document->frame.width / 2, document->frame.y + 40);
        commandKey(client, "2");
        UserTokensPalette palette(client, views);
        ASSERT_TRUE(palette.showPage("User Defined Tokens")) << "Window > Merge Tokens showed no User Defined page";
        ASSERT_TRUE(palette.waitForItems([](const auto& names) { return names.empty(); }));
        ASSERT_TRUE(palette.add()) << "+ added no item";
        ASSERT_TRUE(palette.add()) << "no second item";
        // The front-most window below the menu bar.
        auto front = [](const std::vector<published_views::Window>& windows) -> const published_views::Window* {
            for (const published_views::Window& w : windows)
                if (std::none_of(w.controls.begin(), w.controls.end(),
                                 [](const published_views::Control& c) { return c.className == "MenuBarView"; }))
                    return &w;
            return nullptr;
        };
        // A window other than the palette and the document in front: an alert, a panel or a pop-up's menu.
        auto frontIsAnother = [&](const std::vector<published_views::Window>& windows) {
            const published_views::Window* w = front(windows);
            return w && w->title != UserTokensPalette::title && w->title != "Letter.qvdoc";
        };
        auto alertShows = [&] { return views.waitUntil(frontIsAnother); };
        auto alertGone = [&] { return views.waitUntil([&](const auto& w) { return !frontIsAnother(w); }); };

        // "New Token" renamed to the second item's name: an alert sheet, closed with Return.
        ASSERT_TRUE(palette.chooseItem("New Token"));
        palette.rename("New Token 2");
        EXPECT_TRUE(alertShows()) << "no alert for a taken name";
        shot("QUIVERA_USER_TOKENS_TAKEN_SHOT", "user-tokens-taken-name.png");
        client.tap("Return");
        EXPECT_TRUE(alertGone()) << "Return left the alert up";

        // The class pop-up: opened by the mouse and closed by Escape; then Number chosen with the mouse.
        ASSERT_TRUE(palette.click("setMergeItemClassName:"));
        EXPECT_TRUE(published_views::waitForMenuItem(views, "Number")) << "the class pop-up did not open";
        shot("QUIVERA_USER_TOKENS_CLASS_SHOT", "user-tokens-class-pop-up.png");
        client.tap("Escape");
        EXPECT_TRUE(noMenuShows(views)) << "Escape left the pop-up open";
        ASSERT_TRUE(palette.click("setMergeItemClassName:"));
        std::optional<Frame> number = published_views::waitForMenuItem(views, "Number");
        ASSERT_TRUE(number);
        published_views::clickIn(client, *number);
        EXPECT_TRUE(views.waitUntil([&](const auto&) { return palette.fieldValue("setMergeItemClassName:") == "Number"; }))
            << "the pop-up shows " << palette.fieldValue("setMergeItemClassName:");

        // Save to File...: its sheet cancelled with Escape writes nothing.
        ASSERT_TRUE(palette.openGear());
        client.tap("Up");
        client.tap("Up");
        client.tap("Return");
        EXPECT_TRUE(views.waitForKeyWindowHolding("Save")) << "no save panel";
        client.tap("Escape");
        EXPECT_TRUE(alertGone()) << "Escape left the save panel up";
        EXPECT_FALSE(fs::exists(folder / "UserMergeItems.plist"));

        // Load from File... with the broken file, picked with Down and opened with Return: refused,
        // and told by a sheet once the panel has gone.
        ASSERT_TRUE(palette.openGear());
        client.tap("Up");
        client.tap("Return");
        EXPECT_TRUE(views.waitForKeyWindowHolding("Open")) << "no open panel";
        client.tap("Down");
        client.tap("Return");
        EXPECT_TRUE(views.waitUntil([&](const auto& windows) {
            return frontIsAnother(windows) &&
                   std::none_of(front(windows)->controls.begin(), front(windows)->controls.end(),
                                [](const published_views::Control& c) { return c.title == "Open"; });
        })) << "no alert for a refused file";
        shot("QUIVERA_USER_TOKENS_REFUSED_SHOT", "user-tokens-refused.png");
        client.tap("Return");
        EXPECT_TRUE(alertGone()) << "Return left the alert up";
        EXPECT_EQ(palette.items(), (std::vector<std::string>{"New Token", "New Token 2"}))
            << "the refused file changed the items";

        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    if (!std::getenv("QUIVERA_KEEP_USER_TOKENS_HOME")) fs::remove_all(home);
}

} // namespace
