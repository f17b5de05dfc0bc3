// The resource pane in the real program on a private X server, as a person
// uses it: two image files dropped on the page by another program, Window >
// Inspector and the Resource pane; the images browsed with the arrow key, one
// renamed (Tab to its name, Return), one added through the open panel and
// loaded by a click on its sample, all made referenced and local again from
// the action pull-down, the unused one removed; then a music library dropped
// too, and the pane's pop-up switched to the library's editor. The document,
// saved after each step, holds what the pane did. The music library's own
// editor is used the same way: renamed in its name field, told to follow the
// current library and pointed at another library file from its pull-down,
// each step taken back by Edit > Undo alone.
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"
#include "tools/xdnd_source.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Frame = xvfb::Client::Frame;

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

// The saved document's music library: its name, its file and whether it
// follows the current library. The library's class comes with its bundle,
// which the program loads and this process loads to read the document.
struct SavedLibrary {
    std::string name, path;
    bool following = false;
    bool operator==(const SavedLibrary&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SavedLibrary& library) {
    return out << library.name << " at " << library.path << (library.following ? ", following" : "");
}

std::optional<SavedLibrary> savedLibrary(const fs::path& document) {
    static const bool loaded = [] {
        std::string error;
        ns::Bundle* bundle = ns::Bundle::bundleWithPath(QUIVERA_ITUNES_RESOURCE_BUNDLE);
        return bundle && bundle->load(&error);
    }();
    if (!loaded) return std::nullopt;
    ns::Ref<ZNRDocument> saved = ns::make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(saved.get(), document.string(), &error)) return std::nullopt;
    ZNRResource* library = saved->firstResourceOfClassNamed("ZNRiTunesLibraryResource");
    if (!library) return std::nullopt;
    return SavedLibrary{library->resourceName(), library->resourcePath(),
                        ns::fromObject<bool>(library->performSelector("useRecentLibraryPath").get())};
}

void resourcePaneControl(xvfb::Client& client, const char* key) {
    client.tapWith("Control_L", key);
}

// Points of the pane from its top left, which lies below the panel's row of
// pane buttons and its scroller.
struct ResourcePanePoint {
    int x, y;
};
constexpr int resourcePaneTop = 59;
constexpr ResourcePanePoint resourcePopUp{139, 21}, resourceGear{220, 21}, resourceFirstRow{100, 53},
    resourceSample{200, 366}, resourceNameField{148, 59}, resourceImageNameField{148, 221};

// A border or line: clearly darker than the panel's light grey in every channel.
bool resourcePaneLine(std::uint32_t p) {
    return ((p >> 16) & 0xFF) <= 0xB0 && ((p >> 8) & 0xFF) <= 0xB0 && (p & 0xFF) <= 0xB0;
}

// How far inside the panel's right edge the image editor's name field ends,
// read along its middle row from the edge inwards: the first thing met must
// be the field's border with its white inside next to it; -1 when the white
// runs to the edge or no border is met.
int resourceNameFieldMargin(const xvfb::Client::Picture& panel, int y) {
    const std::uint32_t background = panel.at(panel.x + panel.width - 1, y);
    for (int x = panel.x + panel.width - 1; x > panel.x + panel.width / 2; --x) {
        const std::uint32_t p = panel.at(x, y);
        if (xvfb::near(p, background, 4)) continue;
        return resourcePaneLine(p) && panel.at(x - 1, y) == 0xFFFFFF ? panel.x + panel.width - 1 - x : -1;
    }
    return -1;
}

// Whether the browser's top border is drawn in the column at `x`: going down
// from below the pop-up row over the panel's grey, the first thing met is a
// line with the browser's rows (white or the selection) under it.
bool resourceBrowserTopBorderShows(const xvfb::Client::Picture& panel, int x, int fromY, int toY) {
    const std::uint32_t background = panel.at(x, fromY);
    for (int y = fromY; y < toY; ++y) {
        const std::uint32_t p = panel.at(x, y);
        if (xvfb::near(p, background, 4)) continue;
        return resourcePaneLine(p) && !xvfb::near(panel.at(x, y + 3), background, 4) && !resourcePaneLine(panel.at(x, y + 3));
    }
    return false;
}

