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
#include <sstream>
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

// What the program published last, for a failure to show what it found.
std::string resourcePanePublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lit item of the open menu; empty while no menu shows.
std::string resourcePaneLitItem(const published_views::Views& views) {
    for (const published_views::Window& w : views.windows())
        for (const published_views::Control& c : w.controls)
            if (c.className == "MenuItemsView") return c.value;
    return {};
}

// In the menu just opened, `key` ("Down", "Up") until its lit item is
// `item`, then Return, as a person reads the menu while stepping through it;
// whether the item was chosen and the menu went.
bool resourcePaneChooseByKeys(xvfb::Client& client, const published_views::Views& views, const char* key,
                              const std::string& item) {
    if (!views.waitUntil(published_views::menuShows, 10)) return false;
    for (int step = 0; step < 30 && resourcePaneLitItem(views) != item; ++step) {
        const std::string before = resourcePaneLitItem(views);
        client.tap(key);
        views.waitUntil([&](const auto&) { return resourcePaneLitItem(views) != before; }, 2);
    }
    if (resourcePaneLitItem(views) != item) return false;
    client.tap("Return");
    return views.waitUntil([](const auto& windows) { return !published_views::menuShows(windows); }, 10);
}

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
    const published_views::Views& views = run.program.views();
    const std::string pane = "Resource Inspector";
    writeResourcePanePicture(run.home / "red.png", ns::Color::redColor().get(), 120, 80);
    writeResourcePanePicture(run.home / "blue.png", ns::Color::blueColor().get(), 90, 60);
    writeResourcePanePicture(run.home / "green.png", ns::Color::greenColor().get(), 40, 40);
    std::optional<Frame> page = views.waitForControl("Images.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window";
    const Frame window = views.window("Images.qvdoc")->frame;
    // Saved by File > Save (the control key), then read back once the file holds `wanted`.
    auto savedAs = [&](const std::map<std::string, bool>& wanted) {
        resourcePaneControl(client, "s");
        std::map<std::string, bool> saved;
        xvfb::waitFor([&] { return (saved = savedImages(run.document)) == wanted; }, 15);
        return saved;
    };
    auto panel = [&] { return inspector_panes::publishedPanel(views)->window.frame; };
    auto shoot = [&](const char* variable, const std::string& name) {
        std::string path = std::getenv(variable) ? std::getenv(variable) : (run.home / name).string();
        const Frame frame = panel();
        EXPECT_TRUE(client.saveScreenshot(path, frame.x, frame.y, frame.width, frame.height, &run.error)) << run.error;
    };
    auto clickPane = [&](const std::string& name) {
        std::optional<Frame> frame = views.waitForControl(pane, name);
        if (frame) published_views::clickIn(client, *frame);
        return frame.has_value();
    };
    // The action pull-down opened by a click, then its item `item` reached with the arrow key and Return.
    auto gear = [&](const std::string& item) {
        return clickPane("QVActionMenuPopUpButton") && resourcePaneChooseByKeys(client, views, "Down", item);
    };
    auto imageRows = [&] { return views.partNames(pane, "QVImageResourceBrowserMatrix"); };
    auto chosenImage = [&] { return views.valueOf(pane, "QVImageResourceBrowserMatrix"); };

    // Two pictures dropped by another program on the page.
    const int pageX = published_views::middle(*page).first, pageY = page->y + 200;
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), pageX, pageY,
                             {{"text/uri-list", xdnd::fileURI((run.home / "red.png").string()) + "\r\n" +
                                                    xdnd::fileURI((run.home / "blue.png").string()) + "\r\n"}},
                             &run.error))
        << run.error;
    EXPECT_TRUE(xvfb::waitFor([&] { return !xvfb::colourBoxes(client, window, 0xFF0000).empty(); }, 20))
        << "the dropped pictures do not show";

    // Window > Inspector, the Resource pane: the two images listed.
    resourcePaneControl(client, "1");
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Resource")) << "no Resource pane\n"
                                                                        << resourcePanePublished(views);
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return imageRows().size() == 2; }))
        << "the pane does not list the two images\n" << resourcePanePublished(views);
    shoot("QUIVERA_RESOURCE_PANE_SHOT", "resource-pane.png");
    {
        // The editor lies whole inside the pane: its name field ends with its
        // border a margin inside the panel, and the browser's top border shows
        // between the pop-up row and the first image.
        std::optional<Frame> nameField = views.waitForControl(pane, "setResourceName:");
        std::optional<Frame> popUp = views.waitForControl(pane, "chooseResourceEditor:");
        std::optional<Frame> firstRow = views.partNamed(pane, "QVImageResourceBrowserMatrix", imageRows().front());
        ASSERT_TRUE(nameField && popUp && firstRow) << resourcePanePublished(views);
        const Frame p = panel();
        const xvfb::Client::Picture picture = client.picture(p.x, p.y, p.width, p.height);
        EXPECT_GE(resourceNameFieldMargin(picture, published_views::middle(*nameField).second), 6)
            << "the name field runs past the panel's right edge";
        for (int x : {120, 160, 200})
            EXPECT_TRUE(resourceBrowserTopBorderShows(picture, p.x + x, popUp->y + popUp->height,
                                                      published_views::middle(*firstRow).second))
                << "the browser's top border is hidden at x " << x;
    }

    // The first image (blue), Down to the second (red), Tab to its name: "logo" and Return.
    const std::vector<std::string> listed = imageRows();
    ASSERT_EQ(listed, (std::vector<std::string>{"blue.png", "red.png"}));
    published_views::clickIn(client, *views.partNamed(pane, "QVImageResourceBrowserMatrix", "blue.png"));
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return chosenImage() == "blue.png"; })) << "the click chose no image";
    client.tap("Down");
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        return chosenImage() == "red.png" && views.valueOf(pane, "setResourceName:") == "red.png";
    })) << "Down did not choose the second image";
    client.tap("Tab");
    resourcePaneControl(client, "a");
    for (const char* key : {"l", "o", "g", "o"}) client.tap(key);
    client.tap("Return");
    const std::map<std::string, bool> renamed{{"blue.png", true}, {"logo", true}};
    EXPECT_EQ(savedAs(renamed), renamed) << "the arrow key and the name field renamed the red picture";

    // Add: the open panel starts in the home folder; "gr" selects green.png, Return adds it.
    ASSERT_TRUE(gear("Add")) << "the action pull-down has no Add\n" << resourcePanePublished(views);
    std::optional<published_views::Window> open = views.waitForKeyWindowHolding("browserSelectionChanged:");
    ASSERT_TRUE(open) << "Add showed no open panel\n" << resourcePanePublished(views);
    for (const char* key : {"g", "r"}) client.tap(key);
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        return views.valueOf(open->title, "browserSelectionChanged:") == "green.png";
    })) << "typing the name's start did not select the file";
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return imageRows().size() == 3; })) << "Add listed no third image";
    const std::map<std::string, bool> added{{"blue.png", true}, {"green.png", true}, {"logo", true}};
    EXPECT_EQ(savedAs(added), added) << "Add did not take the chosen file";
    // The new image is selected and not loaded yet: a click on its sample loads it.
    EXPECT_EQ(chosenImage(), "green.png");
    EXPECT_TRUE(clickPane("QVImageResourceView")) << "the image editor shows no sample";
    shoot("QUIVERA_RESOURCE_THREE_SHOT", "resource-pane-three.png");

    // Make Referenced For All for local images, then Make Local Copy For
    // All, which takes its place once any is referenced.
    ASSERT_TRUE(gear("Make Referenced For All")) << resourcePanePublished(views);
    const std::map<std::string, bool> referenced{{"blue.png", false}, {"green.png", false}, {"logo", false}};
    EXPECT_EQ(savedAs(referenced), referenced);
    shoot("QUIVERA_RESOURCE_REFERENCED_SHOT", "resource-pane-referenced.png");
    // The referenced image's path, in the home folder made for the run, in the box below the name field.
    {
        std::optional<Frame> nameField = views.waitForControl(pane, "setResourceName:");
        ASSERT_TRUE(nameField);
        const Frame p = panel();
        expectPathOnOneLine(client.picture(p.x, p.y, p.width, p.height), published_views::middle(*nameField).first,
                            nameField->y + nameField->height + 2);
    }
    ASSERT_TRUE(gear("Make Local Copy For All")) << resourcePanePublished(views);
    EXPECT_EQ(savedAs(added), added);

    // Remove: green.png, which no graphic shows, goes at once.
    ASSERT_TRUE(gear("Remove")) << resourcePanePublished(views);
    const std::map<std::string, bool> removed{{"blue.png", true}, {"logo", true}};
    EXPECT_EQ(savedAs(removed), removed) << "Remove asked or kept the unused picture";

    // A music library dropped too: the pane's pop-up switches to its editor.
    const fs::path library = run.home / "iTunes Music Library.xml";
    fs::copy_file(fs::absolute("fixtures/itunes/iTunes Music Library.xml"), library);
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), pageX, pageY + 150,
                             {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}}, &run.error))
        << run.error;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
        return shown && shown->window.title.ends_with("Model Inspector");
    }, 30)) << "the dropped library brought no model inspector forward\n" << resourcePanePublished(views);
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Resource")) << "no Resource pane";
    // Opened by a click, the pop-up highlights nothing: Up starts from its
    // last item, the music library's editor ("iTunes" sorts after "Image").
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return views.valueOf(pane, "chooseResourceEditor:") == "Image"; }))
        << "the pop-up does not name the image editor\n" << resourcePanePublished(views);
    ASSERT_TRUE(clickPane("chooseResourceEditor:"));
    EXPECT_TRUE(resourcePaneChooseByKeys(client, views, "Up", "iTunes Library"))
        << "Up did not reach the music library's editor\n" << resourcePanePublished(views);
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return views.valueOf(pane, "chooseResourceEditor:") == "iTunes Library"; }))
        << "the pop-up still names the image editor";
    shoot("QUIVERA_RESOURCE_LIBRARY_SHOT", "resource-pane-library.png");

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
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
    std::optional<Frame> page = views.waitForControl("Songs.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window";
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
        ASSERT_TRUE(views.waitForKeyWindow(alert->title)) << "the alert did not take the keyboard";
        published_views::clickIn(client, *button);
        EXPECT_TRUE(views.waitUntil([&](const auto&) { return !views.window(alert->title); })) << "the alert stayed";
    };
    // Edit > Undo, typed in the document window (a click on the empty page
    // gives it the keyboard back from the alert); the document was saved
    // since, so the program asks first, and Continue, left of Cancel, is clicked.
    auto undo = [&] {
        client.moveTo(published_views::middle(*page).first, page->y + 100);
        client.click();
        ASSERT_TRUE(views.waitForKeyWindow("Songs.qvdoc")) << "the click on the page did not give it the keyboard";
        client.tapWith("Control_L", "z");
        confirm();
    };

    // The library dropped by another program brings the inspector forward.
    ASSERT_TRUE(xdnd::dropAt(run.server.name(), published_views::middle(*page).first, page->y + 200,
                             {{"text/uri-list", xdnd::fileURI(library.string()) + "\r\n"}}, &run.error))
        << run.error;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<inspector_panes::PublishedPanel> shown = inspector_panes::publishedPanel(views);
        return shown && shown->window.title.ends_with("Model Inspector");
    }, 30)) << "the dropped library brought no inspector forward\n" << resourcePanePublished(views);
    ASSERT_TRUE(inspector_panes::choosePane(client, views, "Resource")) << "the inspector offers no Resource pane";
    ASSERT_TRUE(views.waitForControl(pane, "chooseResourceEditor:")) << "no Resource pane";

    // The pop-up, opened by a click, highlights nothing: Up and Return choose
    // its last item, the music library's editor.
    clickPane("chooseResourceEditor:");
    EXPECT_TRUE(resourcePaneChooseByKeys(client, views, "Up", "iTunes Library"))
        << "Up did not reach the music library's editor\n" << resourcePanePublished(views);
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> popUp = views.control(pane, "chooseResourceEditor:");
        return popUp && popUp->value == "iTunes Library";
    })) << "the pop-up did not choose the music library's editor";

    // Its name field: a click, Select All, the new name and Return.
    std::optional<Frame> nameField = views.waitForControl(pane, "setResourceName:");
    ASSERT_TRUE(nameField) << "the library's editor has no name field";
    published_views::clickIn(client, *nameField);
    resourcePaneControl(client, "a");
    for (const char* key : {"s", "o", "n", "g", "s"}) client.tap(key);
    client.tap("Return");
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return views.valueOf(pane, "setResourceName:") == "songs"; }))
        << "the name field does not show the new name";
    SavedLibrary renamed{"songs", library.string(), false};
    EXPECT_EQ(savedAs(renamed), renamed) << "the library editor's name field did not rename the library";
    const Frame panel = inspector_panes::publishedPanel(views)->window.frame;
    std::string shot = std::getenv("QUIVERA_LIBRARY_EDITOR_SHOT") ? std::getenv("QUIVERA_LIBRARY_EDITOR_SHOT")
                                                                  : (run.home / "library-editor.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, panel.x, panel.y, panel.width, panel.height, &run.error)) << run.error;
    // The library's path, longer than its box is wide, in the box below the name field.
    expectPathOnOneLine(client.picture(panel.x, panel.y, panel.width, panel.height),
                        published_views::middle(*nameField).first, nameField->y + nameField->height + 2);

    // "Use current library", the pull-down's second enabled item from the
    // bottom (Locate in Finder is last), after asking; Undo takes it back.
    clickPane("QVActionMenuPopUpButton");
    ASSERT_TRUE(resourcePaneChooseByKeys(client, views, "Up", "Use current library"))
        << "the pull-down has no Use current library\n" << resourcePanePublished(views);
    confirm();
    SavedLibrary following{"songs", library.string(), true};
    EXPECT_EQ(savedAs(following), following) << "Use current library did not make the library follow the current one";
    undo();
    EXPECT_EQ(savedAs(renamed), renamed) << "Undo did not take back following the current library alone";

    // Update, the first enabled item below the gear: after asking, the open
    // panel takes another library file ("rep" selects it, Return chooses).
    clickPane("QVActionMenuPopUpButton");
    ASSERT_TRUE(resourcePaneChooseByKeys(client, views, "Down", "Update"))
        << "the pull-down has no Update\n" << resourcePanePublished(views);
    confirm();
    ASSERT_TRUE(views.waitForKeyWindow("Select updated iTunes Library")) << "no open panel for the library";
    for (const char* key : {"r", "e", "p"}) client.tap(key);
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> files =
            views.control("Select updated iTunes Library", "browserSelectionChanged:");
        return files && files->value == "Replacement.xml";
    })) << "typing the name's start did not select the file";
    client.tap("Return");
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return !views.window("Select updated iTunes Library"); }))
        << "Return left the open panel up";
    SavedLibrary updated{"songs", replacement.string(), false};
    EXPECT_EQ(savedAs(updated), updated) << "Update did not point the library at the chosen file";
    undo();
    EXPECT_EQ(savedAs(renamed), renamed) << "Undo did not take back the update alone";

    EXPECT_TRUE(run.program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    run.program.endAndRemove(run.home);
}

} // namespace
