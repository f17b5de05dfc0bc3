// Styling text in the real program on a private X server: a click selects a
// rectangle holding text, the Format menu's Underline key underlines it,
// the Text menu's Center key centres it, and Undo takes the centring back.
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/AttributeNames.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "foundation/values/Dictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Every check here rests on pixels read back from the screen: a document with one blue box is
// written and opened, the box is found by its colour, and the dark ink inside it is measured after
// each command. The box's area and the plain text's ink are taken once, before the first click,
// and all later measurements are compared with them, so the window must not move or scroll in
// between. The commands build on one another, so their order matters.
constexpr int formatScreenWidth = 1280, formatScreenHeight = 800;
// The same colour as the fill in writeTextBox: 0.2, 0.4 and 0.8 of 255 are 51, 102 and 204, or
// 0x33, 0x66 and 0xCC. Change both together, or blueArea finds no box.
constexpr std::uint32_t boxBlue = 0x3366CC;

bool writeTextBox(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{72, 520}, {400, 120}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    auto attributes = ns::make<ns::MutableDictionary>();
    attributes->setObjectForKey(ns::Font::fontWithNameSize("Helvetica", 36).get(), ns::NSFontAttributeName);
    attributes->setObjectForKey(ns::Color::blackColor().get(), ns::NSForegroundColorAttributeName);
    box->setAttributedString(ns::AttributedString::with("Styled", attributes.get()).get());
    document->pageAtIndex(0)->addGraphic(box.get());
    // The reason for a failed write stays in this local string; the caller learns only that it
    // failed.
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// All four edges are inclusive: right and bottom are the last blue pixels sampled, not one past
// them.
struct Area {
    int left, top, right, bottom;
};

// All three channels must be dark, so black text counts while the box's blue, with 0x66 green and
// 0xCC blue, does not.
bool inkPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
}

// The blue box on the screen inside `window`.
std::optional<Area> blueArea(xvfb::Client& client, const xvfb::Client::Frame& window) {
    std::optional<Area> area;
    // Sampling every second pixel each way reads a quarter of the window, at the cost of edges up
    // to a pixel off.
    for (int y = window.y; y < window.y + window.height; y += 2)
        for (int x = window.x; x < window.x + window.width; x += 2)
            if (xvfb::near(client.pixel(x, y), boxBlue, 8)) {
                // Rows are scanned downwards, so the first hit fixes the top for good; the other
                // edges can still grow.
                if (!area) area = Area{x, y, x, y};
                area->left = std::min(area->left, x);
                area->right = std::max(area->right, x);
                area->bottom = std::max(area->bottom, y);
            }
    return area;
}

// The text's ink inside the box (a margin in from its edges, clear of the handles).
struct Ink {
    // With no ink found, right stays below left, which the test's first wait takes as text not yet
    // drawn.
    int left = 1 << 20, right = -1, bottom = -1, widestRun = 0;
};

Ink inkIn(xvfb::Client& client, const Area& box) {
    Ink ink;
    for (int y = box.top + 6; y < box.bottom - 6; ++y) {
        int run = 0;
        for (int x = box.left + 6; x < box.right - 6; ++x) {
            if (!inkPixel(client.pixel(x, y))) {
                run = 0;
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
            // The run counts this pixel before it is compared: two dark pixels, a light one and
            // three dark ones give a widest run of 3. Gaps between letters break a run, an
            // underline does not.
            ink.widestRun = std::max(ink.widestRun, ++run);
        }
    }
    return ink;
}

void typeWith(xvfb::Client& client, std::initializer_list<const char*> modifiers, const char* key) {
    for (const char* m : modifiers) client.keyDown(m);
    client.tap(key);
    // Released in reverse order, so the modifiers nest around the key.
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) client.keyUp(*m);
}

TEST(FormatMenuOnTheDisplay, TheSelectedTextIsUnderlinedAndCentredFromTheMenusKeysAndUndoTakesItBack) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(formatScreenWidth, formatScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-format-");
    auto document = home / "Text Box.qvdoc";
    ASSERT_TRUE(writeTextBox(document));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({document.string()})));
    std::optional<Area> box;
    Ink plain;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            box.reset();
            for (const auto& f : client.viewableWindows())
                if (f.width >= 400 && f.height >= 400) box = blueArea(client, f);
            if (!box || box->right - box->left < 100) return false;
            plain = inkIn(client, *box);
            return plain.right > plain.left;
        },
        60))
        << "no document window with the text box appeared";

    // A click on the box away from its text selects it.
    client.moveTo(box->right - 20, box->bottom - 20);
    client.click();
    // The condition is never true, so this simply waits out a second for the click to be handled.
    xvfb::waitFor([] { return false; }, 1);

    // Format > Font > Underline (Control-U): a line as wide as the text under it.
    typeWith(client, {"Control_L"}, "u");
    const int textWidth = plain.right - plain.left;
    Ink underlined;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            underlined = inkIn(client, *box);
            // For text 100 pixels wide the run must exceed 75.
            return underlined.widestRun > textWidth * 3 / 4;
        },
        10))
        << "no underline: the widest run of ink is " << underlined.widestRun << " of " << textWidth;

    // Text > Alignment > Center (Control-Alt-E): the text moves right, its width kept.
    typeWith(client, {"Control_L", "Alt_L"}, "e");
    Ink centred;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            centred = inkIn(client, *box);
            return centred.left > plain.left + 40;
        },
        10))
        << "the text did not move to the centre: " << centred.left << " from " << plain.left;
    // Compares midpoints: in a box from 100 to 500 the ink's middle must lie between 288 and 312.
    EXPECT_NEAR((centred.left + centred.right) / 2, (box->left + box->right) / 2, 12);
    std::string shot = std::getenv("QUIVERA_FORMAT_SHOT") ? std::getenv("QUIVERA_FORMAT_SHOT")
                                                          : (home / "format.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, box->left - 60, box->top - 60, box->right - box->left + 120,
                                      box->bottom - box->top + 120, &error))
        << error;

    // Edit > Undo (Control-Z): the centring only.
    typeWith(client, {"Control_L"}, "z");
    Ink undone;
    EXPECT_TRUE(xvfb::waitFor(
        [&] {
            undone = inkIn(client, *box);
            return std::abs(undone.left - plain.left) <= 2;
        },
        10))
        << "Undo left the text at " << undone.left << " (first at " << plain.left << ")";
    EXPECT_GT(undone.widestRun, textWidth * 3 / 4) << "the underline went with the centring";
    program.endAndRemove(home);
}

} // namespace
