// User and document tokens walked as a person does on a private X server: a text box
// edited by a double-click, a line typed after Return, Window > Merge Tokens,
// tokens double-clicked on its Document page, the text typed on after them
// without a click back in the document, the document saved and opened
// again, and File > Merge Print... to a PDF whose text holds each token's
// value once. A token of the user's own, added and given a value on the
// palette's User Defined page, prints that value once too.
#include "ProgramOnDisplay.h"
#include "SampleDocumentOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "appkit/AttributedString.h"
#include "appkit/Color.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

constexpr std::uint32_t tokensLetterBoxBlue = 0x6699E6;

// A one-page document holding a light blue text box that says `text`.
bool writeTokensLetter(const fs::path& path, const char* text = "File:") {
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ns::Ref<ZNRRectangle> box = ns::make<ZNRRectangle>();
    box->setBounds(ns::Rect{{72, 500}, {400, 160}});
    box->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
        ns::Color::colorWithCalibratedRed(0x66 / 255.0, 0x99 / 255.0, 0xE6 / 255.0, 1).get())});
    box->setAttributedString(ns::AttributedString::with(text).get());
    document->pages().front()->addGraphic(box.get());
    std::string error;
    return ZNRDocumentPackage::write(document.get(), path.string(), &error);
}

// Where the Document page lists a token: its tokens sorted by name, as the page sorts them.
int documentPageRowOf(const std::string& displayName) {
    using T = ZNRDocumentMergeToken;
    std::vector<std::string> names;
    for (auto make : {&T::documentFullPathMergeToken, &T::documentDirectoryMergeToken, &T::documentFileNameMergeToken,
                      &T::documentIconMergeToken, &T::documentDisplayNameMergeToken,
                      &T::documentMofificationDateMergeToken, &T::documentModificationTimeMergeToken,
                      &T::documentOwnerNameMergeToken, &T::documentOwnerFullNameMergeToken,
                      &T::documentDescriptionMergeToken, &T::documentPageCountMergeToken,
                      &T::documentScaleMergeToken, &T::pageNumberMergeToken, &T::numberOfPagesMergeToken,
                      &T::printDateMergeToken, &T::printTimeMergeToken})
        names.push_back(make()->displayName());
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    auto at = std::find(names.begin(), names.end(), displayName);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

// The light blue box on the window: its bounds on the screen.
std::optional<Frame> tokensLetterBox(xvfb::Client& client, const Frame& window) {
    xvfb::Client::Picture page = client.picture(window.x, window.y, window.width, window.height);
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (int y = page.y; y < page.y + page.height; ++y)
        for (int x = page.x; x < page.x + page.width; ++x)
            if (xvfb::near(page.at(x, y), tokensLetterBoxBlue, 10)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right - left < 100) return std::nullopt;
    return Frame{left, top, right - left, bottom - top};
}

int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// Pixels in a rectangle that differ from white by more than a shade.
int tokensInkIn(xvfb::Client& client, int x, int y, int width, int height) {
    xvfb::Client::Picture picture = client.picture(x, y, width, height);
    int ink = 0;
    for (std::uint32_t pixel : picture.pixels)
        if (!xvfb::near(pixel, 0xFFFFFF, 24)) ++ink;
    return ink;
}

void typeWords(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ')
            client.tap("space");
        else if (c >= 'A' && c <= 'Z')
            client.tapWith("Shift_L", std::string(1, c));
        else
            client.tap(std::string(1, c));
    }
    client.sync();
}

