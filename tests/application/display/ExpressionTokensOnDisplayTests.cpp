// The "Expression Tokens" page of the merge-token palette in the real program
// on a private X server, used as a person does: the report sample opened,
// Window > Merge Tokens from the keyboard, the page chosen with its button,
// the builder opened with "Edit Expression…" and closed with Escape, the
// binary well's node dropped on a leaf and leaves retyped in place (Return
// ends each edit), each renaming the palette's token, the token dragged onto
// the report's table, File > Merge Print... writing the expression's value
// for each row, and another operation chosen from a node's menu renaming the
// token.
#include "SampleDocumentOnDisplay.h"

#include "tools/published_views.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr const char* expressionPalette = "Merge Tokens";
constexpr const char* expressionBuilder = "Expression Builder";

// What the program published last, for a failure to show what it found.
std::string expressionPublished(const published_views::Views& views) {
    std::ifstream in(views.file());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Clicks the middle of `frame` once the pointer has rested there long enough
// for the program to show the tool tip of what lies under it, as a hand
// rests on a palette's button before it clicks: a click that comes with the
// pointer's arrival may reach the palette before the pointer's move does.
void expressionRestAndClick(xvfb::Client& client, const published_views::Views& views, const Frame& frame) {
    auto [x, y] = published_views::middle(frame);
    client.moveTo(x, y);
    client.sync();
    views.waitUntil([](const std::vector<published_views::Window>& windows) {
        return std::any_of(windows.begin(), windows.end(), [](const published_views::Window& w) {
            return std::any_of(w.controls.begin(), w.controls.end(),
                               [](const published_views::Control& c) { return c.className == "ToolTipView"; });
        });
    }, 5);
    // Held as a hand holds it, so the program reads the press before the
    // release: the server then reports the release for the window with the keys.
    client.press(1);
    client.sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.release(1);
    client.sync();
}

// The palette's page whose button is named `page`, by a click on it; whether it shows.
bool expressionShowPage(xvfb::Client& client, const published_views::Views& views, const std::string& page) {
    std::optional<Frame> button = views.waitForPart(expressionPalette, "chooseMergeTokenSource:", page);
    if (!button) return false;
    expressionRestAndClick(client, views, *button);
    return views.waitUntil([&](const auto&) {
        return views.valueOf(expressionPalette, "chooseMergeTokenSource:") == page &&
               (page != "Expression Tokens" || views.control(expressionPalette, "showBuilderWindow:"));
    });
}

// The Expression Tokens page's token well: the token it offers, by its name.
std::optional<published_views::Part> expressionToken(const published_views::Views& views) {
    std::optional<published_views::Control> well = views.control(expressionPalette, "KLTCustomMatrix");
    if (!well || well->parts.empty()) return std::nullopt;
    return well->parts.front();
}
std::string expressionTokenName(const published_views::Views& views) {
    std::optional<published_views::Part> token = expressionToken(views);
    return token ? token->name : std::string();
}

// The builder's outline, whose rows are named by the node each shows.
std::optional<published_views::Control> expressionOutline(const published_views::Views& views) {
    return views.control(expressionBuilder, "KLTExpressionOutlineView");
}
std::vector<std::string> expressionRows(const published_views::Views& views) {
    return views.partNames(expressionBuilder, "KLTExpressionOutlineView");
}

// The builder's drag well captioned `caption` ("Binary Maths"): the well
// standing right above its caption.
std::optional<Frame> expressionWell(const published_views::Views& views, const std::string& caption) {
    std::optional<published_views::Window> builder = views.window(expressionBuilder);
    std::optional<Frame> label = views.controlNamed(expressionBuilder, caption);
    if (!builder || !label) return std::nullopt;
    std::optional<Frame> found;
    for (const published_views::Control& c : builder->controls)
        if (c.className == "KLTExpressionDragWell" && c.frame.y + c.frame.height <= label->y &&
            std::abs(published_views::middle(c.frame).first - published_views::middle(*label).first) < 4 &&
            (!found || c.frame.y > found->y))
            found = c.frame;
    return found;
}

// Opens the builder with the page's "Edit Expression…" button; whether it shows.
bool expressionOpenBuilder(xvfb::Client& client, const published_views::Views& views) {
    std::optional<Frame> edit = views.waitForControl(expressionPalette, "showBuilderWindow:");
    if (!edit) return false;
    published_views::clickIn(client, *edit);
    return views.waitUntil([&](const auto&) { return !expressionRows(views).empty(); }, 30);
}

// A click on the builder's outline below its rows brings the builder to
// the front with the keyboard; whether it took it.
bool expressionBuilderToFront(xvfb::Client& client, const published_views::Views& views) {
    std::optional<published_views::Control> outline = expressionOutline(views);
    if (!outline) return false;
    client.moveTo(published_views::middle(outline->frame).first, outline->frame.y + outline->frame.height - 10);
    client.click();
    return views.waitForKeyWindow(expressionBuilder, 10).has_value();
}

// File > Merge Print... saved as "merged" in the home; the PDF written whole, if any within a minute.
std::optional<fs::path> expressionMergePrint(xvfb::Client& client, const published_views::Views& views,
                                             const fs::path& home) {
    if (!chooseMergePrint(client, views, "merged")) return std::nullopt;
    std::optional<fs::path> pdf;
    waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60);
    return pdf;
}

