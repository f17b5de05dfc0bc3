// The token formatter pane in the real program on a private X server: a text
// box holding the document's modification-date token with a date formatter is
// clicked, Window > Inspector shows the pane with the date editor, and the
// user picks a common format with the arrow keys and types a format of their
// own, chooses formats and takes the last back with Control-Z (in the list
// and in the format field) and with Edit > Undo from the menu bar, answers
// the question an undo past the save asks (Escape, then Continue), then shows
// the samples of the fixed date. The document saved after each edit holds its
// format.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/time/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Frame = xvfb::Client::Frame;

constexpr std::uint32_t tokenBoxGreen = 0x55AA55;

// A green text box saying "Saved " and the modification date as "%Y".
bool writeDatedTextBox(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{100, 400}, {260, 120}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0x55 / 255.0, 0xAA / 255.0, 0x55 / 255.0, 1).get())});
    ns::Ref<ZNRMergeToken> token = ZNRDocumentMergeToken::documentMofificationDateMergeToken();
    token->setFormatter(ns::make<ns::DateFormatter>("%Y", false).get());
    ns::Ref<ns::MutableAttributedString> text = ns::MutableAttributedString::with("Saved ");
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
    box->setAttributedString(text.get());
    document->pageAtIndex(0)->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The menu titles in the bar, as the horizontal spans of their text.
std::vector<std::pair<int, int>> tokenPaneMenuTitles(xvfb::Client& client) {
    constexpr int menuBarHeight = 22;
    auto dark = [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
    };
    std::vector<std::pair<int, int>> titles;
    int gap = 1000;
    for (int x = 0; x < 1280; ++x) {
        bool inked = false;
        for (int y = 3; y < menuBarHeight - 2 && !inked; ++y) inked = dark(client.pixel(x, y));
        if (!inked) {
            ++gap;
            continue;
        }
        if (gap > 12 || titles.empty())
            titles.emplace_back(x, x);
        else
            titles.back().second = x;
        gap = 0;
    }
    return titles;
}

// The saved box's token's date format; empty when there is none.
std::string savedTokenFormat(const fs::path& document, std::string& error) {
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return {};
    ZNRLayer* layer = saved->pageAtIndex(0)->userLayers().front().get();
    ns::Ref<ns::Array> tokens = layer->numberOfGraphics() ? layer->graphicAtIndex(0)->mergeTokens() : nullptr;
    auto* token = tokens && tokens->count() ? ns::dynamicCast<ZNRMergeToken>(tokens->objectAtIndex(0)) : nullptr;
    auto* formatter = token ? ns::dynamicCast<ns::DateFormatter>(token->formatter()) : nullptr;
    return formatter ? formatter->dateFormat() : std::string();
}

// Points from the panel's top left.
struct TokenPanePoint {
    int x, y;
};
constexpr TokenPanePoint tokenFormatField{160, 152}, tokenFixedDateCell{172, 390};
// Rows of the common-format table, 17.5 points apart below its header.
TokenPanePoint tokenCommonFormatRow(int row) { return {50, 224 + row * 35 / 2}; }

