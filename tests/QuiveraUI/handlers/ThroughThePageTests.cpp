// Drops made as a person makes them: a drag over the page editor view, which
// hands it to the document's drag handling and so to the handlers in their
// order; the drop is one undo step under the handler's name.
#include "DropHandlerFixture.h"

#include "QuiveraUI/inspection/QVDragHandlerColour.h"
#include "QuiveraUI/styles/QVAppearanceSwatchCell.h"

#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Image.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/URL+Pasteboard.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/values/Set.h"
#include "foundation/values/URL.h"

#include <algorithm>

using namespace ns;

// The page view takes drags again, as every page editor view does.
struct PageDrops : DropHandlerFixture {
    PageDrops() { QVDragOperationManager::dragOperationManager()->documentAddedPageView(view()); }

    // A drag of the pasteboard that rests over `point` (page coordinates),
    // runs `whileHovering` there, then drops.
    DragOperation dragAndDrop(Point point, const std::function<void()>& whileHovering = {}) {
        const Point inWindow = view()->convertPointToView(point, nullptr);
        DragOperation done = DragOperationNone;
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(window.get(), {inWindow.x - 5, inWindow.y});
            session->moveTo(window.get(), inWindow);
            harness.restDuringDrag(session, 0.2);
            if (whileHovering) whileHovering();
            done = session->drop();
        });
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, inWindow, 0, window.get());
        DragSession::run(nullptr, window.get(), inWindow, press.get(), pasteboard, nullptr, false);
        harness.duringDrags(nullptr);
        runDelayedChanges();
        return done;
    }
};

TEST_F(PageDrops, AColourDroppedOnAShapeIsLitWhileItHoversAndUndoneInOneStep) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    ColorWriteToPasteboard(Color::redColor().get(), pasteboard);
    EXPECT_EQ(dragAndDrop({200, 150}, [&] { EXPECT_TRUE(box->isHighlighted()); }), DragOperationGeneric);
    EXPECT_FALSE(box->isHighlighted());
    Ref<MutableSet> fills = make<MutableSet>();
    box->gatherFillColorsInto(fills.get());
    EXPECT_TRUE(fills->containsObject(Color::redColor().get()));
    UndoManager* undo = document->undoManager();
    EXPECT_EQ(undo->undoActionName(), "drop style color on " + box->localizedNameForUndo());
    undo->undo();
    fills = make<MutableSet>();
    box->gatherFillColorsInto(fills.get());
    EXPECT_TRUE(fills->containsObject(Color::blackColor().get()));
}

TEST_F(PageDrops, AnAppearanceDraggedOutOfAPaletteCellTakesToTheGraphicUnderThePointer) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
    Ref<ZNRGraphicStyle> green = ZNRGraphicFillStyle::fillStyleWithColor(Color::greenColor().get());
    cell->setAppearance(ZNRMakeAppearance({green}, nullptr).get());
    // What the cell puts on the pasteboard as it starts its drag.
    pasteboard->declareTypes({}, nullptr);
    cell->setDataForDragPasteboard(pasteboard);
    EXPECT_NE(dragAndDrop({200, 150}), DragOperationNone);
    Ref<MutableSet> fills = make<MutableSet>();
    box->gatherFillColorsInto(fills.get());
    EXPECT_TRUE(fills->containsObject(Color::greenColor().get()));
    EXPECT_EQ(document->undoManager()->undoActionName(), "drop appearance on " + box->localizedNameForUndo());
}

TEST_F(PageDrops, ImageDataDroppedTwiceWithOneURLIsNamedThenNumbered) {
    Ref<Image> image = make<Image>(Size{30, 20});
    image->lockFocus();
    Color::redColor()->set();
    RectFill({{0, 0}, {30, 20}});
    image->unlockFocus();
    for (Point at : {Point{300, 300}, Point{100, 600}}) {
        pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
        pasteboard->setData(image->TIFFRepresentation().get(), NSTIFFPboardType);
        URLWriteToPasteboard(URL::URLWithString("file:///Users/ann/photo.png").get(), pasteboard);
        EXPECT_EQ(dragAndDrop(at), DragOperationGeneric);
    }
    std::vector<std::string> names;
    for (const auto& resource : document->imageResources()) names.push_back(resource->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"photo-1.tiff", "photo.tiff"}));
    EXPECT_EQ(page()->selectedLayer()->graphics().size(), 2u);
    // The second drop, resource and picture, goes in one undo step.
    document->undoManager()->undo();
    EXPECT_EQ(document->imageResources().size(), 1u);
    EXPECT_EQ(page()->selectedLayer()->graphics().size(), 1u);
}
