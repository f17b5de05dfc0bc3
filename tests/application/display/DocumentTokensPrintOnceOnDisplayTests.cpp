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
#include "appkit/AttributedString.h"
#include "appkit/Color.h"

#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xvfb::waitFor;

// The fill written by writeTokensLetter and the colour searched for by tokensLetterBox: 0x66, 0x99
// and 0xE6 are the same three parts given there as fractions of 255. Change both together, or the
// box is no longer found on the screen.
constexpr std::uint32_t tokensLetterBoxBlue = 0x6699E6;

// A one-page document holding a light blue text box that says `text`.
bool writeTokensLetter(const fs::path& path, const char* text = "File:") {
    // A new document already has one page, so the box goes on that page and none is added.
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

// The text being edited in the window titled `document`, or nothing when no text is being edited there.
std::optional<std::string> editedText(const published_views::Views& views, const std::string& document) {
    // The text editor is looked up by its class name among the window's published controls. Its
    // absence is how the tests tell that editing has ended.
    if (std::optional<published_views::Control> editor = views.control(document, "ZNRMergeTokenTextEditView"))
        return editor->value;
    return std::nullopt;
}

// Waits until the text edited in `document` satisfies `holds`.
bool waitForEditedText(const published_views::Views& views, const std::string& document,
                       const std::function<bool(const std::string&)>& holds) {
    // The windows handed to the callback are ignored, as editedText asks `views` itself. While no
    // editor is there the condition counts as unmet, so `holds` is only called with a real text.
    return views.waitUntil([&](const std::vector<published_views::Window>&) {
        std::optional<std::string> text = editedText(views, document);
        return text && holds(*text);
    });
}

// The two clicks follow each other with no pause and no movement between them, so that they are
// taken as one double-click.
void doubleClickIn(xvfb::Client& client, const Frame& frame) {
    auto [x, y] = published_views::middle(frame);
    client.moveTo(x, y);
    client.click();
    client.click();
    client.sync();
}

// The light blue box on the window: its bounds on the screen.
std::optional<Frame> tokensLetterBox(xvfb::Client& client, const Frame& window) {
    xvfb::Client::Picture page = client.picture(window.x, window.y, window.width, window.height);
    // The bounds start inside out, so the first matching pixel sets all four. With no match, right
    // - left is far below zero and the width test below turns it into nothing.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (int y = page.y; y < page.y + page.height; ++y)
        for (int x = page.x; x < page.x + page.width; ++x)
            if (xvfb::near(page.at(x, y), tokensLetterBoxBlue, 10)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A blue patch under 100 pixels across is not taken for the box, so a few stray pixels of a
    // similar colour, or a box not yet drawn, keep the caller waiting.
    if (right - left < 100) return std::nullopt;
    return Frame{left, top, right - left, bottom - top};
}

// Counts matches that do not overlap, since the search goes on after the end of each one: "<<<<"
// holds "<<" twice. `word` must not be empty, because the search moves on by its length.
int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// Two runs of the program share one X server and one home. The first edits and saves the letter,
// the second opens it and prints, so the PDF can only show what the saved file kept.
TEST(DocumentTokensOnTheDisplay, TokensDoubleClickedOnThePalettePrintTheirValueOnceAfterReopening) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(screenWidth, screenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    const fs::path home = freshHome("document-tokens-print-once-");
    const fs::path letter = home / "Letter.qvdoc";
    ASSERT_TRUE(writeTokensLetter(letter));
    // The environment variable, when set, is the whole path of the picture; otherwise the picture
    // goes into the test's home under `name`. A screenshot that fails is reported but does not
    // stop the test.
    auto shot = [&](const char* variable, const char* name) {
        const char* given = std::getenv(variable);
        EXPECT_TRUE(client.saveScreenshot(given ? given : (home / name).string(), &error)) << error;
    };
    {
        // The program lives in this block, so it is gone before the second one starts on the same
        // document.
        Program program;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
        const published_views::Views& views = program.views();
        std::optional<Frame> window = waitForSampleWindow(client);
        ASSERT_TRUE(window) << "no document window appeared";
        std::optional<Frame> box;
        // The window can be on the screen before its page is drawn, so the box is looked for until
        // it shows. Its place is used later for the double-click and for the click beside it.
        ASSERT_TRUE(waitFor([&] { return (box = tokensLetterBox(client, *window)).has_value(); }, 30));

        // Window > Merge Tokens (Command-2, typed with Control): its first page is the Document's.
        client.moveTo(window->x + window->width / 2, window->y + 40);
        client.tapWith("Control_L", "2");
        auto tokenRow = [&](const std::string& name) {
            return views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", name);
        };
        std::optional<Frame> fileName = tokenRow("Document File Name");
        ASSERT_TRUE(fileName) << "Window > Merge Tokens showed no Document page";
        std::optional<Frame> pageNumber = tokenRow("Page Number");
        ASSERT_TRUE(pageNumber) << "the Document page offers the page number";

        // A double-click edits the box; Command-Down (typed with Control)
        // puts the insertion point at the end, after "File:".
        doubleClickIn(client, *box);
        // Waiting for the box's own text shows that the editor is open before any key is sent;
        // keys typed earlier could go elsewhere.
        ASSERT_TRUE(waitForEditedText(views, "Letter.qvdoc", [](const std::string& t) { return t == "File:"; }))
            << "a double-click did not edit the box";
        client.tapWith("Control_L", "Down");
        // This space separates the text from the token, which is why the next check expects "File:
        // <<Document File Name>>" with a space after the colon.
        client.tap("space");
        // A token double-clicked on the palette goes in where the text is being typed.
        doubleClickIn(client, *fileName);
        ASSERT_TRUE(waitForEditedText(views, "Letter.qvdoc",
                                      [](const std::string& t) { return t == "File: <<Document File Name>>"; }))
            << "the double-clicked token did not go into the text: " << editedText(views, "Letter.qvdoc").value_or("");
        // The keyboard stayed with the document: Return starts a new line there.
        client.tap("Return");
        client.typeText("Page ");
        // The token must land right after the typed "Page ". The check below looks only at the end
        // of the text, and has a space where Return was typed.
        doubleClickIn(client, *pageNumber);
        ASSERT_TRUE(waitForEditedText(views, "Letter.qvdoc",
                                      [](const std::string& t) { return t.ends_with(" Page <<Page Number>>"); }))
            << "the page number did not follow the typed line: " << editedText(views, "Letter.qvdoc").value_or("");
        // Nothing is clicked between the token and this typing, so the words reach the text only
        // if the document still has the keyboard after a double-click in the palette.
        client.typeText(" Thanks");
        ASSERT_TRUE(waitForEditedText(views, "Letter.qvdoc", [](const std::string& t) { return t.ends_with(" Thanks"); }))
            << "the typing after the token stayed in the palette: " << editedText(views, "Letter.qvdoc").value_or("");
        shot("QUIVERA_DOCUMENT_TOKENS_TYPED_SHOT", "document-tokens-typed.png");
        // A click on the page outside the box ends the editing; Command-S saves.
        client.moveTo(window->x + window->width / 2, box->y + box->height + 60);
        client.click();
        ASSERT_TRUE(views.waitUntil([&](const auto&) { return !editedText(views, "Letter.qvdoc"); }))
            << "a click beside the box did not end its editing";
        shot("QUIVERA_DOCUMENT_TOKENS_PAGE_SHOT", "document-tokens-page.png");
        // The document is a folder, and the file inside it is what a save rewrites. Its time is
        // read before the keys are sent; read afterwards, it might already be the new one and the
        // wait would never see a change.
        const auto savedBefore = fs::last_write_time(letter / "Contents.archive");
        client.tapWith("Control_L", "s");
        EXPECT_TRUE(waitFor([&] { return fs::last_write_time(letter / "Contents.archive") != savedBefore; }, 20))
            << "Command-S did not save";
        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    {
        // Opened again, merge printed.
        Program program;
        // The same home and the same letter as in the first run, now as saved.
        ASSERT_TRUE(program.start(server.name(), home, quietStart({letter.string()})));
        std::optional<Frame> window = waitForSampleWindow(client);
        ASSERT_TRUE(window) << "the saved document did not open";
        // Only the drawing matters here. The box's place is not kept, as nothing in this run
        // clicks on it.
        ASSERT_TRUE(waitFor([&] { return tokensLetterBox(client, *window).has_value(); }, 30));
        shot("QUIVERA_DOCUMENT_TOKENS_REOPENED_SHOT", "document-tokens-reopened.png");
        ASSERT_TRUE(chooseMergePrint(client, program.views(), "letter")) << "File > Merge Print... showed no save sheet";
        std::optional<fs::path> pdf;
        // The PDF is written some time after the sheet is answered, so the folder is searched
        // again and again, for up to 60 seconds.
        ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60))
            << "Merge Print wrote no PDF";
        const std::string text = testsupport::pdfPageText(pdf->string(), 1, false);
        // The box should read "File: Letter.qvdoc" and below it "Page 1 Thanks". A count of 0
        // means that a token printed no value, and a count of 2 that it printed twice.
        EXPECT_EQ(occurrences(text, "Letter.qvdoc"), 1) << text;
        EXPECT_EQ(occurrences(text, "Page 1 Thanks"), 1) << text;
        // Tokens stand in the text as <<name>>, so any "<<" left on the page is a token printed by
        // its name instead of its value.
        EXPECT_EQ(occurrences(text, "<<"), 0) << "no template printed: " << text;
        EXPECT_LT(text.find("Letter.qvdoc"), text.find("Page 1")) << "the second line after the first";
        EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    }
    // A failed ASSERT leaves the test before this line, so the home stays behind with its document
    // and screenshots. The variable keeps it after a full run too.
    if (!std::getenv("QUIVERA_KEEP_DOCUMENT_TOKENS_HOME")) fs::remove_all(home);
}

// One run of the program does it all, without saving: the merge print works from the document as
// it stands open, with the new token and the edited text in it.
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
    const published_views::Views& views = program.views();
    std::optional<Frame> window = waitForSampleWindow(client);
    ASSERT_TRUE(window) << "no document window appeared";
    std::optional<Frame> box;
    ASSERT_TRUE(waitFor([&] { return (box = tokensLetterBox(client, *window)).has_value(); }, 30));
    client.moveTo(window->x + window->width / 2, window->y + 40);
    client.tapWith("Control_L", "2");
    // The User Defined page: + at its foot adds an item, named and valued in the fields above it.
    std::optional<Frame> userPage = views.waitForPart("Merge Tokens", "chooseMergeTokenSource:", "User Defined Tokens");
    ASSERT_TRUE(userPage) << "Window > Merge Tokens showed no User Defined page";
    published_views::clickIn(client, *userPage);
    std::optional<Frame> add = views.waitForControl("Merge Tokens", "addUserMergeItem:");
    ASSERT_TRUE(add) << "the User Defined page did not show";
    published_views::clickIn(client, *add);
    // A missing field reads as an empty string, so the wait for "Hello" below goes on instead of
    // reading a control that is not there.
    auto fieldValue = [&](const std::string& action) {
        std::optional<published_views::Control> field = views.control("Merge Tokens", action);
        return field ? field->value : std::string();
    };
    // The name and value fields are used only after the list has a row, so that the typing goes to
    // the new item.
    ASSERT_TRUE(views.waitUntil([&](const auto&) {
        std::optional<published_views::Control> items = views.control("Merge Tokens", "QVMergeTokenMatrix");
        return items && !items->parts.empty();
    })) << "+ added no item";
    // Named "Greeting" (Return commits the name), valued "Hello" (Tab commits the value).
    std::optional<Frame> nameField = views.waitForControl("Merge Tokens", "setMergeItemName:");
    ASSERT_TRUE(nameField);
    published_views::clickIn(client, *nameField);
    // Selects whatever the field holds, so that the typing replaces it instead of adding to it.
    client.tapWith("Control_L", "a");
    client.typeText("Greeting");
    client.tap("Return");
    // The row is looked for by its new name, which shows that the list took the name and not
    // merely that the field holds it.
    std::optional<Frame> greeting = views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", "Greeting");
    ASSERT_TRUE(greeting) << "the new item did not take its name";
    std::optional<Frame> valueField = views.waitForControl("Merge Tokens", "setMergeItemDefaultValue:");
    ASSERT_TRUE(valueField);
    published_views::clickIn(client, *valueField);
    client.tapWith("Control_L", "a");
    client.typeText("Hello");
    client.tap("Tab");
    // The value is read back from the field before moving on to the document, since it is this
    // value that the print must show in place of the token.
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return fieldValue("setMergeItemDefaultValue:") == "Hello"; }))
        << "the item's value field says \"" << fieldValue("setMergeItemDefaultValue:") << "\"";
    shot("QUIVERA_USER_TOKEN_MADE_SHOT", "user-token-made.png");

    // The box edited, the item double-clicked in, the text typed on.
    doubleClickIn(client, *box);
    ASSERT_TRUE(waitForEditedText(views, "Greeting.qvdoc", [](const std::string& t) { return t == "Dear"; }))
        << "a double-click did not edit the box";
    // Moves to the end of the text, so that the space and the token follow "Dear" and give "Dear
    // <<Greeting>>".
    client.tapWith("Control_L", "Down");
    client.tap("space");
    // The row is looked up afresh, so the double-click goes to where it is now and not to where it
    // was before the value was entered.
    greeting = views.waitForPart("Merge Tokens", "QVMergeTokenMatrix", "Greeting");
    ASSERT_TRUE(greeting);
    doubleClickIn(client, *greeting);
    ASSERT_TRUE(waitForEditedText(views, "Greeting.qvdoc",
                                  [](const std::string& t) { return t == "Dear <<Greeting>>"; }))
        << "the double-clicked item did not go into the text: " << editedText(views, "Greeting.qvdoc").value_or("");
    client.typeText(" and welcome");
    ASSERT_TRUE(waitForEditedText(views, "Greeting.qvdoc",
                                  [](const std::string& t) { return t.ends_with(" and welcome"); }));
    shot("QUIVERA_USER_TOKEN_TYPED_SHOT", "user-token-typed.png");
    client.moveTo(window->x + window->width / 2, box->y + box->height + 60);
    client.click();
    ASSERT_TRUE(views.waitUntil([&](const auto&) { return !editedText(views, "Greeting.qvdoc"); }))
        << "a click beside the box did not end its editing";

    ASSERT_TRUE(chooseMergePrint(client, views, "greeting")) << "File > Merge Print... showed no save sheet";
    std::optional<fs::path> pdf;
    ASSERT_TRUE(waitFor([&] { return (pdf = firstWholePdfUnder(home)).has_value(); }, 60)) << "Merge Print wrote no PDF";
    // With "Hello" for the token, "Dear <<Greeting>> and welcome" becomes "Dear Hello and
    // welcome". The first count finds a value printed a second time anywhere on the page, the
    // second checks that it stands in its place in the sentence.
    const std::string text = testsupport::pdfPageText(pdf->string(), 1, false);
    EXPECT_EQ(occurrences(text, "Hello"), 1) << text;
    EXPECT_EQ(occurrences(text, "Dear Hello and welcome"), 1) << text;
    EXPECT_TRUE(program.quitWithoutSaving(client).has_value()) << "the program did not quit";
    // The program object is still alive here, unlike at the end of the test above, so the folder
    // is removed through it.
    if (!std::getenv("QUIVERA_KEEP_USER_TOKENS_PRINT_HOME")) program.endAndRemove(home);
}

} // namespace
