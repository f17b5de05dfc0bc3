// The data a person keeps on disk taken into a report in the real program
// on a private X server: a folder of address cards (the form the user's
// address book takes), a photo library folder, a database model folder and
// a music library exported under a name of its own, each dragged from a
// file manager (another X client speaking XDND) onto the page of a new
// document. The model inspector that comes forward
// lists the data's entities; a click on one makes the master group, the
// group dragged onto the page makes a table whose columns the chooser
// offers (the first three are kept), and File > Merge Print... writes a
// PDF whose text holds the data's values (a database model's rows are those
// of the database file its connection names, beside the model folder).
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/sqlite_fixture.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int roadsScreenWidth = 1280, roadsScreenHeight = 1024;

// What the program published last, for a failure to show what it found.
std::string roadsPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool roadsChooserShows(const std::vector<published_views::Window>& windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [](const published_views::Window& w) { return w.title == "Choose Attributes"; });
}

// One road: where the data comes from (written into `dropped` in the home),
// the title of the model inspector that must come forward, the entity
// clicked ("" for the first the browser lists), texts the merged PDF must
// hold, and texts it must hold exactly once.
struct DataRoad {
    const char* prefix;
    std::function<void(const fs::path& dropped)> write;
    const char* droppedName;
    const char* inspectorTitle;
    std::string entity;
    std::vector<std::string> printed;
    std::vector<std::string> printedOnce = {};
};

void walkRoad(const DataRoad& road) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(roadsScreenWidth, roadsScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome(road.prefix);
    fs::remove_all(home);
    fs::create_directories(home / "Dropped");
    const fs::path dropped = home / "Dropped" / road.droppedName;
    road.write(dropped);
    ASSERT_TRUE(writeOnePageDocument(home / "Report.qvdoc"));
    const char* shots = std::getenv("QUIVERA_DATA_ROADS_SHOTS");
    fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const std::string& name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / (road.prefix + name)).string(), &error)) << error;
    };

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Report.qvdoc").string()})));
    const published_views::Views& views = program.views();
    std::optional<Frame> document = views.waitForControl("Report.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(document) << "no page shows";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";

    // The data dropped by another program on the page.
    const int pageX = document->x + document->width / 2, pageY = document->y + 140;
    ASSERT_TRUE(xdnd::dropAt(server.name(), pageX, pageY, {{"text/uri-list", xdnd::fileURI(dropped.string()) + "\r\n"}},
                             &error))
        << error;
    ASSERT_TRUE(waitFor(
        [&] {
            std::optional<inspector_panes::PublishedPanel> panel = inspector_panes::publishedPanel(views);
            return panel && panel->window.title == road.inspectorTitle;
        },
        30))
        << "the dropped data brought no " << road.inspectorTitle << " forward\n" << roadsPublished(views);
    shoot("1-inspector.png");

    // The entity in the browser's first column: the master group.
    std::optional<Frame> entity;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        for (const published_views::Control& c : views.controlsNamed(road.inspectorTitle, "_matrixClicked:"))
            if (c.className == "NSMatrix" && !c.parts.empty())
                return (entity = road.entity.empty() ? c.parts.front().frame : c.part(road.entity)).has_value();
        return false;
    })) << "the model inspector lists no entity " << road.entity << "\n" << roadsPublished(views);
    published_views::clickIn(client, *entity);
    std::optional<published_views::Control> groups;
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) {
        groups = views.control(road.inspectorTitle, "KLTCustomMatrix");
        return groups && !groups->parts.empty() && groups->value == groups->parts.front().name;
    })) << "no master group listed and chosen\n" << roadsPublished(views);
    shoot("2-master.png");

    // The group's row dragged onto the page: the chooser of the table's columns.
    const Frame group = groups->parts.front().frame;
    published_views::drag(client, {group.x + 12, published_views::middle(group).second}, {pageX, document->y + 220});
    ASSERT_TRUE(views.waitForKeyWindow("Choose Attributes")) << "no chooser of columns\n" << roadsPublished(views);
    shoot("3-chooser.png");

    // The first three stay: from the fourth row on, the rows shown are
    // chosen (a click, then a shift-click) and removed.
    auto shownRows = [&] { return views.partNames("Choose Attributes", "KLTDragInsertionTableView"); };
    auto rowFrame = [&](const std::string& name) {
        return views.partNamed("Choose Attributes", "KLTDragInsertionTableView", name);
    };
    auto chosenRows = [&] { return views.valueOf("Choose Attributes", "KLTDragInsertionTableView"); };
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) { return shownRows().size() >= 3; }))
        << roadsPublished(views);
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
            shoot("4-stuck.png");
            FAIL() << "the remove button took no rows with " << rows.size() << " shown";
        }
    }
    EXPECT_EQ(shownRows(), kept);
    shoot("4-chosen.png");
    // Return is OK, with the list having the keyboard.
    std::optional<Frame> firstRow = rowFrame(kept.front());
    ASSERT_TRUE(firstRow);
    published_views::clickIn(client, *firstRow);
    ASSERT_TRUE(views.waitUntil([&](const std::vector<published_views::Window>&) { return chosenRows() == kept.front(); }));
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& w) { return !roadsChooserShows(w); }))
        << "Return left the chooser open";
    shoot("5-table.png");

    ASSERT_TRUE(chooseMergePrint(client, views, "report")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    std::string all;
    for (int printed = 1; printed <= testsupport::pdfPageCount(pdf->string()); ++printed)
        for (const auto& line : testsupport::pdfPageLines(pdf->string(), printed)) all += line + "\n";
    if (shots) std::cout << road.prefix << " printed:\n" << all << std::endl;
    for (const std::string& text : road.printed)
        EXPECT_NE(all.find(text), std::string::npos) << "missing: " << text << " in\n" << all;
    for (const std::string& text : road.printedOnce) {
        const std::size_t first = all.find(text);
        EXPECT_TRUE(first != std::string::npos && all.find(text, first + 1) == std::string::npos)
            << "not printed once: " << text << " in\n" << all;
    }
    if (!shots) program.endAndRemove(home);
}

