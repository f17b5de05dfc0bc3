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
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

// The builder's binary well: its middle from the builder's left and bottom
// edges (the wells stand in two rows of four under the outline).
constexpr struct {
    int x, y;
} binaryWell{12 + 2 * 146 + 69, 81};
// The report's heading text box, from the document window's top left.
constexpr struct {
    int x, y;
} headingSpot{400, 190};

// How many different colours a square shows: an empty button cell shows one or two.
std::size_t expressionColours(xvfb::Client& client, int x, int y, int side) {
    xvfb::Client::Picture picture = client.picture(x, y, side, side);
    std::vector<std::uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    std::sort(colours.begin(), colours.end());
    return std::size_t(std::unique(colours.begin(), colours.end()) - colours.begin());
}

void expressionPause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A press, a drag in steps and a release, as a hand moves the mouse.
void expressionDrag(xvfb::Client& client, int fromX, int fromY, int toX, int toY) {
    client.moveTo(fromX, fromY);
    expressionPause(100);
    client.press(1);
    expressionPause(100);
    for (int step = 1; step <= 12; ++step) {
        client.moveTo(fromX + (toX - fromX) * step / 12, fromY + (toY - fromY) * step / 12);
        expressionPause(40);
    }
    expressionPause(300);
    client.release(1);
}

// The one window of that size range, the last listed.
std::optional<Frame> expressionWindowSized(xvfb::Client& client, int minWidth, int maxWidth, int minHeight,
                                           int maxHeight) {
    std::optional<Frame> found;
    for (const Frame& f : client.viewableWindows())
        if (f.width >= minWidth && f.width < maxWidth && f.height >= minHeight && f.height < maxHeight) found = f;
    return found;
}

// The palette's source button showing the Expression Tokens picture: of
// the buttons along its top, the one with the most of the picture's blue.
int expressionPageButton(xvfb::Client& client, const Frame& palette) {
    int best = -1, mostBlue = 0;
    for (int i = 0; i < 5; ++i) {
        xvfb::Client::Picture cell = client.picture(palette.x + 52 * i + 10, palette.y + 10, 32, 32);
        int blue = 0;
        for (std::uint32_t p : cell.pixels)
            blue += (p & 0xFF) > 180 && ((p >> 16) & 0xFF) < 140 && ((p >> 8) & 0xFF) < 170;
        if (blue > mostBlue) mostBlue = blue, best = i;
    }
    return best;
}

