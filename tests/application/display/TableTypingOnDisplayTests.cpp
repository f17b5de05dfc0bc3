// Typing into a table in the real program on a private X server, as a
// person does: the Table cell of the tool box makes a table, one double-click
// on a column's title edits it, the letters typed go into it (none of them
// picks a tool), and a click with the Table tool on the table selects the
// title under it, which typing then fills, instead of making a second table;
// Tab goes on typing in the next column's title, and saving while typing
// keeps the text.
#include "ProgramOnDisplay.h"
#include "ScreenReading.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The tables of the saved document's first page.
std::vector<ns::Ref<ZNRTable>> tableTypingSavedTables(const std::filesystem::path& path) {
    std::vector<ns::Ref<ZNRTable>> tables;
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(saved.get(), path.string(), &error)) return tables;
    for (const auto& graphic : saved->pageAtIndex(0)->allGraphics())
        if (auto* table = ns::dynamicCast<ZNRTable>(graphic.get())) tables.emplace_back(table);
    return tables;
}

// Every cell's text, column by column, for a failure's message.
std::string tableTypingCells(ZNRTable* table) {
    std::string all;
    for (std::size_t i = 0; i < table->numberOfColumns(); ++i) {
        ZNRTableColumn* column = table->columnAtIndex(i);
        for (ZNRTableCell* cell : {column->header(), column->dataCell()}) {
            ns::AttributedString* text = cell ? cell->attributedString() : nullptr;
            all += "[" + (text ? text->string() : std::string()) + "]";
        }
        all += "@" + std::to_string(static_cast<int>(column->bounds().origin.x)) + " ";
    }
    return all;
}

std::string tableTypingHeader(ZNRTable* table, std::size_t column) {
    if (column >= table->numberOfColumns()) return "<no column>";
    ns::AttributedString* text = table->columnAtIndex(column)->header()->attributedString();
    return text ? text->string() : std::string();
}

void tableTypingType(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            client.tapWith("Shift_L", std::string(1, char(c - 'A' + 'a')));
        else
            client.tap(std::string(1, c));
    }
    client.sync();
}

TEST(TableTypingOnTheDisplay, ADoubleClickEditsATitleAndTheTableToolClickMakesNoSecondTable) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const std::filesystem::path home = freshHome("quivera-table-typing-");
    const std::filesystem::path document = home / "Table.qvdoc";
    ASSERT_TRUE(writeOnePageDocument(document));
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));
    auto chooseTableTool = [&] {
        const int row = graphicCellRow(ZNRTable::classObject());
        client.moveTo(palette->x + palette->width / 2, palette->y + row * 30 + 15);
        client.click();
        client.sync();
    };
    auto shoot = [&](const char* variable, const char* name) {
        const char* path = std::getenv(variable);
        EXPECT_TRUE(client.saveScreenshot(path ? path : (home / name).string(), &error)) << error;
    };
    auto save = [&](const std::function<bool(const std::vector<ns::Ref<ZNRTable>>&)>& done) {
        client.tapWith("Control_L", "s");
        std::vector<ns::Ref<ZNRTable>> tables;
        xvfb::waitFor([&] { return done(tables = tableTypingSavedTables(document)); }, 30);
        return tables;
    };

    // A table of three columns across the drag.
    chooseTableTool();
    const int left = window->x + 140, top = window->y + 160, right = left + 330, bottom = top + 120;
    client.moveTo(left, top);
    client.press(1);
    for (int step = 1; step <= 10; ++step)
        client.moveTo(left + (right - left) * step / 10, top + (bottom - top) * step / 10);
    client.release(1);
    client.sync();
    std::vector<ns::Ref<ZNRTable>> tables =
        save([](const std::vector<ns::Ref<ZNRTable>>& t) { return t.size() == 1 && t[0]->numberOfColumns() >= 2; });
    ASSERT_EQ(tables.size(), 1u) << "the drag made no table";
    shoot("QUIVERA_TABLE_MADE_SHOT", "table-made.png");

    // The first column's title: below the page's top edge (the first rule
    // across the table's left part), the topmost line of text there, looked
    // for right of the handle on the table's corner, which hangs from the drag's start.
    int titleY = -1;
    const int firstX = left + 20;
    bool belowEdge = false;
    for (int y = window->y + 60; y < bottom && titleY < 0; ++y) {
        int inked = 0;
        for (int x = left + 8; x < left + 68; ++x) inked += inkIsDark(client.pixel(x, y)) ? 1 : 0;
        if (inked >= 50) belowEdge = true;
        else if (belowEdge && inked > 0) titleY = y + 4;
    }
    ASSERT_GT(titleY, 0) << "no column title drawn";
    // One double-click on it, then typing.
    client.moveTo(firstX, titleY);
    client.click();
    client.click();
    client.sync();
    tableTypingType(client, "Name");
    // Enter (the keypad's) ends the editing, as in a field.
    client.tap("KP_Enter");
    tables = save([](const std::vector<ns::Ref<ZNRTable>>& t) {
        return t.size() == 1 && tableTypingHeader(t[0].get(), 0) == "Name";
    });
    shoot("QUIVERA_TABLE_TYPED_SHOT", "table-typed.png");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tableTypingHeader(tables[0].get(), 0), "Name")
        << "the double-click did not edit the first title: " << tableTypingCells(tables[0].get());

    // The Table tool's click on the table: still one table, and typing goes into the clicked column's title.
    chooseTableTool();
    client.moveTo(firstX, titleY);
    client.click();
    client.sync();
    tableTypingType(client, "Who");
    // Tab goes on to the next column's title, which takes the letters typed
    // after it; saving while still typing there keeps what was typed. (No
    // Shift right after the Tab: under load the display library may give the
    // Tab the modifiers of keys pressed after it, which makes it a Shift-Tab.)
    client.tap("Tab");
    tableTypingType(client, "qty");
    tables = save([](const std::vector<ns::Ref<ZNRTable>>& t) {
        return t.size() > 1 ||
               (t.size() == 1 && tableTypingHeader(t[0].get(), 0) == "Who" && tableTypingHeader(t[0].get(), 1) == "qty");
    });
    shoot("QUIVERA_TABLE_TOOL_CLICK_SHOT", "table-tool-click.png");
    ASSERT_EQ(tables.size(), 1u) << "the Table tool's click made a second table over the first";
    EXPECT_EQ(tableTypingHeader(tables[0].get(), 0), "Who")
        << "the click did not select the title typed into: " << tableTypingCells(tables[0].get());
    EXPECT_EQ(tableTypingHeader(tables[0].get(), 1), "qty")
        << "Tab did not go on typing in the next title, or saving lost it: " << tableTypingCells(tables[0].get());

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    program.endAndRemove(home);
}

} // namespace
