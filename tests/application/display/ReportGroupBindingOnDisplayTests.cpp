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
#include "ScreenReading.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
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

void bindingPause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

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
        if (!scratch_.empty() && !std::getenv("QUIVERA_REPORT_GROUP_BINDING_SHOTS")) fs::remove_all(scratch_);
    }
    fs::path shot(const std::string& name) const {
        const char* folder = std::getenv("QUIVERA_REPORT_GROUP_BINDING_SHOTS");
        return (folder ? fs::path(folder) : scratch_) / name;
    }
    void control(const char* key) {
        client_->tapWith("Control_L", key);
    }
    void clickAt(int x, int y) {
        client_->moveTo(x, y);
        client_->click();
        client_->sync();
    }
    // The inspector panel: narrower than the document window, taller than the token palette.
    std::optional<Frame> panel() {
        std::optional<Frame> found;
        for (const Frame& f : client_->viewableWindows())
            if (f.width >= 250 && f.width < 700 && f.height >= 300 && f.x > 600) found = f;
        return found;
    }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    Program program_;
    fs::path scratch_;
};

TEST_F(ReportGroupBindingOnTheDisplay, ATableIsBoundIteratedByGroupAndItsBreakItemsTakeADroppedToken) {
    xvfb::Client& client = *client_;
    std::string error;
    std::optional<Frame> document = waitForDocumentWindow(client);
    ASSERT_TRUE(document) << "no document window appeared";
    bindingPause(1000);
    // The table, the page's one graphic, by Select All; then Window > Inspector.
    client.moveTo(document->x + document->width / 2, document->y + document->height / 2);
    control("a");
    bindingPause(400);
    control("1");
    std::optional<Frame> inspector;
    ASSERT_TRUE(waitFor([&] { return (inspector = panel()).has_value(); }, 20)) << "Window > Inspector showed no panel";
    bindingPause(800);
    EXPECT_TRUE(client.saveScreenshot(shot("binding-0-panel.png").string(), &error)) << error;
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *inspector, "Report Group Binding"))
        << "the panel offers no report-group binding pane";
    ASSERT_TRUE(waitFor([&] { return (inspector = panel()).has_value(); }, 20));
    EXPECT_TRUE(client.saveScreenshot(shot("binding-1-pane.png").string(), &error)) << error;

    // Tab reaches the pop-up; Space opens it on its first item, two rows
    // down is the rentals group, and Return binds the table to it: the
    // group-item table below shows the rentals' item.
    const Frame groupItems{inspector->x + 4, inspector->y + 170, 200, 100};
    client.tap("Tab");
    bindingPause(500);
    const std::size_t windowsBefore = client.viewableWindows().size();
    client.tap("space");
    EXPECT_TRUE(waitFor([&] { return client.viewableWindows().size() > windowsBefore; }, 10))
        << "Space opened no menu on the pop-up";
    bindingPause(500);
    EXPECT_TRUE(client.saveScreenshot(shot("binding-2-menu.png").string(), &error)) << error;
    const std::uint64_t customerItems = pictureFingerprint(client, groupItems);
    client.tap("Down");
    client.tap("Down");
    bindingPause(300);
    client.tap("Return");
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, groupItems) != customerItems; }, 10))
        << "Return bound no other group";
    bindingPause(500);

    // Tab on to the switch, Space checks it.
    const Frame iterateSwitch{inspector->x + 4, inspector->y + 122, 20, 20};
    client.tap("Tab");
    bindingPause(300);
    const std::uint64_t unchecked = pictureFingerprint(client, iterateSwitch);
    client.tap("space");
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, iterateSwitch) != unchecked; }, 10))
        << "Space did not check the switch";
    bindingPause(500);
    EXPECT_TRUE(client.saveScreenshot(shot("binding-3-bound-and-iterating.png").string(), &error)) << error;

    // Window > Merge Tokens: Command-2, typed with Control.
    client.moveTo(document->x + 300, document->y + 400);
    control("2");
    std::optional<Frame> palette;
    auto findPalette = [&] {
        palette.reset();
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 250 && f.width < 300 && f.height >= 400 && f.x < document->x) palette = f;
        return palette.has_value();
    };
    ASSERT_TRUE(waitFor(findPalette, 20)) << "Window > Merge Tokens showed no palette";
    bindingPause(800);
    // The palette's "Rentals" page (the fixture's database tokens of the
    // selected table's group): the report state, the document's and the
    // card's pages come before it, about 52 points apart.
    const std::uint64_t firstPage = pictureFingerprint(client, *palette);
    clickAt(palette->x + 182, palette->y + 25);
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, *palette) != firstPage; }, 10)) << "no Rentals page";
    bindingPause(800);
    // The two date tokens (after the five aggregates and the customer
    // relationship), dragged by their badges: the first onto the break-item
    // table, the second onto the group-item table below the group's one item.
    const std::pair<int, int> targets[] = {{inspector->x + 100, inspector->y + 356},
                                           {inspector->x + 100, inspector->y + 222}};
    for (int token : {0, 1}) {
        std::pair<int, int> from{palette->x + 24, palette->y + 89 + 17 * (6 + token)};
        std::pair<int, int> to = targets[token];
        client.moveTo(from.first, from.second);
        client.press(1);
        for (int step = 1; step <= 12; ++step) {
            client.moveTo(from.first + (to.first - from.first) * step / 12,
                          from.second + (to.second - from.second) * step / 12);
            bindingPause(40);
        }
        bindingPause(200);
        client.release(1);
        bindingPause(1000);
    }
    EXPECT_TRUE(client.saveScreenshot(shot("binding-4-dropped.png").string(), &error)) << error;
    EXPECT_TRUE(client.saveScreenshot(shot("binding-pane.png").string(), inspector->x, inspector->y,
                                      std::min(inspector->width, 1280 - inspector->x), inspector->height, &error))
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
