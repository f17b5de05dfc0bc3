// Document windows of the program on a private X server: two documents open
// in cascaded windows with rulers, Alt and the wheel zoom one out until its
// page stands centred, and Home, End and Page Down page through the other.
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int screenWidth = 1280, screenHeight = 800;
// Each page's rectangle stands further right than the one before, so the page shown can be told.
constexpr float rectangleStep = 150, rectangleX = 40, rectangleY = 60, rectangleSize = 100;

using Frame = xvfb::Client::Frame;

bool writeDocument(const std::filesystem::path& path, int pages) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    for (int p = 1; p < pages; ++p)
        document->addPage();
    int index = 0;
    for (const auto& page : document->pages()) {
        ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
        rectangle->setBounds(
            ns::Rect{{rectangleX + rectangleStep * index++, rectangleY}, {rectangleSize, rectangleSize}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
            ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        page->addGraphic(rectangle.get());
    }
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

bool isBlue(std::uint32_t p) {
    return (p & 0xFF) > 0xB0 && ((p >> 16) & 0xFF) < 0x80;
}

class Program {
public:
    bool start(const std::string& displayName, const std::filesystem::path& home, std::vector<std::string> args) {
        std::vector<std::string> variables;
        for (char** v = environ; *v; ++v) {
            std::string variable = *v;
            for (const char* dropped : {"QUIVERA_HEADLESS=", "DISPLAY=", "WAYLAND_DISPLAY=", "QUIVERA_HOME="})
                if (variable.starts_with(dropped)) variable.clear();
            if (!variable.empty()) variables.push_back(variable);
        }
        variables.push_back("DISPLAY=" + displayName);
        variables.push_back("QUIVERA_HOME=" + home.string());
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string program = QUIVERA_PROGRAM;
        std::vector<char*> argv{program.data()};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        bool started = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started) pid_ = -1;
        return started;
    }
    bool quitsWithin(double seconds) {
        return xvfb::waitFor(
            [&] {
                if (waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
                pid_ = -1;
                return true;
            },
            seconds);
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

TEST(DocumentWindowsOnTheDisplay, TwoWindowsCascadeOneZoomsToACentredPageTheOtherPages) {
    xvfb::Server server;
    std::string error;
    if (!server.start(screenWidth, screenHeight, &error))
        GTEST_SKIP() << "no X server for the display tests: " << error;
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = std::filesystem::temp_directory_path() / ("quivera-doc-windows-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    auto pages = home / "Three Pages.qvdoc", single = home / "One Page.qvdoc";
    ASSERT_TRUE(writeDocument(pages, 3));
    ASSERT_TRUE(writeDocument(single, 1));

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              {"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO", "-startupOpenToolBox",
                               "NO", pages.string(), single.string()}));
    // The document windows, in the order they stand (back to front).
    std::vector<Frame> windows;
    auto look = [&] {
        windows.clear();
        for (const Frame& f : client.viewableWindows())
            if (f.width >= 300 && f.height >= 300) windows.push_back(f);
        return windows.size() == 2;
    };
    ASSERT_TRUE(xvfb::waitFor(look, 60)) << "two document windows did not appear";
    Frame first = windows[0], second = windows[1];
    EXPECT_EQ(second.x - first.x, 21) << "cascaded to the right";
    EXPECT_EQ(second.y - first.y, 23) << "and down";
    for (const Frame& f : windows) {
        EXPECT_GE(f.x, 0);
        EXPECT_LE(f.x + f.width, screenWidth);
        EXPECT_LE(f.y + f.height, screenHeight) << "wholly on screen";
    }
    auto darkPixelsIn = [&](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = client.pixel(x, y);
                if (((p >> 16) & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90) ++dark;
            }
        return dark;
    };
    EXPECT_TRUE(xvfb::waitFor(
        [&] { return darkPixelsIn(second.x + 40, second.y + 2, second.x + second.width - 40, second.y + 20) > 20; },
        10))
        << "no horizontal ruler on the front window";

    // Alt and the wheel over the front window's page zoom it out; the page, now
    // narrower than the window, stands centred with the background both sides.
    const int middleY = second.y + second.height / 2;
    auto white = [&](int x) { return xvfb::near(client.pixel(x, middleY), 0xFFFFFF); };
    const int leftProbe = second.x + 40, rightProbe = second.x + second.width - 40;
    EXPECT_TRUE(white(leftProbe) && white(rightProbe)) << "at 100 % the page fills the width";
    client.moveTo(second.x + second.width / 2, middleY);
    client.keyDown("Alt_L");
    for (int turn = 0; turn < 12; ++turn)
        client.click(5);
    client.keyUp("Alt_L");
    ASSERT_TRUE(xvfb::waitFor([&] { return !white(leftProbe) && !white(rightProbe); }, 10))
        << "the zoomed-out page does not stand clear of both sides";
    // Centred: the page's left and right edges are as far from the middle.
    int left = second.x + second.width / 2, right = left;
    while (left > second.x && white(left - 1))
        --left;
    while (right < second.x + second.width && white(right + 1))
        ++right;
    const int scrollerAndRuler = 15 - 18; // the ruler on the left is a little wider than the scroller on the right
    EXPECT_NEAR((left - second.x) - (second.x + second.width - right), -scrollerAndRuler, 6)
        << "page from " << left << " to " << right;
    std::string shot = std::getenv("QUIVERA_DOC_WINDOWS_SHOT") ? std::getenv("QUIVERA_DOC_WINDOWS_SHOT")
                                                              : (home / "doc-windows.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    // A click on the strip of the back window that shows brings it to the front;
    // End shows its last page, Home its first, as the rectangles' places tell.
    client.moveTo(first.x + 10, first.y + first.height / 2);
    client.click();
    auto rectangleShown = [&](int page) {
        // Page points are screen points at 100 %; the rulers and the page spacing come first.
        int x = first.x + 40 + static_cast<int>(rectangleX + rectangleStep * page + rectangleSize / 2);
        int y = first.y + 34 + static_cast<int>(rectangleY + rectangleSize / 2);
        return isBlue(client.pixel(x, y));
    };
    EXPECT_TRUE(xvfb::waitFor([&] { return rectangleShown(0); }, 10)) << "the first page at the top";
    client.tap("End");
    EXPECT_TRUE(xvfb::waitFor([&] { return rectangleShown(2) && !rectangleShown(0); }, 10))
        << "End did not show the last page";
    client.tap("Home");
    EXPECT_TRUE(xvfb::waitFor([&] { return rectangleShown(0) && !rectangleShown(2); }, 10))
        << "Home did not show the first page";
    client.tap("Next");
    EXPECT_TRUE(xvfb::waitFor([&] { return !rectangleShown(0); }, 10)) << "Page Down did not scroll the page";

    client.keyDown("Control_L");
    client.tap("q");
    client.keyUp("Control_L");
    EXPECT_TRUE(program.quitsWithin(30)) << "the program did not quit";
    std::filesystem::remove_all(home);
}

} // namespace
