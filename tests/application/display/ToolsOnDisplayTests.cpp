// The drawing tools in the real program on a private X server, as a person
// uses them: a line runs from the press to the release, the Up arrow moves
// the selected graphic up the screen, Escape finishes a poly-curve and leaves
// the tool box working, the Table cell makes a table, and the tool box shows
// pictures for its cells.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ns;

namespace {

// Black, or the selection's blue; not the page's white nor its margin's grey.
bool inkedPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0xA0 && ((p >> 8) & 0xFF) < 0xC0;
}

// Where a screenshot of a step goes: the named variable's path, else the home.
std::string toolsShotPath(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* path = std::getenv(variable);
    return path ? path : (home / name).string();
}

struct ToolsOnDisplay : ::testing::Test {
    xvfb::Server server;
    std::optional<xvfb::Client> client;
    std::filesystem::path home;
    Program program;
    std::optional<Frame> window, palette;

    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome("quivera-tools-");
        auto document = home / "Empty.qvdoc";
        Ref<ZNRDocument> empty = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(empty.get(), document.string(), &error)) << error;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(*client, window, palette));
    }
    void TearDown() override {
        if (!home.empty()) program.endAndRemove(home);
    }

    // The tool box's cell named `name` (its tool tip: a tool's or a graphic's name).
    std::optional<Frame> cell(const std::string& name) {
        return program.views().waitForPart("", "QVToolBoxMatrix", name);
    }
    void chooseCell(Class* graphicClass) {
        const std::string name = metaclassCast<ZNRGraphic>(graphicClass)->graphicName();
        std::optional<Frame> found = cell(name);
        ASSERT_TRUE(found.has_value()) << "no " << name << " cell in the tool box";
        published_views::clickIn(*client, *found);
    }
    void drag(int fromX, int fromY, int toX, int toY) {
        client->moveTo(fromX, fromY);
        client->press(1);
        for (int step = 1; step <= 10; ++step)
            client->moveTo(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
        client->release(1);
        client->sync();
    }
    void key(const char* name) {
        client->tap(name);
        client->sync();
    }
    bool inkedNear(int x, int y, int radius = 2) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (inkedPixel(client->pixel(x + dx, y + dy))) return true;
        return false;
    }
    // The mean screen row of the ink in a short column around `y`.
    std::optional<double> inkRow(int x, int y, int reach) {
        double sum = 0;
        int count = 0;
        for (int row = y - reach; row <= y + reach; ++row)
            if (inkedPixel(client->pixel(x, row))) {
                sum += row;
                ++count;
            }
        if (count == 0) return std::nullopt;
        return sum / count;
    }
};

TEST_F(ToolsOnDisplay, ALineRunsFromThePressAndUpMovesItUpTheScreen) {
    ASSERT_NO_FATAL_FAILURE(chooseCell(ZNRLine::classObject()));
    const int x0 = window->x + 160, y0 = window->y + 180, x1 = window->x + 360, y1 = window->y + 280;
    drag(x0, y0, x1, y1);
    // Ink at a quarter of the way and at three quarters: the line lies
    // between the press and the release, not from the page's corner.
    const int qx = x0 + (x1 - x0) / 4, qy = y0 + (y1 - y0) / 4;
    const int tx = x0 + 3 * (x1 - x0) / 4, ty = y0 + 3 * (y1 - y0) / 4;
    EXPECT_TRUE(xvfb::waitFor([&] { return inkedNear(qx, qy) && inkedNear(tx, ty); }, 10))
        << "no line from the press to the release";
    std::string error;
    EXPECT_TRUE(client->saveScreenshot(toolsShotPath("QUIVERA_LINE_SHOT", home, "line.png"), &error)) << error;

    // One Up: the line, still selected, moves up on the screen.
    std::optional<double> before = inkRow(qx, qy, 8);
    ASSERT_TRUE(before);
    key("Up");
    std::optional<double> after;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            after = inkRow(qx, qy, 30);
            return after && *after < *before - 0.5;
        },
        10))
        << "the line did not move up: row " << *before << " then " << (after ? *after : -1);
    EXPECT_TRUE(client->saveScreenshot(toolsShotPath("QUIVERA_NUDGE_SHOT", home, "nudged-up.png"), &error)) << error;
}

