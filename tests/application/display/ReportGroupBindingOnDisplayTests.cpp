// The report-group binding pane in the real program on a private X server,
// over a rentals report whose table is bound to its customers: the table
// selected with Select All, Window > Inspector and the pane's button; another
// group bound through the pop-up from the keyboard (Tab to it, Space, two
// arrows, Return); iterating by group switched on with Tab and Space; and
// Window > Merge Tokens, the rental's two date tokens dragged from the
// palette onto the pane's break-item and group-item tables. The saved
// document holds every edit.
#include "InspectorPanes.h"
#include "ProgramWithInspectors.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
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

ns::Ref<ZNRReportGroupBreakItem> bindingGroupItem(const char* entity, const char* key, const char* valueClass) {
    return ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(
        ZNRDatabaseMergeToken::databaseMergeToken(entity, key, valueClass).get());
}

// A rentals report: its customers (the master group) and their rentals, each
// grouped by one of its attributes, and a table bound to the customers.
bool writeBoundRentalsReport(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Rentals report");
    ns::Ref<ZNRInMemoryReportGroup> customers = ZNRInMemoryReportGroup::reportGroup("Customers", "Customer");
    customers->groupItems().add(bindingGroupItem("Customer", "lastName", ZNRValueClassNameString).get());
    ns::Ref<ZNRInMemoryReportGroup> rentals = ZNRInMemoryReportGroup::reportGroup("Rentals", "Rental");
    rentals->setKeyPath("rentals");
    rentals->groupItems().add(bindingGroupItem("Rental", "dateOut", ZNRValueClassNameDate).get());
    ZNRDocumentAddReportGroup(document.get(), customers.get());
    ZNRDocumentAddReportGroup(document.get(), rentals.get());
    ZNRDocumentSetMasterEntityName(document.get(), "Customer");
    ns::Ref<ZNRTable> table = ZNRTable::tableWithColumns(2);
    table->setBounds(ns::Rect{{72, 300}, {400, 200}});
    table->setMergeDataSource(ZNRDocumentReportGroupWithName(document.get(), "Customers"));
    document->pages().front()->addGraphic(table.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// A screen tall enough for the pane's three editors and the token palette.
class ReportGroupBindingOnTheDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server_.start(1280, 1024, &error), error);
        client_.emplace(server_.name());
        ASSERT_TRUE(client_->connected());
        scratch_ = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                   ("report-group-binding-on-display-" + std::to_string(getpid()));
        ASSERT_TRUE(launchWithInspectors(program_, scratch_, server_.name(),
                                         Opened{"Rentals.qvdoc", writeBoundRentalsReport}));
    }
    void TearDown() override {
        if (!scratch_.empty() && !std::getenv("QUIVERA_REPORT_GROUP_BINDING_SHOTS")) program_.endAndRemove(scratch_);
    }
    fs::path shot(const std::string& name) const {
        const char* folder = std::getenv("QUIVERA_REPORT_GROUP_BINDING_SHOTS");
        return (folder ? fs::path(folder) : scratch_) / name;
    }
    void control(const char* key) {
        client_->tapWith("Control_L", key);
    }
    // What the program published last, for a failure to show what it found.
    std::string published() const {
        std::ifstream in(program_.views().file());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The item table of the pane whose key column is headed `header`
    // ("Group by..." for the group items, "Token" for the break items): a
    // table's header view follows it in the published views.
    std::optional<published_views::Control> itemTable(const std::string& window, const std::string& header) const {
        std::optional<published_views::Window> w = program_.views().window(window);
        if (!w) return std::nullopt;
        std::optional<published_views::Control> table;
        for (const published_views::Control& c : w->controls) {
            if (c.className == "KLTDragInsertionTableView")
                table = c;
            else if (table && c.part(header))
                return table;
            else if (c.className == "TableHeaderView" || c.className == "NSTableHeaderView")
                table.reset();
        }
        return std::nullopt;
    }
    // The names of the rows the table headed `header` shows.
    std::vector<std::string> itemRows(const std::string& window, const std::string& header) const {
        std::vector<std::string> rows;
        if (std::optional<published_views::Control> table = itemTable(window, header))
            for (const published_views::Part& row : table->parts) rows.push_back(row.name);
        return rows;
    }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    Program program_;
    fs::path scratch_;
};

