// The "Report Group Tokens" page of the merge-token palette in the real
// program on a private X server, used as a person does: the report sample
// opened from the Sample Documents menu, its table selected with a click,
// Window > Merge Tokens from the keyboard, the page chosen with its button,
// its state, totals and break tabs looked through, and a state token
// inserted with a double click into the text box being edited (the
// fixture plug-in's token source begins editing the first text box when
// the palette attaches it, run with "QVFixtureEditTextOnAttach").
#include "ProgramWithInspectors.h"
#include "SampleDocumentOnDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

// What the program published last, for a failure to show what it found.
std::string groupTokensPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The front-most window that shows a page other than the one titled `other`.
std::optional<published_views::Window> groupTokensDocument(const published_views::Views& views,
                                                           const std::string& other = {}) {
    for (const published_views::Window& w : views.windows())
        if (w.title != other && std::any_of(w.controls.begin(), w.controls.end(), [](const published_views::Control& c) {
                return c.className == "ZNRPageEditorView";
            }))
            return w;
    return std::nullopt;
}

// The control of `window` that has the part `part` (a tab view by one of its tabs).
std::optional<published_views::Control> groupTokensHolderOf(const published_views::Views& views,
                                                            const std::string& window, const std::string& part) {
    if (std::optional<published_views::Window> w = views.window(window))
        for (const published_views::Control& c : w->controls)
            if (c.part(part)) return c;
    return std::nullopt;
}

// A number that changes when anything drawn inside `frame` changes, read from a picture taken earlier.
std::uint64_t groupTokensFingerprint(const xvfb::Client::Picture& picture, const Frame& frame) {
    std::uint64_t sum = 0;
    for (int y = frame.y; y < frame.y + frame.height; ++y)
        for (int x = frame.x; x < frame.x + frame.width; ++x) sum = sum * 31 + picture.at(x, y);
    return sum;
}