TEST(ExpressionTokensOnTheDisplay, ATokenIsBuiltRenamedDraggedIntoTheReportAndMergePrinted) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-expression-tokens-");
    const char* shots = std::getenv("QUIVERA_EXPRESSION_TOKENS_SHOTS");
    fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };

    Program program;
    ASSERT_TRUE(startOnSample(program, server.name(), home, "Report.qvdoc"));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForControl("Report.qvdoc", "ZNRPageEditorView", 60)) << "no document window appeared";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";

    // Window > Merge Tokens: Command-2, typed with Control; the page by its button.
    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow(expressionPalette)) << "Window > Merge Tokens showed no palette";
    ASSERT_TRUE(expressionShowPage(client, views, "Expression Tokens"))
        << "the Expression Tokens button showed no page\n" << expressionPublished(views);
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return !expressionTokenName(views).empty(); }))
        << "the page offers no token\n" << expressionPublished(views);
    shoot("expression-tokens-1-page.png");

    // "Edit Expression…" opens the builder; Escape closes it; the button brings it back.
    ASSERT_TRUE(expressionOpenBuilder(client, views)) << "Edit Expression… opened no builder\n"
                                                      << expressionPublished(views);
    shoot("expression-tokens-2-builder.png");
    ASSERT_TRUE(expressionBuilderToFront(client, views)) << "the builder did not take the keyboard";
    client.tap("Escape");
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return !views.window(expressionBuilder); }, 30))
        << "Escape left the builder open";
    ASSERT_TRUE(expressionOpenBuilder(client, views)) << "the builder did not open again";

    // The rows: (x + y) / 100.0, x + y, x, y, 100.0. The binary well's node
    // dropped on the constant 100 wraps it: (x + y) ÷ (100 + 0).
    std::vector<std::string> rows = expressionRows(views);
    ASSERT_EQ(rows.size(), 5u) << expressionPublished(views);
    std::string tokenName = expressionTokenName(views);
    std::optional<Frame> binary = expressionWell(views, "Binary Maths");
    ASSERT_TRUE(binary) << "the builder shows no Binary Maths well\n" << expressionPublished(views);
    std::optional<Frame> constant = views.partNamed(expressionBuilder, "KLTExpressionOutlineView", rows[4]);
    ASSERT_TRUE(constant);
    published_views::drag(client, published_views::middle(*binary),
                          {constant->x + 100, published_views::middle(*constant).second});
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return expressionRows(views).size() == 7; }, 30))
        << "the binary well's node did not land in the tree\n" << expressionPublished(views);
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return expressionTokenName(views) != tokenName; }, 30))
        << "the drop did not rename the palette's token";
    shoot("expression-tokens-3-well-dropped.png");

    // Rows now: the root, x + y, x, y, 100 + 0, 100, 0. A double click on the
    // value of "x" edits it; "amount" and Return end the edit.
    tokenName = expressionTokenName(views);
    std::optional<Frame> valueColumn = views.partNamed(expressionBuilder, "NSTableHeaderView", "Value");
    ASSERT_TRUE(valueColumn) << "the outline has no Value column\n" << expressionPublished(views);
    const int valueX = valueColumn->x + 60;
    // The cell editor on the outline's row at `frame`, if one shows there.
    auto editorOn = [&](const Frame& frame) -> std::optional<published_views::Control> {
        for (const published_views::Control& c : views.controlsNamed(expressionBuilder, "NSTextView"))
            if (const int y = published_views::middle(c.frame).second; y >= frame.y && y < frame.y + frame.height)
                return c;
        return std::nullopt;
    };
    for (const std::pair<std::size_t, const char*>& rowText :
         {std::pair<std::size_t, const char*>{2, "amount"}, {3, "amount"}, {6, "0"}}) {
        const std::size_t row = rowText.first;
        const char* const text = rowText.second;
        SCOPED_TRACE(row);
        std::vector<published_views::Part> shown;
        if (std::optional<published_views::Control> outline = expressionOutline(views)) shown = outline->parts;
        ASSERT_GT(shown.size(), row) << expressionPublished(views);
        const Frame cell = shown[row].frame;
        client.moveTo(valueX, published_views::middle(cell).second);
        client.click();
        client.click();
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return editorOn(cell).has_value(); }, 10))
            << "the double click began no edit\n" << expressionPublished(views);
        client.tapWith("Control_L", "a");
        for (const char* c = text; *c; ++c) client.tap(std::string(1, *c));
        ASSERT_TRUE(views.waitUntil([&](const auto&) {
            std::optional<published_views::Control> editor = editorOn(cell);
            return editor && editor->value == text;
        }, 10)) << "the typing did not reach the edit\n" << expressionPublished(views);
        client.tap("Return");
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return !editorOn(cell); }, 10))
            << "Return did not end the edit\n" << expressionPublished(views);
    }
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return expressionTokenName(views) != tokenName; }, 30))
        << "retyping the leaves did not rename the palette's token\n" << expressionPublished(views);
    shoot("expression-tokens-4-renamed.png");

    // The token dragged from the palette onto the table's row under "Running
    // total" adds its column there (the break and end rows below take a token
    // into their own cell instead).
    const std::vector<std::string> cells = views.partNames("Report.qvdoc", "ZNRPageEditorView");
    std::optional<Frame> runningTotal = views.waitForPart("Report.qvdoc", "ZNRPageEditorView", "Running total row");
    ASSERT_TRUE(runningTotal) << "the page names no row under Running total";
    std::optional<published_views::Part> token = expressionToken(views);
    ASSERT_TRUE(token);
    published_views::drag(client, {token->frame.x + 60, published_views::middle(token->frame).second},
                          published_views::middle(*runningTotal));
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        return views.partNames("Report.qvdoc", "ZNRPageEditorView").size() > cells.size();
    }, 30)) << "the drop added no column to the table\n" << expressionPublished(views);
    shoot("expression-tokens-5-in-the-table.png");

    std::optional<fs::path> pdf = expressionMergePrint(client, views, home);
    ASSERT_TRUE(pdf) << "Merge Print wrote no PDF";
    // Each customer's row prints (amount + amount) / 100 of its group's record
    // (the group's last order) between the customer and the running total.
    auto lines = testsupport::pdfPageLines(pdf->string(), 1);
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    // The heading wraps to a second line, and the header row grows with it in
    // print too, so the first row prints whole on a line of its own under it.
    for (const char* row : {"\n1 North Alder & Co 0.105 14\n", "Harbour Books 0.34 73.5\n", "Bay Stationers 0.07 77\n",
                            "Kiwi Crafts 0.4 109\n", "Otter Print 0.36 191\n"}) {
        const std::size_t first = all.find(row);
        EXPECT_NE(first, std::string::npos) << "missing row: " << row << "in\n" << all;
        EXPECT_TRUE(first == std::string::npos || all.find(row, first + 1) == std::string::npos)
            << "row printed more than once: " << row << "in\n" << all;
    }

    // Another operation chosen from the root token's menu (its arrow, at the
    // right end of the Expression column) renames the token at once.
    tokenName = expressionTokenName(views);
    ASSERT_TRUE(expressionBuilderToFront(client, views)) << "the builder did not come to the front";
    std::optional<Frame> expressionColumn = views.partNamed(expressionBuilder, "NSTableHeaderView", "Expression");
    std::vector<published_views::Part> shown;
    if (std::optional<published_views::Control> outline = expressionOutline(views)) shown = outline->parts;
    ASSERT_TRUE(expressionColumn && !shown.empty()) << expressionPublished(views);
    client.moveTo(expressionColumn->x + expressionColumn->width - 10, published_views::middle(shown.front().frame).second);
    client.click();
    EXPECT_TRUE(views.waitUntil(published_views::menuShows, 30)) << "the token's arrow opened no menu";
    shoot("expression-tokens-6-operation-menu.png");
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    EXPECT_TRUE(views.waitUntil([&](const auto&) { return expressionTokenName(views) != tokenName; }, 30))
        << "choosing another operation did not rename the palette's token";
    shoot("expression-tokens-7-operation-chosen.png");
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    if (!shots) program.endAndRemove(home);
}