// The ink inside an editor's Path box below its title, found from the box's
// borders: going down the pane's column `x` from `fromY`, the first line met
// is its top; along the row just under it, the first lines met from either
// side are its left and right; down the column just inside its left, its
// bottom.
struct ResourcePathInk {
    int top = -1, bottom = -1, right = -1; // the ink's extent, panel coordinates
    int blankRows = 0;                       // rows without ink between its top and bottom (between lines)
    int boxBottom = -1, boxRight = -1;     // the box's inner edges
};
std::optional<ResourcePathInk> resourcePathInk(const xvfb::Client::Picture& panel, int x, int fromY, int toY) {
    int top = fromY;
    while (top < toY && !resourcePaneLine(panel.at(x, top))) ++top;
    int left = panel.x, right = panel.x + panel.width - 1;
    while (left < x && !resourcePaneLine(panel.at(left, top + 3))) ++left;
    while (right > x && !resourcePaneLine(panel.at(right, top + 3))) --right;
    int bottom = top + 3;
    while (bottom < toY && !resourcePaneLine(panel.at(left + 2, bottom))) ++bottom;
    if (top >= toY || bottom >= toY || left >= x || right <= x) return std::nullopt;
    auto inked = [&](int y) {
        for (int px = left + 2; px < right; ++px)
            if (resourcePaneLine(panel.at(px, y))) return true;
        return false;
    };
    // Below the box's title, which hangs from its top border.
    int y = top + 1;
    while (y < bottom && inked(y)) ++y;
    ResourcePathInk ink;
    ink.boxBottom = bottom - 1;
    ink.boxRight = right - 1;
    for (; y < bottom; ++y) {
        const bool any = inked(y);
        if (any && ink.bottom >= 0) ink.blankRows += y - ink.bottom - 1;
        for (int px = left + 2; any && px < right; ++px)
            if (resourcePaneLine(panel.at(px, y))) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                ink.right = std::max(ink.right, px);
            }
    }
    return ink;
}

// The path in the Path box below `belowName` (under a name field) keeps to
// one line inside the box (its middle gives way), neither wrapped nor cut.
void expectPathOnOneLine(const xvfb::Client::Picture& panel, int x, int belowName) {
    std::optional<ResourcePathInk> ink = resourcePathInk(panel, x, belowName, belowName + 120);
    ASSERT_TRUE(ink.has_value()) << "no Path box below the name field";
    ASSERT_GE(ink->top, 0) << "the Path box shows no path";
    EXPECT_EQ(ink->blankRows, 0) << "the path takes more than one line";
    EXPECT_LE(ink->bottom - ink->top, 16) << "the path takes more than a line's height";
    EXPECT_GE(ink->boxBottom - ink->bottom, 4) << "the path runs into the box's bottom";
    EXPECT_LT(ink->right, ink->boxRight) << "the path runs into the box's right edge";
}