TEST_F(ReportGroupBindingOnTheDisplay, ATableIsBoundIteratedByGroupAndItsBreakItemsTakeADroppedToken) {
    xvfb::Client& client = *client_;
    const published_views::Views& views = program_.views();
    std::string error;
    std::optional<Frame> page = views.waitForControl("Rentals.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window appeared";
    // The table, the page's one graphic, by Select All; then Window > Inspector and the pane's button.
    client.moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    control("a");
    control("1");
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return inspector_panes::publishedPanel(views).has_value(); }))
        << "Window > Inspector showed no panel";
    EXPECT_TRUE(client.saveScreenshot(shot("binding-0-panel.png").string(), &error)) << error;
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Report Group Binding"))
        << "the panel offers no report-group binding pane\n" << published();
    const std::string inspector = inspector_panes::publishedPanel(views)->window.title;
    const std::string groupBy = "Group by...", breakOn = "Token";
    std::vector<std::string> customerItems;
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return !(customerItems = itemRows(inspector, groupBy)).empty(); }))
        << "the pane lists no group items of the bound customers\n" << published();
    EXPECT_TRUE(client.saveScreenshot(shot("binding-1-pane.png").string(), &error)) << error;

    // Tab reaches the pop-up; Space opens it on its first item, two rows
    // down is the rentals group, and Return binds the table to it: the
    // group-item table below shows the rentals' item.
    client.tap("Tab");
    client.tap("space");
    EXPECT_TRUE(views.waitUntil(published_views::menuShows, 10)) << "Space opened no menu on the pop-up";
    EXPECT_TRUE(client.saveScreenshot(shot("binding-2-menu.png").string(), &error)) << error;
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>& windows) {
        std::optional<published_views::Control> popUp = views.control(inspector, "selectReportGroupFromPopUp:");
        const std::vector<std::string> items = itemRows(inspector, groupBy);
        // The pop-up indents a detail group under its master.
        return !published_views::menuShows(windows) && popUp && popUp->value.ends_with(" Rentals") && !items.empty() &&
               items != customerItems;
    })) << "Return bound no other group\n" << published();

    // Tab on to the switch, Space checks it.
    client.tap("Tab");
    client.tap("space");
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return views.valueOf(inspector, "Iterate by group") == "1"; }, 10))
        << "Space did not check the switch";
    EXPECT_TRUE(client.saveScreenshot(shot("binding-3-bound-and-iterating.png").string(), &error)) << error;

    // Window > Merge Tokens: Command-2, typed with Control, with the pointer over the page.
    client.moveTo(published_views::middle(*page).first, published_views::middle(*page).second);
    control("2");
    const std::string palette = "Merge Tokens";
    ASSERT_TRUE(views.waitForWindow(palette)) << "Window > Merge Tokens showed no palette";
    // The palette's "Rentals" page: the fixture's database tokens of the selected table's group.
    std::optional<Frame> rentalsPage = views.waitForPart(palette, "chooseMergeTokenSource:", "Rentals Tokens");
    ASSERT_TRUE(rentalsPage) << "the palette has no Rentals page\n" << published();
    published_views::clickIn(client, *rentalsPage);
    std::optional<published_views::Control> tokens;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        tokens = views.control(palette, "QVMergeTokenMatrix");
        return views.valueOf(palette, "chooseMergeTokenSource:") == "Rentals Tokens" && tokens && tokens->parts.size() > 7;
    })) << "no Rentals page\n" << published();
    // The two date tokens (after the five aggregates and the customer
    // relationship), dragged by their badges: the first onto the break-item
    // table, the second onto the group-item table below the group's one item.
    struct Drop {
        std::size_t token;
        const std::string& table;
        std::size_t rows;
    };
    for (const Drop& drop : {Drop{6, breakOn, 1}, Drop{7, groupBy, 2}}) {
        const published_views::Part row = tokens->parts[drop.token];
        std::optional<published_views::Control> table = itemTable(inspector, drop.table);
        ASSERT_TRUE(table) << "the pane shows no table headed " << drop.table << "\n" << published();
        published_views::drag(client, {row.frame.x + 12, published_views::middle(row.frame).second},
                              {published_views::middle(table->frame).first, table->frame.y + table->frame.height - 8});
        EXPECT_TRUE(views.waitUntil([&](const auto&) { return itemRows(inspector, drop.table).size() == drop.rows; }))
            << row.name << " did not land in the table headed " << drop.table << "\n" << published();
    }
    EXPECT_TRUE(client.saveScreenshot(shot("binding-4-dropped.png").string(), &error)) << error;
    const Frame panel = inspector_panes::publishedPanel(views)->window.frame;
    EXPECT_TRUE(client.saveScreenshot(shot("binding-pane.png").string(), panel.x, panel.y,
                                      std::min(panel.width, 1280 - panel.x), panel.height, &error))
        << error;

    // Saved, the document holds the binding, the switch and both dropped items.
    control("s");
    const fs::path saved = scratch_ / "home" / "Rentals.qvdoc";
    ns::Ref<ZNRDocument> reopened;
    auto readSaved = [&] {
        reopened = ns::make<ZNRDocument>();
        error.clear();
        if (!ZNRDocumentPackage::read(reopened.get(), saved.string(), &error)) return false;
        ZNRBaseReportGroup* group = ZNRDocumentReportGroupWithName(reopened.get(), "Rentals");
        return group && group->numberOfBreakItems() == 1;
    };
    ASSERT_TRUE(waitFor(readSaved, 15)) << "the saved report holds no dropped break item " << error;
    ZNRLayer* layer = reopened->pageAtIndex(0)->userLayers().front().get();
    ASSERT_EQ(layer->numberOfGraphics(), 1u);
    auto* table = ns::dynamicCast<ZNRTable>(layer->graphicAtIndex(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->mergeDataSourceName(), "Rentals") << "bound through the pop-up";
    EXPECT_TRUE(table->iterateByGroup()) << "the switch, by Tab and Space";
    ZNRBaseReportGroup* rentals = ZNRDocumentReportGroupWithName(reopened.get(), "Rentals");
    EXPECT_EQ(rentals->breakItems().at(0)->mergeToken()->keyPath(), "dateOut");
    ASSERT_EQ(rentals->numberOfGroupItems(), 2u);
    EXPECT_EQ(rentals->groupItems().at(1)->mergeToken()->keyPath(), "dateReturned");
    EXPECT_TRUE(program_.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