// A token of another page of the palette, the Document page's "Document
// Page Count" (1 for the one-page sample), dropped on both key-path leaves
// of the builder makes (1 + 1) / 100.0; the expression's token dragged
// from the palette onto the report's heading text box prints 0.02 there.
TEST(ExpressionTokensOnTheDisplay, ATokenOfAnotherPageOnALeafPrintsFromATextBox) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-expression-leaf-");
    const char* shots = std::getenv("QUIVERA_EXPRESSION_TOKENS_SHOTS");
    fs::path shotFolder = shots ? fs::path(shots) : home;
    auto shoot = [&](const char* name) {
        EXPECT_TRUE(client.saveScreenshot((shotFolder / name).string(), &error)) << error;
    };
    Program program;
    ASSERT_TRUE(startOnSample(program, server.name(), home, "Report.qvdoc"));
    const published_views::Views& views = program.views();
    std::optional<Frame> page = views.waitForControl("Report.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(page) << "no document window appeared";
    ASSERT_TRUE(views.waitForPart("", "MenuBarView", "File")) << "no menu bar";

    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow(expressionPalette)) << "Window > Merge Tokens showed no palette";
    ASSERT_TRUE(expressionShowPage(client, views, "Expression Tokens"))
        << "the Expression Tokens button showed no page\n" << expressionPublished(views);
    ASSERT_TRUE(expressionOpenBuilder(client, views)) << "Edit Expression… opened no builder\n"
                                                      << expressionPublished(views);
    const std::string builtName = expressionTokenName(views);
    shoot("expression-leaf-1-builder.png");

    // The Document page; its page count dropped on the key-path leaves x and y.
    ASSERT_TRUE(expressionShowPage(client, views, "Document Tokens")) << "the Document button showed no page";
    std::optional<Frame> count = views.waitForPart(expressionPalette, "QVMergeTokenMatrix", "Document Page Count");
    ASSERT_TRUE(count) << "the Document page lists no Document Page Count\n" << expressionPublished(views);
    for (const char* leaf : {"x", "y"}) {
        SCOPED_TRACE(leaf);
        std::optional<Frame> row = views.partNamed(expressionBuilder, "KLTExpressionOutlineView", leaf);
        ASSERT_TRUE(row) << "the builder shows no leaf " << leaf << "\n" << expressionPublished(views);
        published_views::drag(client, {count->x + 80, published_views::middle(*count).second},
                              {row->x + 60, published_views::middle(*row).second});
        EXPECT_TRUE(views.waitUntil([&](const auto&) {
            return !views.partNamed(expressionBuilder, "KLTExpressionOutlineView", leaf);
        }, 30)) << "the page count did not land on leaf " << leaf << "\n" << expressionPublished(views);
    }
    ASSERT_TRUE(expressionShowPage(client, views, "Expression Tokens")) << "the Expression Tokens page did not come back";
    std::optional<published_views::Part> token;
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        return (token = expressionToken(views)).has_value() && token->name != builtName;
    })) << "the page's token was not renamed after the page count\n" << expressionPublished(views);
    shoot("expression-leaf-2-token.png");

    // Onto the heading, the text box above the report's table.
    std::optional<Frame> heading = views.partNamed("Report.qvdoc", "ZNRPageEditorView", "Orders per customer");
    ASSERT_TRUE(heading) << "the page names no heading\n" << expressionPublished(views);
    const std::vector<std::string> texts = views.partNames("Report.qvdoc", "ZNRPageEditorView");
    published_views::drag(client, {token->frame.x + 60, published_views::middle(token->frame).second},
                          published_views::middle(*heading));
    EXPECT_TRUE(views.waitUntil([&](const auto&) {
        return views.partNames("Report.qvdoc", "ZNRPageEditorView") != texts &&
               !views.partNamed("Report.qvdoc", "ZNRPageEditorView", "Orders per customer");
    }, 30)) << "the drop did not take the heading's place\n" << expressionPublished(views);
    shoot("expression-leaf-3-in-the-heading.png");
    std::optional<fs::path> pdf = expressionMergePrint(client, views, home);
    ASSERT_TRUE(pdf) << "Merge Print wrote no PDF";
    std::string all;
    for (const auto& line : testsupport::pdfPageLines(pdf->string(), 1)) all += line + "\n";
    EXPECT_NE(all.find("0.02"), std::string::npos) << "the heading does not print (1 + 1) / 100 (" << token->name
                                                    << "):\n" << all;
    EXPECT_EQ(all.find("Orders per customer"), std::string::npos) << "the token did not take the heading's place";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    if (!shots) program.endAndRemove(home);
}