TEST(ReportGroupTokensOnTheDisplay, TheSamplesTableShowsItsGroupsTokensOnThreeTabsAndADoubleClickInsertsOne) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path scratch = fs::path(QUIVERA_INSPECTORS_PLUGIN).parent_path().parent_path() /
                       ("report-group-tokens-on-display-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::path home = scratch / "home", application = scratch / "Quivera.app";
    fs::create_directories(home);
    ASSERT_TRUE(program_with_inspectors::makeApplicationWithPlugin(QUIVERA_PROGRAM, QUIVERA_INSPECTORS_PLUGIN,
                                                                   application));
    const char* shots = std::getenv("QUIVERA_GROUP_TOKENS_SHOTS");
    fs::path shotFolder = shots ? fs::path(shots) : scratch;
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({"-QVFixtureEditTextOnAttach", "YES"}),
                              (application / "bin" / fs::path(QUIVERA_PROGRAM).filename()).string()));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "Sample Documents", 60)) << "no menu bar";
    std::optional<published_views::Window> untitled;
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return (untitled = groupTokensDocument(views)).has_value(); }, 60))
        << "no untitled document at start";

    // Sample Documents > Report, by a click on the title and one on the item.
    std::optional<Frame> samples = views.waitForPart("", "MenuBarView", "Sample Documents");
    ASSERT_TRUE(samples);
    published_views::clickIn(client, *samples);
    std::optional<Frame> reportItem = published_views::waitForMenuItem(views, "Report");
    ASSERT_TRUE(reportItem) << "the Sample Documents menu shows no Report\n" << groupTokensPublished(views);
    EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-1-samples-menu.png").string(), &error)) << error;
    // Straight down from the title into its menu, as a hand goes.
    client.moveTo(published_views::middle(*samples).first, published_views::middle(*reportItem).second);
    published_views::clickIn(client, *reportItem);
    std::optional<published_views::Window> report;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        report = groupTokensDocument(views, untitled->title);
        return report && report->key;
    }, 30)) << "the report sample did not open in a window of its own\n" << groupTokensPublished(views);
    const std::string reportTitle = report->title;
    std::optional<published_views::Control> page;
    for (const published_views::Control& c : report->controls)
        if (c.className == "ZNRPageEditorView") page = c;
    ASSERT_TRUE(page);
    EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-2-report.png").string(), &error)) << error;

    // A click on the table (a cell of its rows of tokens) selects it.
    std::optional<Frame> tableRow = views.waitForPart(reportTitle, "ZNRPageEditorView", "Running total row");
    ASSERT_TRUE(tableRow) << "the report's table shows no row under Running total\n" << groupTokensPublished(views);
    published_views::clickIn(client, *tableRow);
    // The page as drawn before any token is inserted.
    const xvfb::Client::Picture pageBefore = client.picture(page->frame.x, page->frame.y, page->frame.width,
                                                            page->frame.height);

    // Window > Merge Tokens: Command-2, typed with Control. The fixture's
    // token source begins editing the heading, the first text box, as the
    // palette attaches it.
    const std::string palette = "Merge Tokens";
    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow(palette)) << "Window > Merge Tokens showed no palette";
    std::optional<published_views::Control> heading;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        heading = views.control(reportTitle, "ZNRMergeTokenTextEditView");
        return heading && !heading->value.empty();
    })) << "the palette began editing no text\n" << groupTokensPublished(views);
    const std::string headingText = heading->value;
    EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-3-palette.png").string(), &error)) << error;

    // The page's button, by its name.
    std::optional<Frame> groupPage = views.waitForPart(palette, "chooseMergeTokenSource:", "Report Group Tokens");
    ASSERT_TRUE(groupPage) << "the palette has no Report Group Tokens button\n" << groupTokensPublished(views);
    const Frame paletteFrame = views.window(palette)->frame;
    const std::uint64_t customerPage = pictureFingerprint(client, paletteFrame);
    published_views::clickIn(client, *groupPage);
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        return views.valueOf(palette, "chooseMergeTokenSource:") == "Report Group Tokens" &&
               groupTokensHolderOf(views, palette, "State").has_value();
    })) << "the Report Group Tokens button showed no page of tabs\n" << groupTokensPublished(views);
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, paletteFrame) != customerPage; }, 10))
        << "the Report Group Tokens button showed nothing else";
    EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-4-state.png").string(), &error)) << error;

    // The tabs (State, Totals, Break), each by its name: each shows a page
    // of its own; then State again.
    auto chooseTab = [&](const std::string& tab) {
        std::optional<published_views::Control> tabs = groupTokensHolderOf(views, palette, tab);
        if (!tabs) return false;
        published_views::clickIn(client, *tabs->part(tab));
        return views.waitUntil([&](const auto&) {
            std::optional<published_views::Control> now = groupTokensHolderOf(views, palette, tab);
            return now && now->title == tab;
        });
    };
    const std::uint64_t statePage = pictureFingerprint(client, paletteFrame);
    for (const char* tab : {"Totals", "Break"}) {
        EXPECT_TRUE(chooseTab(tab)) << "the " << tab << " tab was not chosen\n" << groupTokensPublished(views);
        EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, paletteFrame) != statePage; }, 10))
            << "the " << tab << " tab showed nothing else";
        EXPECT_TRUE(
            client.saveScreenshot((shotFolder / ("group-tokens-5-tab-" + std::string(tab) + ".png")).string(), &error))
            << error;
    }
    ASSERT_TRUE(chooseTab("State")) << "the State tab was not chosen again";

    // A double click on "Report Group Name" puts the token into the
    // heading being edited; it shows there after a click on the empty page
    // below.
    std::optional<Frame> groupName = views.waitForPart(palette, "QVMergeTokenMatrix", "Report Group Name");
    ASSERT_TRUE(groupName) << "the State tab lists no Report Group Name\n" << groupTokensPublished(views);
    client.moveTo(published_views::middle(*groupName).first, published_views::middle(*groupName).second);
    client.click();
    client.click();
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> edited = views.control(reportTitle, "ZNRMergeTokenTextEditView");
        return edited && edited->value.find("<<Report Group Name>>") != std::string::npos;
    })) << "the double click put nothing into the heading\n" << groupTokensPublished(views);
    client.moveTo(published_views::middle(page->frame).first, page->frame.y + page->frame.height - 40);
    client.click();
    EXPECT_TRUE(waitFor([&] {
        return pictureFingerprint(client, heading->frame) != groupTokensFingerprint(pageBefore, heading->frame);
    }, 10)) << "the heading shows no token after the click";
    EXPECT_TRUE(client.saveScreenshot((shotFolder / "group-tokens-6-inserted.png").string(), &error)) << error;
    if (!shots) program.endAndRemove(scratch);
}

} // namespace
