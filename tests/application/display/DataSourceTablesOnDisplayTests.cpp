// A music library bound to a table in the real program on a private X
// server, as a person does it: the library file dragged from a file manager
// (another X client speaking XDND) onto the page, the model inspector that
// comes forward, a click on the Track entity (the master group), the group
// dragged from the inspector's list onto the page, the chooser of the
// table's columns (Escape cancels it, one click selects in its list, Return
// is OK), and File > Merge Print... writing a PDF with one row per track of
// the library.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int dataTablesScreenWidth = 1280, dataTablesScreenHeight = 1024;

// The inspector panel showing a model inspector (the music library's names
// itself, the address book's shows the base's name), the chooser of a
// table's columns and the merge-token palette, each by its title.
std::optional<Frame> dataTablesModelPanel(xvfb::Client& client) {
    return windowTitled(client, [](const std::string& title) { return title.ends_with("Model Inspector"); });
}
std::optional<Frame> dataTablesChooser(xvfb::Client& client) {
    return windowTitled(client, [](const std::string& title) { return title == "Choose Attributes"; });
}
std::optional<Frame> dataTablesPalette(xvfb::Client& client) {
    return windowTitled(client, [](const std::string& title) { return title == "Merge Tokens"; });
}

// A press, a drag in steps and a release, as a hand moves the mouse.
void dataTablesDrag(xvfb::Client& client, int fromX, int fromY, int toX, int toY) {
    client.moveTo(fromX, fromY);
    pauseFor(100);
    client.press(1);
    pauseFor(100);
    for (int step = 1; step <= 12; ++step) {
        client.moveTo(fromX + (toX - fromX) * step / 12, fromY + (toY - fromY) * step / 12);
        pauseFor(40);
    }
    pauseFor(300);
    client.release(1);
}

// What one road differs in: the file dropped, the tokens the chooser starts
// with (all but the first three are removed) and rows the PDF must hold.
struct DataSourceRoad {
    const char* prefix;
    fs::path fixture;
    const char* dropAs;
    int tokens;
    std::vector<const char*> rows;
};

