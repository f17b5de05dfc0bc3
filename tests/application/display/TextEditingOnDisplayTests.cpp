// Typing on a page in the real program on a private X server, as a person
// does it: the Text cell of the tool box and a click on the page open a text
// box, the keys typed show in it, a click elsewhere keeps them, and Undo
// takes them back.
#include "ProgramOnDisplay.h"
#include "ToolBoxByName.h"

#include "QuiveraUI/tools/QVParagraphTextTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

using namespace ns;

namespace {

constexpr int textScreenWidth = 1280, textScreenHeight = 800;

// The page's text editor: the document window's text view, added over the
// page while a box's text is edited and publishing what it holds.
constexpr const char* textEditor = "ZNRMergeTokenTextEditView";

bool darkTextPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

std::string shotPath(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* given = std::getenv(variable);
    return given ? std::string(given) : (home / name).string();
}

// The program on its own server (started by the test) with one document,
// filled by `fill`, its page found by name.
struct TextOnDisplay {
    xvfb::Server server;
    std::string error;
    std::optional<xvfb::Client> client;
    std::filesystem::path home, document;
    Program program;
    std::optional<Frame> page;

    void start(const char* prefix, const std::string& name, const std::function<void(ZNRDocument*)>& fill = {}) {
        client.emplace(server.name());
        ASSERT_TRUE(client->connected());
        home = freshHome(prefix);
        document = home / name;
        Ref<ZNRDocument> written = make<ZNRDocument>();
        if (fill) fill(written.get());
        ASSERT_TRUE(ZNRDocumentPackage::write(written.get(), document.string(), &error)) << error;
        ASSERT_TRUE(program.start(server.name(), home, quietStart({document.string()})));
        page = views().waitForControl(name, "ZNRPageEditorView", 60);
        ASSERT_TRUE(page) << "no page shows";
    }
    const published_views::Views& views() const { return program.views(); }
    // The Paragraph Text cell of the tool box, chosen.
    void chooseTextTool() {
        ASSERT_TRUE(showToolBox(*client, views(), *page)) << "no tool box";
        const std::string text =
            metaclassCast<QVTool>(QVParagraphTextTool::classObject())->toolDisplayName();
        ASSERT_TRUE(chooseToolCell(*client, views(), text)) << "the tool box's " << text << " cell was not chosen";
    }
    // Whether the page's text editor shows holding a text `wanted` accepts, within 10 seconds.
    bool editorHolds(const std::function<bool(const std::string&)>& wanted) const {
        return views().waitUntil(
            [&](const std::vector<published_views::Window>&) {
                std::optional<published_views::Control> editor = views().control(document.filename().string(), textEditor);
                return editor && wanted(editor->value);
            },
            10);
    }
    bool editorShows(const std::string& text) const {
        return editorHolds([&](const std::string& held) { return held == text; });
    }
    // Where the editor shows on the screen now: 5 pixels left of its box,
    // level with its top, its text's first line along its top.
    std::optional<Frame> editorFrame() const { return views().controlNamed(document.filename().string(), textEditor); }
    bool editorGone() const {
        return views().waitUntil(
            [&](const std::vector<published_views::Window>&) {
                return !views().control(document.filename().string(), textEditor);
            },
            10);
    }
    void clickAt(int x, int y) {
        client->moveTo(x, y);
        client->click();
        client->sync();
    }
};

} // namespace

