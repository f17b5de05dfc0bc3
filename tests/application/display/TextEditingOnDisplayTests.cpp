// Typing on a page in the real program on a private X server, as a person
// does it: the Text cell of the tool box and a click on the page open a text
// box, the keys typed show in it, a click elsewhere keeps them, and Undo
// takes them back.
#include "ProgramOnDisplay.h"
#include "ToolBoxOnDisplay.h"

#include "QuiveraUI/tools/QVParagraphTextTool.h"
#include "QuiveraUI/tools/QVTool.h"
#include "QuiveraUI/tools/QVToolQueries.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color.h"

#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/values/Array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <unistd.h>

using namespace ns;

namespace {

constexpr int textScreenWidth = 1280, textScreenHeight = 800;
constexpr int textCellSize = 30;

// The palette sorts its cells by display order, keeping the order they were
// added in among equals: graphic classes first, then tools as they are found.
int textCellRow() {
    const float text = 1.0f;
    int before = 0;
    for (Class* cls : KLTSubclassesOfClass(ZNRGraphic::classObject())) {
        Ref<Array> offered = metaclassCast<ZNRGraphic>(cls)->toolBoxClasses();
        for (std::size_t i = 0; i < offered->count(); ++i)
            if (metaclassCast<ZNRGraphic>(dynamicCast<Class>(offered->objectAtIndex(i)))->displayOrder() <= text)
                ++before;
    }
    bool reached = false;
    for (Class* cls : KLTSubclassesOfClass(QVTool::classObject())) {
        if (cls == QVParagraphTextTool::classObject()) {
            reached = true;
            continue;
        }
        Ref<Object> tool = cls->createInstance();
        if (!QVToolQueries::isToolBoxTool(tool.get())) continue;
        const double order = fromObject<double>(tool->performSelector(SEL("displayOrder")).get());
        if (order < text || (order == text && !reached)) ++before;
    }
    return before;
}

bool darkTextPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
}

} // namespace

TEST(TextEditingOnTheDisplay, TheTextCellAClickAndTypingMakeATextBoxThatUndoEmpties) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(textScreenWidth, textScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-text-");
    auto documentPath = home / "Empty.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }

    Program program;
    ASSERT_TRUE(program.start(server.name(), home,
                              quietStart({documentPath.string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));

    const int row = textCellRow();
    ASSERT_LT((row + 1) * textCellSize, palette->height) << "the palette has no cell " << row;
    client.moveTo(palette->x + palette->width / 2, palette->y + row * textCellSize + textCellSize / 2);
    client.click();

    // A box made by a click reaches up from it, its text along the top; dark
    // pixels in a band there, clear of the selection's handles, are letters.
    const int clickX = window->x + 160, clickY = window->y + 240;
    const int areaX = clickX + 8, areaY = clickY - 44, areaWidth = 72, areaHeight = 16;
    auto letters = [&] {
        xvfb::Client::Picture picture = client.picture(areaX, areaY, areaWidth, areaHeight);
        int count = 0;
        for (std::uint32_t p : picture.pixels)
            if (darkTextPixel(p)) ++count;
        return count;
    };
    const int blank = letters();
    client.moveTo(clickX, clickY);
    client.click();
    client.sync();
    for (const char* key : {"H", "e", "l", "l", "o", "space", "W", "o", "r", "l", "d"}) {
        if (key[0] >= 'A' && key[0] <= 'Z' && key[1] == 0) {
            client.tapWith("Shift_L", key);
        } else {
            client.tap(key);
        }
    }
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return letters() > blank + 40; }, 10)) << "the typed text does not show";
    // The last keys drawn too, for the picture.
    int shown = -1;
    xvfb::waitFor([&] { return std::exchange(shown, letters()) == shown; }, 5);
    std::string shot = std::getenv("QUIVERA_TEXT_EDITING_SHOT") ? std::getenv("QUIVERA_TEXT_EDITING_SHOT")
                                                               : (home / "text-editing.png").string();
    EXPECT_TRUE(client.saveScreenshot(shot, &error)) << error;

    // A click elsewhere on the page ends the editing: the text stays.
    client.moveTo(window->x + 300, window->y + 420);
    client.click();
    client.sync();
    int typed = 0;
    EXPECT_TRUE(xvfb::waitFor([&] { return (typed = letters()) > blank + 40; }, 10)) << "the text was lost (" << typed << ")";

    // Undo (Control stands for Command) takes the whole typing back.
    client.tapWith("Control_L", "z");
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return letters() <= blank + 5; }, 10)) << "undo left the text";
    std::filesystem::remove_all(home);
}

