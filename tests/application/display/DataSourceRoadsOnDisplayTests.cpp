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
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/sqlite_fixture.h"
#include "tools/xdnd_source.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr int roadsScreenWidth = 1280, roadsScreenHeight = 1024;

// A press, a drag in steps and a release, as a hand moves the mouse.
void roadsDrag(xvfb::Client& client, int fromX, int fromY, int toX, int toY) {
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

// One road: where the data comes from (written into `dropped` in the home),
// the title of the model inspector that must come forward, the entity
// clicked (its row in the entity browser), the columns the chooser starts
// with, texts the merged PDF must hold, and texts it must hold exactly once.
struct DataRoad {
    const char* prefix;
    std::function<void(const fs::path& dropped)> write;
    const char* droppedName;
    const char* inspectorTitle;
    int entityRow;
    int tokens;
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
    auto inspector = [&] {
        return windowTitled(client, [&](const std::string& title) { return title == road.inspectorTitle; });
    };
    auto chooserShown = [&] {
        return windowTitled(client, [](const std::string& title) { return title == "Choose Attributes"; });
    };

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({(home / "Report.qvdoc").string()})));
    std::optional<Frame> document = waitForDocumentWindow(client);
    ASSERT_TRUE(document) << "no document window appeared";
    ASSERT_TRUE(waitFor([&] { return menuBarTitles(client, roadsScreenWidth).size() >= 4; }, 30)) << "no menu bar";
    pauseFor(1000);

    // The data dropped by another program on the page.
    const int pageX = document->x + document->width / 2, pageY = document->y + 200;
    ASSERT_TRUE(xdnd::dropAt(server.name(), pageX, pageY, {{"text/uri-list", xdnd::fileURI(dropped.string()) + "\r\n"}},
                             &error))
        << error;
    std::optional<Frame> panel;
    ASSERT_TRUE(waitFor([&] { return (panel = inspector()).has_value(); }, 30))
        << "the dropped data brought no " << road.inspectorTitle << " forward";
    pauseFor(1200);
    ASSERT_TRUE(panel = inspector()) << "the model inspector went";
    shoot("1-inspector.png");

    // The entity's row of the browser (17 points apart from the first): the master group.
    const Frame groupList{panel->x + 4, panel->y + 206, 270, 60};
    const std::uint64_t emptyList = pictureFingerprint(client, groupList);
    client.moveTo(panel->x + 20, panel->y + 92 + 17 * road.entityRow);
    client.click();
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, groupList) != emptyList; }, 10)) << "no master group listed";
    pauseFor(600);
    shoot("2-master.png");

    // The group's row, lit below the entity browser, dragged onto the page.
    std::vector<xvfb::ColourBox> groupRows;
    ASSERT_TRUE(waitFor(
        [&] {
            panel = inspector();
            if (!panel) return false;
            groupRows = xvfb::colourBoxes(client, Frame{panel->x, panel->y + 190, panel->width, 150}, 0xB5D5FF, 8);
            return !groupRows.empty();
        },
        10))
        << "the master group's row is not selected in the list";
    roadsDrag(client, groupRows.front().left + 12, (groupRows.front().top + groupRows.front().bottom) / 2, pageX,
              document->y + 300);
    std::optional<Frame> chooser;
    ASSERT_TRUE(waitFor([&] { return (chooser = chooserShown()).has_value(); }, 20)) << "no chooser of columns";
    pauseFor(800);
    shoot("3-chooser.png");

    // From the fourth row on, up to ten rows at a time are selected (a
    // click, then a shift-click) and removed.
    const int rowX = chooser->x + 114;
    auto rowY = [&](int row) { return chooser->y + 95 + row * 16; };
    const Frame rows{chooser->x + 20, chooser->y + 85, 300, 200};
    for (int left = road.tokens; left > 3;) {
        const int last = std::min(left - 1, 12);
        pauseFor(600);
        const std::uint64_t before = pictureFingerprint(client, rows);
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
            shoot("4-stuck.png");
            FAIL() << "the remove button took no rows with " << left << " left";
        }
        left -= last - 2;
    }
    pauseFor(400);
    shoot("4-chosen.png");
    client.moveTo(rowX, rowY(0));
    client.click();
    pauseFor(400);
    client.tap("Return");
    ASSERT_TRUE(waitFor([&] { return !chooserShown().has_value(); }, 20)) << "Return left the chooser open";
    pauseFor(1500);
    shoot("5-table.png");

    ASSERT_TRUE(chooseMergePrint(client, "report")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstPdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    pauseFor(1000);
    std::string all;
    for (int page = 1; page <= testsupport::pdfPageCount(pdf->string()); ++page)
        for (const auto& line : testsupport::pdfPageLines(pdf->string(), page)) all += line + "\n";
    if (shots) std::cout << road.prefix << " printed:\n" << all << std::endl;
    for (const std::string& text : road.printed)
        EXPECT_NE(all.find(text), std::string::npos) << "missing: " << text << " in\n" << all;
    for (const std::string& text : road.printedOnce) {
        const std::size_t first = all.find(text);
        EXPECT_TRUE(first != std::string::npos && all.find(text, first + 1) == std::string::npos)
            << "not printed once: " << text << " in\n" << all;
    }
    if (!shots) fs::remove_all(home);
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
              "Contacts", "Database Model Inspector", 0, 27,
              {"Astrid Lindqvist", "Stockholm", "Tomás O'Brien", "14 Quay Street", "Galway", "Rua das Flores 80",
               "Porto"}});
}

