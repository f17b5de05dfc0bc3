// Find in the real program on a private X server, as a person does it:
// Edit > Find (Control-F) opens the find panel with the keyboard in its Find
// field; a word typed and Return (Next) find the word in a text box, on the
// page shown or a later one, which is then edited with the word selected.
#include "ProgramOnDisplay.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"
#include "appkit/AttributedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace ns;

namespace {

constexpr int findScreenWidth = 1280, findScreenHeight = 800;

// The text selection's colour, as the field editor fills it behind selected text.
bool selectionColoured(std::uint32_t p) {
    auto near = [](unsigned value, unsigned wanted) { return value + 8 >= wanted && value <= wanted + 8; };
    return near((p >> 16) & 0xFF, 181) && near((p >> 8) & 0xFF, 213) && near(p & 0xFF, 255);
}

// The pixels of `window` in the selection's colour.
int selectionColouredPixels(xvfb::Client& client, const Frame& window) {
    xvfb::Client::Picture picture = client.picture(window.x, window.y, window.width, window.height);
    return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(), selectionColoured));
}

// Edit > Find, Control standing for Command, typed once the document window
// `document` has the keyboard (the program may still be opening the
// document), the pointer over its page: whether the find panel showed.
bool openFindPanel(xvfb::Client& client, const Program& program, const std::string& document, const Frame& page) {
    const auto [x, y] = published_views::middle(page);
    client.moveTo(x, y);
    if (!program.views().waitForKeyWindow(document)) return false;
    client.tapWith("Control_L", "f");
    client.sync();
    return program.views().waitForWindow("Find").has_value();
}

// Whether the find panel has the display's keyboard, within 10 seconds.
bool findPanelHasTheKeyboard(xvfb::Client& client) {
    return xvfb::waitFor(
        [&] {
            std::optional<xvfb::Client::Titled> focused = client.focusedTitledWindow();
            return focused && focused->title == "Find";
        },
        10);
}

// The text the page's editor holds once it holds `text` (a found word is
// selected in its box being edited), within 15 seconds.
bool pageEditorHolds(const Program& program, const std::string& document, const std::string& text) {
    return program.views().waitUntil(
        [&](const std::vector<published_views::Window>&) {
            std::optional<published_views::Control> editor = program.views().control(document, "ZNRMergeTokenTextEditView");
            return editor && editor->value == text;
        },
        15);
}

void typeKeys(xvfb::Client& client, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        client.tap(key);
    client.sync();
}

} // namespace

TEST(FindOnTheDisplay, AWordTypedIntoTheFindPanelIsFoundAndSelectedInItsTextBox) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(findScreenWidth, findScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-find-");
    auto documentPath = home / "Letters.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ZNRPage* page = document->firstPage();
        const char* texts[] = {"Quarterly figures by region", "Dear reader, the harvest came early"};
        float top = 90;
        for (const char* text : texts) {
            Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
            box->setBounds({{90, top}, {300, 40}});
            box->setAttributedString(AttributedString::with(text).get());
            page->addGraphic(box.get());
            top += 80;
        }
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({documentPath.string()})));
    const std::optional<published_views::Window> window = program.views().waitForWindow("Letters.qvdoc", 60);
    const std::optional<Frame> page = program.views().waitForControl("Letters.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(window && page) << "no document window appeared";
    auto selectedPixels = [&] { return selectionColouredPixels(client, window->frame); };
    const int before = selectedPixels();

    ASSERT_TRUE(openFindPanel(client, program, "Letters.qvdoc", *page)) << "no find panel";
    // The Find field is the panel's text field that finds (Return there is Next); a click in it also works.
    std::optional<Frame> field;
    ASSERT_TRUE(program.views().waitUntil([&](const std::vector<published_views::Window>&) {
        for (const published_views::Control& c : program.views().controlsNamed("Find", "findNext:"))
            if (c.className.find("TextField") != std::string::npos) return (field = c.frame).has_value();
        return false;
    })) << "the find panel shows no Find field";
    published_views::clickIn(client, *field);
    ASSERT_TRUE(findPanelHasTheKeyboard(client)) << "a click in the Find field left the keyboard elsewhere";
    typeKeys(client, {"h", "a", "r", "v", "e", "s", "t", "Return"});

    EXPECT_TRUE(pageEditorHolds(program, "Letters.qvdoc", "Dear reader, the harvest came early"))
        << "the text box holding the word is not being edited";
    int found = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (found = selectedPixels()) > before + 150; }, 15))
        << "no word shows selected (" << found << " selection pixels)";
    std::string shot = std::getenv("QUIVERA_FIND_SHOT") ? std::getenv("QUIVERA_FIND_SHOT")
                                                        : (home / "find-word.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    program.endAndRemove(home);
}

// Command-F leaves the keyboard in the Find field: the word typed at once
// and Return find it on the second page, which comes into view with the
// word selected, though the first page (shown, with a rectangle selected
// in it) has no text.
TEST(FindOnTheDisplay, AWordTypedAtOnceIsFoundOnTheNextPageAndShown) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(findScreenWidth, findScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-find-pages-");
    auto documentPath = home / "Two Pages.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        document->addPage();
        Ref<ZNRRectangle> rectangle = make<ZNRRectangle>();
        rectangle->setBounds({{90, 600}, {200, 100}});
        rectangle->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedWhite(0.6, 1).get())});
        document->firstPage()->addGraphic(rectangle.get());
        document->firstPage()->setSelectedGraphic(rectangle.get());
        Ref<ZNRParagraphText> box = make<ZNRParagraphText>();
        box->setBounds({{90, 500}, {300, 40}});
        box->setAttributedString(AttributedString::with("Dear reader, the harvest came early").get());
        document->pages()[1]->addGraphic(box.get());
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({documentPath.string()})));
    const std::optional<published_views::Window> window = program.views().waitForWindow("Two Pages.qvdoc", 60);
    const std::optional<Frame> page = program.views().waitForControl("Two Pages.qvdoc", "ZNRPageEditorView", 60);
    ASSERT_TRUE(window && page) << "no document window appeared";
    auto selectedPixels = [&] { return selectionColouredPixels(client, window->frame); };
    const int before = selectedPixels();

    ASSERT_TRUE(openFindPanel(client, program, "Two Pages.qvdoc", *page)) << "no find panel";
    // No click: the panel took the keyboard as it opened.
    ASSERT_TRUE(findPanelHasTheKeyboard(client)) << "Control-F left the keyboard elsewhere than in the find panel";
    typeKeys(client, {"h", "a", "r", "v", "e", "s", "t", "Return"});

    EXPECT_TRUE(pageEditorHolds(program, "Two Pages.qvdoc", "Dear reader, the harvest came early"))
        << "the text box holding the word on the second page is not being edited";
    int found = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (found = selectedPixels()) > before + 150; }, 15))
        << "no word shows selected (" << found << " selection pixels)";
    std::string shot = std::getenv("QUIVERA_FIND_PAGES_SHOT") ? std::getenv("QUIVERA_FIND_PAGES_SHOT")
                                                              : (home / "find-next-page.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;
    program.endAndRemove(home);
}