TEST(TextEditingOnTheDisplay, TheTextCellAClickAndTypingMakeATextBoxThatUndoEmpties) {
    TextOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(textScreenWidth, textScreenHeight, &run.error), run.error);
    ASSERT_NO_FATAL_FAILURE(run.start("quivera-text-", "Empty.qvdoc"));
    xvfb::Client& client = *run.client;
    ASSERT_NO_FATAL_FAILURE(run.chooseTextTool());

    // A click makes a box, its text along the top, where the editor shows;
    // dark pixels in a band there, clear of the selection's handles, are letters.
    const int clickX = run.page->x + 120, clickY = run.page->y + 200;
    run.clickAt(clickX, clickY);
    // Keys typed before the editor is up would go to the page.
    ASSERT_TRUE(run.editorShows("")) << "the click made no text box to type in";
    const Frame editor = *run.editorFrame();
    auto letters = [&] {
        xvfb::Client::Picture picture = client.picture(editor.x + 10, editor.y, 72, 16);
        int count = 0;
        for (std::uint32_t p : picture.pixels)
            if (darkTextPixel(p)) ++count;
        return count;
    };
    const int blank = letters();
    client.typeText("Hello World");
    EXPECT_TRUE(run.editorShows("Hello World")) << "the keys typed did not reach the box's text";
    EXPECT_TRUE(xvfb::waitFor([&] { return letters() > blank + 40; }, 10)) << "the typed text does not show";
    // The last keys drawn too, for the picture.
    int shown = -1;
    xvfb::waitFor([&] { return std::exchange(shown, letters()) == shown; }, 5);
    std::string shot = std::getenv("QUIVERA_TEXT_EDITING_SHOT") ? std::getenv("QUIVERA_TEXT_EDITING_SHOT")
                                                               : (run.home / "text-editing.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &run.error)) << run.error;

    // A click elsewhere on the page ends the editing: the text stays.
    run.clickAt(run.page->x + 260, run.page->y + 380);
    EXPECT_TRUE(run.editorGone()) << "the click elsewhere did not end the editing";
    int typed = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (typed = letters()) > blank + 40; }, 10)) << "the text was lost (" << typed << ")";

    // Undo (Control stands for Command) takes the whole typing back.
    client.tapWith("Control_L", "z");
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return letters() <= blank + 5; }, 10)) << "undo left the text";
    run.program.endAndRemove(run.home);
}

TEST(TextEditingOnTheDisplay, TextTypedIntoAClickMadeBoxWrapsOnThePageAsInTheEditor) {
    TextOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(textScreenWidth, textScreenHeight, &run.error), run.error);
    ASSERT_NO_FATAL_FAILURE(run.start("quivera-text-wrap-", "Empty.qvdoc"));
    xvfb::Client& client = *run.client;
    ASSERT_NO_FATAL_FAILURE(run.chooseTextTool());

    // The box a click makes is 180 points wide and 48 high, its text along
    // the top, where the editor shows: the sentence takes two lines there.
    const int clickX = run.page->x + 120, clickY = run.page->y + 200;
    run.clickAt(clickX, clickY);
    ASSERT_TRUE(run.editorShows("")) << "the click made no text box to type in";
    const Frame editor = *run.editorFrame();
    const int boxLeft = editor.x + 5, boxTop = editor.y, boxRight = boxLeft + 180, boxBottom = boxTop + 48;
    auto letters = [&](int x, int y, int width, int height) {
        xvfb::Client::Picture picture = client.picture(x, y, width, height);
        int count = 0;
        for (std::uint32_t p : picture.pixels)
            if (darkTextPixel(p)) ++count;
        return count;
    };
    auto firstLine = [&] { return letters(boxLeft + 3, boxTop + 1, 150, 12); };
    auto secondLine = [&] { return letters(boxLeft, boxTop + 15, 60, 12); };
    auto pastTheBox = [&] { return letters(boxRight + 6, boxTop - 2, 120, 60); };
    const int blankSecond = secondLine(), blankPast = pastTheBox();
    const std::string sentence = "Hello from a new user of this program";
    client.typeText(sentence);
    EXPECT_TRUE(run.editorShows(sentence)) << "the keys typed did not reach the box's text";
    EXPECT_TRUE(xvfb::waitFor([&] { return secondLine() > blankSecond + 30; }, 10))
        << "the editor does not break the text at the box's width";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_TEXT_WRAP_EDITING_SHOT", run.home, "wrap-editing.png"), &run.error));

    // Editing ended, the page shows the text broken as the editor did.
    run.clickAt(run.page->x + 260, run.page->y + 420);
    EXPECT_TRUE(run.editorGone()) << "the click elsewhere did not end the editing";
    // The box's handles go with the editing: the selection ends with it.
    EXPECT_TRUE(xvfb::waitFor([&] { return letters(boxLeft - 3, boxBottom - 3, 6, 6) == 0; }, 10))
        << "the editing did not end";
    EXPECT_TRUE(xvfb::waitFor([&] { return firstLine() > 60 && secondLine() > blankSecond + 30; }, 10))
        << "the text no longer reaches its second line (" << secondLine() << ")";
    EXPECT_LE(pastTheBox(), blankPast + 2) << "the text runs past the box on one line";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_TEXT_WRAP_SHOT", run.home, "wrap-ended.png"), &run.error));
    run.program.endAndRemove(run.home);
}

