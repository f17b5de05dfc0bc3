// The database model inspector in the real program on a private X server,
// made concrete by the fixture plug-in for a document described as a
// rentals report: Window > Inspector from the keyboard, the inspector's
// button, a click on an entity (the master group), a to-many relationship
// and New (a detail group), Window > Merge Tokens and tokens dragged from
// the palette onto the sorting table.
#include "InspectorPanes.h"
#include "ProgramWithInspectors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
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
        if (!scratch_.empty() && !std::getenv("QUIVERA_MODEL_INSPECTOR_SHOTS")) program_.endAndRemove(scratch_);
    }

    fs::path shot(const std::string& name) const {
        const char* folder = std::getenv("QUIVERA_MODEL_INSPECTOR_SHOTS");
        return (folder ? fs::path(folder) : scratch_) / name;
    }
    // What the program published last, for a failure to show what it found.
    std::string published() const {
        std::ifstream in(program_.views().file());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The control of the window titled `window` that has the part `part`.
    std::optional<published_views::Control> holderOf(const std::string& window, const std::string& part) const {
        if (std::optional<published_views::Window> w = program_.views().window(window))
            for (const published_views::Control& c : w->controls)
                if (c.part(part)) return c;
        return std::nullopt;
    }
    // Clicks the part `part` of whichever control of `window` has it; whether one did.
    bool clickPart(const std::string& window, const std::string& part) {
        std::optional<published_views::Control> holder;
        program_.views().waitUntil([&](const auto&) { return (holder = holderOf(window, part)).has_value(); });
        if (holder) published_views::clickIn(*client_, *holder->part(part));
        return holder.has_value();
    }
    // Chooses the editing tab `tab` by its name; whether it shows.
    bool chooseTab(const std::string& window, const std::string& tab) {
        return clickPart(window, tab) && program_.views().waitUntil([&](const auto&) {
            std::optional<published_views::Control> tabs = holderOf(window, tab);
            return tabs && tabs->title == tab;
        });
    }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    Program program_;
    fs::path scratch_;
};

TEST_F(ModelInspectorOnTheDisplay, AnEntityClickMakesTheMasterNewADetailGroupAndTokensDropOnTheSortingTable) {
    xvfb::Client& client = *client_;
    const published_views::Views& views = program_.views();
    std::string error;
    std::optional<Frame> document = views.waitForControl("Rentals.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(document) << "no document window appeared";
    client.moveTo(document->x + document->width / 2, document->y + document->height / 2);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return inspector_panes::publishedPanel(views).has_value(); }))
        << "Window > Inspector showed no panel";
    EXPECT_TRUE(client.saveScreenshot(shot("model-1-panel.png").string(), &error)) << error;

    // The model pane by its button, found by name as a person finds it.
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Rentals")) << "no Rentals pane among the panel's buttons\n"
                                                                       << published();
    // The panel takes the pane's title once it has drawn the pane, which may be a look after the button shows chosen.
    std::string inspector;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        auto panel = inspector_panes::publishedPanel(views);
        inspector = panel ? panel->window.title : std::string();
        return inspector == "Rentals" || inspector == "Rentals Inspector";
    })) << inspector;
    EXPECT_TRUE(client.saveScreenshot(shot("model-2-inspector.png").string(), &error)) << error;

    // Customer, an entity of the browser: the master group, listed and chosen.
    auto groups = [&] { return views.control(inspector, "KLTCustomMatrix"); };
    ASSERT_TRUE(clickPart(inspector, "Customer")) << "the browser lists no Customer entity\n" << published();
    std::optional<published_views::Control> listed;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        listed = groups();
        return listed && listed->parts.size() == 1 && listed->value == listed->parts.front().name;
    })) << "no master group listed\n" << published();
    const std::string master = listed->parts.front().name;
    EXPECT_TRUE(client.saveScreenshot(shot("model-3-master.png").string(), &error)) << error;

    // "rentals", the one relationship of Customer in the browser's second column, then New: a detail group.
    ASSERT_TRUE(clickPart(inspector, "rentals")) << "Customer shows no rentals relationship\n" << published();
    std::optional<Frame> newGroup = views.waitForControl(inspector, "New");
    ASSERT_TRUE(newGroup) << "the pane shows no New button";
    published_views::clickIn(client, *newGroup);
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> now = groups();
        return now && now->parts.size() == 2;
    })) << "New listed no detail group\n" << published();
    EXPECT_TRUE(client.saveScreenshot(shot("model-4-detail.png").string(), &error)) << error;

    // The Sorting tab, then Window > Merge Tokens: Command-2, typed with Control.
    EXPECT_TRUE(chooseTab(inspector, "Sorting")) << "the group shows no Sorting tab\n" << published();
    client.moveTo(document->x + document->width / 2, document->y + document->height / 2);
    client.tapWith("Control_L", "2");
    const std::string palette = "Merge Tokens";
    ASSERT_TRUE(views.waitForWindow(palette)) << "Window > Merge Tokens showed no palette";
    EXPECT_TRUE(client.saveScreenshot(shot("model-5-palette.png").string(), &error)) << error;

    // The master group's row, the Sorting tab again, and the palette's
    // "Rentals" page (the fixture's database tokens of the master group).
    ASSERT_TRUE(clickPart(inspector, master));
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> now = groups();
        return now && now->value == master;
    })) << "the master group was not chosen again";
    ASSERT_TRUE(chooseTab(inspector, "Sorting")) << "the master group shows no Sorting tab\n" << published();
    std::optional<Frame> rentalsPage = views.waitForPart(palette, "chooseMergeTokenSource:", "Rentals Tokens");
    ASSERT_TRUE(rentalsPage) << "the palette has no Rentals page\n" << published();
    published_views::clickIn(client, *rentalsPage);
    std::optional<published_views::Control> tokens;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        tokens = views.control(palette, "QVMergeTokenMatrix");
        return views.valueOf(palette, "chooseMergeTokenSource:") == "Rentals Tokens" && tokens && tokens->parts.size() > 6;
    })) << "no Rentals page\n" << published();
    EXPECT_TRUE(client.saveScreenshot(shot("model-6-rentals-page.png").string(), &error)) << error;

    // Two attribute tokens (after the five aggregates) dragged by their badges onto the sorting table.
    for (int token : {0, 1}) {
        const published_views::Part row = tokens->parts[std::size_t(5 + token)];
        std::optional<published_views::Control> sorting = views.control(inspector, "KLTDragInsertionTableView");
        ASSERT_TRUE(sorting) << "the Sorting tab shows no table\n" << published();
        const std::size_t before = sorting->parts.size();
        published_views::drag(client, {row.frame.x + 12, published_views::middle(row.frame).second},
                              published_views::middle(sorting->frame));
        EXPECT_TRUE(views.waitUntil([&](const auto&) {
            std::optional<published_views::Control> now = views.control(inspector, "KLTDragInsertionTableView");
            return now && now->parts.size() == before + 1;
        })) << "token " << row.name << " not taken\n" << published();
    }
    EXPECT_TRUE(client.saveScreenshot(shot("model-7-sorting.png").string(), &error)) << error;
}

} // namespace
