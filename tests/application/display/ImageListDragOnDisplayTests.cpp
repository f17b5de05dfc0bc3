// The image list of the resource pane in the real program on a private X
// server: a picture dropped on the page by another program, Window >
// Inspector and the Resource pane, then the picture's row of the list pressed
// and dragged onto the page as a person does: a second picture of the same
// image lands where the row was let go. The pane's Add and Replace panels
// list the pictures of a folder, not its other files.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/xdnd_source.h"

#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// The program on a one-page document with a red picture dropped on its page
// by another program, and the inspector panel on its Resource pane.
struct ImageListRun : DocumentOnDisplay {
    int pageX = 0, pageY = 0;
    std::optional<Frame> list;

    void open(const char* prefix) {
        XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
        ASSERT_TRUE(launch(prefix, "Images.qvdoc", writeOnePageDocument));
        writeRedPicture(home / "red.png");
        ASSERT_TRUE(xvfb::waitFor([&] { return look(); }, 60)) << "no document window";
        pageX = window->x + window->width / 2, pageY = window->y + 250;
        ASSERT_TRUE(xdnd::dropAt(server.name(), pageX, pageY,
                                 {{"text/uri-list", xdnd::fileURI((home / "red.png").string()) + "\r\n"}}, &error))
            << error;
        ASSERT_TRUE(xvfb::waitFor([&] { return xvfb::colourBoxes(*client, *window, 0xFF0000).size() == 1; }, 20))
            << "the dropped picture does not show";
        client->tapWith("Control_L", "1");
        ASSERT_TRUE(xvfb::waitFor([&] { return look() && panel.has_value(); }, 20)) << "Window > Inspector showed no panel";
        ASSERT_TRUE(inspector_panes::choosePaneNamed(*client, *panel, "Resource")) << "no Resource pane";
        list = program.views().waitForControl("", "QVImageResourceBrowserMatrix");
        ASSERT_TRUE(list) << "the pane shows no image list";
    }
};

TEST(ImageListOnTheDisplay, ARowDraggedOntoThePagePlacesItsImage) {
    ImageListRun run;
    run.open("quivera-image-list-drag-");
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    const std::optional<Frame>& list = run.list;
    const int pageY = run.pageY;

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
    if (const char* shot = std::getenv("QUIVERA_IMAGE_LIST_DRAG_SHOT")) {
        EXPECT_TRUE(client.saveScreenshot(shot, &run.error));
    }

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

// The files a panel of the pane's open panels lists, once the panel titled
// `title` shows: the rows of its file list.
std::vector<std::string> imageListPanelRows(const published_views::Views& views, const std::string& title) {
    std::vector<std::string> rows;
    views.waitUntil(
        [&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& window : windows)
                if (window.title == title)
                    for (const published_views::Control& control : window.controls)
                        if (!control.parts.empty() && control.className != "NSMatrix") {
                            for (const published_views::Part& part : control.parts) rows.push_back(part.name);
                            return true;
                        }
            return false;
        },
        20);
    return rows;
}

// Add and Replace from the pane's action pull-down open a panel that lists
// the pictures of the folder and its folders, not the other files beside them.
TEST(ImageListOnTheDisplay, TheAddAndReplacePanelsListOnlyPictures) {
    ImageListRun run;
    run.open("quivera-image-panels-");
    if (HasFatalFailure() || IsSkipped()) return;
    xvfb::Client& client = *run.client;
    std::ofstream(run.home / "notes.txt") << "not a picture\n";
    writeRedPicture(run.home / "second.png");
    const published_views::Views& views = run.program.views();
    std::optional<Frame> gear = views.waitForControl("", "QVActionMenuPopUpButton");
    ASSERT_TRUE(gear) << "the pane shows no action pull-down";
    // The pull-down's item `downs` rows below its own heading, from the keyboard.
    auto chooseAction = [&](int downs) {
        published_views::clickIn(client, *gear);
        pauseFor(500);
        for (int i = 0; i < downs; ++i) client.tap("Down");
        client.tap("Return");
    };
    auto expectOnlyPictures = [&](const std::vector<std::string>& rows, const char* panel) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), "second.png"), rows.end()) << panel << " does not list second.png: " << testing::PrintToString(rows);
        EXPECT_EQ(std::find(rows.begin(), rows.end(), "notes.txt"), rows.end()) << panel << " lists notes.txt";
    };

    chooseAction(2);  // Add...
    expectOnlyPictures(imageListPanelRows(views, "Select images to add..."), "Add");
    client.tap("Escape");
    ASSERT_TRUE(views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return std::none_of(windows.begin(), windows.end(),
                            [](const published_views::Window& w) { return w.title == "Select images to add..."; });
    })) << "Escape left the Add panel up";

    chooseAction(3);  // Replace..., which asks first: the picture on the page uses the image.
    std::optional<Frame> replace = views.waitForControl("", "Replace Image");
    ASSERT_TRUE(replace) << "Replace asked nothing";
    published_views::clickIn(client, *replace);
    expectOnlyPictures(imageListPanelRows(views, "Select replacement image"), "Replace");
    client.tap("Escape");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
