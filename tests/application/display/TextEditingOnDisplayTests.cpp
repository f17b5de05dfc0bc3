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
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"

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

using Frame = xvfb::Client::Frame;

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

bool dark(std::uint32_t p) {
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
            if (dark(p)) ++count;
        return count;
    };
    const int blank = letters();
    client.moveTo(clickX, clickY);
    client.click();
    client.sync();
    for (const char* key : {"H", "e", "l", "l", "o", "space", "W", "o", "r", "l", "d"}) {
        if (key[0] >= 'A' && key[0] <= 'Z' && key[1] == 0) {
            client.keyDown("Shift_L");
            client.tap(key);
            client.keyUp("Shift_L");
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
    client.keyDown("Control_L");
    client.tap("z");
    client.keyUp("Control_L");
    client.sync();
    EXPECT_TRUE(xvfb::waitFor([&] { return letters() <= blank + 5; }, 10)) << "undo left the text";
    std::filesystem::remove_all(home);
}
