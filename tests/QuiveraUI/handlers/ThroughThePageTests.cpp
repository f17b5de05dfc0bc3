// Drops made as a person makes them: a drag over the page editor view, which
// hands it to the document's drag handling and so to the handlers in their
// order; the drop is one undo step under the handler's name.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/drop-handlers/QVDragHandlerColour.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/Image.h"
#include "appkit/GraphicsContext.h"
#include "appkit/PasteboardTypes.h"
#include "appkit/URL+Pasteboard.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "foundation/values/Set.h"
#include "foundation/values/URL.h"

#include <algorithm>

using namespace ns;

// The page view takes drags again, as every page editor view does.
struct PageDrops : DropHandlerFixture {
    PageDrops() { QVDragOperationManager::dragOperationManager()->documentAddedPageView(view()); }

    // A drag of the pasteboard that rests over `point` (page coordinates),
    // runs `whileHovering` there, then drops; `modifiers` are held throughout.
    DragOperation dragAndDrop(Point point, const std::function<void()>& whileHovering = {}, unsigned modifiers = 0) {
        // Converting to a null view gives window coordinates, which the drag session and the mouse
        // event both work in.
        const Point inWindow = view()->convertPointToView(point, nullptr);
        // Stays at none if the script below is never run, so a drag that did not happen reads as a
        // refused one.
        DragOperation done = DragOperationNone;
        // Only installs the script. It is played while the session runs further down, so it has to
        // be set before that call.
        harness.duringDrags([&](DragSession* session) {
            // The pointer first arrives five units to the left and then moves to the point, so the
            // view sees a drag come in and move before it rests.
            session->moveTo(window.get(), {inWindow.x - 5, inWindow.y}, modifiers);
            session->moveTo(window.get(), inWindow, modifiers);
            harness.restDuringDrag(session, 0.2);
            // Runs while the drag is still over the point, the one moment at which highlights can
            // be checked.
            if (whileHovering) whileHovering();
            done = session->drop();
        });
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, inWindow, modifiers, window.get());
        DragSession::run(nullptr, window.get(), inWindow, press.get(), pasteboard, nullptr, false);
        // The script refers to local variables of this function, so it must be removed before they
        // go out of scope.
        harness.duringDrags(nullptr);
        runDelayedChanges();
        return done;
    }
};

// Follows one colour drop from hover to undo. The highlight is there while the drag rests and gone
// after the drop, and a single undo brings back the black fill.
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
    // Gathering adds to the set it is given, so a fresh set is needed to see the fills as they are
    // after the undo.
    fills = make<MutableSet>();
    box->gatherFillColorsInto(fills.get());
    EXPECT_TRUE(fills->containsObject(Color::blackColor().get()));
}

// The cell writes the pasteboard itself, so this checks that what a palette offers is what the
// appearance handler can read. Green differs from the fill the box starts with, so finding it
// means the drop took effect.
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

// The image is read from the TIFF data, while its name comes from the URL: photo.png gives
// "photo", and the extension follows the data. The second drop finds "photo.tiff" taken and
// becomes "photo-1.tiff".
TEST_F(PageDrops, ImageDataDroppedTwiceWithOneURLIsNamedThenNumbered) {
    Ref<Image> image = make<Image>(Size{30, 20});
    image->lockFocus();
    Color::redColor()->set();
    RectFill({{0, 0}, {30, 20}});
    image->unlockFocus();
    // The points are far apart, so the second image of 30 by 20 lands on empty space and not on
    // the first picture.
    for (Point at : {Point{300, 300}, Point{100, 600}}) {
        pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
        pasteboard->setData(image->TIFFRepresentation().get(), NSTIFFPboardType);
        // Written after the data, because declaring types clears the pasteboard and would wipe the
        // URL.
        URLWriteToPasteboard(URL::URLWithString("file:///Users/ann/photo.png").get(), pasteboard);
        EXPECT_EQ(dragAndDrop(at), DragOperationGeneric);
    }
    std::vector<std::string> names;
    for (const auto& resource : document->imageResources()) names.push_back(resource->name());
    // Sorted so that the order of the document's resources does not matter. The hyphen sorts
    // before the full stop, which puts "photo-1.tiff" first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"photo-1.tiff", "photo.tiff"}));
    EXPECT_EQ(page()->selectedLayer()->graphics().size(), 2u);
    // The second drop, resource and picture, goes in one undo step.
    document->undoManager()->undo();
    // One resource and one picture are left. Had the two been registered as separate steps, a
    // single undo would have left one of the counts at 2.
    EXPECT_EQ(document->imageResources().size(), 1u);
    EXPECT_EQ(page()->selectedLayer()->graphics().size(), 1u);
}

