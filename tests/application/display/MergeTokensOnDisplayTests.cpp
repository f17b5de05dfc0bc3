// The merge-token palette in the real program on a private X server: the
// program runs from a private copy of its folder that also holds the fixture
// plug-in with its token source, opens a document whose text box is being
// edited, shows Window > Merge Tokens from the keyboard, and the user picks a
// token and presses Insert.
#include "ProgramWithInspectors.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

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

// The sum of a screen rectangle's pixels, to tell whether it was redrawn otherwise.
std::uint64_t pictureSum(xvfb::Client& client, const Frame& frame) {
    xvfb::Client::Picture picture = client.picture(frame.x, frame.y, frame.width, frame.height);
    std::uint64_t sum = 0;
    for (std::uint32_t pixel : picture.pixels)
        sum = sum * 31 + pixel;
    return sum;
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
    // The program's whole run, ended (it holds an edited document) when the block ends.
    {
        Program program;
        ASSERT_TRUE(program.start(server.name(), home,
                                  quietStart({"-QVFixtureEditTextOnAttach", "YES",
                                   document.string()}),
                                  (application / "bin" / fs::path(QUIVERA_PROGRAM).filename()).string()));

        std::optional<Frame> window, palette;
        auto look = [&] {
            window.reset();
            palette.reset();
            for (const Frame& f : client.viewableWindows()) {
                if (f.width >= 500 && f.height >= 400)
                    window = f;
                else if (f.width >= 250 && f.width < 300 && f.height >= 400)
                    palette = f;
            }
            return window.has_value();
        };
        ASSERT_TRUE(waitFor(look, 60)) << "no document window appeared";
        EXPECT_FALSE(palette) << "no palette before it is asked for";

        // Window > Merge Tokens: Command-2, typed with Control.
        client.moveTo(window->x + window->width / 2, window->y + window->height / 2);
        client.tapWith("Control_L", "2");
        ASSERT_TRUE(waitFor([&] { return look() && palette.has_value(); }, 20))
            << "Window > Merge Tokens showed no palette";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(look() && palette);

        // The palette's content is 400 points high under its title bar; the
        // browser's rows (17 points, under a 21-point title) start 77 points
        // below the content's top; "Name" is the sixth of the sorted tokens.
        int contentTop = palette->y + palette->height - 400;
        std::uint64_t before = pictureSum(client, *window);
        client.moveTo(palette->x + 80, contentTop + 77 + 5 * 17 + 8);
        client.click();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.moveTo(palette->x + 212, contentTop + 380);
        client.click();
        EXPECT_TRUE(waitFor([&] { return pictureSum(client, *window) != before; }, 10))
            << "Insert changed nothing in the document window";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        std::string shot = std::getenv("QUIVERA_TOKENS_SHOT") ? std::getenv("QUIVERA_TOKENS_SHOT")
                                                              : (scratch / "tokens-palette.png").string();
        EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    }
    fs::remove_all(scratch);
}

} // namespace
