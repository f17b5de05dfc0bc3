// A drop onto a page on the real display: a colour dragged out of a colour
// well with the pointer (XTest) reaches the page editor, its document asks
// the drop handlers, the shape under the pointer lights up while the colour
// hovers over it, and the drop changes the shape.
#include "QuiveraUI/display/ColourDragOnDisplay.h"
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "appkit/Color+Pasteboard.h"
#include "appkit/DraggingInfo.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"

#include <atomic>
#include <string>
#include <vector>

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

class PageDropOnDisplay : public ColourDragOnDisplay {
protected:
    void TearDown() override {
        colourHandlerTakesPart = false;
        ColourDragOnDisplay::TearDown();
    }
};

NS_DEFINE_CLASS(ColourOntoShapesHandler)

TEST_F(PageDropOnDisplay, AColourDraggedFromAWellLightsTheShapeUnderItAndFillsItOnTheDrop) {
    colourHandlerTakesPart = true;
    colourHandlerLog.clear();
    showShapeAndWell();
    ASSERT_NE(view, nullptr);
    startDragOntoShape("QUIVERA_PAGE_DROP_SCREENSHOT");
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

} // namespace
