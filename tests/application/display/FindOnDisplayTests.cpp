// Find in the real program on a private X server, as a person does it:
// Edit > Find (Control-F) opens the find panel with the keyboard in its Find
// field; a word typed and Return (Next) find the word in a text box, on the
// page shown or a later one, which is then edited with the word selected.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"
#include "appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace ns;

namespace {

constexpr int findScreenWidth = 1280, findScreenHeight = 800;

// The text selection's colour, as the field editor fills it behind selected text.
bool selectionColoured(std::uint32_t p) {
    auto near = [](unsigned value, unsigned wanted) { return value + 8 >= wanted && value <= wanted + 8; };
    return near((p >> 16) & 0xFF, 181) && near((p >> 8) & 0xFF, 213) && near(p & 0xFF, 255);
}

// The pixels of `window` in the selection's colour.
int selectionColouredPixels(xvfb::Client& client, const Frame& window) {
    xvfb::Client::Picture picture = client.picture(window.x, window.y, window.width, window.height);
    return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(), selectionColoured));
}

// Edit > Find, Control standing for Command, typed once the document window
// has the keyboard (the program may still be opening the document): the find
// panel, or nothing.
std::optional<Frame> openFindPanel(xvfb::Client& client, const Program& program, const Frame& window) {
    client.moveTo(window.x + window.width / 2, window.y + window.height - 40);
    if (!program.views().waitForKeyWindow("")) return std::nullopt;
    client.tapWith("Control_L", "f");
    client.sync();
    std::optional<published_views::Window> panel = program.views().waitForWindow("Find");
    if (!panel) return std::nullopt;
    return panel->frame;
}

void typeKeys(xvfb::Client& client, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        client.tap(key);
    client.sync();
}

} // namespace

TEST(FindOnTheDisplay, AWordTypedIntoTheFindPanelIsFoundAndSelectedInItsTextBox) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(findScreenWidth, findScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-find-");
    auto documentPath = home / "Letters.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ZNRPage* page = document->firstPage();
        const char* texts[] = {"Quarterly figures by region", "Dear reader, the harvest came early"};
        float top = 90;
        for (const char* text : texts) {
            Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
            box->setBounds({{90, top}, {300, 40}});
            box->setAttributedString(AttributedString::with(text).get());
            page->addGraphic(box.get());
            top += 80;
        }
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({documentPath.string()})));
    std::optional<Frame> window = waitForDocumentWindow(client);
    ASSERT_TRUE(window.has_value()) << "no document window appeared";
    auto selectedPixels = [&] { return selectionColouredPixels(client, *window); };
    const int before = selectedPixels();

    std::optional<Frame> panel = openFindPanel(client, program, *window);
    ASSERT_TRUE(panel) << "no find panel";
    // The program places a window it has just shown a moment after it appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The Find field is the first white run as tall as a field from the
    // top of the panel; a click in it also works.
    std::optional<int> fieldTop;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            xvfb::Client::Picture column = client.picture(panel->x + 250, panel->y, 1, panel->height);
            int run = 0;
            for (int y = 0; y < panel->height && static_cast<std::size_t>(y) < column.pixels.size(); ++y) {
                run = (column.pixels[static_cast<std::size_t>(y)] & 0xFFFFFF) == 0xFFFFFF ? run + 1 : 0;
                if (run == 16) {
                    fieldTop = panel->y + y - 15;
                    return true;
                }
            }
            return false;
        },
        10))
        << "the find panel shows no field";
    // Without a window manager the display's keyboard may stay with the
    // document window through the panel's first click: a second click, a
    // moment later, leaves it with the panel.
    client.moveTo(panel->x + 250, *fieldTop + 6);
    for (int click = 0; click < 2; ++click) {
        client.click();
        client.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    typeKeys(client, {"h", "a", "r", "v", "e", "s", "t", "Return"});

    int found = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (found = selectedPixels()) > before + 150; }, 15))
        << "no word shows selected (" << found << " selection pixels)";
    std::string shot = std::getenv("QUIVERA_FIND_SHOT") ? std::getenv("QUIVERA_FIND_SHOT")
                                                        : (home / "find-word.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    std::filesystem::remove_all(home);
}

// Command-F leaves the keyboard in the Find field: the word typed at once
// and Return find it on the second page, which comes into view with the
// word selected, though the first page (shown, with a rectangle selected
// in it) has no text.
TEST(FindOnTheDisplay, AWordTypedAtOnceIsFoundOnTheNextPageAndShown) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(findScreenWidth, findScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-find-pages-");
    auto documentPath = home / "Two Pages.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        document->addPage();
        Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
        rectangle->setBounds({{90, 600}, {200, 100}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedWhite(0.6, 1).get())});
        document->firstPage()->addGraphic(rectangle.get());
        document->firstPage()->setSelectedGraphic(rectangle.get());
        Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
        box->setBounds({{90, 500}, {300, 40}});
        box->setAttributedString(AttributedString::with("Dear reader, the harvest came early").get());
        document->pages()[1]->addGraphic(box.get());
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({documentPath.string()})));
    std::optional<Frame> window = waitForDocumentWindow(client);
    ASSERT_TRUE(window.has_value()) << "no document window appeared";
    auto selectedPixels = [&] { return selectionColouredPixels(client, *window); };
    const int before = selectedPixels();

    std::optional<Frame> panel = openFindPanel(client, program, *window);
    ASSERT_TRUE(panel) << "no find panel";
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    typeKeys(client, {"h", "a", "r", "v", "e", "s", "t", "Return"});

    int found = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (found = selectedPixels()) > before + 150; }, 15))
        << "no word shows selected (" << found << " selection pixels)";
    std::string shot = std::getenv("QUIVERA_FIND_PAGES_SHOT") ? std::getenv("QUIVERA_FIND_PAGES_SHOT")
                                                              : (home / "find-next-page.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    std::filesystem::remove_all(home);
}
