// The token formatter pane in the real program on a private X server: a text
// box holding the document's modification-date token with a date formatter is
// clicked, Window > Inspector shows the pane with the date editor, and the
// user picks a common format with the arrow keys and types a format of their
// own, then shows the samples of the fixed date. The document saved after
// each edit holds its format.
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

void tokenPaneControl(xvfb::Client& client, const char* key) {
    client.keyDown("Control_L");
    client.tap(key);
    client.keyUp("Control_L");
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
    tokenPaneControl(client, "1");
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
    tokenPaneControl(client, "s");
    settle();
    EXPECT_EQ(savedFormat("%A, %B %e, %Y"), "%A, %B %e, %Y") << run.error;

    // A format typed into the field and committed with Return.
    clickPane(tokenFormatField);
    tokenPaneControl(client, "a");
    for (const char* key : {"percent", "j", "space", "percent", "Y"}) {
        const bool shifted = std::string(key) == "percent" || std::string(key) == "Y";
        if (shifted) client.keyDown("Shift_L");
        client.tap(std::string(key) == "percent" ? "5" : std::string(key) == "Y" ? "y" : key);
        if (shifted) client.keyUp("Shift_L");
    }
    client.tap("Return");
    settle();
    shoot("QUIVERA_TOKEN_TYPED_SHOT", "token-typed.png");
    tokenPaneControl(client, "s");
    settle();
    EXPECT_EQ(savedFormat("%j %Y"), "%j %Y") << run.error;

    // The fixed sample date: every sample shows 2 January 2001, 01:23:45.
    clickPane(tokenFixedDateCell);
    settle();
    settle();
    shoot("QUIVERA_TOKEN_FIXED_SHOT", "token-fixed.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
