// The built-in colour handler on the real display: a colour dragged out of
// a colour well with the pointer (XTest) lights up the shape it hovers, the
// drop fills the shape and names the undo step. With
// QUIVERA_HANDLERS_SHOT set, the hovering drag is saved there.
#include "QuiveraUI/documents/ZNRPageEditorView.h"
#include "QuiveraUI/inspection/QVDragOperationHandler.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"

#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/ColorWell.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"
#include "tools/display_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "QuiveraUI/inspection/QVDragHandlerColour.h"

#include "foundation/runloop/UndoManager.h"

using namespace ns;

namespace {

using ColourHandlerOnDisplay = DisplayFixture;

} // namespace

TEST_F(ColourHandlerOnDisplay, AColourFromAWellLightsTheShapeItHoversAndFillsItInOneNamedStep) {
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    Ref<ZNRDocument> document = make<ZNRDocument>();
    Ref<ZNRGraphic> shape = make<ZNRRectangle>();
    shape->setBounds({{150, 300}, {300, 250}});
    shape->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(Color::whiteColor().get())});
    document->firstPage()->addGraphic(shape.get());
    Ref<ZNRDocumentView> documentView = ZNRDocumentView::documentViewWithDocument(document.get(), false);
    documentView->setViewScale(0.35f);
    Ref<ColorWell> well = make<ColorWell>(Rect{{300, 220}, {80, 50}});
    well->setColor(Color::redColor().get());
    showWindow({documentView.get(), well.get()});
    auto* view = dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
    ASSERT_NE(view, nullptr);
    pumpFor(0.2);

    auto [fromX, fromY] = onScreen(well->convertPointToView({40, 25}, nullptr));
    auto [toX, toY] = onScreen(view->convertPointToView({300, 425}, nullptr));
    std::atomic<bool> lit = false, released = false;
    // The drag runs inside the press: a second hand moves, looks and lets go.
    std::thread hand([&, fromX = fromX, fromY = fromY, toX = toX, toY = toY] {
        xvfb::Client user(server_.name());
        user.moveTo(fromX, fromY);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        user.press(1);
        for (int step = 1; step <= 10; ++step) {
            user.moveTo(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        lit = shape->isHighlighted();
        if (const char* path = std::getenv("QUIVERA_HANDLERS_SHOT")) {
            std::string error;
            if (!user.saveScreenshot(path, &error)) ADD_FAILURE() << error;
        }
        user.release(1);
        released = true;
    });
    auto filledRed = [&] {
        for (const auto& style : shape->styles())
            if (auto* fill = dynamicCast<ZNRGraphicFillStyle>(style.get()))
                if (fill->color()->isEqual(Color::redColor().get())) return true;
        return false;
    };
    bool filled = pumpUntil([&] { return released && filledRed(); }, 15);
    hand.join();
    pumpFor(0.2);
    EXPECT_TRUE(lit) << "the shape under the colour was not lit";
    EXPECT_TRUE(filled) << "the drop did not fill the shape";
    EXPECT_FALSE(shape->isHighlighted());
    EXPECT_EQ(document->undoManager()->undoActionName(), "drop style color on " + shape->localizedNameForUndo());
    document->undoManager()->undo();
    EXPECT_FALSE(filledRed());
}
