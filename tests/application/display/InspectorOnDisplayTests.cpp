// The inspector panel in the real program on a private X server: the program
// runs from a private copy of its folder that also holds the fixture
// inspectors' plug-in, opens a document, selects its rectangle and shows
// Window > Inspector from the keyboard.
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

namespace fs = std::filesystem;
using xvfb::waitFor;
using Frame = xvfb::Client::Frame;

// A copy of the application folder at `copy` whose plug-ins also hold
// `plugin`: the program itself is copied (its folder is where it finds its
// bundle), everything else is linked.
bool makeApplicationWithPlugin(const fs::path& program, const fs::path& plugin, const fs::path& copy) {
    std::error_code error;
    fs::path application = program.parent_path().parent_path();
    fs::create_directories(copy / "bin", error);
    fs::create_directories(copy / "PlugIns", error);
    for (const fs::directory_entry& entry : fs::directory_iterator(application, error)) {
        std::string name = entry.path().filename().string();
        if (name == "bin" || name == "PlugIns") continue;
        fs::create_symlink(entry.path(), copy / name, error);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(application / "PlugIns", error))
        fs::create_directory_symlink(entry.path(), copy / "PlugIns" / entry.path().filename(), error);
    fs::create_directory_symlink(plugin, copy / "PlugIns" / plugin.filename(), error);
    fs::path target = copy / "bin" / program.filename();
    fs::create_hard_link(program, target, error);
    if (error) fs::copy_file(program, target, fs::copy_options::overwrite_existing, error);
    return !error && fs::exists(target);
}

// A one-page document holding one blue rectangle.
bool writeDocument(const fs::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> rectangle = ns::make<ZNRRectangle>();
    rectangle->setBounds(ns::Rect{{72, 72}, {300, 200}});
    rectangle->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(ns::Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
    document->pages().front()->addGraphic(rectangle.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// The program on the display with a home of its own, ended forcibly only when the test could not end it.
class Launched {
public:
    bool start(const fs::path& program, const std::string& display, const fs::path& home,
               std::vector<std::string> arguments) {
        std::vector<std::string> variables;
        for (char** v = environ; *v; ++v) {
            std::string variable = *v;
            if (variable.starts_with("QUIVERA_HEADLESS=") || variable.starts_with("DISPLAY=") ||
                variable.starts_with("QUIVERA_HOME="))
                continue;
            variables.push_back(variable);
        }
        variables.push_back("DISPLAY=" + display);
        variables.push_back("QUIVERA_HOME=" + home.string());
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        std::vector<char*> argv{path.data()};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        bool started = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started) pid_ = -1;
        return started;
    }
    bool ended(double seconds) {
        return waitFor(
            [&] {
                if (pid_ <= 0 || waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
                pid_ = -1;
                return true;
            },
            seconds);
    }
    ~Launched() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

TEST(InspectorOnTheDisplay, WindowInspectorShowsTheFixtureInspectorsForASelectedRectangle) {
    xvfb::Server server;
    std::string error;
    if (!server.start(1280, 800, &error)) GTEST_SKIP() << "no X server for the display tests: " << error;
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path scratch = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                       ("inspector-on-display-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::path home = scratch / "home", application = scratch / "Quivera.app";
    fs::create_directories(home);
    ASSERT_TRUE(makeApplicationWithPlugin(QUIVERA_PROGRAM, QUIVERA_INSPECTORS_PLUGIN, application));
    fs::path document = home / "Rectangle.qvdoc";
    ASSERT_TRUE(writeDocument(document));

    Launched program;
    ASSERT_TRUE(program.start(application / "bin" / fs::path(QUIVERA_PROGRAM).filename(), server.name(), home,
                              {"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO", "-startupOpenToolBox",
                               "NO", document.string()}));
    std::optional<Frame> window, panel;
    auto look = [&] {
        window.reset();
        panel.reset();
        for (const Frame& f : client.viewableWindows()) {
            if (f.width >= 400 && f.height >= 400)
                window = f;
            else if (f.width >= 250 && f.width < 400 && f.height >= 300)
                panel = f;
        }
        return window.has_value();
    };
    ASSERT_TRUE(waitFor(look, 60)) << "no document window appeared";
    EXPECT_FALSE(panel) << "the launch was told not to show the inspector panel";

    // Edit > Select All, then Window > Inspector: Command-A and Command-1, typed with Control.
    client.moveTo(window->x + window->width / 2, window->y + window->height / 2);
    client.keyDown("Control_L");
    client.tap("a");
    client.tap("1");
    client.keyUp("Control_L");
    ASSERT_TRUE(waitFor([&] { return look() && panel.has_value(); }, 20)) << "Window > Inspector showed no panel";

    // The shape inspector's icon (blue on white) is drawn in the panel's button row.
    auto iconShown = [&] {
        if (!look() || !panel) return false;
        for (int y = panel->y; y < panel->y + 100; ++y)
            for (int x = panel->x; x < panel->x + panel->width; x += 2)
                if (xvfb::near(client.pixel(x, y), 0x5A8CDC, 6)) return true;
        return false;
    };
    EXPECT_TRUE(waitFor(iconShown, 10)) << "no fixture inspector button in the panel";
    std::string shot = std::getenv("QUIVERA_INSPECTOR_SHOT") ? std::getenv("QUIVERA_INSPECTOR_SHOT")
                                                             : (scratch / "inspector-panel.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    client.moveTo(window->x + 200, window->y + 200);
    client.keyDown("Control_L");
    client.tap("q");
    client.keyUp("Control_L");
    EXPECT_TRUE(program.ended(30)) << "the program did not quit";
    fs::remove_all(scratch);
}

} // namespace
