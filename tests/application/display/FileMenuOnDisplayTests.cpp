// The File menu's panels in the real program on a private X server, as a
// person uses them: Save As (Command-Shift-S) writes the open document as a
// new package under a typed name, the window then standing for it; Open
// (Command-O), beside it, lists both packages as documents, and choosing one
// opens it rather than going into its folder.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int fileMenuScreenWidth = 1280, fileMenuScreenHeight = 800;

bool writeFileMenuDocument(const std::filesystem::path& path, int rectangles) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    for (int r = 0; r < rectangles; ++r) {
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        rectangle->setBounds({{60.0f + 130 * r, 500}, {100, 100}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(0.8, 0.3, 0.2, 1).get())});
        document->firstPage()->addGraphic(rectangle.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

std::size_t graphicsInPackage(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    std::string error;
    if (!ZNRDocumentPackage::read(document.get(), path.string(), &error)) return 0;
    return document->firstPage()->allGraphics().size();
}

void typeWord(xvfb::Client& client, const std::string& word) {
    for (char c : word) {
        std::string key(1, c);
        bool upper = c >= 'A' && c <= 'Z';
        if (upper) {
            client.keyDown("Shift_L");
            key = std::string(1, static_cast<char>(c - 'A' + 'a'));
        }
        client.tap(key);
        if (upper) client.keyUp("Shift_L");
    }
    client.sync();
}

} // namespace

TEST(FileMenuOnTheDisplay, SaveAsWritesANewPackageAndOpenChoosesItAsADocument) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(fileMenuScreenWidth, fileMenuScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-file-menu-");
    auto original = home / "Plan.qvdoc";
    ASSERT_TRUE(writeFileMenuDocument(original, 3));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({original.string()})));
    auto documentWindows = [&] {
        std::vector<Frame> found;
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 400 && f.height >= 400) found.push_back(f);
        return found;
    };
    ASSERT_TRUE(xvfb::waitFor([&] { return documentWindows().size() == 1; }, 60)) << "no document window";
    Frame window = documentWindows().front();
    client.moveTo(window.x + window.width / 2, window.y + window.height / 2);
    client.click();
    client.sync();

    // The save or open panel, once it has the keyboard: the key window with an OK button ("ok:").
    const published_views::Views& views = program.views();
    auto panel = [&]() -> std::optional<Frame> {
        for (const published_views::Window& w : views.windows())
            if (w.key && std::any_of(w.controls.begin(), w.controls.end(),
                                     [](const published_views::Control& c) { return c.isNamed("ok:"); }))
                return w.frame;
        return std::nullopt;
    };
    auto waitForPanel = [&] { return xvfb::waitFor([&] { return panel().has_value(); }, 20); };
    // Whether a save or open panel shows at all, with the keyboard or not.
    auto panelShown = [&] {
        for (const published_views::Window& w : views.windows())
            for (const published_views::Control& c : w.controls)
                if (c.isNamed("ok:")) return true;
        return false;
    };
    // Whether the panel's list has selected a name starting with `start`.
    auto selectedStarts = [&](const std::string& start) {
        return xvfb::waitFor(
            [&] {
                std::optional<published_views::Control> files = views.control("", "browserSelectionChanged:");
                return files && files->value.starts_with(start);
            },
            10);
    };
    auto command = [&](bool shift, const char* key) {
        client.keyDown("Control_L");
        if (shift) client.keyDown("Shift_L");
        client.tap(key);
        if (shift) client.keyUp("Shift_L");
        client.keyUp("Control_L");
        client.sync();
    };
    // Save As: the name field holds the document's name, selected; the
    // typed name replaces it and Return saves.
    // Typed once the document window has the keyboard, so no key goes astray.
    ASSERT_TRUE(views.waitForKeyWindow("Plan.qvdoc")) << "the document window did not take the keyboard";
    command(true, "s");
    ASSERT_TRUE(waitForPanel()) << "Command-Shift-S showed no save panel";
    typeWord(client, "Copy");
    client.tap("Return");
    client.sync();
    auto copy = home / "Copy.qvdoc";
    EXPECT_TRUE(xvfb::waitFor([&] { return std::filesystem::is_directory(copy); }, 15))
        << "Save As wrote no package";
    EXPECT_TRUE(xvfb::waitFor([&] { return !panelShown(); }, 10)) << "the save panel stayed";
    EXPECT_EQ(graphicsInPackage(copy), 3u) << "the copy holds the document's graphics";

    // Open: the list starts with the keyboard; typing the name's start
    // selects the package, and Return chooses it as a document (a folder
    // would be gone into instead).
    ASSERT_TRUE(views.waitForKeyWindow("")) << "no window took the keyboard back";
    command(false, "o");
    ASSERT_TRUE(waitForPanel()) << "Command-O showed no open panel";
    std::string shot = std::getenv("QUIVERA_FILE_MENU_SHOT") ? std::getenv("QUIVERA_FILE_MENU_SHOT")
                                                             : (home / "open-panel.png").string();
    typeWord(client, "Pl");
    EXPECT_TRUE(selectedStarts("Pl")) << "typing the name's start selected nothing";
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    client.tap("Return");
    client.sync();
    // The window stands for the copy now: the original opens beside it.
    EXPECT_TRUE(xvfb::waitFor([&] { return !panelShown(); }, 10)) << "Return went into the package";
    EXPECT_TRUE(xvfb::waitFor([&] { return documentWindows().size() == 2; }, 20))
        << "the original did not open beside the copy";

    // The copy, chosen again, is the document already open: no third window.
    command(false, "o");
    ASSERT_TRUE(waitForPanel()) << "no open panel the second time";
    typeWord(client, "Co");
    EXPECT_TRUE(selectedStarts("Co")) << "typing the name's start selected nothing";
    client.tap("Return");
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return !panelShown(); }, 10)) << "the open panel stayed";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(documentWindows().size(), 2u);
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    program.endAndRemove(home);
}