TEST(DataSourceRoadsOnTheDisplay, APhotoLibraryDroppedIsAttachedAndItsPhotosPrint) {
    // The library the Photos sample carries; Photo is the fifth entity, and
    // its first columns are the number, caption and comments.
    walkRoad({"quivera-photo-library-road-",
              [](const fs::path& folder) {
                  fs::copy(sampleDocumentsFolder() / "Photos.qvdoc" / "Resources" / "Photo Library", folder,
                           fs::copy_options::recursive);
              },
              "Photo Library", "Photo Library Model Inspector", 4, 8, {"1 Photo 1", "2 Photo 2", "4 Photo 4"}});
}

TEST(DataSourceRoadsOnTheDisplay, ADatabaseModelDroppedIsAttachedAndTheRowsOfItsDatabasePrint) {
    // Movie is the fifth entity; its first three attributes are the number,
    // the title and the fee, read from the database beside the model, a row
    // each, the heading whole.
    walkRoad({"quivera-database-model-road-",
              [](const fs::path& folder) {
                  std::string error;
                  ASSERT_TRUE(sqlite_fixture::copyRentalsModel(folder, &error)) << error;
              },
              "Rentals.eomodeld", "EO Model Inspector", 4, 5,
              {"Movie Id Title Rental Fee", "1 The Quiet Harbour 2.99", "2 \xC3\x85ngstr\xC3\xB6m Days 4.25",
               "3 Night Train to Lisbon 3.5", "4 Paper Moons", "5 Silent Reel 1.5"},
              {"The Quiet Harbour", "\xC3\x85ngstr\xC3\xB6m Days", "Night Train to Lisbon", "Paper Moons",
               "Silent Reel"}});
}

TEST(DataSourceRoadsOnTheDisplay, AMusicLibraryOfAnotherNameDroppedIsAttachedAndItsTracksPrint) {
    // An exported library keeps its form, not its name; Track is the first
    // entity, and its first columns the name, artist and album.
    walkRoad({"quivera-renamed-library-road-",
              [](const fs::path& file) { fs::copy_file("fixtures/itunes/iTunes Music Library.xml", file); },
              "My Songs.xml", "iTunes Model Inspector", 0, 25,
              {"Let It Be The Beatles", "Jóga Björk", "Mrs. Robinson Simon & Garfunkel"}});
}

} // namespace