// Command leaves a drag only the generic operation, while a handler that
// makes a new graphic answers copy: the page still takes such a drop, in
// the way the drag allows. Drops that only change graphics are declined.
TEST_F(PageDrops, WithCommandHeldANewGraphicIsMadeOrTheDropIsDeclined) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString);
    // Drawn once, before the table, and shared by the case that offers it.
    const Ref<Data> tiff = [] {
        Ref<Image> image = make<Image>(Size{30, 20});
        image->lockFocus();
        Color::redColor()->set();
        RectFill({{0, 0}, {30, 20}});
        image->unlockFocus();
        return image->TIFFRepresentation();
    }();
    struct Case {
        const char* what;
        std::function<void()> offer;
        // Held as a name and looked up as a class when the new graphic is checked.
        const char* madeClass; // nil: declined
    } cases[] = {
        {"appearance",
         [&] {
             ZNRWriteAppearanceToPasteboard(
                 ZNRMakeAppearance({ZNRGraphicFillStyle::fillStyleWithColor(Color::redColor().get())}, nullptr).get(),
                 pasteboard);
         },
         nullptr},
        {"colour", [&] { ColorWriteToPasteboard(Color::redColor().get(), pasteboard); }, nullptr},
        {"font", [&] { KLTFontWriteToPasteboard(Font::fontWithNameSize("Helvetica", 12).get(), pasteboard); },
         nullptr},
        {"string",
         [&] {
             pasteboard->declareTypes({NSStringPboardType}, nullptr);
             pasteboard->setString("Hello", NSStringPboardType);
         },
         "ZNRPlainRectangle"},
        {"merge token", [&] { token->writeToPasteboard(pasteboard); }, "ZNRPlainRectangle"},
        {"image data",
         [&] {
             pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
             pasteboard->setData(tiff.get(), NSTIFFPboardType);
         },
         "ZNRRectangle"},
    };
    UndoManager* undo = document->undoManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box is selected and under the pointer, the position in which a drop without Command
        // would change it. That makes the unchanged styles below meaningful.
        page()->setSelectedGraphic(box.get());
        const ZNRGraphicList before = page()->selectedLayer()->graphics();
        const std::vector<Ref<ZNRGraphicStyle>> stylesBefore = box->styles();
        pasteboard->declareTypes({}, nullptr);
        c.offer();
        const DragOperation done = dragAndDrop(box->center(), {}, CommandKeyMask);
        // Read again after the drag and compared with the list taken before it, so the test sees
        // what this one drop added.
        const ZNRGraphicList after = page()->selectedLayer()->graphics();
        Ref<MutableSet> fills = make<MutableSet>();
        box->gatherFillColorsInto(fills.get());
        EXPECT_FALSE(fills->containsObject(Color::redColor().get())) << "the graphic under the pointer changed";
        EXPECT_EQ(box->styles(), stylesBefore) << "the graphic under the pointer changed";
        if (!c.madeClass) {
            // A declined drop adds no graphic and leaves nothing to take back, so the case ends
            // before the undo. An undo here would reach for an earlier step.
            EXPECT_EQ(done, DragOperationNone);
            EXPECT_EQ(after.size(), before.size());
            continue;
        }
        EXPECT_EQ(done, DragOperationGeneric);
        // Has to hold before the last graphic is taken as the new one. New graphics are added at
        // the end of the layer's list.
        ASSERT_EQ(after.size(), before.size() + 1);
        ZNRGraphic* made = after.back().get();
        // Accepts subclasses of the named class too, and prints the class that was found when it
        // fails.
        EXPECT_TRUE(made->isKindOfClass(Class::named(c.madeClass))) << made->className();
        EXPECT_EQ(page()->selectedGraphics(), ZNRGraphicList{after.back()}) << "the new graphic is not selected";
        // Besides checking for a single step, this takes the new graphic away again, so the next
        // case starts with the box alone.
        undo->undo();
        EXPECT_EQ(page()->selectedLayer()->graphics().size(), before.size()) << "one Undo leaves the drop";
    }
}
