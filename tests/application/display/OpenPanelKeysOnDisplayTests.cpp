// File > Open... in the real program on a private X server, with and without
// a window manager, as a person uses it: the open panel comes up as the key
// window with the keyboard in its name field, and a full path to a document
// typed there and Return open that document (a document is a package: the
// panel must not go into it).
#include "ManagedScreen.h"
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool writeOpenPanelDocument(const std::filesystem::path& path) {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Types a path as a person does; X names the punctuation keys.
void typeOpenPanelPath(xvfb::Client& client, const std::string& path) {
    for (char c : path) {
        switch (c) {
        case '/': client.tap("slash"); break;
        case '.': client.tap("period"); break;
        case '-': client.tap("minus"); break;
        default: client.typeText(std::string(1, c));
        }
    }
    client.sync();
}

// Whether a window manager (openbox) runs.
class OpenPanelKeysOnTheDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(OpenPanelKeysOnTheDisplay, APathTypedAtOnceOpensTheDocumentItNames) {
    ManagedScreen screen;
    ASSERT_NO_FATAL_FAILURE(screen.start(screenWidth, screenHeight, "quivera-open-keys-", GetParam()));
    if (IsSkipped()) return;
    xvfb::Client& client = *screen.client;
    const std::filesystem::path& home = screen.home;
    std::filesystem::create_directories(home / "Letters");
    const std::filesystem::path first = home / "First.qvdoc", chosen = home / "Letters" / "Chosen.qvdoc";
    ASSERT_TRUE(writeOpenPanelDocument(first));
    ASSERT_TRUE(writeOpenPanelDocument(chosen));
    Program program;
    ASSERT_TRUE(program.start(screen.server.name(), home, quietStart({first.string()})));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForKeyWindow("First.qvdoc", 60)) << "the document did not take the keyboard";

    ASSERT_TRUE(published_views::chooseMenuItem(client, views, {"File", "Open..."})) << "no File > Open...";
    ASSERT_TRUE(views.waitForKeyWindow("Open")) << "the open panel did not come up as the key window";
    // Typed at once, with no click in the panel first.
    typeOpenPanelPath(client, chosen.string());
    EXPECT_TRUE(views.waitForControl("Open", chosen.string()).has_value()) << "the name field did not take the path";
    if (const char* folder = std::getenv("QUIVERA_SCREENSHOT_DIR")) {
        std::string error;
        client.saveScreenshot(std::string(folder) + (GetParam() ? "/open-panel-path-wm.png" : "/open-panel-path.png"),
                              &error);
    }
    client.tap("Return");
    client.sync();
    EXPECT_TRUE(views.waitForWindow("Chosen.qvdoc", 30)) << "the typed document did not open";
    EXPECT_TRUE(xvfb::waitFor([&] { return !views.window("Open"); }, 10)) << "the open panel stayed";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    program.endAndRemove(home);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, OpenPanelKeysOnTheDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "UnderOpenbox" : "WithoutWindowManager");
                         });

} // namespace