namespace {

// Types `text` as a person does, Shift held for capitals.
void typeText(xvfb::Client& client, const std::string& text) {
    for (char c : text) {
        if (c == ' ') {
            client.tap("space");
        } else if (c >= 'A' && c <= 'Z') {
            client.tapWith("Shift_L", std::string(1, c));
        } else {
            client.tap(std::string(1, c));
        }
    }
    client.sync();
}

std::string shotPath(const char* variable, const std::filesystem::path& home, const char* name) {
    const char* given = std::getenv(variable);
    return given ? std::string(given) : (home / name).string();
}

} // namespace

TEST(TextEditingOnTheDisplay, TextTypedIntoAClickMadeBoxWrapsOnThePageAsInTheEditor) {
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(textScreenWidth, textScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-text-wrap-");
    auto documentPath = home / "Empty.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({documentPath.string()})));
    std::optional<Frame> window, palette;
    ASSERT_NO_FATAL_FAILURE(showDocumentAndToolBox(client, window, palette));
    const int row = textCellRow();
    client.moveTo(palette->x + palette->width / 2, palette->y + row * textCellSize + textCellSize / 2);
    client.click();

    // The box a click makes is 180 points wide, reaching up 48 from the
    // click, its text along the top: the sentence takes two lines there.
    const int clickX = window->x + 160, clickY = window->y + 240;
    auto letters = [&](int x, int y, int width, int height) {
        xvfb::Client::Picture picture = client.picture(x, y, width, height);
        int count = 0;
        for (std::uint32_t p : picture.pixels)
            if (darkTextPixel(p)) ++count;
        return count;
    };
    auto firstLine = [&] { return letters(clickX + 8, clickY - 44, 150, 12); };
    auto secondLine = [&] { return letters(clickX + 2, clickY - 29, 60, 12); };
    auto pastTheBox = [&] { return letters(clickX + 186, clickY - 50, 120, 60); };
    const int blankSecond = secondLine(), blankPast = pastTheBox();
    client.moveTo(clickX, clickY);
    client.click();
    client.sync();
    typeText(client, "Hello from a new user of this program");
    EXPECT_TRUE(xvfb::waitFor([&] { return secondLine() > blankSecond + 30; }, 10))
        << "the editor does not break the text at the box's width";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_TEXT_WRAP_EDITING_SHOT", home, "wrap-editing.png"), &error));

    // Editing ended, the page shows the text broken as the editor did.
    client.moveTo(window->x + 300, window->y + 460);
    client.click();
    client.sync();
    // The box's handles go with the editing: the selection ends with it.
    EXPECT_TRUE(xvfb::waitFor([&] { return letters(clickX - 3, clickY - 3, 6, 6) == 0; }, 10))
        << "the editing did not end";
    EXPECT_TRUE(xvfb::waitFor([&] { return firstLine() > 60 && secondLine() > blankSecond + 30; }, 10))
        << "the text no longer reaches its second line (" << secondLine() << ")";
    EXPECT_LE(pastTheBox(), blankPast + 2) << "the text runs past the box on one line";
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_TEXT_WRAP_SHOT", home, "wrap-ended.png"), &error));
    std::filesystem::remove_all(home);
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
    xvfb::Server server;
    std::string error;
    XVFB_REQUIRE_SERVER_STARTED(server.start(textScreenWidth, textScreenHeight, &error), error);
    xvfb::Client client(server.name());
    ASSERT_TRUE(client.connected());
    auto home = freshHome("quivera-shape-text-");
    auto documentPath = home / "Shapes.qvdoc";
    {
        Ref<ZNRDocument> document = make<ZNRDocument>();
        Ref<ZNRRectangle> upright = make<ZNRRectangle>();
        upright->setBounds(Rect{{72, 560}, {200, 100}});
        upright->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        document->pageAtIndex(0)->addGraphic(upright.get());
        Ref<ZNRRectangle> turned = make<ZNRRectangle>();
        turned->setBounds(Rect{{340, 400}, {200, 100}});
        turned->setRotation(30);
        turned->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1).get())});
        document->pageAtIndex(0)->addGraphic(turned.get());
        ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), documentPath.string(), &error)) << error;
    }
    Program program;
    ASSERT_TRUE(program.start(server.name(), home, quietStart({documentPath.string()})));
    std::optional<Frame> window = waitForDocumentWindow(client);
    ASSERT_TRUE(window.has_value());
    // The upright rectangle: the blue pixels in the left half of the window.
    struct Area {
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    } box;
    ASSERT_TRUE(xvfb::waitFor(
        [&] {
            xvfb::Client::Picture picture = client.picture(window->x, window->y, 330, window->height);
            box = {};
            for (int y = picture.y; y < picture.y + picture.height; ++y)
                for (int x = picture.x; x < picture.x + picture.width; ++x)
                    if (xvfb::near(picture.at(x, y), shapeBlue, 8)) {
                        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                    }
            return box.right - box.left > 150 && box.bottom - box.top > 70;
        },
        30))
        << "no blue rectangle on the page";
    const int width = box.right - box.left - 12, height = box.bottom - box.top - 12;
    auto fill = [&] { return bluePixels(client, box.left + 6, box.top + 6, width, height); };
    const int whole = fill();
    ASSERT_GT(whole, width * height * 9 / 10);
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_BEFORE_SHOT", home, "shape-before.png"), &error));

    // A double-click starts editing the text: the fill stays whole under the
    // editor's caret and selection, before any key is typed.
    client.moveTo((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    client.click();
    client.click();
    client.sync();
    sleep(1);
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_EDITING_SHOT", home, "shape-editing.png"), &error));
    EXPECT_GT(fill(), whole * 97 / 100) << "starting to edit wiped part of the fill";
    typeText(client, "Hi");
    client.sync();
    sleep(1);
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_TYPED_SHOT", home, "shape-typed.png"), &error));
    EXPECT_GT(fill(), whole * 9 / 10) << "typing wiped the fill";

    // The turned rectangle is edited upright, as its text would lie in it
    // stood upright about its centre: the letters typed show there, and its
    // fill stays whole.
    Area turned;
    xvfb::Client::Picture right = client.picture(window->x + 330, window->y, window->width - 330, window->height);
    int turnedFill = 0;
    for (int y = right.y; y < right.y + right.height; ++y)
        for (int x = right.x; x < right.x + right.width; ++x)
            if (xvfb::near(right.at(x, y), shapeBlue, 8)) {
                ++turnedFill;
                turned.left = std::min(turned.left, x), turned.right = std::max(turned.right, x);
                turned.top = std::min(turned.top, y), turned.bottom = std::max(turned.bottom, y);
            }
    ASSERT_GT(turned.right - turned.left, 150) << "no turned rectangle";
    const int centreX = (turned.left + turned.right) / 2, centreY = (turned.top + turned.bottom) / 2;
    client.moveTo(centreX, centreY);
    client.click();
    client.click();
    client.sync();
    sleep(1);
    typeText(client, "Turned");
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
    EXPECT_TRUE(client.saveScreenshot(shotPath("QUIVERA_SHAPE_TEXT_TURNED_SHOT", home, "shape-turned.png"), &error));
    std::filesystem::remove_all(home);
}
