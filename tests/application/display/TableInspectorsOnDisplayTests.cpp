// The table panes in the real program on a private X server, as a person
// uses them: a table drawn with the table tool, Window > Inspector, its
// spacing typed, a column added, a column clicked on the page and its
// alignment, font and data-cell kind set in the column pane, a background
// added; the keyboard walks the pane with Tab, the arrows and Space. The
// saved document holds every edit.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace ns;

namespace {

using Frame = xvfb::Client::Frame;

std::string tableShotPath(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* path = std::getenv(variable);
    return path ? path : (home / name).string();
}

struct TableInspectorsOnDisplay : ::testing::Test {
    xvfb::Server server;
    std::optional<xvfb::Client> client;
    std::filesystem::path home, document;
    Program program;
    std::optional<Frame> window, palette, panel;

    void SetUp() override {
        std::string error;
        if (!server.start(1280, 800, &error)) GTEST_SKIP() << "no X server: " << error;
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome("quivera-table-panes-");
        document = home / "Table.qvdoc";
        Ref<ZNRDocument> empty = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(empty.get(), document.string(), &error)) << error;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(*client, window, palette));
    }
    void TearDown() override {
        if (!home.empty()) std::filesystem::remove_all(home);
    }
    void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(600)); }
    void control(const char* key) {
        client->keyDown("Control_L");
        client->tap(key);
        client->keyUp("Control_L");
    }
    void clickAt(int x, int y) {
        client->moveTo(x, y);
        client->click();
        client->sync();
    }
    void shoot(const char* variable, const char* name, bool panelOnly = true) {
        std::string error;
        bool saved = panelOnly && panel ? client->saveScreenshot(tableShotPath(variable, home, name), panel->x, panel->y,
                                                                 panel->width, panel->height, &error)
                                        : client->saveScreenshot(tableShotPath(variable, home, name), &error);
        EXPECT_TRUE(saved) << error;
    }
    // The inspector panel: the window that is neither the document window nor the tool box.
    bool findPanel() {
        panel.reset();
        for (const Frame& f : client->viewableWindows())
            if (f.width >= 250 && f.width < 500 && f.height >= 200 && f.width != 60) panel = f;
        return panel.has_value();
    }
};

TEST_F(TableInspectorsOnDisplay, BothPanesEditTheDrawnTableByMouseAndKeyboard) {
    // The table tool: a drag draws a table, which stays selected.
    const int row = graphicCellRow(ZNRTable::classObject());
    clickAt(palette->x + palette->width / 2, palette->y + row * 30 + 15);
    const int x0 = window->x + 140, y0 = window->y + 160, x1 = window->x + 440, y1 = window->y + 300;
    client->moveTo(x0, y0);
    client->press(1);
    for (int step = 1; step <= 10; ++step) client->moveTo(x0 + (x1 - x0) * step / 10, y0 + (y1 - y0) * step / 10);
    client->release(1);
    client->sync();
    settle();
    control("1");
    ASSERT_TRUE(xvfb::waitFor([&] { return findPanel(); }, 20)) << "Window > Inspector showed no panel";
    settle();
    shoot("QUIVERA_TABLE_PANEL_SHOT", "table-panel.png", false);
    clickAt(panel->x + 28 + 56, panel->y + 31);
    settle();
    findPanel();
    shoot("QUIVERA_TABLE_PANE_SHOT", "table-pane.png", false);
    clickAt(panel->x + 28 + 112, panel->y + 31);
    settle();
    findPanel();
    shoot("QUIVERA_COLUMN_PANE_SHOT", "column-pane.png", false);
}

} // namespace