void bindAndMergePrint(const DataSourceRoad& road) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(dataTablesScreenWidth, dataTablesScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome(road.prefix);
    fs::remove_all(home);
    fs::create_directories(home / "Dropped");
    const fs::path library = home / "Dropped" / road.dropAs;
    fs::copy_file(fs::absolute(road.fixture), library);
    ASSERT_TRUE(writeOnePageDocument(home / "Tracks.qvdoc"));
    const char* shots = std::getenv("QUIVERA_DATA_SOURCE_TABLES_SHOTS");
    fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Tracks.qvdoc").string()})));
    std::optional<Frame> document = waitForDocumentWindow(client);
    ASSERT_TRUE(document) << "no document window appeared";
    ASSERT_TRUE(waitFor([&] { return menuBarTitles(client, dataTablesScreenWidth).size() >= 4; }, 30)) << "no menu bar";
    pauseFor(1000);

    // The library file dropped by another program on the page.
    const int pageX = document->x + document->width / 2, pageY = document->y + 200;
    ASSERT_TRUE(xdnd::dropAt(server.name(), pageX, pageY, {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}},
                             &error))
        << error;
    std::optional<Frame> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = dataTablesModelPanel(client)).has_value(); }, 30))
        << "the dropped library brought no inspector panel forward with its model inspector";
    pauseFor(1200);
    panel = dataTablesModelPanel(client);
    ASSERT_TRUE(panel) << "the model inspector went";
    shoot((std::string(road.prefix) + "1-inspector.png").c_str());

    // Track, the first entity of the browser: the master group.
    const Frame groupList{panel->x + 4, panel->y + 206, 270, 60};
    std::uint64_t emptyList = pictureFingerprint(client, groupList);
    client.moveTo(panel->x + 20, panel->y + 92);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, groupList) != emptyList; }, 10)) << "no master group listed";
    pauseFor(600);
    shoot((std::string(road.prefix) + "2-master.png").c_str());

    // The group dragged from the list onto the page: the chooser of the
    // table's columns, which has the keyboard at once. Escape is Cancel: the
    // chooser goes and no table is made; the group is dragged again.
    // The group's row, lit as the selected row below the entity browser: the
    // drag starts on it wherever the panel's rows of pane buttons put it.
    std::vector<xvfb::ColourBox> groupRows;
    ASSERT_TRUE(waitFor(
        [&] {
            panel = dataTablesModelPanel(client);
            if (!panel) return false;
            groupRows = xvfb::colourBoxes(client, Frame{panel->x, panel->y + 190, panel->width, 150}, 0xB5D5FF, 8);
            return !groupRows.empty();
        },
        10))
        << "the master group's row is not selected in the list";
    const int groupX = groupRows.front().left + 12, groupY = (groupRows.front().top + groupRows.front().bottom) / 2;
    std::optional<Frame> chooser;
    auto chooserShown = [&] { return (chooser = dataTablesChooser(client)).has_value(); };
    const Frame page{document->x + 40, document->y + 140, document->width - 80, 300};
    const std::uint64_t emptyPage = pictureFingerprint(client, page);
    dataTablesDrag(client, groupX, groupY, pageX, document->y + 300);
    ASSERT_TRUE(waitFor(chooserShown, 20)) << "no chooser";
    pauseFor(800);
    client.tap("Escape");
    ASSERT_TRUE(waitFor([&] { return !chooserShown(); }, 10)) << "Escape left the chooser open";
    pauseFor(1000);
    EXPECT_EQ(pictureFingerprint(client, page), emptyPage) << "Cancel still made a table";
    dataTablesDrag(client, groupX, groupY, pageX, document->y + 300);
    EXPECT_TRUE(waitFor(chooserShown, 20)) << "no chooser";
    pauseFor(800);
    shoot((std::string(road.prefix) + "3-chooser.png").c_str());
    ASSERT_TRUE(chooser);

    // The merge-token palette beside it shows the group's page: its browser
    // of attributes, inked, not a blank page.
    std::optional<Frame> palette;
    waitFor([&] { return (palette = dataTablesPalette(client)).has_value(); }, 5);
    if (palette) {
        const Frame browser{palette->x + 8, palette->y + 120, palette->width - 16, 160};
        xvfb::Client::Picture picture = client.picture(browser.x, browser.y, browser.width, browser.height);
        const auto dark = std::count_if(picture.pixels.begin(), picture.pixels.end(), inkIsDark);
        EXPECT_GT(dark, 200) << "the palette's page of the group is blank";
    } else {
        ADD_FAILURE() << "the chooser brought no merge-token palette forward";
    }

    // The first three stay: from the fourth row, up to ten rows at a time are
    // selected (a click, then a shift-click) and removed.
    const int rowX = chooser->x + 114;
    auto rowY = [&](int row) { return chooser->y + 95 + row * 16; };
    const Frame rows{chooser->x + 20, chooser->y + 85, 300, 200};
    for (int left = road.tokens; left > 3;) {
        const int last = std::min(left - 1, 12);
        // One click selects: the chooser has the keyboard and the mouse.
        pauseFor(600);
        std::uint64_t before = pictureFingerprint(client, rows);
        client.moveTo(rowX, rowY(3));
        client.click();
        pauseFor(700);
        client.keyDown("Shift_L");
        client.moveTo(rowX, rowY(last));
        client.click();
        client.keyUp("Shift_L");
        pauseFor(600);
        client.moveTo(chooser->x + 77, chooser->y + 316);
        client.click();
        if (!waitFor([&] { return pictureFingerprint(client, rows) != before; }, 10)) {
            shoot((std::string(road.prefix) + "4-stuck.png").c_str());
            FAIL() << "the remove button took no rows with " << left << " left";
        }
        left -= last - 2;
    }
    pauseFor(400);
    shoot((std::string(road.prefix) + "4-chosen.png").c_str());
    // Return is OK, with the list still having the keyboard.
    client.moveTo(rowX, rowY(0));
    client.click();
    pauseFor(400);
    client.tap("Return");
    ASSERT_TRUE(waitFor([&] { return !chooserShown(); }, 20)) << "Return left the chooser open";
    pauseFor(1500);
    shoot((std::string(road.prefix) + "5-table.png").c_str());

    // File > Merge Print...; the save sheet takes a name.
    ASSERT_TRUE(chooseMergePrint(client, program.views(), "tracks")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    std::string all;
    for (int page = 1; page <= testsupport::pdfPageCount(pdf->string()); ++page)
        for (const auto& line : testsupport::pdfPageLines(pdf->string(), page)) all += line + "\n";
    for (const char* row : road.rows) EXPECT_NE(all.find(row), std::string::npos) << "missing row: " << row << " in\n" << all;
    if (!shots) fs::remove_all(home);
}

TEST(DataSourceTablesOnTheDisplay, AMusicLibraryDroppedFromAFileManagerIsBoundToATableAndMergePrinted) {
    // One row per track of the library: its name, artist and album.
    bindAndMergePrint({"quivera-music-library-table-", "fixtures/itunes/iTunes Music Library.xml",
                       "iTunes Music Library.xml", 25,
                       {"Let It Be The Beatles", "Across the Universe The Beatles", "Jóga Björk",
                        "The Sound of Silence Simon & Garfunkel", "Mrs. Robinson Simon & Garfunkel"}});
}

TEST(DataSourceTablesOnTheDisplay, AnAddressBookDroppedFromAFileManagerIsBoundToATableAndMergePrinted) {
    // One row per card: its display name, street and city.
    bindAndMergePrint({"quivera-address-book-table-", "fixtures/vcard/desktop-3.0.vcf", "AddressBook.vcf", 27,
                       {"Astrid", "Nordlys Optics AB"}});
}

} // namespace
