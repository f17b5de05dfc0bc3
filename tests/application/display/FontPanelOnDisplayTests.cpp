// The font panel in the real program on a private X server: with a text
// box selected (Command-A), Command-T (typed with Control) opens the panel,
// listing the machine's font families, and the toolbar's Fonts item is
// drawn enabled, ready to open it too.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int fontPanelScreenWidth = 1280, fontPanelScreenHeight = 800;

} // namespace

TEST(FontPanelOnTheDisplay, CommandTOpensTheFontPanelForASelectedTextAndTheToolbarItemIsEnabled) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(fontPanelScreenWidth, fontPanelScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-font-panel-");
    auto documentPath = home / "Letter.qvdoc";
    {
        ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
        ns::Ref<ZNRParagraphText> box = ns::make<ZNRParagraphText>();
        box->setBounds({{90, 600}, {300, 40}});
        box->setAttributedString(ns::AttributedString::with("Dear reader").get());
        document->firstPage()->addGraphic(box.get());
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({documentPath.string()})));
    std::optional<Frame> window = waitForDocumentWindow(client);
    ASSERT_TRUE(window.has_value()) << "no document window appeared";

    // The toolbar's Fonts item, the third from the left: its label drawn in
    // dark (enabled) text rather than grey.
    auto labelDarkPixels = [&] {
        xvfb::Client::Picture label = client.picture(window->x + 114, window->y + 42, 32, 13);
        return std::count_if(label.pixels.begin(), label.pixels.end(), [](std::uint32_t p) {
            return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        });
    };
    EXPECT_TRUE(xvfb::waitFor([&] { return labelDarkPixels() > 10; }, 10))
        << "the toolbar's Fonts item is dimmed (" << labelDarkPixels() << " dark pixels)";

    // Typed once the document window has the keyboard, so no key goes astray.
    client.moveTo(window->x + window->width / 2, window->y + window->height / 2);
    ASSERT_TRUE(program.views().waitForKeyWindow("")) << "no window of the program took the keyboard";
    client.tapWith("Control_L", "a");
    client.tapWith("Control_L", "t");
    std::optional<published_views::Window> panel = program.views().waitForWindow("Font");
    ASSERT_TRUE(panel) << "Command-T opened no font panel";
    // The panel lists the machine's families; it shows once it has drawn them.
    EXPECT_TRUE(program.views().waitForControl("Font", "familyClicked:")) << "the font panel lists no families";
    std::string shot = std::getenv("QUIVERA_FONT_PANEL_SHOT") ? std::getenv("QUIVERA_FONT_PANEL_SHOT")
                                                              : (home / "font-panel.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    program.endAndRemove(home);
}
