// A drop onto a page on the real display: a colour dragged out of a colour
// well with the pointer (XTest) reaches the page editor, its document asks
// the drop handlers, the shape under the pointer lights up while the colour
// hovers over it, and the drop changes the shape.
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

using namespace ns;

namespace {

std::atomic<bool> colourHandlerTakesPart = false;
std::vector<std::string> colourHandlerLog;

// Colours onto the shapes under the pointer, lit while the colour hovers.
class ColourOntoShapesHandler : public QVDragOperationHandler {
    NS_OBJECT(ColourOntoShapesHandler, QVDragOperationHandler)
    static void describeClass(ClassBuilder<ColourOntoShapesHandler>&) {}
    unsigned priority() const override { return 1; }
    DragOperation draggingUpdated(DraggingInfo*, ZNRDocument*, ZNRPageEditorView* pageView, Point location) override {
        if (!colourHandlerTakesPart) return DragOperationNone;
        targets_ = targetShapesAtLocation(location, pageView);
        updateHighlightWithGraphics(targets_, pageView);
        return targets_.empty() ? DragOperationNone : DragOperationCopy;
    }
    void activateInPageView(ZNRPageView* pageView) override {
        colourHandlerLog.push_back("activate");
        QVDragOperationHandler::activateInPageView(pageView);
    }
    bool prepareForDragOperation(DraggingInfo*, ZNRDocument*, ZNRPageEditorView*) override { return !targets_.empty(); }
    bool performDragOperation(DraggingInfo* info, ZNRDocument*, ZNRPageEditorView*) override {
        Ref<Color> colour = ColorFromPasteboard(info->draggingPasteboard());
        if (!colour) return false;
        for (const auto& graphic : targets_) graphic->setFillStyleColour(colour.get());
        colourHandlerLog.push_back("perform");
        return true;
    }

protected:
    ColourOntoShapesHandler() { addPasteboardType(NSColorPboardType); }

private:
    ZNRGraphicList targets_;
};

class PageDropOnDisplay : public DisplayFixture {
protected:
    void TearDown() override {
        colourHandlerTakesPart = false;
        DisplayFixture::TearDown();
    }
};

} // namespace

NS_DEFINE_CLASS(ColourOntoShapesHandler)

TEST_F(PageDropOnDisplay, AColourDraggedFromAWellLightsTheShapeUnderItAndFillsItOnTheDrop) {
    colourHandlerTakesPart = true;
    colourHandlerLog.clear();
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
        if (const char* path = std::getenv("QUIVERA_PAGE_DROP_SCREENSHOT")) {
            std::string error;
            if (!user.saveScreenshot(path, &error)) ADD_FAILURE() << error;
        }
        user.release(1);
        released = true;
    });
    bool filled = pumpUntil([&] { return released && !colourHandlerLog.empty() && colourHandlerLog.back() == "perform"; }, 15);
    hand.join();
    EXPECT_TRUE(lit) << "the shape under the colour was not lit";
    EXPECT_TRUE(filled) << "the drop did not reach the handler";
    EXPECT_FALSE(shape->isHighlighted());
    ZNRGraphicFillStyle* fill = nullptr;
    for (const auto& style : shape->styles())
        if (auto* f = dynamicCast<ZNRGraphicFillStyle>(style.get())) fill = f;
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->color()->isEqual(Color::redColor().get())) << fill->color()->description();
}