namespace {

constexpr std::uint32_t shapeBlue = 0x3366CC;

// The blue fill's pixels in a rectangle of the screen.
int bluePixels(xvfb::Client& client, int x, int y, int width, int height) {
    xvfb::Client::Picture picture = client.picture(x, y, width, height);
    int count = 0;
    for (std::uint32_t p : picture.pixels)
        if (xvfb::near(p, shapeBlue, 8)) ++count;
    return count;
}

} // namespace

TEST(TextEditingOnTheDisplay, DoubleClickingAFilledShapeEditsItsTextOverAWholeFill) {
    TextOnDisplay run;
    XVFB_REQUIRE_SERVER_STARTED(run.server.start(textScreenWidth, textScreenHeight, &run.error), run.error);
    ASSERT_NO_FATAL_FAILURE(run.start("quivera-shape-text-", "Shapes.qvdoc", [](ZNRDocument* document) {
        Ref<ZNRRectangle> upright = make<ZNRRectangle>();
        upright->setBounds(Rect{{72, 560}, {200, 100}});
        upright->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        document->pageAtIndex(0)->addGraphic(upright.get());
        Ref<ZNRRectangle> turned = make<ZNRRectangle>();
        turned->setBounds(Rect{{340, 400}, {200, 100}});
        turned->setRotation(30);
        turned->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        document->pageAtIndex(0)->addGraphic(turned.get());
    }));
    xvfb::Client& client = *run.client;
    const std::filesystem::path& home = run.home;
    // The upright rectangle is the left of the two blue boxes on the page, the turned one the right.
    std::vector<xvfb::ColourBox> boxes;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            boxes = xvfb::colourBoxes(client, *run.page, shapeBlue);
            return boxes.size() == 2 && boxes[0].right - boxes[0].left > 150 && boxes[0].bottom - boxes[0].top > 70;
        },
        30))
        << "no two blue rectangles on the page";
    const xvfb::ColourBox box = boxes[0];
    const int width = box.right - box.left - 12, height = box.bottom - box.top - 12;
    auto fill = [&] { return bluePixels(client, box.left + 6, box.top + 6, width, height); };
    const int whole = fill();
    ASSERT_GT(whole, width * height * 9 / 10);
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_BEFORE_SHOT", home, "shape-before.png"), &run.error));

    // A double-click starts editing the text: the fill stays whole under the
    // editor's caret and selection, before any key is typed.
    client.moveTo((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    client.click();
    client.click();
    client.sync();
    ASSERT_TRUE(run.editorShows("")) << "the double-click did not start editing the rectangle's text";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_EDITING_SHOT", home, "shape-editing.png"), &run.error));
    EXPECT_GT(fill(), whole * 97 / 100) << "starting to edit wiped part of the fill";
    client.typeText("Hi");
    EXPECT_TRUE(run.editorShows("Hi")) << "the keys typed did not reach the rectangle's text";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_TYPED_SHOT", home, "shape-typed.png"), &run.error));
    EXPECT_GT(fill(), whole * 9 / 10) << "typing wiped the fill";

    // The turned rectangle is edited upright, as its text would lie in it
    // stood upright about its centre: the letters typed show there, and its
    // fill stays whole.
    const xvfb::ColourBox turned = boxes[1];
    ASSERT_GT(turned.right - turned.left, 150) << "no turned rectangle";
    const Frame right{box.right + 1, run.page->y, run.page->x + run.page->width - box.right - 1, run.page->height};
    const int turnedFill = bluePixels(client, right.x, right.y, right.width, right.height);
    const int centreX = (turned.left + turned.right) / 2, centreY = (turned.top + turned.bottom) / 2;
    client.moveTo(centreX, centreY);
    client.click();
    client.click();
    client.sync();
    ASSERT_TRUE(run.editorShows("")) << "the double-click did not start editing the turned rectangle's text";
    client.typeText("Turned");
    EXPECT_TRUE(run.editorShows("Turned")) << "the keys typed did not reach the turned rectangle's text";
    auto darkAround = [&] {
        xvfb::Client::Picture middle = client.picture(centreX - 100, centreY - 50, 200, 100);
        int count = 0;
        for (std::uint32_t p : middle.pixels)
            if (darkTextPixel(p)) ++count;
        return count;
    };
    EXPECT_TRUE(xvfb::waitFor([&] { return darkAround() > 30; }, 10)) << "the typed text is not over the turned rectangle";
    EXPECT_GT(bluePixels(client, right.x, right.y, right.width, right.height), turnedFill * 9 / 10)
        << "editing wiped the turned rectangle's fill";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_TURNED_SHOT", home, "shape-turned.png"), &run.error));
    run.program.endAndRemove(run.home);
}
