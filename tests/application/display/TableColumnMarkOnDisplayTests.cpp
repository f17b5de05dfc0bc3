// The column a double-click gives the column pane to edit is marked on the
// page, in the real program on a private X server: a table of three columns
// whose header row is green; a double-click in the second column tints that
// column (and only it) in the selection's blue, and a click beside the table
// takes the mark away. With QUIVERA_TABLE_COLUMN_MARK_SHOT set, the screen
// with the mark is saved there.
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t columnMarkGreen = 0x33CC66;

// Each column's left and right edge, in points from the table's left edge.
std::vector<std::pair<float, float>> columnMarkEdges;

bool writeGreenHeaderTable(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
    table->setBounds(ns::Rect{{100, 450}, {330, 150}});
    table->setHeaderStyle(
        ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.8, 0.4, 1).get()).get());
    document->pageAtIndex(0)->addGraphic(table.get());
    columnMarkEdges.clear();
    for (std::size_t index = 0; index < table->numberOfColumns(); ++index) {
        const ns::Rect column = table->columnAtIndex(index)->bounds();
        columnMarkEdges.emplace_back(column.origin.x - table->bounds().origin.x,
                                     column.origin.x + column.size.width - table->bounds().origin.x);
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Whether the pixel is the header's own green, untinted.
bool columnMarkIsGreen(std::uint32_t pixel) {
    auto near = [](int value, int wanted) { return value >= wanted - 8 && value <= wanted + 8; };
    return near(int(pixel >> 16) & 0xFF, 0x33) && near(int(pixel >> 8) & 0xFF, 0xCC) && near(int(pixel) & 0xFF, 0x66);
}

TEST(TableColumnMarkOnTheDisplay, TheColumnADoubleClickChoosesIsMarkedOnThePage) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-column-mark-", "Table.qvdoc", writeGreenHeaderTable));
    ASSERT_EQ(columnMarkEdges.size(), 3u);
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> header;
    ASSERT_TRUE(xvfb::waitFor(
        [&] { return run.look() && (header = xvfb::colourBoxes(client, *run.window, columnMarkGreen)).size() == 1; },
        60))
        << "no document window showing the table's green header appeared";
    ASSERT_TRUE(run.program.views().waitForKeyWindow("Table.qvdoc")) << "the document window did not take the keyboard";
    const xvfb::ColourBox row = header[0];
    // A point of column `index`'s header right of its title (which starts at the left).
    auto headerMiddle = [&](std::size_t index) {
        const auto [left, right] = columnMarkEdges[index];
        return std::make_pair(row.left + int(left + (right - left) * 0.8f), (row.top + row.bottom) / 2);
    };
    auto isGreen = [&](std::size_t index) {
        const auto [x, y] = headerMiddle(index);
        return columnMarkIsGreen(client.picture(x, y, 1, 1).at(x, y));
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return isGreen(0) && isGreen(1) && isGreen(2); }, 10))
        << "a column is marked before anything was chosen";

    const auto [x, y] = headerMiddle(1);
    client.moveTo(x, row.bottom + 20);
    client.click();
    client.click();
    EXPECT_TRUE(xvfb::waitFor([&] { return !isGreen(1); }, 10)) << "the double-clicked column is not marked";
    EXPECT_TRUE(isGreen(0) && isGreen(2)) << "a column other than the double-clicked one is marked";
    const char* shot = std::getenv("QUIVERA_TABLE_COLUMN_MARK_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (run.home / "column-mark.png").string(), &run.error)) << run.error;

    // Escape ends any typing in the cell; a click beside the table deselects it.
    client.tap("Escape");
    run.clickAt(x, row.top - 60);
    EXPECT_TRUE(xvfb::waitFor([&] { return isGreen(0) && isGreen(1) && isGreen(2); }, 10))
        << "the mark stayed after the table was deselected";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
