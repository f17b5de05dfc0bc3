// The resource pane in the real program on a private X server, as a person
// uses it: two image files dropped on the page by another program, Window >
// Inspector and the Resource pane; the images browsed with the arrow key, one
// renamed (Tab to its name, Return), one added through the open panel and
// loaded by a click on its sample, all made referenced and local again from
// the action pull-down, the unused one removed; then a music library dropped
// too, and the pane's pop-up switched to the library's editor. The document,
// saved after each step, holds what the pane did.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "tools/xdnd_source.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Frame = xvfb::Client::Frame;

bool writeBlankDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

void writeResourcePanePicture(const fs::path& path, ns::Color* colour, int width, int height) {
    ns::Ref<ns::GraphicsContext> context = ns::GraphicsContext::contextWithPixelSize(width, height);
    ns::GraphicsContext::setCurrentContext(context.get());
    colour->setFill();
    ns::RectFill(ns::MakeRect(0, 0, width, height));
    std::ofstream(path, std::ios::binary) << context->bitmapImageRep()->representationUsingType(ns::PNGFileType)->view();
    ns::GraphicsContext::setCurrentContext(nullptr);
}

// The saved document's images: name to whether it is local.
std::map<std::string, bool> savedImages(const fs::path& document) {
    std::map<std::string, bool> images;
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return images;
    for (const auto& resource : saved->imageResources()) images[resource->resourceName()] = resource->isLocal();
    return images;
}

void resourcePaneControl(xvfb::Client& client, const char* key) {
    client.keyDown("Control_L");
    client.tap(key);
    client.keyUp("Control_L");
}

// Points of the pane from its top left, which lies below the panel's row of
// pane buttons and its scroller.
struct ResourcePanePoint {
    int x, y;
};
constexpr int resourcePaneTop = 59;
constexpr ResourcePanePoint resourcePopUp{139, 21}, resourceGear{220, 21}, resourceFirstRow{100, 53},
    resourceSample{200, 366};