// File > Merge Print... saved as "merged" in the home; the PDF written, if
// any within a minute.
std::optional<fs::path> expressionMergePrint(xvfb::Client& client, const fs::path& home) {
    if (!chooseMergePrint(client, "merged")) return std::nullopt;
    std::optional<fs::path> pdf;
    waitFor([&] { return (pdf = firstPdfUnder(home)).has_value(); }, 60);
    expressionPause(1000);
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
    std::optional<Frame> report = waitForSampleWindow(client);
    ASSERT_TRUE(report) << "no document window or menu bar appeared";
    expressionPause(1000);

    // Window > Merge Tokens: Command-2, typed with Control.
    auto windowsSized = [&](int minWidth, int maxWidth, int minHeight, int maxHeight) {
        std::vector<Frame> found;
        for (const Frame& f : client.viewableWindows())
            if (f.width >= minWidth && f.width < maxWidth && f.height >= minHeight && f.height < maxHeight)
                found.push_back(f);
        return found;
    };
    std::optional<Frame> palette;
    auto findPalette = [&] {
        palette.reset();
        for (const Frame& f : windowsSized(250, 300, 400, 500)) palette = f;
        return palette.has_value();
    };
    client.tapWith("Control_L", "2");
    ASSERT_TRUE(waitFor(findPalette, 20)) << "Window > Merge Tokens showed no palette";
    expressionPause(800);
    ASSERT_TRUE(findPalette());

    // The page's button.
    auto lastButton = [&] {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (expressionColours(client, palette->x + 52 * i + 10, palette->y + 10, 32) > 4) found = i;
        return found;
    };
    // A loaded machine may take a while to draw the row.
    ASSERT_TRUE(waitFor([&] { return lastButton() >= 0; }, 30)) << "no source buttons on the palette";
    expressionPause(500);
    // Of the buttons, the page's own picture: the one with the most of its blue.
    int last = -1, mostBlue = 0;
    for (int i = 0; i <= lastButton(); ++i) {
        xvfb::Client::Picture cell = client.picture(palette->x + 52 * i + 10, palette->y + 10, 32, 32);
        int blue = 0;
        for (std::uint32_t p : cell.pixels)
            blue += (p & 0xFF) > 180 && ((p >> 16) & 0xFF) < 140 && ((p >> 8) & 0xFF) < 170;
        if (blue > mostBlue) mostBlue = blue, last = i;
    }
    ASSERT_GE(last, 0) << "no button shows the page's picture";
    std::uint64_t before = pictureFingerprint(client, *palette);
    client.moveTo(palette->x + 52 * last + 26, palette->y + 26);
    client.click();
    ASSERT_TRUE(waitFor([&] { return pictureFingerprint(client, *palette) != before; }, 30))
        << "the Expression Tokens button showed nothing else";
    expressionPause(500);
    shoot("expression-tokens-1-page.png");

    // The token well and the "Edit Expression…" button under it.
    const Frame tokenWell{palette->x + 10, palette->y + 52 + 62, 236, 18};
    const int editX = palette->x + 60, editY = palette->y + 52 + 106;
    std::uint64_t tokenBefore = pictureFingerprint(client, tokenWell);

    std::optional<Frame> builder;
    auto findBuilder = [&] {
        builder.reset();
        for (const Frame& f : windowsSized(580, 640, 350, 450)) builder = f;
        return builder.has_value();
    };
    client.moveTo(editX, editY);
    client.click();
    ASSERT_TRUE(waitFor(findBuilder, 30)) << "Edit Expression… opened no builder";
    expressionPause(600);
    shoot("expression-tokens-2-builder.png");

    // Escape closes it; the button brings it back.
    client.moveTo(builder->x + 200, builder->y + 250);
    client.click();
    expressionPause(300);
    client.tap("Escape");
    EXPECT_TRUE(waitFor([&] { return !findBuilder(); }, 30)) << "Escape left the builder open";
    client.moveTo(editX, editY);
    client.click();
    ASSERT_TRUE(waitFor(findBuilder, 30)) << "the builder did not open again";
    expressionPause(600);

    // The rows under the column headers: (x + y) / 100.0, x + y, x, y, 100.0.
    // A double click on the text of "x" edits it; "amount" and Return end the edit.
    const int firstRowY = builder->y + 27, rowPitch = 22, valueX = builder->x + 250 + 60;
    auto rowY = [&](int row) { return firstRowY + row * rowPitch; };
    // The binary well dropped on the constant 100 wraps it: (x + y) ÷ (100 + 0).
    std::uint64_t treeBefore = pictureFingerprint(client, *builder);
    expressionDrag(client, builder->x + binaryWell.x, builder->y + builder->height - binaryWell.y, builder->x + 100,
                   rowY(4));
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, *builder) != treeBefore; }, 30))
        << "the binary well's node did not land in the tree";
    expressionPause(600);
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, tokenWell) != tokenBefore; }, 30))
        << "the drop did not rename the palette's token";
    shoot("expression-tokens-3-well-dropped.png");
    tokenBefore = pictureFingerprint(client, tokenWell);
    // Rows now: the root, x + y, x, y, 100 + 0, 100, 0.
    for (auto [row, text] : {std::pair<int, const char*>{2, "amount"}, {3, "amount"}, {6, "0"}}) {
        client.moveTo(valueX, rowY(row));
        client.click();
        client.click();
        expressionPause(400);
        client.tapWith("Control_L", "a");
        for (const char* c = text; *c; ++c) client.tap(std::string(1, *c));
        client.tap("Return");
        expressionPause(400);
    }
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, tokenWell) != tokenBefore; }, 30))
        << "retyping the leaves did not rename the palette's token";
    shoot("expression-tokens-4-renamed.png");

    // The token dragged from the palette onto the table's row under "Running
    // total" adds its column there (the break and end rows below take a token
    // into their own cell instead).
    std::optional<Frame> runningTotal =
        program.views().waitForPart("Report.qvdoc", "ZNRPageEditorView", "Running total row");
    ASSERT_TRUE(runningTotal) << "the page names no row under Running total";
    expressionDrag(client, tokenWell.x + 60, tokenWell.y + 9, runningTotal->x + runningTotal->width / 2,
                   runningTotal->y + runningTotal->height / 2);
    expressionPause(1200);
    shoot("expression-tokens-5-in-the-table.png");

    std::optional<fs::path> pdf = expressionMergePrint(client, home);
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

    // Another operation chosen from the root token's menu (its arrow) renames the token at once.
    std::uint64_t namedBefore = pictureFingerprint(client, tokenWell);
    std::size_t windowsBefore = client.viewableWindows().size();
    // A click below the rows brings the builder back to the front first.
    client.moveTo(builder->x + 200, builder->y + 250);
    client.click();
    expressionPause(400);
    client.moveTo(builder->x + 240, rowY(0));
    client.click();
    EXPECT_TRUE(waitFor([&] { return client.viewableWindows().size() > windowsBefore; }, 30))
        << "the token's arrow opened no menu";
    expressionPause(400);
    shoot("expression-tokens-6-operation-menu.png");
    client.tap("Down");
    client.tap("Down");
    client.tap("Return");
    EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, tokenWell) != namedBefore; }, 30))
        << "choosing another operation did not rename the palette's token";
    expressionPause(400);
    shoot("expression-tokens-7-operation-chosen.png");
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    if (!shots) fs::remove_all(home);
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
    std::optional<Frame> report = waitForSampleWindow(client);
    ASSERT_TRUE(report) << "no document window or menu bar appeared";
    expressionPause(1000);

    client.tapWith("Control_L", "2");
    std::optional<Frame> palette;
    ASSERT_TRUE(waitFor([&] { return (palette = expressionWindowSized(client, 250, 300, 400, 500)).has_value(); }, 20))
        << "Window > Merge Tokens showed no palette";
    ASSERT_TRUE(waitFor([&] { return expressionColours(client, palette->x + 10, palette->y + 10, 32) > 4; }, 30))
        << "no source buttons on the palette";
    expressionPause(500);
    const int expressionButton = expressionPageButton(client, *palette);
    ASSERT_GE(expressionButton, 0) << "no button shows the Expression Tokens picture";
    auto showPage = [&](int button) {
        const std::uint64_t before = pictureFingerprint(client, *palette);
        client.moveTo(palette->x + 52 * button + 26, palette->y + 26);
        client.click();
        return waitFor([&] { return pictureFingerprint(client, *palette) != before; }, 30);
    };
    ASSERT_TRUE(showPage(expressionButton)) << "the Expression Tokens button showed nothing else";
    expressionPause(500);
    const Frame tokenWell{palette->x + 10, palette->y + 52 + 62, 236, 18};
    client.moveTo(palette->x + 60, palette->y + 52 + 106);
    client.click();
    std::optional<Frame> builder;
    ASSERT_TRUE(waitFor([&] { return (builder = expressionWindowSized(client, 580, 640, 350, 450)).has_value(); }, 30))
        << "Edit Expression… opened no builder";
    expressionPause(600);
    shoot("expression-leaf-1-builder.png");

    // The Document page (the first button); its rows sorted by name, the
    // page count the seventh (after the print date, "Date").
    ASSERT_TRUE(showPage(0)) << "the Document button showed nothing else";
    expressionPause(500);
    const int countRowX = palette->x + 80, countRowY = palette->y + 81 + 17 * 6 + 8;
    const int firstRowY = builder->y + 27, rowPitch = 22;
    for (int leaf : {2, 3}) {
        const std::uint64_t treeBefore = pictureFingerprint(client, *builder);
        expressionDrag(client, countRowX, countRowY, builder->x + 60, firstRowY + leaf * rowPitch);
        EXPECT_TRUE(waitFor([&] { return pictureFingerprint(client, *builder) != treeBefore; }, 30))
            << "the page count did not land on leaf " << leaf;
        expressionPause(600);
    }
    ASSERT_TRUE(showPage(expressionButton)) << "the Expression Tokens page did not come back";
    expressionPause(600);
    shoot("expression-leaf-2-token.png");

    // Onto the heading, the text box above the report's table.
    expressionDrag(client, tokenWell.x + 60, tokenWell.y + 9, report->x + headingSpot.x, report->y + headingSpot.y);
    expressionPause(1200);
    shoot("expression-leaf-3-in-the-heading.png");
    std::optional<fs::path> pdf = expressionMergePrint(client, home);
    ASSERT_TRUE(pdf) << "Merge Print wrote no PDF";
    std::string all;
    for (const auto& line : testsupport::pdfPageLines(pdf->string(), 1)) all += line + "\n";
    EXPECT_NE(all.find("0.02"), std::string::npos) << "the heading does not print (1 + 1) / 100:\n" << all;
    EXPECT_EQ(all.find("Orders per customer"), std::string::npos) << "the token did not take the heading's place";
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value());
    if (!shots) fs::remove_all(home);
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
    std::optional<published_views::Window> palette = views.waitForWindow("Merge Tokens");
    ASSERT_TRUE(palette) << "Window > Merge Tokens showed no palette";
    const Frame p = palette->frame;
    ASSERT_TRUE(waitFor([&] { return expressionColours(client, p.x + 10, p.y + 10, 32) > 4; }, 30))
        << "no source buttons on the palette";
    pauseFor(500);
    const int expressionButton = expressionPageButton(client, p);
    ASSERT_GE(expressionButton, 0) << "no button shows the Expression Tokens picture";
    client.moveTo(p.x + 52 * expressionButton + 26, p.y + 26);
    client.click();
    std::optional<Frame> edit = views.waitForControl("Merge Tokens", "showBuilderWindow:");
    ASSERT_TRUE(edit) << "the Expression Tokens page shows no Edit Expression… button";
    published_views::clickIn(client, *edit);
    std::optional<published_views::Window> builder = views.waitForWindow("Expression Builder");
    ASSERT_TRUE(builder) << "Edit Expression… opened no builder";
    pauseFor(500);
    builder = views.window("Expression Builder");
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
    if (!shots) fs::remove_all(home);
}

} // namespace
