// The image list of the resource pane in the real program on a private X
// server: a picture dropped on the page by another program, Window >
// Inspector and the Resource pane, then the picture's row of the list pressed
// and dragged onto the page as a person does: a second picture of the same
// image lands where the row was let go.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/xdnd_source.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void writeRedPicture(const fs::path& path) {
    ns::Ref<ns::GraphicsContext> context = ns::GraphicsContext::contextWithPixelSize(120, 80);
    ns::GraphicsContext::setCurrentContext(context.get());
    ns::Color::redColor()->setFill();
    ns::RectFill(ns::MakeRect(0, 0, 120, 80));
    std::ofstream(path, std::ios::binary) << context->bitmapImageRep()->representationUsingType(ns::PNGFileType)->view();
    ns::GraphicsContext::setCurrentContext(nullptr);
}

TEST(ImageListOnTheDisplay, ARowDraggedOntoThePagePlacesItsImage) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(screenWidth, screenHeight, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-image-list-drag-", "Images.qvdoc", writeOnePageDocument));
    xvfb::Client& client = *run.client;
    writeRedPicture(run.home / "red.png");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window";

    const int pageX = run.window->x + run.window->width / 2, pageY = run.window->y + 250;
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), pageX, pageY,
                             {{"text/uri-list", xdnd::fileURI((run.home / "red.png").string()) + "\r\n"}}, &run.error))
        << run.error;
    ASSERT_TRUE(xvfb::waitFor([&] { return xvfb::colourBoxes(client, *run.window, 0xFF0000).size() == 1; }, 20))
        << "the dropped picture does not show";

    client.tapWith("Control_L", "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Resource")) << "no Resource pane";
    std::optional<Frame> list = run.program.views().waitForControl("", "QVImageResourceBrowserMatrix");
    ASSERT_TRUE(list) << "the pane shows no image list";

    // The first row pressed, then carried to the page's left, below and
    // beside the picture (the boxes are told apart side by side), and let go.
    const int rowX = list->x + list->width / 2, rowY = list->y + 8;
    const int toX = run.window->x + 140, toY = std::min(pageY + 200, run.window->y + run.window->height - 80);
    client.moveTo(rowX, rowY);
    client.press(1);
    client.sync();
    pauseFor(150);
    for (int step = 1; step <= 12; ++step) {
        client.moveTo(rowX + (toX - rowX) * step / 12, rowY + (toY - rowY) * step / 12);
        client.sync();
        pauseFor(60);
    }
    client.release(1);
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return xvfb::colourBoxes(client, *run.window, 0xFF0000).size() >= 2; }, 20))
        << "the row dragged onto the page placed no picture";
    if (const char* shot = std::getenv("QUIVERA_IMAGE_LIST_DRAG_SHOT")) EXPECT_TRUE(client.saveScreenshot(shot, &run.error));

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    fs::remove_all(run.home);
}

} // namespace