// With the tool box open at the screen's left, as a person's first launch
// shows it, the builder opens wholly on the screen and clear of every panel
// that floats over it: the tool box and the palette whose button opened it
// would cover it.
TEST(ExpressionTokensOnTheDisplay, TheBuilderOpensWhollyOnTheScreenClearOfTheFloatingPanels) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    fs::path home = freshHome("quivera-expression-builder-place-");
    const fs::path report = home / "Report.qvdoc";
    fs::create_directories(home);
    fs::copy(sampleDocumentsFolder() / "Report.qvdoc", report, fs::copy_options::recursive);
    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              {"-LastUsedVersion", "1.0", "-startupOpenInspectorPanel", "NO", report.string()}));
    const published_views::Views& views = program.views();
    ASSERT_TRUE(views.waitForKeyWindow("Report.qvdoc", 60)) << "the report did not take the keyboard";
    auto others = [&] {
        std::vector<published_views::Window> panels;
        for (const published_views::Window& w : views.windows())
            if (w.title != "Report.qvdoc" && w.title != "Expression Builder" && w.frame.y > 0) panels.push_back(w);
        return panels;
    };
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return others().size() >= 1; }, 30)) << "the tool box did not open";

    client.tapWith("Control_L", "2");
    ASSERT_TRUE(views.waitForWindow(expressionPalette)) << "Window > Merge Tokens showed no palette";
    ASSERT_TRUE(expressionShowPage(client, views, "Expression Tokens"))
        << "the Expression Tokens button showed no page\n" << expressionPublished(views);
    ASSERT_TRUE(expressionOpenBuilder(client, views)) << "Edit Expression… opened no builder\n"
                                                      << expressionPublished(views);
    std::optional<published_views::Window> builder = views.window(expressionBuilder);
    ASSERT_TRUE(builder);
    const char* shots = std::getenv("QUIVERA_EXPRESSION_TOKENS_SHOTS");
    EXPECT_TRUE(client.saveScreenshot(((shots ? fs::path(shots) : home) / "expression-builder-placed.png").string(),
                                      &error))
        << error;

    const Frame b = builder->frame;
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= screenWidth && b.y + b.height <= screenHeight)
        << "the builder lies partly off the screen at " << b.x << ", " << b.y << " (" << b.width << " by " << b.height
        << ")";
    for (const published_views::Window& panel : others()) {
        const Frame o = panel.frame;
        const bool apart = b.x + b.width <= o.x || o.x + o.width <= b.x || b.y + b.height <= o.y || o.y + o.height <= b.y;
        EXPECT_TRUE(apart) << "\"" << panel.title << "\" at " << o.x << ", " << o.y << " (" << o.width << " by "
                           << o.height << ") covers the builder at " << b.x << ", " << b.y;
    }
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    if (!shots) program.endAndRemove(home);
}

} // namespace
