// A music library bound to a table in the real program on a private X
// server, as a person does it: the library file dragged from a file manager
// (another X client speaking XDND) onto the page, the model inspector that
// comes forward, a click on the Track entity (the master group), the group
// dragged from the inspector's list onto the page, the chooser of the
// table's columns (Escape cancels it, one click selects in its list, Return
// is OK), and File > Merge Print... writing a PDF with one row per track of
// the library.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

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
using xvfb::waitFor;

constexpr int dataTablesScreenWidth = 1280, dataTablesScreenHeight = 1024;

// What the program published last, for a failure to show what it found.
std::string dataTablesPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool dataTablesChooserShows(const std::vector<published_views::Window>& windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [](const published_views::Window& w) { return w.title == "Choose Attributes"; });
}

// What one road differs in: the file dropped and rows the PDF must hold.
struct DataSourceRoad {
    const char* prefix;
    fs::path fixture;
    const char* dropAs;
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
    const published_views::Views& views = program.views();
    std::optional<Frame> document = views.waitForControl("Tracks.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(document) << "no page shows";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";

    // The library file dropped by another program on the page.
    const int pageX = document->x + document->width / 2, pageY = document->y + 140;
    ASSERT_TRUE(xdnd::dropAt(server.name(), pageX, pageY, {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}},
                             &error))
        << error;
    std::optional<inspector_panes::PublishedPanel> panel;
    ASSERT_TRUE(waitFor(
        [&] {
            panel = inspector_panes::publishedPanel(views);
            return panel && panel->window.title.ends_with("Model Inspector");
        },
        30))
        << "the dropped library brought no inspector panel forward with its model inspector";
    const std::string inspector = panel->window.title;
    shoot((std::string(road.prefix) + "1-inspector.png").c_str());

