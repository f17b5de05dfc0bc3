// Number formats changed while a text box's text is typed, in the real
// program on a private X server: the box's page-count token is selected in
// the text being typed, and two switches of the token formatter pane's number
// editor are clicked at once, one straight after the other, as a quick hand
// does while the program is still busy with the first. Edit offers to undo
// the last change by name, and each Control-Z takes back one change only.
// With QUIVERA_FORMAT_STEPS_SHOT set, the screen is saved there as a PNG
// file once both changes show.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/published_views.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "appkit/Color.h"
#include "appkit/MutableAttributedString.h"
#include "foundation/values/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t formatStepsBoxGreen = 0x55AA55;

// A green text box saying "Pages: " and the page count with a plain number format.
bool writePageCountBox(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{100, 400}, {260, 120}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0x55 / 255.0, 0xAA / 255.0, 0x55 / 255.0, 1).get())});
    ns::Ref<ZNRMergeToken> token = ZNRDocumentMergeToken::documentPageCountMergeToken();
    ns::Ref<ns::NumberFormatter> plain = ns::make<ns::NumberFormatter>();
    plain->setPositiveFormat("0");
    token->setFormatter(plain.get());
    ns::Ref<ns::MutableAttributedString> text = ns::MutableAttributedString::with("Pages: ");
    text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(token.get()).get());
    box->setAttributedString(text.get());
    document->pageAtIndex(0)->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(FormatStepsWhileTypingOnTheDisplay, ControlZTakesBackOneFormatChangeAtATime) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-format-steps-", "Pages.qvdoc", writePageCountBox));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    std::vector<xvfb::ColourBox> green;
    ASSERT_TRUE(run.waitForBoxes({formatStepsBoxGreen}, &green)) << "no document window with the green text box";
    const int boxX = (green[0].left + green[0].right) / 2, boxY = (green[0].top + green[0].bottom) / 2;

    // The box selected, Window > Inspector, the token formatter pane.
    run.clickAt(boxX, boxY);
    client.tapWith("Control_L", "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Token Formatter"))
        << "no Token Formatter pane among the panel's buttons";

    // A double click types into the box; "My " typed at its start, then the
    // token (the text's last character) selected from its end.
    auto typed = [&]() -> std::string {
        std::optional<published_views::Control> editor = views.control("", "ZNRMergeTokenTextEditView");
        return editor ? editor->value : std::string();
    };
    client.moveTo(boxX, boxY);
    client.click();
    client.click();
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return typed().starts_with("Pages: "); }))
        << "a double click did not type into the box";
    client.tapWith("Control_L", "Up");
    client.tapWith("Shift_L", "m");
    client.tap("y");
    client.tap("space");
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return typed().starts_with("My Pages: "); }))
        << "the typed words did not show: " << typed();
    client.tapWith("Control_L", "Down");
    client.tapWith("Shift_L", "Left");

    auto switchState = [&](const char* title) -> std::string {
        std::optional<published_views::Control> button = views.control("", title);
        return button ? button->value : std::string();
    };
    auto states = [&](const char* thousands, const char* red) {
        return views.waitUntil([&](const auto&) {
            return switchState("Thousand separators") == thousands && switchState("Negatives in red") == red;
        });
    };
    std::optional<published_views::Frame> thousands = views.waitForControl("", "Thousand separators");
    std::optional<published_views::Frame> red = views.waitForControl("", "Negatives in red");
    ASSERT_TRUE(thousands && red) << "the pane shows no number editor for the selected token";
    ASSERT_TRUE(states("0", "0")) << "the plain format shows switches on";

    // Two changes, the second clicked before the first has shown.
    published_views::clickIn(client, *thousands);
    published_views::clickIn(client, *red);
    ASSERT_TRUE(states("1", "1")) << "the two clicks did not both change the format";
    if (const char* shot = std::getenv("QUIVERA_FORMAT_STEPS_SHOT")) {
        std::string error;
        EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    }

    // Edit names the last change; Escape closes the menu.
    std::optional<published_views::Frame> edit = views.waitForPart("", "MenuBarView", "Edit");
    ASSERT_TRUE(edit) << "no Edit menu";
    published_views::clickIn(client, *edit);
    EXPECT_TRUE(published_views::waitForMenuItem(views, "Undo update Number", 10))
        << "Edit offers no \"Undo update Number\"";
    client.tap("Escape");
    ASSERT_TRUE(views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }))
        << "Escape left the Edit menu open";

    // Control-Z takes back red negatives only, then the separators.
    client.tapWith("Control_L", "z");
    EXPECT_TRUE(states("1", "0")) << "Control-Z did not take back just the last change: separators "
                                  << switchState("Thousand separators") << ", red "
                                  << switchState("Negatives in red");
    client.tapWith("Control_L", "z");
    EXPECT_TRUE(states("0", "0")) << "a second Control-Z did not take back the first change";
    EXPECT_TRUE(typed().starts_with("My Pages: ")) << "undoing the formats took back the typing: " << typed();

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
