// Quitting the real program on a private X server with an edited document:
// Control-Q asks about the document in an alert; Escape cancels and the
// program runs on; Control-D ("Don't Save") lets it quit. With
// QUIVERA_QUIT_ALERT_SHOT set, the alert is saved there as a PNG file.
#include "ProgramOnDisplay.h"
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int quitScreenWidth = 1280, quitScreenHeight = 800;
constexpr std::uint32_t rectangleBlue = 0x3366CC;

bool writeOneRectangle(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{72, 560}, {120, 80}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pageAtIndex(0)->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void typeWithControl(xvfb::Client& client, const std::string& key) {
    client.tapWith("Control_L", key);
}

TEST(QuitOnTheDisplay, AnEditedDocumentIsAskedAboutBeforeTheProgramQuits) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(quitScreenWidth, quitScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-quit-review-");
    auto document = home / "One Rectangle.qvdoc";
    ASSERT_TRUE(writeOneRectangle(document));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({document.string()})));
    std::optional<xvfb::Client::Frame> window;
    std::vector<xvfb::ColourBox> boxes;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            window.reset();
            for (const auto& f : client.viewableWindows())
                if (f.width >= 400 && f.height >= 400) window = f;
            boxes = window ? xvfb::colourBoxes(client, *window, rectangleBlue) : std::vector<xvfb::ColourBox>{};
            return boxes.size() == 1;
        },
        60))
        << "no document window with its rectangle appeared";

    // The edit: the rectangle selected and deleted.
    client.moveTo((boxes[0].left + boxes[0].right) / 2, (boxes[0].top + boxes[0].bottom) / 2);
    client.click();
    bool deleted = false;
    // A key typed before the click is taken is lost: typed again until the rectangle goes.
    for (int attempt = 0; attempt < 3 && !deleted; ++attempt) {
        client.tap("BackSpace");
        deleted = xvfb::waitFor([&] { return xvfb::colourBoxes(client, *window, rectangleBlue).empty(); }, 10);
    }
    ASSERT_TRUE(deleted) << "the rectangle was not deleted";

    // The alert: a window of its own, smaller than the document window.
    auto alert = [&]() -> std::optional<xvfb::Client::Frame> {
        for (const auto& f : client.viewableWindows())
            if (f.width >= 400 && f.width < 500 && f.height >= 150 && f.height < 250) return f;
        return std::nullopt;
    };
    typeWithControl(client, "q");
    ASSERT_TRUE(xvfb::waitFor([&] { return alert().has_value(); }, 30)) << "no alert asked about the document";
    if (const char* shot = std::getenv("QUIVERA_QUIT_ALERT_SHOT")) {
        auto a = *alert();
        EXPECT_TRUE(client.saveScreenshot(shot, a.x, a.y, a.width, a.height, &error)) << error;
    }
    client.tap("Escape");
    EXPECT_TRUE(xvfb::waitFor([&] { return !alert().has_value(); }, 30)) << "Escape left the alert up";
    EXPECT_FALSE(program.waitForExit(1)) << "the program quit although the question was cancelled";

    typeWithControl(client, "q");
    ASSERT_TRUE(xvfb::waitFor([&] { return alert().has_value(); }, 30)) << "no alert at the second quit";
    typeWithControl(client, "d");
    std::optional<int> status = program.waitForExit(30);
    ASSERT_TRUE(status) << "the program did not quit after Don't Save";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    // Not saved: the package still holds the rectangle.
    ns::Ref<ZNRDocument> reread = ns::make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reread.get(), document.string(), &error)) << error;
    EXPECT_EQ(reread->pageAtIndex(0)->allGraphics().size(), 1u);
    program.endAndRemove(home);
}

} // namespace