TEST(TokenFormatterOnTheDisplay, ThePaneOfASelectedBoxEditsItsTokensDateFormat) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-token-formatter-", "Dated.qvdoc", writeDatedTextBox));
    xvfb::Client& client = *run.client;
    std::vector<xvfb::ColourBox> green;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            if (!run.look()) return false;
            green = xvfb::colourBoxes(client, *run.window, tokenBoxGreen);
            return !green.empty();
        },
        60))
        << "no document window with the green text box appeared";
    auto clickAt = [&](int x, int y) {
        client.moveTo(x, y);
        client.click();
    };
    auto clickPane = [&](TokenPanePoint p) { clickAt(run.panel->x + p.x, run.panel->y + p.y); };
    auto settle = [] { xvfb::waitFor([] { return false; }, 0.6); };
    // The saved token's format once it is `expected` (the save may take a while), else the last read.
    auto savedFormat = [&](const std::string& expected) {
        std::string last;
        xvfb::waitFor([&] { return (last = savedTokenFormat(run.document, run.error)) == expected; }, 15);
        return last;
    };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, run.panel->x, run.panel->y, run.panel->width, run.panel->height,
                                          &run.error))
            << run.error;
    };

    // The box by a click, then Window > Inspector (Command-1) and the pane's button.
    clickAt((green[0].left + green[0].right) / 2, (green[0].top + green[0].bottom) / 2);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Token Formatter"))
        << "no Token Formatter pane among the panel's buttons";
    settle();
    run.look();

    // The first common format by a click, then two rows down with the arrow key.
    clickPane(tokenCommonFormatRow(0));
    settle();
    client.tap("Down");
    settle();
    client.tap("Down");
    settle();
    shoot("QUIVERA_TOKEN_PANE_SHOT", "token-pane.png");
    client.tapWith("Control_L", "s");
    settle();
    EXPECT_EQ(savedFormat("%A, %B %e, %Y"), "%A, %B %e, %Y") << run.error;

    // A format typed into the field (all of it replaced) and committed with Return.
    auto typeFormat = [&](std::initializer_list<const char*> keys) {
        clickPane(tokenFormatField);
        client.tapWith("Control_L", "a");
        for (const char* key : keys) {
            const bool shifted = std::string(key) == "percent" || std::string(key) == "Y";
            if (shifted) client.keyDown("Shift_L");
            client.tap(std::string(key) == "percent" ? "5" : std::string(key) == "Y" ? "y" : key);
            if (shifted) client.keyUp("Shift_L");
        }
        client.tap("Return");
        settle();
    };
    typeFormat({"percent", "j", "space", "percent", "Y"});
    shoot("QUIVERA_TOKEN_TYPED_SHOT", "token-typed.png");
    client.tapWith("Control_L", "s");
    settle();
    EXPECT_EQ(savedFormat("%j %Y"), "%j %Y") << run.error;

    // Two formats chosen, then Control-Z: the first of them is saved. (Undo
    // just after a save would ask first, so the undo comes before the save.)
    clickPane(tokenCommonFormatRow(0));
    settle();
    client.tap("Down");
    settle();
    client.tapWith("Control_L", "z");
    settle();
    client.tapWith("Control_L", "s");
    settle();
    EXPECT_EQ(savedFormat("%B %e, %Y"), "%B %e, %Y") << "Control-Z did not undo the chosen format";

    // The same by Edit > Undo, the first item of the third menu.
    clickPane(tokenCommonFormatRow(3));
    settle();
    clickPane(tokenCommonFormatRow(4));
    settle();
    auto titles = tokenPaneMenuTitles(client);
    ASSERT_GE(titles.size(), 3u);
    clickAt((titles[2].first + titles[2].second) / 2, 11);
    settle();
    client.tap("Down");
    client.tap("Return");
    settle();
    client.tapWith("Control_L", "s");
    settle();
    EXPECT_EQ(savedFormat("%a, %b %e, %Y"), "%a, %b %e, %Y") << "Edit > Undo did not undo the chosen format";

    // Two formats typed, then Control-Z with the format field still taking the keys.
    typeFormat({"percent", "j"});
    typeFormat({"percent", "Y"});
    client.tapWith("Control_L", "z");
    settle();
    client.tapWith("Control_L", "s");
    settle();
    EXPECT_EQ(savedFormat("%j"), "%j") << "Control-Z in the format field did not undo the typed format";

    // Just after a save, Control-Z first asks on the document window: Escape
    // keeps the saved format, Continue takes the step back.
    auto undoQuestion = [&]() -> std::optional<Frame> {
        for (const Frame& f : client.viewableWindows())
            if (f.width == 420 && f.height >= 120 && f.height < 300) return f;
        return std::nullopt;
    };
    client.tapWith("Control_L", "z");
    ASSERT_TRUE(xvfb::waitFor([&] { return undoQuestion().has_value(); }, 10)) << "undo past the save asked nothing";
    settle();
    client.tap("Escape");
    EXPECT_TRUE(xvfb::waitFor([&] { return !undoQuestion().has_value(); }, 10)) << "Escape left the question up";
    client.tapWith("Control_L", "z");
    std::optional<Frame> question;
    ASSERT_TRUE(xvfb::waitFor([&] { return (question = undoQuestion()).has_value(); }, 10))
        << "undo past the save asked nothing";
    settle();
    // Continue: the second button, left of Cancel.
    clickAt(question->x + 255, question->y + question->height - 28);
    EXPECT_TRUE(xvfb::waitFor([&] { return !undoQuestion().has_value(); }, 10)) << "Continue left the question up";
    settle();
    client.tapWith("Control_L", "s");
    settle();
    EXPECT_EQ(savedFormat("%a, %b %e, %Y"), "%a, %b %e, %Y") << "Continue did not undo past the save";

    // The fixed sample date: every sample shows 2 January 2001, 01:23:45.
    clickPane(tokenFixedDateCell);
    settle();
    settle();
    shoot("QUIVERA_TOKEN_FIXED_SHOT", "token-fixed.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