TEST(DocumentTokensOnTheDisplay, TokensDoubleClickedOnThePalettePrintTheirValueOnceAfterReopening) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const fs::path home = freshHome("document-tokens-print-once-");
    const fs::path letter = home / "Letter.qvdoc";
    ASSERT_TRUE(writeTokensLetter(letter));
    auto shot = [&](const char* variable, const char* name) {
        const char* given = std::getenv(variable);
        EXPECT_TRUE(client.saveScreenshot(given ? given : (home / name).string(), &error)) << error;
    };
    const int fileNameRow = documentPageRowOf("Document File Name");
    const int pageNumberRow = documentPageRowOf("Page Number");
    ASSERT_GE(fileNameRow, 0);
    ASSERT_GE(pageNumberRow, 0) << "the Document page offers the page number";
    {
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
        std::optional<Frame> window = waitForSampleWindow(client);
        ASSERT_TRUE(window) << "no document window appeared";
        std::optional<Frame> box;
        ASSERT_TRUE(waitFor([&] { return (box = tokensLetterBox(client, *window)).has_value(); }, 30));

        // Window > Merge Tokens (Command-2, typed with Control): its first page is the Document's.
        client.moveTo(window->x + window->width / 2, window->y + 40);
        client.tapWith("Control_L", "2");
        std::optional<Frame> palette;
        ASSERT_TRUE(waitFor(
            [&] {
                return (palette = windowTitled(client, [](const std::string& t) { return t == "Merge Tokens"; }))
                    .has_value();
            },
            20))
            << "Window > Merge Tokens showed no palette";
        pauseFor(600);
        palette = windowTitled(client, [](const std::string& t) { return t == "Merge Tokens"; });
        ASSERT_TRUE(palette);
        // The palette's content: 400 points under its title bar; the source
        // buttons (52 points) on top, then the page's browser with its
        // 21-point title, 17 points a row.
        const int contentTop = palette->y + palette->height - 400;
        client.moveTo(palette->x + 26, contentTop + 26);
        client.click();
        pauseFor(500);
        auto rowY = [&](int row) { return contentTop + 81 + 17 * row + 8; };

        // A double-click edits the box; Command-Down (typed with Control)
        // puts the insertion point at the end, after "File:".
        client.moveTo(box->x + box->width / 2, box->y + box->height / 2);
        client.click();
        client.click();
        pauseFor(800);
        client.tapWith("Control_L", "Down");
        client.tap("space");
        // A token double-clicked on the palette goes in where the text is being typed.
        client.moveTo(palette->x + 80, rowY(fileNameRow));
        client.click();
        client.click();
        pauseFor(600);
        // The keyboard stayed with the document: Return starts a new line there.
        client.tap("Return");
        typeWords(client, "Page ");
        client.moveTo(palette->x + 80, rowY(pageNumberRow));
        client.click();
        client.click();
        pauseFor(600);
        typeWords(client, " Thanks");
        pauseFor(400);
        shot("QUIVERA_DOCUMENT_TOKENS_TYPED_SHOT", "document-tokens-typed.png");
        // A click on the page outside the box ends the editing; Command-S saves.
        client.moveTo(window->x + window->width / 2, box->y + box->height + 60);
        client.click();
        pauseFor(500);
        shot("QUIVERA_DOCUMENT_TOKENS_PAGE_SHOT", "document-tokens-page.png");
        const auto savedBefore = fs::last_write_time(letter / "Contents.archive");
        client.tapWith("Control_L", "s");
        EXPECT_TRUE(waitFor([&] { return fs::last_write_time(letter / "Contents.archive") != savedBefore; }, 20))
            << "Command-S did not save";
        pauseFor(500);
        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    {
        // Opened again, merge printed.
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
        std::optional<Frame> window = waitForSampleWindow(client);
        ASSERT_TRUE(window) << "the saved document did not open";
        pauseFor(800);
        shot("QUIVERA_DOCUMENT_TOKENS_REOPENED_SHOT", "document-tokens-reopened.png");
        ASSERT_TRUE(chooseMergePrint(client, "letter")) << "File > Merge Print... showed no save sheet";
        std::optional<fs::path> pdf;
        ASSERT_TRUE(waitFor([&] { return (pdf = firstPdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
        pauseFor(500);
        const std::string text = testsupport::pdfPageText(pdf->string(), 1, false);
        EXPECT_EQ(occurrences(text, "Letter.qvdoc"), 1) << text;
        EXPECT_EQ(occurrences(text, "Page 1 Thanks"), 1) << text;
        EXPECT_EQ(occurrences(text, "<<"), 0) << "no template printed: " << text;
        EXPECT_LT(text.find("Letter.qvdoc"), text.find("Page 1")) << "the second line after the first";
        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    if (!std::getenv("QUIVERA_KEEP_DOCUMENT_TOKENS_HOME")) fs::remove_all(home);
}

TEST(UserTokensOnTheDisplay, AUserTokenMadeAndInsertedOnThePalettePrintsItsValueOnce) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const fs::path home = freshHome("user-tokens-print-once-");
    const fs::path letter = home / "Greeting.qvdoc";
    ASSERT_TRUE(writeTokensLetter(letter, "Dear"));
    auto shot = [&](const char* variable, const char* name) {
        const char* given = std::getenv(variable);
        EXPECT_TRUE(client.saveScreenshot(given ? given : (home / name).string(), &error)) << error;
    };
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
    std::optional<Frame> window = waitForSampleWindow(client);
    ASSERT_TRUE(window) << "no document window appeared";
    std::optional<Frame> box;
    ASSERT_TRUE(waitFor([&] { return (box = tokensLetterBox(client, *window)).has_value(); }, 30));
    client.moveTo(window->x + window->width / 2, window->y + 40);
    client.tapWith("Control_L", "2");
    std::optional<Frame> palette;
    auto findPalette = [&] {
        return (palette = windowTitled(client, [](const std::string& t) { return t == "Merge Tokens"; })).has_value();
    };
    ASSERT_TRUE(waitFor(findPalette, 20)) << "Window > Merge Tokens showed no palette";
    pauseFor(600);
    ASSERT_TRUE(findPalette());
    // The palette's geometry as in the document road; the User Defined page
    // has + at its foot, the item's name field and its value field above.
    const int contentTop = palette->y + palette->height - 400;
    auto clickAt = [&](int x, int y) {
        client.moveTo(x, y);
        client.click();
        pauseFor(400);
    };
    auto rowInk = [&](int row) { return tokensInkIn(client, palette->x + 12, contentTop + 83 + 17 * row, 180, 10); };
    bool added = false;
    for (int column : {2, 3}) {
        clickAt(palette->x + 26 + 52 * column, contentTop + 26);
        pauseFor(400);
        if (rowInk(0) > 20) continue;  // a page that lists tokens already
        clickAt(palette->x + 18, contentTop + 343);
        if ((added = waitFor([&] { return rowInk(0) > 20; }, 3))) break;
    }
    ASSERT_TRUE(added) << "no User Defined page took an item from its + button";
    // Named "Greeting" (Return commits the name), valued "Hello" (Tab commits the value).
    clickAt(palette->x + 160, contentTop + 263);
    client.tapWith("Control_L", "a");
    typeWords(client, "Greeting");
    client.tap("Return");
    pauseFor(400);
    clickAt(palette->x + 160, contentTop + 317);
    client.tapWith("Control_L", "a");
    typeWords(client, "Hello");
    client.tap("Tab");
    pauseFor(400);
    shot("QUIVERA_USER_TOKEN_MADE_SHOT", "user-token-made.png");

    // The box edited, the item double-clicked in, the text typed on.
    client.moveTo(box->x + box->width / 2, box->y + box->height / 2);
    client.click();
    client.click();
    pauseFor(800);
    client.tapWith("Control_L", "Down");
    client.tap("space");
    client.moveTo(palette->x + 80, contentTop + 81 + 8);
    client.click();
    client.click();
    pauseFor(600);
    typeWords(client, " and welcome");
    pauseFor(400);
    shot("QUIVERA_USER_TOKEN_TYPED_SHOT", "user-token-typed.png");
    clickAt(window->x + window->width / 2, box->y + box->height + 60);

    ASSERT_TRUE(chooseMergePrint(client, "greeting")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstPdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    pauseFor(500);
    const std::string text = testsupport::pdfPageText(pdf->string(), 1, false);
    EXPECT_EQ(occurrences(text, "Hello"), 1) << text;
    EXPECT_EQ(occurrences(text, "Dear Hello and welcome"), 1) << text;
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    if (!std::getenv("QUIVERA_KEEP_USER_TOKENS_PRINT_HOME")) fs::remove_all(home);
}

} // namespace
