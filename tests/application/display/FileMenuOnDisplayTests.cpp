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

    // The save and open panels' frame.
    auto panel = [&]() -> std::optional<Frame> {
        for (const Frame& f : client.viewableWindows())
            if (f.width == 480 && f.height == 400) return f;
        return std::nullopt;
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
    for (int attempt = 0; attempt < 3 && !panel(); ++attempt) {
        command(true, "s");
        xvfb::waitFor([&] { return panel().has_value(); }, 10);
    }
    ASSERT_TRUE(panel()) << "Command-Shift-S showed no save panel";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    typeWord(client, "Copy");
    client.tap("Return");
    client.sync();
    auto copy = home / "Copy.qvdoc";
    EXPECT_TRUE(xvfb::waitFor([&] { return std::filesystem::is_directory(copy); }, 15))
        << "Save As wrote no package";
    EXPECT_TRUE(xvfb::waitFor([&] { return !panel(); }, 10)) << "the save panel stayed";
    EXPECT_EQ(graphicsInPackage(copy), 3u) << "the copy holds the document's graphics";

    // Open: the list starts with the keyboard; typing the name's start
    // selects the package, and Return chooses it as a document (a folder
    // would be gone into instead).
    for (int attempt = 0; attempt < 3 && !panel(); ++attempt) {
        command(false, "o");
        xvfb::waitFor([&] { return panel().has_value(); }, 10);
    }
    ASSERT_TRUE(panel()) << "Command-O showed no open panel";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string shot = std::getenv("QUIVERA_FILE_MENU_SHOT") ? std::getenv("QUIVERA_FILE_MENU_SHOT")
                                                             : (home / "open-panel.png").string();
    typeWord(client, "Pl");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    client.tap("Return");
    client.sync();
    // The window stands for the copy now: the original opens beside it.
    EXPECT_TRUE(xvfb::waitFor([&] { return !panel(); }, 10)) << "Return went into the package";
    EXPECT_TRUE(xvfb::waitFor([&] { return documentWindows().size() == 2; }, 20))
        << "the original did not open beside the copy";

    // The copy, chosen again, is the document already open: no third window.
    command(false, "o");
    ASSERT_TRUE(xvfb::waitFor([&] { return panel().has_value(); }, 10)) << "no open panel the second time";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    typeWord(client, "Co");
    client.tap("Return");
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return !panel(); }, 10)) << "the open panel stayed";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(documentWindows().size(), 2u);
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    std::filesystem::remove_all(home);
}
