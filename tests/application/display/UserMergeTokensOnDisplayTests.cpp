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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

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

void typeIntoUserTokensPage(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ') {
            client.tap("space");
        } else if (c >= 'A' && c <= 'Z') {
            client.tapWith("Shift_L", std::string(1, c));
        } else {
            client.tap(std::string(1, c));
        }
    }
    client.sync();
}

void commandKey(xvfb::Client& client, const char* key) {
    client.tapWith("Control_L", key);
}

void settle(int milliseconds = 400) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Pixels in a rectangle that differ from white by more than a shade.
int inkedPixelsIn(xvfb::Client& client, int x, int y, int width, int height) {
    xvfb::Client::Picture picture = client.picture(x, y, width, height);
    int ink = 0;
    for (std::uint32_t pixel : picture.pixels)
        if (!xvfb::near(pixel, 0xFFFFFF, 24)) ++ink;
    return ink;
}

// Pixels in a rectangle dark enough to be text.
int darkIn(xvfb::Client& client, int x, int y, int width, int height) {
    xvfb::Client::Picture picture = client.picture(x, y, width, height);
    int dark = 0;
    for (std::uint32_t pixel : picture.pixels)
        if (((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60) ++dark;
    return dark;
}

// The palette's geometry: 260 x 400 points of content under its title bar,
// the source buttons (52 points square) along its top, the page's box below
// them, Insert at the foot.
struct UserTokensPalette {
    Frame frame;
    int contentTop() const { return frame.y + frame.height - 400; }
    int buttonX(int column) const { return frame.x + 26 + 52 * column; }
    int buttonY() const { return contentTop() + 26; }
    // The browser's rows, 17 points each under its 21-point title and its frame.
    int rowY(int row) const { return contentTop() + 81 + 17 * row + 8; }
    int rowInk(xvfb::Client& client, int row) const {
        return inkedPixelsIn(client, frame.x + 12, contentTop() + 83 + 17 * row, 180, 10);
    }
    // The page's foot: +, - and the gear; the name field above them.
    int footY() const { return contentTop() + 343; }
    int addX() const { return frame.x + 18; }
    int gearX() const { return frame.x + 80; }
    int nameFieldY() const { return contentTop() + 263; }
    int nameFieldX() const { return frame.x + 160; }
    int insertX() const { return frame.x + 212; }
    int insertY() const { return contentTop() + 380; }
};

struct UserTokensWindows {
    std::optional<Frame> window, palette, sheet;
    bool look(xvfb::Client& client) {
        window.reset();
        palette.reset();
        for (const Frame& f : client.viewableWindows()) {
            if (f.width >= 500 && f.height >= 400)
                window = f;
            else if (f.width >= 250 && f.width < 300 && f.height >= 400)
                palette = f;
        }
        return window.has_value();
    }
};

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
        UserTokensWindows seen;
        ASSERT_TRUE(waitFor([&] { return seen.look(client); }, 60)) << "no document window appeared";
        const Frame window = *seen.window;

        // Window > Merge Tokens: Command-2, typed with Control.
        client.moveTo(window.x + window.width / 2, window.y + 40);
        commandKey(client, "2");
        ASSERT_TRUE(waitFor([&] { return seen.look(client) && seen.palette.has_value(); }, 20))
            << "Window > Merge Tokens showed no palette";
        settle(500);
        ASSERT_TRUE(seen.look(client) && seen.palette);
        UserTokensPalette palette{*seen.palette};

        // The pages in display order: Document, vCard, then the user's own items (last of the three
        // program pages; another page of the same order may stand beside it).
        auto showPage = [&](int column) {
            client.moveTo(palette.buttonX(column), palette.buttonY());
            client.click();
            settle();
        };
        showPage(0);
        shot("QUIVERA_DOCUMENT_TOKENS_SHOT", "document-tokens.png");
        EXPECT_GT(palette.rowInk(client, 0), 20) << "the Document page lists no tokens";
        showPage(1);
        shot("QUIVERA_VCARD_TOKENS_SHOT", "vcard-tokens.png");
        EXPECT_GT(palette.rowInk(client, 0), 20) << "the vCard page lists no tokens";

        // The + button adds "New Token", selected; on a page that is not the user's, it is not there.
        auto add = [&] {
            client.moveTo(palette.addX(), palette.footY());
            client.click();
            settle();
        };
        int userColumn = -1;
        for (int column : {2, 3}) {
            showPage(column);
            settle(600);
            if (palette.rowInk(client, 0) > 20) continue;  // a page that lists tokens already
            shot("QUIVERA_USER_TOKENS_EMPTY_SHOT", "user-defined-empty.png");
            add();
            if (waitFor([&] { return palette.rowInk(client, 0) > 20; }, 3)) {
                userColumn = column;
                break;
            }
        }
        ASSERT_GE(userColumn, 2) << "no User Defined page took an item from its + button";

        // Renamed in the name field: everything typed over, Return commits it.
        client.moveTo(palette.nameFieldX(), palette.nameFieldY());
        client.click();
        settle(200);
        commandKey(client, "a");
        typeIntoUserTokensPage(client, "Sender");
        client.tap("Return");
        settle();
        // Two more: "New Token" and "New Token 2" sort before "Sender".
        add();
        add();
        client.moveTo(palette.frame.x + 80, palette.rowY(2));
        client.click();
        settle();
        for (int row = 0; row < 3; ++row) EXPECT_GT(palette.rowInk(client, row), 20) << "row " << row;
        shot("QUIVERA_USER_TOKENS_SHOT", "user-defined-tokens.png");

        // Into the text box: a double-click starts editing it; Insert types the token.
        xvfb::Client::Picture page = client.picture(window.x, window.y, window.width, window.height);
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        for (int y = page.y; y < page.y + page.height; ++y)
            for (int x = page.x; x < page.x + page.width; ++x)
                if (xvfb::near(page.at(x, y), userTokensBoxBlue, 10)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GT(right - left, 100) << "no text box on the page";
        client.moveTo((left + right) / 2, (top + bottom) / 2);
        client.click();
        client.click();
        settle(800);
        const int boxText = darkIn(client, left, top, right - left, bottom - top);
        client.moveTo(palette.frame.x + 80, palette.rowY(2));
        client.click();
        settle(300);
        client.moveTo(palette.insertX(), palette.insertY());
        client.click();
        EXPECT_TRUE(waitFor([&] { return darkIn(client, left, top, right - left, bottom - top) > boxText + 20; }, 10))
            << "Insert put nothing into the text box";
        settle();
        shot("QUIVERA_USER_TOKEN_INSERTED_SHOT", "user-token-inserted.png");

        // The gear: opened by the mouse, closed by Escape; then "Save to File..." (second from the
        // bottom) chosen with the arrows and Return, and the save panel's sheet taken with Return.
        auto gear = [&] {
            client.moveTo(palette.gearX(), palette.footY());
            client.click();
            settle();
        };
        std::size_t windowsBefore = client.viewableWindows().size();
        gear();
        EXPECT_TRUE(waitFor([&] { return client.viewableWindows().size() > windowsBefore; }, 5)) << "no gear menu";
        client.tap("Escape");
        EXPECT_TRUE(waitFor([&] { return client.viewableWindows().size() == windowsBefore; }, 5))
            << "Escape left the gear menu open";
        gear();
        client.tap("Up");
        client.tap("Up");
        client.tap("Return");
        settle(1000);
        shot("QUIVERA_USER_TOKENS_SAVE_SHOT", "user-tokens-save.png");
        client.tap("Return");
        ASSERT_TRUE(waitFor([&] { return fs::exists(itemsFile); }, 10)) << "nothing saved at " << itemsFile;
        settle();
        ns::Ref<ns::Object> saved = ns::propertyListWithContentsOfFile(itemsFile.string());
        auto* items = ns::dynamicCast<ns::Dictionary>(saved.get());
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->count(), 3u);
        EXPECT_NE(items->objectForKey("Sender"), nullptr) << "the renamed item";

        // A new document: its page lists nothing until the items are loaded into it.
        commandKey(client, "n");
        settle(1500);
        EXPECT_TRUE(waitFor([&] { return palette.rowInk(client, 0) < 10; }, 10))
            << "the new document's page is not empty";
        // "Load from File..." (the last) opens the open panel: Escape cancels it, then Down picks the
        // saved file and Return loads it.
        for (const char* close : {"Escape", "Return"}) {
            gear();
            client.tap("Up");
            client.tap("Return");
            settle(1000);
            if (std::string(close) == "Return") {
                client.tap("Down");
                settle(300);
                shot("QUIVERA_USER_TOKENS_LOAD_SHOT", "user-tokens-load.png");
            }
            client.tap(close);
            settle(1000);
            if (std::string(close) == "Escape") {
                EXPECT_LT(palette.rowInk(client, 0), 10) << "Escape loaded something";
            }
        }
        EXPECT_TRUE(waitFor([&] { return palette.rowInk(client, 2) > 20; }, 10))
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
        UserTokensWindows seen;
        ASSERT_TRUE(waitFor([&] { return seen.look(client); }, 60)) << "no document window appeared";
        const Frame window = *seen.window;
        client.moveTo(window.x + window.width / 2, window.y + 40);
        commandKey(client, "2");
        ASSERT_TRUE(waitFor([&] { return seen.look(client) && seen.palette.has_value(); }, 20));
        settle(500);
        ASSERT_TRUE(seen.look(client) && seen.palette);
        UserTokensPalette palette{*seen.palette};
        auto clickAt = [&](int x, int y) {
            client.moveTo(x, y);
            client.click();
            settle();
        };
        auto add = [&] { clickAt(palette.addX(), palette.footY()); };
        int userColumn = -1;
        for (int column : {2, 3}) {
            clickAt(palette.buttonX(column), palette.buttonY());
            settle(600);
            if (palette.rowInk(client, 0) > 20) continue;
            add();
            if (waitFor([&] { return palette.rowInk(client, 0) > 20; }, 3)) {
                userColumn = column;
                break;
            }
        }
        ASSERT_GE(userColumn, 2) << "no User Defined page took an item from its + button";
        add();
        ASSERT_TRUE(waitFor([&] { return palette.rowInk(client, 1) > 20; }, 3)) << "no second item";
        auto windowCount = [&] { return client.viewableWindows().size(); };
        const std::size_t windows = windowCount();

        // "New Token" renamed to the second item's name: an alert sheet, closed with Return.
        clickAt(palette.frame.x + 80, palette.rowY(0));
        clickAt(palette.nameFieldX(), palette.nameFieldY());
        commandKey(client, "a");
        typeIntoUserTokensPage(client, "New Token 2");
        client.tap("Return");
        EXPECT_TRUE(waitFor([&] { return windowCount() > windows; }, 5)) << "no alert for a taken name";
        settle();
        shot("QUIVERA_USER_TOKENS_TAKEN_SHOT", "user-tokens-taken-name.png");
        client.tap("Return");
        EXPECT_TRUE(waitFor([&] { return windowCount() == windows; }, 5)) << "Return left the alert up";

        // The class pop-up: opened by the mouse and closed by Escape; then Number (its second item,
        // 20 points a row) chosen with the mouse.
        const int popUpX = palette.nameFieldX(), popUpY = palette.contentTop() + 290;
        clickAt(popUpX, popUpY);
        EXPECT_TRUE(waitFor([&] { return windowCount() > windows; }, 5)) << "the class pop-up did not open";
        shot("QUIVERA_USER_TOKENS_CLASS_SHOT", "user-tokens-class-pop-up.png");
        client.tap("Escape");
        EXPECT_TRUE(waitFor([&] { return windowCount() == windows; }, 5)) << "Escape left the pop-up open";
        const int textBefore = darkIn(client, palette.frame.x + 64, popUpY - 8, 150, 16);
        clickAt(popUpX, popUpY);
        clickAt(popUpX - 50, popUpY + 48);
        EXPECT_TRUE(waitFor([&] { return darkIn(client, palette.frame.x + 64, popUpY - 8, 150, 16) > textBefore; }, 5))
            << "the pop-up does not show Number";

        auto gear = [&] { clickAt(palette.gearX(), palette.footY()); };
        // Save to File...: its sheet cancelled with Escape writes nothing.
        gear();
        client.tap("Up");
        client.tap("Up");
        client.tap("Return");
        EXPECT_TRUE(waitFor([&] { return windowCount() > windows; }, 5)) << "no save panel";
        settle();
        client.tap("Escape");
        EXPECT_TRUE(waitFor([&] { return windowCount() == windows; }, 5)) << "Escape left the save panel up";
        EXPECT_FALSE(fs::exists(folder / "UserMergeItems.plist"));

        // Load from File... with the broken file, picked with Down and opened with Return: refused,
        // and told by a sheet once the panel has gone.
        gear();
        client.tap("Up");
        client.tap("Return");
        EXPECT_TRUE(waitFor([&] { return windowCount() > windows; }, 5)) << "no open panel";
        settle(800);
        client.tap("Down");
        settle(300);
        client.tap("Return");
        std::optional<Frame> alert;
        EXPECT_TRUE(waitFor(
            [&] {
                for (const Frame& f : client.viewableWindows())
                    if (f.width >= 300 && f.width < 500 && f.height < 300) alert = f;
                return alert.has_value();
            },
            5))
            << "no alert for a refused file";
        ASSERT_TRUE(alert.has_value());
        settle();
        shot("QUIVERA_USER_TOKENS_REFUSED_SHOT", "user-tokens-refused.png");
        client.tap("Return");
        EXPECT_TRUE(waitFor([&] { return windowCount() == windows; }, 5)) << "Return left the alert up";
        EXPECT_GT(palette.rowInk(client, 1), 20) << "the refused file changed the items";

        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    if (!std::getenv("QUIVERA_KEEP_USER_TOKENS_HOME")) fs::remove_all(home);
}

} // namespace