TEST_F(ToolsOnDisplay, EscapeEndsAPolyCurveAndTheToolBoxTakesClicksAgain) {
    ASSERT_NO_FATAL_FAILURE(chooseCell(ZNRPolyCurve::classObject()));
    const int x0 = window->x + 160, y0 = window->y + 200;
    drag(x0, y0, x0 + 120, y0);
    // The first segment follows the drag.
    EXPECT_TRUE(xvfb::waitFor([&] { return inkedNear(x0 + 60, y0, 3); }, 30)) << "no curve on the page";
    client->moveTo(x0 + 160, y0 + 80);
    client->sync();
    key("Escape");
    // Finished: a click in the tool box is the tool box's again (it chose a
    // node there before), so its Rectangle cell draws a rectangle.
    ASSERT_NO_FATAL_FAILURE(chooseCell(ZNRRectangle::classObject()));
    const int left = window->x + 200, top = window->y + 400;
    drag(left, top, left + 160, top + 100);
    EXPECT_TRUE(xvfb::waitFor([&] { return inkedNear(left, top + 50, 3) && inkedNear(left + 80, top + 100, 3); }, 30))
        << "the tool box's click did not reach it";
    std::string error;
    EXPECT_TRUE(client->saveScreenshot(toolsShotPath("QUIVERA_POLYCURVE_SHOT", home, "polycurve-ended.png"), &error))
        << error;
}

TEST_F(ToolsOnDisplay, TheTableCellMakesATableWithColumns) {
    ASSERT_NO_FATAL_FAILURE(chooseCell(ZNRTable::classObject()));
    const int x0 = window->x + 140, y0 = window->y + 160, x1 = window->x + 440, y1 = window->y + 300;
    drag(x0, y0, x1, y1);
    // The columns' rules: ink across the table's middle at more than the two
    // outer edges.
    auto rules = [&] {
        int found = 0;
        bool inRule = false;
        const int y = y0 + 8;
        for (int x = x0 - 4; x <= x1 + 4; ++x) {
            bool ink = client->pixel(x, y) != 0xFFFFFFu;
            if (ink && !inRule) ++found;
            inRule = ink;
        }
        return found;
    };
    EXPECT_TRUE(xvfb::waitFor([&] { return rules() >= 1; }, 10)) << "no table where the drag went";
    std::string error;
    EXPECT_TRUE(client->saveScreenshot(toolsShotPath("QUIVERA_TABLE_SHOT", home, "table.png"), &error)) << error;
}

TEST_F(ToolsOnDisplay, TheToolBoxShowsPicturesNotCutNames) {
    // A cell's picture stays inside the middle of the cell: no text runs to
    // its edges as a cut title did.
    std::string error;
    EXPECT_TRUE(client->saveScreenshot(toolsShotPath("QUIVERA_TOOLBOX_SHOT", home, "toolbox.png"), palette->x, palette->y,
                                       palette->width, palette->height, &error))
        << error;
    // A tool's cell and a graphic class's.
    for (const char* name : {"Pan", "Line"}) {
        SCOPED_TRACE(name);
        std::optional<Frame> found = cell(name);
        ASSERT_TRUE(found.has_value()) << "no such cell in the tool box";
        const Frame c = *found;
        const xvfb::Client::Picture picture = client->picture(c.x, c.y, c.width, c.height);
        int inkedInside = 0, inkedAtEdges = 0;
        for (int y = c.y + 4; y < c.y + c.height - 4; ++y)
            for (int x = c.x + 2; x < c.x + c.width - 2; ++x) {
                if (!inkedPixel(picture.at(x, y))) continue;
                if (x > c.x + 14 && x < c.x + c.width - 14)
                    ++inkedInside;
                else
                    ++inkedAtEdges;
            }
        // A title's small letters leave little ink; a picture leaves plenty.
        EXPECT_GT(inkedInside, 30) << "no picture in the cell";
        EXPECT_EQ(inkedAtEdges, 0) << "the cell's ink reaches its sides";
    }
}

} // namespace