void copyInto(const fs::path& folder, std::initializer_list<const char*> fixtures) {
    fs::create_directories(folder);
    for (const char* fixture : fixtures) fs::copy_file(fs::absolute(fixture), folder / fs::path(fixture).filename());
}

TEST(DataSourceRoadsOnTheDisplay, AFolderOfAddressCardsDroppedIsTheAddressBookAndItsAddressesPrint) {
    // Name, street and city, the first columns of a person, from three files of cards.
    walkRoad({"quivera-address-folder-road-",
              [](const fs::path& folder) {
                  copyInto(folder, {"fixtures/vcard/desktop-3.0.vcf", "fixtures/vcard/webmail-3.0.vcf",
                                    "fixtures/vcard/contacts-4.0.vcf"});
              },
              "Contacts", "Database Model Inspector", "",
              {"Astrid Lindqvist", "Stockholm", "Tomás O'Brien", "14 Quay Street", "Galway", "Rua das Flores 80",
               "Porto"}});
}

TEST(DataSourceRoadsOnTheDisplay, APhotoLibraryDroppedIsAttachedAndItsPhotosPrint) {
    // The library the Photos sample carries; its Photo entity's first columns are the number, caption and comments.
    walkRoad({"quivera-photo-library-road-",
              [](const fs::path& folder) {
                  fs::copy(sampleDocumentsFolder() / "Photos.qvdoc" / "Resources" / "Photo Library", folder,
                           fs::copy_options::recursive);
              },
              "Photo Library", "Photo Library Model Inspector", "Photo", {"1 Photo 1", "2 Photo 2", "4 Photo 4"}});
}

TEST(DataSourceRoadsOnTheDisplay, ADatabaseModelDroppedIsAttachedAndTheRowsOfItsDatabasePrint) {
    // The Movie entity's first three attributes are the number,
    // the title and the fee, read from the database beside the model, a row
    // each, the heading whole.
    walkRoad({"quivera-database-model-road-",
              [](const fs::path& folder) {
                  std::string error;
                  ASSERT_TRUE(sqlite_fixture::copyRentalsModel(folder, &error)) << error;
              },
              "Rentals.eomodeld", "EO Model Inspector", "Movie",
              {"Movie Id Title Rental Fee", "1 The Quiet Harbour 2.99", "2 \xC3\x85ngstr\xC3\xB6m Days 4.25",
               "3 Night Train to Lisbon 3.5", "4 Paper Moons", "5 Silent Reel 1.5"},
              {"The Quiet Harbour", "\xC3\x85ngstr\xC3\xB6m Days", "Night Train to Lisbon", "Paper Moons",
               "Silent Reel"}});
}

TEST(DataSourceRoadsOnTheDisplay, AMusicLibraryOfAnotherNameDroppedIsAttachedAndItsTracksPrint) {
    // An exported library keeps its form, not its name; its Track entity's
    // first columns the name, artist and album.
    walkRoad({"quivera-renamed-library-road-",
              [](const fs::path& file) { fs::copy_file("fixtures/itunes/iTunes Music Library.xml", file); },
              "My Songs.xml", "iTunes Model Inspector", "Track",
              {"Let It Be The Beatles", "Jóga Björk", "Mrs. Robinson Simon & Garfunkel"}});
}

} // namespace