    // The first entity of the browser's first column (Track for the library): the master group.
    std::optional<published_views::Control> entities;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        for (const published_views::Control& c : views.controlsNamed(inspector, "_matrixClicked:"))
            if (c.className == "NSMatrix" && !c.parts.empty()) return (entities = c).has_value();
        return false;
    })) << "the model inspector lists no entity\n" << dataTablesPublished(views);
    published_views::clickIn(client, entities->parts.front().frame);
    std::optional<published_views::Control> groups;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        groups = views.control(inspector, "KLTCustomMatrix");
        return groups && !groups->parts.empty() && groups->value == groups->parts.front().name;
    })) << "no master group listed and chosen\n" << dataTablesPublished(views);
    const Frame group = groups->parts.front().frame;
    shoot((std::string(road.prefix) + "2-master.png").c_str());

    // The group dragged from the list onto the page: the chooser of the
    // table's columns, which has the keyboard at once. Escape is Cancel: the
    // chooser goes and no table is made; the group is dragged again.
    const std::pair<int, int> groupRow{group.x + 12, published_views::middle(group).second};
    const Frame page{document->x + 20, document->y + 100, document->width - 40, 300};
    const std::uint64_t emptyPage = pictureFingerprint(client, page);
    published_views::drag(client, groupRow, {pageX, document->y + 220});
    ASSERT_TRUE(views.waitForKeyWindow("Choose Attributes")) << "no chooser\n" << dataTablesPublished(views);
    client.tap("Escape");
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& w) { return !dataTablesChooserShows(w); }))
        << "Escape left the chooser open";
    // The page shows as it was before the drag once the chooser and the
    // drag's marks have gone; a table made all the same stays on it.
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, page) == emptyPage; }, 10))
        << "Cancel still made a table";
    published_views::drag(client, groupRow, {pageX, document->y + 220});
    ASSERT_TRUE(views.waitForKeyWindow("Choose Attributes")) << "no chooser\n" << dataTablesPublished(views);
    shoot((std::string(road.prefix) + "3-chooser.png").c_str());

    // The merge-token palette beside it shows the group's page: its
    // attributes listed, not a blank page.
    EXPECT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<published_views::Control> tokens = views.control("Merge Tokens", "QVMergeTokenMatrix");
        return tokens && !tokens->parts.empty();
    })) << "the palette's page of the group is blank\n" << dataTablesPublished(views);

    // The first three stay: from the fourth row on, the rows shown are
    // chosen (a click, then a shift-click: the chooser has the keyboard and
    // the mouse) and removed.
    auto shownRows = [&] { return views.partNames("Choose Attributes", "KLTDragInsertionTableView"); };
    auto rowFrame = [&](const std::string& name) {
        return views.partNamed("Choose Attributes", "KLTDragInsertionTableView", name);
    };
    auto chosenRows = [&] { return views.valueOf("Choose Attributes", "KLTDragInsertionTableView"); };
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) { return shownRows().size() > 3; }))
        << dataTablesPublished(views);
    const std::vector<std::string> before = shownRows();
    const std::vector<std::string> kept(before.begin(), before.begin() + 3);
    for (std::vector<std::string> rows = shownRows(); rows.size() > 3; rows = shownRows()) {
        std::optional<Frame> first = rowFrame(rows[3]), last = rowFrame(rows.back());
        ASSERT_TRUE(first && last);
        published_views::clickIn(client, *first);
        client.keyDown("Shift_L");
        published_views::clickIn(client, *last);
        client.keyUp("Shift_L");
        ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
            const std::string chosen = chosenRows();
            return chosen.starts_with(rows[3]) && chosen.ends_with(rows.back());
        })) << "the rows from " << rows[3] << " to " << rows.back() << " were not chosen";
        std::optional<Frame> remove = views.waitForControl("Choose Attributes", "removeAction:");
        ASSERT_TRUE(remove);
        published_views::clickIn(client, *remove);
        if (!views.waitUntil([&](const std::vector<published_views::Window>&) { return !rowFrame(rows[3]); })) {
            shoot((std::string(road.prefix) + "4-stuck.png").c_str());
            FAIL() << "the remove button took no rows with " << rows.size() << " shown";
        }
    }
    EXPECT_EQ(shownRows(), kept);
    shoot((std::string(road.prefix) + "4-chosen.png").c_str());
    // Return is OK, with the list still having the keyboard.
    std::optional<Frame> firstRow = rowFrame(kept.front());
    ASSERT_TRUE(firstRow);
    published_views::clickIn(client, *firstRow);
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) { return chosenRows() == kept.front(); }));
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& w) { return !dataTablesChooserShows(w); }))
        << "Return left the chooser open";
    shoot((std::string(road.prefix) + "5-table.png").c_str());

    // File > Merge Print...; the save sheet takes a name.
    ASSERT_TRUE(chooseMergePrint(client, views, "tracks")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    std::string all;
    for (int printed = 1; printed <= testsupport::pdfPageCount(pdf->string()); ++printed)
        for (const auto& line : testsupport::pdfPageLines(pdf->string(), printed)) all += line + "\n";
    for (const char* row : road.rows) EXPECT_NE(all.find(row), std::string::npos) << "missing row: " << row << " in\n" << all;
    if (!shots) program.endAndRemove(home);
}

TEST(DataSourceTablesOnTheDisplay, AMusicLibraryDroppedFromAFileManagerIsBoundToATableAndMergePrinted) {
    // One row per track of the library: its name, artist and album.
    bindAndMergePrint({"quivera-music-library-table-", "fixtures/itunes/iTunes Music Library.xml",
                       "iTunes Music Library.xml",
                       {"Let It Be The Beatles", "Across the Universe The Beatles", "Jóga Björk",
                        "The Sound of Silence Simon & Garfunkel", "Mrs. Robinson Simon & Garfunkel"}});
}

TEST(DataSourceTablesOnTheDisplay, AnAddressBookDroppedFromAFileManagerIsBoundToATableAndMergePrinted) {
    // One row per card: its display name, street and city.
    bindAndMergePrint({"quivera-address-book-table-", "fixtures/vcard/desktop-3.0.vcf", "AddressBook.vcf",
                       {"Astrid", "Nordlys Optics AB"}});
}

} // namespace
