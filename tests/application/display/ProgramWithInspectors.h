#pragma once
// The real program on a private X server with the fixture inspectors'
// plug-in: it runs from a private copy of its folder that also holds the
// plug-in, with a home of its own, opening a one-page document that holds
// one blue rectangle. Its panes are chosen by name, as a person does, with
// inspector_panes::choosePaneNamed (InspectorPanes.h).
#include "InspectorPanes.h"
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// What a test opens: the document's file name and what writes it.
struct Opened {
    std::string name = "Rectangle.qvdoc";
    std::function<bool(const fs::path&)> write = writeDocument;
};

// The application copy, its home and the document under `scratch`, and the
// program launched on `display` with no panels at start, opening the document.
inline bool launchWithInspectors(Program& program, const fs::path& scratch, const std::string& display,
                                 const Opened& opened = {}) {
    fs::remove_all(scratch);
    fs::path home = scratch / "home", application = scratch / "Quivera.app";
    fs::create_directories(home);
    fs::path document = home / opened.name;
    if (!makeApplicationWithPlugin(QUIVERA_PROGRAM, QUIVERA_INSPECTORS_PLUGIN, application) ||
        !opened.write(document))
        return false;
    return program.start(display, home,
                         quietStart({document.string()}),
                         (application / "bin" / fs::path(QUIVERA_PROGRAM).filename()).string());
}

// A test on its own X server with the program launched as above, opening
// `opened`; its copy and home are named after `scratchPrefix` and the test
// process. File-local as the `Program` it holds.
namespace {
class OnTheDisplay : public ::testing::Test {
protected:
    explicit OnTheDisplay(std::string scratchPrefix, Opened opened = {})
        : scratchPrefix_(std::move(scratchPrefix)), opened_(std::move(opened)) {}
    void SetUp() override {
        std::string error;
        XVFB_REQUIRE_SERVER_STARTED(server_.start(1280, 800, &error), error);
        client_.emplace(server_.name());
        ASSERT_TRUE(client_->connected());
        scratch_ = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                   (scratchPrefix_ + std::to_string(getpid()));
        ASSERT_TRUE(launchWithInspectors(program_, scratch_, server_.name(), opened_));
    }
    // The program ends before its copy and home go: still running, it may write there.
    void TearDown() override {
        if (!scratch_.empty()) program_.endAndRemove(scratch_);
    }

    xvfb::Server server_;
    std::optional<xvfb::Client> client_;
    Program program_;
    fs::path scratch_;

private:
    std::string scratchPrefix_;
    Opened opened_;
};
} // namespace

} // namespace program_with_inspectors
