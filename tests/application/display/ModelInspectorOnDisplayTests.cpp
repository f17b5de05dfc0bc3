// The database model inspector in the real program on a private X server,
// made concrete by the fixture plug-in for a document described as a
// rentals report: Window > Inspector from the keyboard, the inspector's
// button, a click on an entity (the master group), a to-many relationship
// and New (a detail group), Window > Merge Tokens and tokens dragged from
// the palette onto the sorting table.
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace program_with_inspectors;
using xvfb::waitFor;

bool writeRentalsReport(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Rentals report");
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// A screen taller than the others' so that the token palette, placed under
// the inspector panel, shows its attribute rows.
class ModelInspectorOnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server_.start(1280, 1024, &error), error);
        client_.emplace(server_.name());
        ASSERT_TRUE(client_->connected());
        scratch_ = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                   ("model-inspector-on-display-" + std::to_string(getpid()));
        ASSERT_TRUE(launchWithInspectors(program_, scratch_, server_.name(), Opened{"Rentals.qvdoc", writeRentalsReport}));
    }
    void TearDown() override {
        if (!scratch_.empty() && !std::getenv("QUIVERA_MODEL_INSPECTOR_SHOTS")) fs::remove_all(scratch_);
    }

    void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    fs::path shot(const std::string& name) const {
        const char* folder = std::getenv("QUIVERA_MODEL_INSPECTOR_SHOTS");
        return (folder ? fs::path(folder) : scratch_) / name;
    }
    std::optional<Frame> windowWider(int minWidth, int maxWidth, int minHeight) {
        std::optional<Frame> found;
        for (const Frame& f : client_->viewableWindows())
            if (f.width >= minWidth && f.width < maxWidth && f.height >= minHeight) found = f;
        return found;
    }
    std::uint64_t pictureSum(const Frame& frame) {
        xvfb::Client::Picture picture = client_->picture(frame.x, frame.y, frame.width, frame.height);
        std::uint64_t sum = 0;
        for (std::uint32_t pixel : picture.pixels) sum = sum * 31 + pixel;
        return sum;
    }

    // The lit (selected) row of the group list: the lowest box of the
    // selected-row colour in the pane below `top`, under the entity browser's
    // own lit row.
    std::optional<xvfb::ColourBox> groupRowBelow(const Frame& panel, int top) {
        const Frame below{panel.x, top, panel.width, panel.y + panel.height - 64 - top};
        std::vector<xvfb::ColourBox> rows = xvfb::colourBoxes(*client_, below, 0xB5D5FF, 6);
        if (rows.empty()) return std::nullopt;
        return rows.back();
    }
    // The top of the editing tabs below `top`: the highest run of the
    // unchosen tabs' grey a few points tall, looked for right of New and
    // Delete (whose bezels share the grey) where the later tabs are.
    std::optional<int> tabRowTop(const Frame& panel, int top) {
        const Frame area{panel.x + 160, top, 110, panel.y + panel.height - 64 - top};
        if (area.height <= 0) return std::nullopt;
        xvfb::Client::Picture picture = client_->picture(area.x, area.y, area.width, area.height);
        auto grey = [&](int x, int y) {
            return picture.contains(x, y) && (picture.at(x, y) & 0xFFFFFFu) == 0x808080u;
        };
        std::optional<int> found;
        for (int x = area.x; x < area.x + area.width; x += 2)
            for (int y = area.y; y + 4 < area.y + area.height && (!found || y < *found); ++y)
                if (grey(x, y) && grey(x, y + 1) && grey(x, y + 2) && grey(x, y + 3) && grey(x, y + 4)) {
                    found = y;
                    break;
                }
        return found;
    }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    Program program_;
    fs::path scratch_;
};

