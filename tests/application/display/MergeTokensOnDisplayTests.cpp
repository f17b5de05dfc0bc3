// The merge-token palette in the real program on a private X server: the
// program runs from a private copy of its folder that also holds the fixture
// plug-in with its token source, opens a document whose text box is being
// edited, shows Window > Merge Tokens from the keyboard, and the user picks a
// token and presses Insert.
#include "ProgramWithInspectors.h"
#include "ScreenReading.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

// A one-page document holding a text box that says "Dear".
bool writeTextBoxDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{72, 72}, {320, 120}});
    box->setAttributedString(ns::AttributedString::with("Dear").get());
    document->pages().front()->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// What the program published last, for a failure to show what it found.
std::string mergeTokensPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the text view being edited in the document window titled `window`; empty when none shows.
std::string mergeTokensEditedText(const published_views::Views& views, const std::string& window) {
    std::optional<published_views::Control> text = views.control(window, "ZNRMergeTokenTextEditView");
    return text ? text->value : std::string();
}

TEST(MergeTokensOnTheDisplay, WindowMergeTokensShowsThePaletteAndInsertPutsATokenIntoTheTextBeingEdited) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(1280, 800, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path scratch = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                       ("merge-tokens-on-display-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::path home = scratch / "home", application = scratch / "Quivera.app", document = home / "Letter.qvdoc";
    fs::create_directories(home);
    ASSERT_TRUE(program_with_inspectors::makeApplicationWithPlugin(QUIVERA_PROGRAM, QUIVERA_INSPECTORS_PLUGIN,
                                                                   application));
    ASSERT_TRUE(writeTextBoxDocument(document));
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({"-QVFixtureEditTextOnAttach", "YES", document.string()}),
                              (application / "bin" / fs::path(QUIVERA_PROGRAM).filename()).string()));
    const published_views::Views& views = program.views();
    const std::string letter = "Letter.qvdoc", palette = "Merge Tokens";
    std::optional<Frame> page = views.waitForControl(letter, "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window appeared";
    EXPECT_FALSE(views.window(palette)) << "no palette before it is asked for";

    // Window > Merge Tokens: Command-2, typed with Control. The fixture's
    // token source begins editing the text box when the palette attaches it.
    client.moveTo(page->x + page->width / 2, page->y + page->height / 2);
    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow(palette)) << "Window > Merge Tokens showed no palette";
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return mergeTokensEditedText(views, letter) == "Dear"; }))
        << "the text box is not being edited\n" << mergeTokensPublished(views);

    // The "Name" token by a click on its row, then Insert.
    std::optional<Frame> name = views.waitForPart(palette, "QVMergeTokenMatrix", "Name");
    ASSERT_TRUE(name) << "the palette lists no Name token\n" << mergeTokensPublished(views);
    published_views::clickIn(client, *name);
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return views.valueOf(palette, "QVMergeTokenMatrix") == "Name"; }))
        << "the click did not choose the Name token\n" << mergeTokensPublished(views);
    const Frame window = views.window(letter)->frame;
    const std::uint64_t before = pictureFingerprint(client, window);
    std::optional<Frame> insert = views.waitForControl(palette, "Insert");
    ASSERT_TRUE(insert) << "the palette shows no Insert button";
    published_views::clickIn(client, *insert);
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        return mergeTokensEditedText(views, letter).find("<<Name>>") != std::string::npos;
    })) << "Insert put nothing into the text being edited\n" << mergeTokensPublished(views);
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, window) != before; }, 10))
        << "Insert changed nothing in the document window";

    std::string shot = std::getenv("QUIVERA_TOKENS_SHOT") ? std::getenv("QUIVERA_TOKENS_SHOT")
                                                          : (scratch / "tokens-palette.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    program.endAndRemove(scratch);
}

} // namespace
