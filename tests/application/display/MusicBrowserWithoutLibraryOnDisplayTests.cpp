// The music browser in the real program on a private X server when the
// user has no music library: Tools > iTunes Browser... opens it (and the
// open panel to choose a library, which the person cancels), and a click on
// the Genres, Artists or Albums column title means "All" as it does with a
// library: nothing fails, the log stays free of range errors.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"

#include "tools/published_views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::string musicBrowserLog(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MusicBrowserWithoutLibraryOnTheDisplay, AClickOnATopColumnTitleFailsNothing) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const std::filesystem::path home = freshHome("quivera-music-no-library-");
    const std::filesystem::path document = home / "Empty.qvdoc";
    ASSERT_TRUE(writeOnePageDocument(document));
    const std::filesystem::path log = home / "errors.log";
    Program program;
    program.logErrorsTo(log);
    ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
    ASSERT_TRUE(waitForSampleWindow(client).has_value()) << "the document did not open";

    // Tools is the tenth title (the program's, File, Edit, View, Page,
    // Arrange, Format, Text, Sample Documents, Tools); iTunes Browser... its
    // second item, after Printing Offset..., chosen with the keys.
    const published_views::Views& views = program.views();
    std::optional<Frame> menu = openMenuFromTitle(client, 9);
    ASSERT_TRUE(menu.has_value()) << "the Tools menu did not open";
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    std::optional<published_views::Window> browser = views.waitForWindow("iTunes Browser", 20);
    ASSERT_TRUE(browser.has_value()) << "Tools > iTunes Browser... opened no browser";
    // With no library the browser asks for one in a sheet: the person cancels it.
    ASSERT_TRUE(views.waitForKeyWindow("Choose an iTunes Library").has_value()) << "no sheet asked for a library";
    client.tap("Escape");
    ASSERT_TRUE(views.waitForKeyWindow("iTunes Browser").has_value()) << "the sheet did not close";

    for (const char* title : {"Genres", "Artists", "Albums"}) {
        std::optional<Frame> header = views.waitForPart("iTunes Browser", "NSTableHeaderView", title);
        ASSERT_TRUE(header.has_value()) << "no column titled " << title;
        published_views::clickIn(client, *header);
    }
    // Something the program does after the clicks, so that their handling is over.
    client.tap("Escape");
    xvfb::waitFor([] { return false; }, 1.0);
    const char* shot = std::getenv("QUIVERA_MUSIC_NO_LIBRARY_SHOT");
    EXPECT_TRUE(client.saveScreenshot(shot ? shot : (home / "music-no-library.png").string(), &error)) << error;

    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    const std::string logged = musicBrowserLog(log);
    EXPECT_EQ(logged.find("NSRangeException"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("past the table"), std::string::npos) << logged;
    program.endAndRemove(home);
}

} // namespace