TEST(ResourcePaneOnTheDisplay, ImagesAreBrowsedRenamedAddedMadeReferencedAndLocalAndRemoved) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-resource-pane-", "Images.qvdoc", writeOnePageDocument));
    xvfb::Client& client = *run.client;
    writeResourcePanePicture(run.home / "red.png", ns::Color::redColor().get(), 120, 80);
    writeResourcePanePicture(run.home / "blue.png", ns::Color::blueColor().get(), 90, 60);
    writeResourcePanePicture(run.home / "green.png", ns::Color::greenColor().get(), 40, 40);
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window";
    auto at = [&](ResourcePanePoint p) { return std::make_pair(run.panel->x + p.x, run.panel->y + resourcePaneTop + p.y); };
    auto clickPane = [&](ResourcePanePoint p) {
        auto [x, y] = at(p);
        run.clickAt(x, y);
    };
    auto save = [&] {
        resourcePaneControl(client, "s");
        run.settle(1.5);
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
        run.settle(0.5);
        for (int i = 0; i < downs; ++i) client.tap("Down");
        client.tap("Return");
        run.settle(1.0);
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
    run.settle();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Resource")) << "no Resource pane";
    run.settle(1.0);
    run.look();
    shoot("QUIVERA_RESOURCE_PANE_SHOT", "resource-pane.png");
    {
        // The editor lies whole inside the pane: its name field ends with its
        // border a margin inside the panel, and the browser's top border shows
        // between the pop-up row and the first image.
        const xvfb::Client::Picture panel = client.picture(run.panel->x, run.panel->y, run.panel->width, run.panel->height);
        const int nameY = at(resourceImageNameField).second;
        EXPECT_GE(resourceNameFieldMargin(panel, nameY), 6) << "the name field runs past the panel's right edge";
        const int popUpBottom = at(resourcePopUp).second + 18, firstRow = at(resourceFirstRow).second;
        for (int x : {120, 160, 200})
            EXPECT_TRUE(resourceBrowserTopBorderShows(panel, run.panel->x + x, popUpBottom, firstRow))
                << "the browser's top border is hidden at x " << x;
    }

    // The first image (blue), Down to the second (red), Tab to its name: "logo" and Return.
    clickPane(resourceFirstRow);
    run.settle();
    client.tap("Down");
    run.settle();
    client.tap("Tab");
    run.settle(0.3);
    resourcePaneControl(client, "a");
    for (const char* key : {"l", "o", "g", "o"}) client.tap(key);
    client.tap("Return");
    run.settle();
    EXPECT_EQ(save(), (std::map<std::string, bool>{{"blue.png", true}, {"logo", true}}))
        << "the arrow key and the name field renamed the red picture";

    // Add: the open panel starts in the home folder; "gr" selects green.png, Return adds it.
    clickPane(resourceGear);
    run.settle(0.5);
    // The gear itself is the menu's first row.
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    run.settle(1.6);
    for (const char* key : {"g", "r"}) client.tap(key);
    run.settle(0.3);
    client.tap("Return");
    run.settle(1.0);
    EXPECT_EQ(save().count("green.png"), 1u) << "Add did not take the chosen file";
    // The new image is selected and not loaded yet: a click on its sample loads it.
    clickPane(resourceSample);
    run.settle();
    shoot("QUIVERA_RESOURCE_THREE_SHOT", "resource-pane-three.png");

    // Make Referenced For All, the eighth enabled row (the gear's own first)
    // for a local image, then Make Local Copy For All, which takes its place
    // once any is referenced.
    gear(8);
    std::map<std::string, bool> referenced = save();
    EXPECT_EQ(referenced, (std::map<std::string, bool>{{"blue.png", false}, {"green.png", false}, {"logo", false}}));
    shoot("QUIVERA_RESOURCE_REFERENCED_SHOT", "resource-pane-referenced.png");
    // The referenced image's path, in the home folder made for the run.
    expectPathOnOneLine(client.picture(run.panel->x, run.panel->y, run.panel->width, run.panel->height),
                        run.panel->x + 120, at(resourceImageNameField).second + 16);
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
    run.settle(2.0);
    run.look();
    ASSERT_TRUE(inspector_panes::choosePaneNamed(client, *run.panel, "Resource")) << "no Resource pane";
    run.settle(1.0);
    run.look();
    auto [popUpX, popUpY] = at(resourcePopUp);
    xvfb::Client::Picture before = client.picture(run.panel->x, popUpY - 12, run.panel->width, 24);
    // Opened by a click, the pop-up highlights nothing: Up starts from its
    // last item, the music library's editor ("iTunes" sorts after "Image").
    clickPane(resourcePopUp);
    run.settle(0.5);
    client.tap("Up");
    client.tap("Return");
    run.settle(1.0);
    xvfb::Client::Picture after = client.picture(run.panel->x, popUpY - 12, run.panel->width, 24);
    EXPECT_NE(before.pixels, after.pixels) << "the pop-up still names the image editor";
    (void)popUpX;
    shoot("QUIVERA_RESOURCE_LIBRARY_SHOT", "resource-pane-library.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

TEST(ResourcePaneOnTheDisplay, TheMusicLibraryEditorRenamesFollowsTheCurrentLibraryAndTakesAnotherFile) {
    DocumentOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(1280, 800, &run.error), run.error);
    ASSERT_TRUE(run.launch("quivera-library-editor-", "Songs.qvdoc", writeOnePageDocument));
    xvfb::Client& client = *run.client;
    const published_views::Views& views = run.program.views();
    const std::string pane = "Resource Inspector";
    const fs::path library = run.home / "iTunes Music Library.xml", replacement = run.home / "Replacement.xml";
    fs::copy_file(fs::absolute("fixtures/itunes/iTunes Music Library.xml"), library);
    fs::copy_file(fs::absolute("fixtures/itunes/iTunes Music Library.xml"), replacement);
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look(); }, 60)) << "no document window";
    // Clicks the pane's control `name` once it shows.
    auto clickPane = [&](const std::string& name) {
        std::optional<Frame> frame = views.waitForControl(pane, name);
        ASSERT_TRUE(frame) << "no " << name << " in the pane";
        published_views::clickIn(client, *frame);
    };
    // Saved by File > Save (the control key), then read back once the file holds `wanted`.
    auto savedAs = [&](const SavedLibrary& wanted) {
        resourcePaneControl(client, "s");
        std::optional<SavedLibrary> saved;
        xvfb::waitFor([&] { return (saved = savedLibrary(run.document)) == wanted; }, 5);
        return saved;
    };
    // The alert asking first answers Cancel to Return: its other button is
    // clicked, and the alert is waited out.
    auto confirm = [&] {
        std::optional<published_views::Window> alert;
        std::optional<Frame> button;
        views.waitUntil([&](const std::vector<published_views::Window>& windows) {
            for (const published_views::Window& w : windows)
                for (const published_views::Control& c : w.controls)
                    if (c.isNamed("buttonPressed:") && c.title != "Cancel") {
                        alert = w;
                        button = c.frame;
                        return true;
                    }
            return false;
        });
        ASSERT_TRUE(button) << "no alert asked first";
        run.settle(0.4);
        published_views::clickIn(client, *button);
        EXPECT_TRUE(views.waitUntil([&](const auto&) { return !views.window(alert->title); })) << "the alert stayed";
        run.settle(0.4);
    };
    // Edit > Undo, typed in the document window (a click on the empty page
    // gives it the keyboard back from the alert); the document was saved
    // since, so the program asks first, and Continue, left of Cancel, is clicked.
    auto undo = [&] {
        client.moveTo(run.window->x + run.window->width / 2, run.window->y + 150);
        client.click();
        run.settle(0.4);
        client.tapWith("Control_L", "z");
        confirm();
    };

    // The library dropped by another program brings the inspector forward.
    const int pageX = run.window->x + run.window->width / 2, pageY = run.window->y + 250;
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), pageX, pageY,
                             {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}}, &run.error))
        << run.error;
    ASSERT_TRUE(xvfb::waitFor([&] { return run.look() && run.panel.has_value(); }, 20))
        << "the dropped library brought no inspector forward";
    run.settle();
    std::optional<Frame> resourceButton = views.waitForPart("", "chooseInspector:", pane);
    ASSERT_TRUE(resourceButton) << "the inspector offers no Resource pane";
    published_views::clickIn(client, *resourceButton);
    ASSERT_TRUE(views.waitForControl(pane, "chooseResourceEditor:")) << "no Resource pane";
    run.settle(1.0);
    run.look();

    // The pop-up, opened by a click, highlights nothing: Up and Return choose
    // its last item, the music library's editor.
    clickPane("chooseResourceEditor:");
    run.settle(0.5);
    client.tap("Up");
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> popUp = views.control(pane, "chooseResourceEditor:");
        return popUp && popUp->value == "iTunes Library";
    })) << "the pop-up did not choose the music library's editor";
    run.settle(0.5);

    // Its name field: a click, Select All, the new name and Return.
    std::optional<Frame> nameField = views.waitForControl(pane, "setResourceName:");
    ASSERT_TRUE(nameField) << "the library's editor has no name field";
    published_views::clickIn(client, *nameField);
    run.settle(0.3);
    resourcePaneControl(client, "a");
    for (const char* key : {"s", "o", "n", "g", "s"}) client.tap(key);
    client.tap("Return");
    run.settle();
    SavedLibrary renamed{"songs", library.string(), false};
    EXPECT_EQ(savedAs(renamed), renamed) << "the library editor's name field did not rename the library";
    run.look();
    std::string shot = std::getenv("QUIVERA_LIBRARY_EDITOR_SHOT") ? std::getenv("QUIVERA_LIBRARY_EDITOR_SHOT")
                                                                  : (run.home / "library-editor.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, run.panel->x, run.panel->y, run.panel->width, run.panel->height,
                                      &run.error))
        << run.error;
    // The library's path, longer than its box is wide, in the box below the name field.
    expectPathOnOneLine(client.picture(run.panel->x, run.panel->y, run.panel->width, run.panel->height),
                        nameField->x + nameField->width / 2, nameField->y + nameField->height + 2);

    // "Use current library", the pull-down's second enabled item from the
    // bottom (Locate in Finder is last), after asking; Undo takes it back.
    clickPane("QVActionMenuPopUpButton");
    run.settle(0.5);
    client.tap("Up");
    client.tap("Up");
    client.tap("Return");
    confirm();
    SavedLibrary following{"songs", library.string(), true};
    EXPECT_EQ(savedAs(following), following) << "Use current library did not make the library follow the current one";
    undo();
    EXPECT_EQ(savedAs(renamed), renamed) << "Undo did not take back following the current library alone";

    // Update, the first enabled item below the gear: after asking, the open
    // panel takes another library file ("rep" selects it, Return chooses).
    clickPane("QVActionMenuPopUpButton");
    run.settle(0.5);
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    confirm();
    ASSERT_TRUE(views.waitForKeyWindow("Select updated iTunes Library")) << "no open panel for the library";
    for (const char* key : {"r", "e", "p"}) client.tap(key);
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> files =
            views.control("Select updated iTunes Library", "browserSelectionChanged:");
        return files && files->value == "Replacement.xml";
    })) << "typing the name's start did not select the file";
    client.tap("Return");
    run.settle();
    SavedLibrary updated{"songs", replacement.string(), false};
    EXPECT_EQ(savedAs(updated), updated) << "Update did not point the library at the chosen file";
    undo();
    EXPECT_EQ(savedAs(renamed), renamed) << "Undo did not take back the update alone";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
}

} // namespace
