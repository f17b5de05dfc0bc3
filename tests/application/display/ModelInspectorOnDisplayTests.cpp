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
    client.keyDown("Control_L");
    client.tap("1");
    client.keyUp("Control_L");
    std::optional<Frame> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = windowWider(250, 400, 300)).has_value(); }, 20))
        << "Window > Inspector showed no panel";
    pause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("model-1-panel.png").string(), &error)) << error;

    // The model pane by its button, found by name as a person finds it.
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *panel, "Rentals")) << "no Rentals pane among the panel's buttons";
    ASSERT_TRUE(waitFor([&] { return (panel = windowWider(300, 600, 500)).has_value(); }, 10))
        << "the model inspector's pane did not show";
    pause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("model-2-inspector.png").string(), &error)) << error;

    // The entity browser's rows are 17 points apart from its top: Customer is the third.
    const Frame groupList{panel->x + 4, panel->y + 206, 270, 60};
    std::uint64_t emptyList = pictureSum(groupList);
    client.moveTo(panel->x + 33, panel->y + 127);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureSum(groupList) != emptyList; }, 10)) << "no master group listed";
    pause(500);
    EXPECT_TRUE(client.saveScreenshot(shot("model-3-master.png").string(), &error)) << error;

    // "rentals", the one relationship of Customer in the second column, then New.
    client.moveTo(panel->x + 191, panel->y + 93);
    client.click();
    pause(400);
    std::uint64_t oneGroup = pictureSum(groupList);
    client.moveTo(panel->x + 39, panel->y + 287);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureSum(groupList) != oneGroup; }, 10)) << "New listed no detail group";
    pause(500);
    EXPECT_TRUE(client.saveScreenshot(shot("model-4-detail.png").string(), &error)) << error;

    // The Sorting tab, then Window > Merge Tokens: Command-2, typed with Control.
    client.moveTo(panel->x + 112, panel->y + 320);
    client.click();
    pause(400);
    client.moveTo(document->x + 300, document->y + 400);
    client.keyDown("Control_L");
    client.tap("2");
    client.keyUp("Control_L");
    std::optional<Frame> palette;
    ASSERT_TRUE(waitFor([&] { return (palette = windowWider(250, 300, 400)).has_value(); }, 20))
        << "Window > Merge Tokens showed no palette";
    pause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("model-5-palette.png").string(), &error)) << error;

    // The master group's row, the Sorting tab again, and the palette's
    // "Rentals" page (the fixture's database tokens of the master group).
    client.moveTo(panel->x + 48, panel->y + 214);
    client.click();
    pause(400);
    client.moveTo(panel->x + 112, panel->y + 320);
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
    const Frame sortingTable{panel->x + 4, panel->y + 356, 290, 76};
    for (int token : {0, 1}) {
        std::uint64_t before = pictureSum(sortingTable);
        std::pair<int, int> from{palette->x + 24, palette->y + 89 + 17 * (5 + token)};
        std::pair<int, int> to{panel->x + 80, panel->y + 368 + 17 * token};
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