TEST(ResourcePaneOnTheDisplay, ImagesAreBrowsedRenamedAddedMadeReferencedAndLocalAndRemoved) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-resource-pane-", "Images.qvdoc", writeBlankDocument));
    xvfb::Client& client = *run.client;
    writeResourcePanePicture(run.home / "red.png", ns::Color::redColor().get(), 120, 80);
    writeResourcePanePicture(run.home / "blue.png", ns::Color::blueColor().get(), 90, 60);
    writeResourcePanePicture(run.home / "green.png", ns::Color::greenColor().get(), 40, 40);
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window";
    auto settle = [](double seconds = 0.6) { xvfb::waitFor([] { return false; }, seconds); };
    auto clickAt = [&](int x, int y) {
        client.moveTo(x, y);
        client.click();
    };
    auto at = [&](ResourcePanePoint p) { return std::make_pair(run.panel->x + p.x, run.panel->y + resourcePaneTop + p.y); };
    auto clickPane = [&](ResourcePanePoint p) {
        auto [x, y] = at(p);
        clickAt(x, y);
    };
    auto save = [&] {
        resourcePaneControl(client, "s");
        settle(1.5);
        return savedImages(run.document);
    };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        EXPECT_TRUE(client.saveScreenshot(path, run.panel->x, run.panel->y, run.panel->width, run.panel->height,
                                          &run.error))
            << run.error;
    };
    // The action pull-down opened, then `downs` enabled items chosen with the arrow key and Return.
    auto gear = [&](int downs) {
        clickPane(resourceGear);
        settle(0.5);
        for (int i = 0; i < downs; ++i) client.tap("Down");
        client.tap("Return");
        settle(1.0);
    };

    // Two pictures dropped by another program.
    const int pageX = run.window->x + run.window->width / 2, pageY = run.window->y + 250;
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), pageX, pageY,
                             {{"text/uri-list", xdnd::fileURI((run.home / "red.png").string()) + "\r\n" +
                                                    xdnd::fileURI((run.home / "blue.png").string()) + "\r\n"}},
                             &run.error))
        << run.error;
    EXPECT_TRUE(xvfb::waitFor([&] { return !xvfb::colourBoxes(client, *run.window, 0xFF0000).empty(); }, 20))
        << "the dropped pictures do not show";

    // Window > Inspector, the Resource pane.
    resourcePaneControl(client, "1");
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20))
        << "Window > Inspector showed no panel";
    settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Resource")) << "no Resource pane";
    settle(1.0);
    run.look();
    shoot("QUIVERA_RESOURCE_PANE_SHOT", "resource-pane.png");

    // The first image (blue), Down to the second (red), Tab to its name: "logo" and Return.
    clickPane(resourceFirstRow);
    settle();
    client.tap("Down");
    settle();
    client.tap("Tab");
    settle(0.3);
    resourcePaneControl(client, "a");
    for (const char* key : {"l", "o", "g", "o"}) client.tap(key);
    client.tap("Return");
    settle();
    EXPECT_EQ(save(), (std::map<std::string, bool>{{"blue.png", true}, {"logo", true}}))
        << "the arrow key and the name field renamed the red picture";

    // Add: the open panel starts in the home folder; "gr" selects green.png, Return adds it.
    clickPane(resourceGear);
    settle(0.5);
    // The gear itself is the menu's first row.
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    settle(1.6);
    for (const char* key : {"g", "r"}) client.tap(key);
    settle(0.3);
    client.tap("Return");
    settle(1.0);
    EXPECT_EQ(save().count("green.png"), 1u) << "Add did not take the chosen file";
    // The new image is selected and not loaded yet: a click on its sample loads it.
    clickPane(resourceSample);
    settle();
    shoot("QUIVERA_RESOURCE_THREE_SHOT", "resource-pane-three.png");

    // Make Referenced For All, the eighth enabled row (the gear's own first)
    // for a local image, then Make Local Copy For All, which takes its place
    // once any is referenced.
    gear(8);
    std::map<std::string, bool> referenced = save();
    EXPECT_EQ(referenced, (std::map<std::string, bool>{{"blue.png", false}, {"green.png", false}, {"logo", false}}));
    shoot("QUIVERA_RESOURCE_REFERENCED_SHOT", "resource-pane-referenced.png");
    // For a referenced image the eighth is Make Local Copy For All now.
    gear(8);
    EXPECT_EQ(save(), (std::map<std::string, bool>{{"blue.png", true}, {"green.png", true}, {"logo", true}}));

    // Remove, the fourth enabled row: green.png, which no graphic shows, goes at once.
    gear(4);
    EXPECT_EQ(save(), (std::map<std::string, bool>{{"blue.png", true}, {"logo", true}}))
        << "Remove asked or kept the unused picture";

    // A music library dropped too: the pane's pop-up switches to its editor.
    const fs::path library = run.home / "iTunes Music Library.xml";
    fs::copy_file(fs::absolute("fixtures/itunes/iTunes Music Library.xml"), library);
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), pageX, pageY + 150,
                             {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}}, &run.error))
        << run.error;
    settle(2.0);
    run.look();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Resource")) << "no Resource pane";
    settle(1.0);
    run.look();
    auto [popUpX, popUpY] = at(resourcePopUp);
    xvfb::Client::Picture before = client.picture(run.panel->x, popUpY - 12, run.panel->width, 24);
    // Opened by a click, the pop-up highlights nothing: Up starts from its
    // last item, the music library's editor ("iTunes" sorts after "Image").
    clickPane(resourcePopUp);
    settle(0.5);
    client.tap("Up");
    client.tap("Return");
    settle(1.0);
    xvfb::Client::Picture after = client.picture(run.panel->x, popUpY - 12, run.panel->width, 24);
    EXPECT_NE(before.pixels, after.pixels) << "the pop-up still names the image editor";
    (void)popUpX;
    shoot("QUIVERA_RESOURCE_LIBRARY_SHOT", "resource-pane-library.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
