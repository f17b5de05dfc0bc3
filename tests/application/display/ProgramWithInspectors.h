#pragma once
// The real program on a private X server with the fixture inspectors'
// plug-in: it runs from a private copy of its folder that also holds the
// plug-in, with a home of its own, opening a one-page document that holds
// one blue rectangle.
#include "tools/xvfb_display.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace program_with_inspectors {

namespace fs = std::filesystem;

// A copy of the application folder at `copy` whose plug-ins also hold
// `plugin`: the program itself is copied (its folder is where it finds its
// bundle), everything else is linked.
inline bool makeApplicationWithPlugin(const fs::path& program, const fs::path& plugin, const fs::path& copy) {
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
inline bool writeDocument(const fs::path& path) {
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
        return xvfb::waitFor(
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

// The application copy, its home and the document under `scratch`, and the
// program launched on `display` with no panels at start, opening the document.
inline bool launchWithInspectors(Launched& program, const fs::path& scratch, const std::string& display) {
    fs::remove_all(scratch);
    fs::path home = scratch / "home", application = scratch / "Quivera.app";
    fs::create_directories(home);
    fs::path document = home / "Rectangle.qvdoc";
    if (!makeApplicationWithPlugin(QUIVERA_PROGRAM, QUIVERA_INSPECTORS_PLUGIN, application) ||
        !writeDocument(document))
        return false;
    return program.start(application / "bin" / fs::path(QUIVERA_PROGRAM).filename(), display, home,
                         {"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO", "-startupOpenToolBox", "NO",
                          document.string()});
}

} // namespace program_with_inspectors
