// The document window's own controls in the real program on a private X
// server: at the width a document window opens with, the toolbar shows the
// page field ("2 of 2") and the zoom pop-up, and the pop-up shows the zoom
// the page is at after View > Zoom In (Command-=, typed with Control) and
// after View > Fit Page (Command-9).
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char* controlsDocumentName = "Pages.qvdoc";

bool writeTwoPageDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    document->addPage();
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

TEST(DocumentWindowControlsOnTheDisplay, ThePageFieldAndTheZoomPopUpShowAndFollowTheZoom) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-window-controls-", controlsDocumentName, writeTwoPageDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    ASSERT_TRUE(views.waitForKeyWindow(controlsDocumentName, 60)) << "the document window did not take the keyboard";

    std::optional<published_views::Control> field, zoom;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            field = views.control(controlsDocumentName, "selectPageNumber:");
            return field && field->value.ends_with(" of 2");
        },
        20))
        << "the toolbar shows no page field reading \"… of 2\""
        << (field ? " (it reads \"" + field->value + "\")" : std::string());
    ASSERT_TRUE(xvfb::waitFor([&] { return (zoom = views.control(controlsDocumentName, "QVZoomPopUpButton")).has_value(); }, 20))
        << "the toolbar shows no zoom pop-up at the window's opening width";

    const published_views::Frame at = zoom->frame;
    auto pixels = [&] { return client.picture(at.x, at.y, at.width, at.height).pixels; };
    // Each step: the pop-up names a zoom other than before, and is drawn again to show it.
    auto zoomChangesWith = [&](const char* key, const std::string& wanted) {
        SCOPED_TRACE(key);
        const std::string before = zoom->value;
        const auto shown = pixels();
        client.tapWith("Control_L", key);
        EXPECT_TRUE(xvfb::waitFor(
            [&] {
                zoom = views.control(controlsDocumentName, "QVZoomPopUpButton");
                return zoom && zoom->value != before && (wanted.empty() || zoom->value == wanted);
            },
            10))
            << "the zoom pop-up reads \"" << (zoom ? zoom->value : std::string("-")) << "\"";
        EXPECT_TRUE(xvfb::waitFor([&] { return pixels() != shown; }, 10)) << "the pop-up was not drawn again";
    };
    ASSERT_EQ(zoom->value, "100 %");
    // Steps of the square root of two.
    zoomChangesWith("equal", "141 %");
    zoomChangesWith("equal", "200 %");
    zoomChangesWith("equal", "283 %");
    zoomChangesWith("9", "");
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR"))
        client.saveScreenshot(std::string(folder) + "/window-controls-fit-page.png", &run.error);
    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value());
}

} // namespace