TEST_F(ModelInspectorOnTheDisplay, AnEntityClickMakesTheMasterNewADetailGroupAndTokensDropOnTheSortingTable) {
    xvfb::Client& client = *client_;
    std::string error;
    std::optional<Frame> document;
    ASSERT_TRUE(waitFor([&] { return (document = windowWider(400, 2000, 400)).has_value(); }, 60))
        << "no document window appeared";
    client.moveTo(document->x + document->width / 2, document->y + document->height / 2);
    client.tapWith("Control_L", "1");
    std::optional<Frame> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = windowWider(250, 400, 300)).has_value(); }, 20))
        << "Window > Inspector showed no panel";
    pause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("model-1-panel.png").string(), &error)) << error;

    // The model pane by its button, found by name as a person finds it.
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *panel, "Rentals")) << "no Rentals pane among the panel's buttons";
    ASSERT_TRUE(waitFor(
                    [&] {
                        panel = windowTitled(client, [](const std::string& title) {
                            return title == "Rentals" || title == "Rentals Inspector";
                        });
                        return panel.has_value();
                    },
                    10))
        << "the model inspector's pane did not show";
    pause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("model-2-inspector.png").string(), &error)) << error;

    // The entity browser's rows are 17 points apart from its top: Customer is
    // the third. The panel keeps the height of the tallest pane it has shown
    // and the pane's split view shares what it grew by among its parts, so
    // the group list, New and the tabs are found where they are drawn.
    client.moveTo(panel->x + 33, panel->y + 127);
    client.click();
    std::optional<xvfb::ColourBox> masterRow;
    EXPECT_TRUE(waitFor([&] { return (masterRow = groupRowBelow(*panel, panel->y + 147)).has_value(); }, 10))
        << "no master group listed";
    std::optional<int> tabsTop;
    const int belowRows = masterRow ? masterRow->bottom : panel->y + 147;
    ASSERT_TRUE(waitFor([&] { return (tabsTop = tabRowTop(*panel, belowRows)).has_value(); }, 10))
        << "the master group shows no tabs";
    pause(500);
    EXPECT_TRUE(client.saveScreenshot(shot("model-3-master.png").string(), &error)) << error;
    ASSERT_TRUE(masterRow.has_value());
    // The group list from its first row down to New and Delete, which sit
    // just above the tabs.
    const Frame groupList{panel->x + 4, masterRow->top, 270, *tabsTop - 40 - masterRow->top};
    const int newButtonY = *tabsTop - 25, tabY = *tabsTop + 8;

    // "rentals", the one relationship of Customer in the second column, then New.
    client.moveTo(panel->x + 191, panel->y + 93);
    client.click();
    pause(400);
    std::uint64_t oneGroup = pictureSum(groupList);
    client.moveTo(panel->x + 39, newButtonY);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureSum(groupList) != oneGroup; }, 10)) << "New listed no detail group";
    pause(500);
    EXPECT_TRUE(client.saveScreenshot(shot("model-4-detail.png").string(), &error)) << error;

    // The Sorting tab, then Window > Merge Tokens: Command-2, typed with Control.
    client.moveTo(panel->x + 112, tabY);
    client.click();
    pause(400);
    client.moveTo(document->x + 300, document->y + 400);
    client.tapWith("Control_L", "2");
    std::optional<Frame> palette;
    ASSERT_TRUE(waitFor(
                    [&] {
                        palette = windowTitled(client, [](const std::string& title) { return title == "Merge Tokens"; });
                        return palette.has_value();
                    },
                    20))
        << "Window > Merge Tokens showed no palette";
    pause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("model-5-palette.png").string(), &error)) << error;

    // The master group's row, the Sorting tab again, and the palette's
    // "Rentals" page (the fixture's database tokens of the master group).
    client.moveTo(panel->x + 48, (masterRow->top + masterRow->bottom) / 2);
    client.click();
    pause(400);
    client.moveTo(panel->x + 112, tabY);
    client.click();
    std::uint64_t customerPage = pictureSum(*palette);
    // The palette's buttons, about 52 points apart: the report state, the
    // document's and the card's pages come before it in their order.
    client.moveTo(palette->x + 182, palette->y + 25);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureSum(*palette) != customerPage; }, 10)) << "no Rentals page";
    pause(600);
    EXPECT_TRUE(client.saveScreenshot(shot("model-6-rentals-page.png").string(), &error)) << error;

    // Two attribute tokens (after the five aggregates) dragged by their badges onto the sorting table.
    const Frame sortingTable{panel->x + 4, *tabsTop + 44, 290, 76};
    for (int token : {0, 1}) {
        std::uint64_t before = pictureSum(sortingTable);
        std::pair<int, int> from{palette->x + 24, palette->y + 89 + 17 * (5 + token)};
        std::pair<int, int> to{panel->x + 80, *tabsTop + 56 + 17 * token};
        client.moveTo(from.first, from.second);
        client.press(1);
        for (int step = 1; step <= 12; ++step) {
            client.moveTo(from.first + (to.first - from.first) * step / 12, from.second + (to.second - from.second) * step / 12);
            pause(40);
        }
        pause(200);
        client.release(1);
        EXPECT_TRUE(waitFor([&] { return pictureSum(sortingTable) != before; }, 10)) << "token " << token << " not taken";
        pause(400);
    }
    EXPECT_TRUE(client.saveScreenshot(shot("model-7-sorting.png").string(), &error)) << error;
}

} // namespace
