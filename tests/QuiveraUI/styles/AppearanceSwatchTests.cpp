// The appearance swatch: its sample over white and the contrast triangle,
// its rings, dragging appearances out of it and into it, and the dog-eared
// sample graphic.
#include "QuiveraUI/styles/appearances/QVAppearanceRectangle.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatch.h"
#include "QuiveraUI/styles/appearances/QVAppearanceSwatchCell.h"

#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "appkit/Color.h"
#include "appkit/DragOperation.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Pasteboard.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// A fill, and a black stroke of the width when it is positive.
std::vector<Ref<ZNRGraphicStyle>> swatchStyles(Color* fill, float strokeWidth) {
    // The fill always comes first and the stroke second, so a width of 0 leaves one style and a
    // positive width makes two.
    std::vector<Ref<ZNRGraphicStyle>> styles{ZNRGraphicFillStyle::fillStyleWithColor(fill)};
    if (strokeWidth > 0)
        styles.push_back(ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), strokeWidth, nullptr));
    return styles;
}

Ref<Dictionary> swatchAppearance(Color* fill, float strokeWidth = 0, bool shadow = false) {
    return ZNRMakeAppearance(swatchStyles(fill, strokeWidth), shadow ? ZNRSimpleShadow::shadow().get() : nullptr);
}

Ref<Dictionary> redAppearance() { return swatchAppearance(Color::redColor().get()); }

// The cell drawn bezeled into a flipped 60 x 40 image, as the palette's grid shows it.
Ref<GraphicsContext> drawnSwatch(QVAppearanceSwatchCell* cell, View* view = nullptr) {
    // The image starts out clear, so an alpha of 0 later means that the cell drew nothing there.
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(60, 40, true);
    GraphicsContext::setCurrentContext(context.get());
    cell->drawInteriorWithFrame({{0, 0}, {60, 40}}, view);
    // Taken off again so that nothing drawn later lands in this image. The pixels stay readable
    // through the returned context.
    GraphicsContext::setCurrentContext(nullptr);
    return context;
}

// Red may be off by one for rounding, but the three channels have to be equal and the pixel
// opaque, so a tinted or see-through pixel does not pass.
bool isGrey(std::array<std::uint8_t, 4> p, int level) {
    return std::abs(p[0] - level) <= 1 && p[0] == p[1] && p[1] == p[2] && p[3] == 255;
}

TEST(AppearanceSwatchCell, AnEmptyCellShowsWhiteTheContrastTriangleAndTheBackgroundTriangleOverIt) {
    Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
    EXPECT_TRUE(cell->isBezeled());
    Ref<GraphicsContext> context = drawnSwatch(cell.get());
    // The contrast colour's white of 0.8888889 times 255 is 226.7, which rounds to 227.
    EXPECT_TRUE(isGrey(context->pixelAt(40, 32), 227)) << "lower-left half: the contrast colour";
    EXPECT_TRUE(isGrey(context->pixelAt(50, 10), 255)) << "upper-right half: white";
    EXPECT_TRUE(isGrey(context->pixelAt(8, 31), 255)) << "upper-left half: the control background over the contrast";
    // x 2 lies in the 6-point margin around a bezeled cell's image rectangle, which the cell's
    // interior does not paint.
    EXPECT_EQ(context->pixelAt(2, 20)[3], 0) << "the bezel margin is left to the frame";
    EXPECT_FLOAT_EQ(QVAppearanceSwatchCell::contrastColor()->whiteComponent(), 0.8888889f);
    EXPECT_EQ(QVAppearanceSwatchCell::contrastColor()->alphaComponent(), 1.0);
    // Compares pointers: the colour is made once and shared.
    EXPECT_EQ(QVAppearanceSwatchCell::contrastColor(), QVAppearanceSwatchCell::contrastColor());
}

TEST(AppearanceSwatchCell, TheSampleTakesThreeQuartersOfTheImageRectangleFromItsOrigin) {
    Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
    cell->setAppearance(redAppearance().get());
    Ref<GraphicsContext> context = drawnSwatch(cell.get());
    // Image rectangle (6, 6, 48, 28); the card (6, 6, 36, 21), its far corner cut by 5.25.
    EXPECT_EQ(context->pixelAt(20, 15), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    // The card ends at x 6 + 36 = 42 and y 6 + 21 = 27, so x 46 and the y 31 of the next check lie
    // outside it and show the background.
    EXPECT_TRUE(isGrey(context->pixelAt(46, 10), 255)) << "right of the card";
    EXPECT_TRUE(isGrey(context->pixelAt(10, 31), 227)) << "below the card";
    // (41, 26) is the last pixel before the card's far corner at (42, 27), well inside the 5.25
    // that is cut off. Pure red would have no green there.
    EXPECT_NE(context->pixelAt(41, 26)[1], 0) << "the cut corner is not filled";
    EXPECT_EQ(cell->graphic()->bounds(), (Rect{{6, 6}, {36, 21}}));
}

TEST(AppearanceSwatchCell, TheImageRectangleDependsOnTheFrameStyle) {
    struct Case {
        bool bordered, bezeled;
        Rect expected;
    };
    const Rect frame{{10, 20}, {60, 40}};
    // A border takes 1 point from each side and a bezel 6, so a 60 x 40 frame leaves 58 x 38 or 48
    // x 28. With neither, the frame is used whole.
    for (const Case& c : {Case{true, false, {{11, 21}, {58, 38}}}, Case{false, true, {{16, 26}, {48, 28}}},
                          Case{false, false, frame}}) {
        Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
        // Both flags are set in each case because a new swatch cell comes bezeled.
        cell->setBezeled(c.bezeled);
        cell->setBordered(c.bordered);
        EXPECT_EQ(cell->imageRectForBounds(frame), c.expected) << c.bordered << c.bezeled;
    }
}

TEST(AppearanceSwatchCell, RingsAreThreePointsWideAndTheDropRingWinsOverTheSelection) {
    const Rect r{{6, 6}, {48, 28}};
    // A stroke lies half on each side of its path. Inset by 2.5, a width of 3 covers 1 to 4 points
    // from the edge, and inset by 1.5 the selection ring covers 0 to 3, so neither spills out of
    // the rectangle.
    EXPECT_EQ(QVAppearanceSwatchCell::dragHighlightPathInRect(r)->bounds(), InsetRect(r, 2.5f, 2.5f));
    EXPECT_EQ(QVAppearanceSwatchCell::dragHighlightPathInRect(r)->lineWidth(), 3.0f);
    EXPECT_EQ(QVAppearanceSwatchCell::selectHighlightPathInRect(r)->bounds(), InsetRect(r, 1.5f, 1.5f));
    EXPECT_EQ(QVAppearanceSwatchCell::selectHighlightPathInRect(r)->lineWidth(), 3.0f);

    AppHarness harness;
    Ref<QVAppearanceSwatch> swatch = QVAppearanceSwatch::withFrame({{0, 0}, {60, 40}});
    QVAppearanceSwatchCell* cell = swatch->swatchCell();
    cell->setHighlighted(true);
    // The selection ring covers x 6 to 9, the drop ring x 7 to 10.
    Ref<GraphicsContext> selected = drawnSwatch(cell, swatch.get());
    // Pixel 6 lies under the selection ring only and pixel 9 under the drop ring only, so these
    // two columns tell which ring was drawn.
    EXPECT_GT(selected->pixelAt(6, 20)[0], 160) << "the light selection colour";
    EXPECT_LT(selected->pixelAt(6, 20)[0], 220);
    // The drop ring depends on the view's destination cell, not on the cell itself, which is why
    // the swatch is passed to the drawing here. The cell stays highlighted, so both rings are
    // called for at once.
    swatch->setDragDestinationCell(cell);
    Ref<GraphicsContext> both = drawnSwatch(cell, swatch.get());
    EXPECT_TRUE(isGrey(both->pixelAt(6, 20), 255)) << "no selection ring under a drop ring";
    EXPECT_LT(both->pixelAt(9, 20)[0], 100) << "the drop ring's blue";
    EXPECT_EQ(both->pixelAt(9, 20)[2], 255);
    swatch->setDragDestinationCell(nullptr);
}

TEST(AppearanceSwatchCell, TheDragImageIsTheSampleAloneSeeThrough) {
    Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
    cell->setAppearance(redAppearance().get());
    Ref<Image> image = cell->draggedImageWithFrame({{100, 100}, {60, 40}});
    // The size of the bezeled image rectangle, 60 - 12 by 40 - 12. The frame's origin of (100,
    // 100) has no part in the image.
    EXPECT_EQ(image->size(), (Size{48, 28}));
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(48, 28, true);
    GraphicsContext::setCurrentContext(context.get());
    // Copying replaces the pixels, alpha included, so the image's own opacity can be read back
    // unblended.
    image->drawAtPoint({0, 0}, ZeroRect, CompositeCopy, 1.0f);
    GraphicsContext::setCurrentContext(nullptr);
    auto sample = context->pixelAt(4, 4);
    EXPECT_EQ(sample[0], 255);
    // 0.85 times 255 is 216.75.
    EXPECT_NEAR(sample[3], 217, 1) << "0.85 opacity";
    // The card takes 36 x 21 of the image, so (44, 24) is beyond it and has to stay clear.
    EXPECT_EQ(context->pixelAt(44, 24)[3], 0) << "no white, no contrast triangle";
}

TEST(AppearanceSwatchCell, ACopyHasItsOwnGraphicWithTheSameAppearance) {
    Ref<QVAppearanceSwatchCell> cell = QVAppearanceSwatchCell::swatchCell();
    cell->setAppearance(swatchAppearance(Color::blueColor().get(), 2, true).get());
    auto copy = dynamicCast<QVAppearanceSwatchCell>(cell->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->graphic(), cell->graphic());
    EXPECT_TRUE(copy->appearance()->isEqual(cell->appearance().get()));
    // Emptying the copy would empty the original too if they shared a graphic. The original keeps
    // its fill and its stroke of width 2, hence a count of 2, and its shadow.
    copy->setStyles(make<Array>().get());
    EXPECT_EQ(cell->styles()->count(), 2u);
    EXPECT_TRUE(cell->shadow());
}

// Tells what a swatch's delegate hears around drops.
class SwatchDropListener : public Object {
    // Logs the two delegate messages in the order they arrive. They are registered under their
    // selector names, because that is how a swatch finds what its delegate answers to.
    NS_OBJECT(SwatchDropListener, Object)
    static void describeClass(ClassBuilder<SwatchDropListener>& b) {
        b.method("cellWillPerformDragOperation:controlView:", +[](SwatchDropListener* self, Object*, Object*) {
             self->heard.push_back("will");
         })
            .method("cellDidConcludeDragOperation:controlView:",
                    +[](SwatchDropListener* self, Object* cell, Object*) {
                        self->heard.push_back("did");
                        // Remembered so that a test can check that the delegate was told of the
                        // swatch's own cell. A cell of another class would leave null here.
                        self->concludedCell = dynamicCast<QVAppearanceSwatchCell>(cell);
                    });
    }
    std::vector<std::string> heard;
    QVAppearanceSwatchCell* concludedCell = nullptr;

protected:
    SwatchDropListener() = default;
};

NS_DEFINE_CLASS(SwatchDropListener)

struct AppearanceSwatchDragTest : testing::Test {
    // Two windows that do not overlap, with a plain view to drag from in one and a red swatch with
    // a listening delegate in the other. Red is the starting appearance, so a drop that took
    // effect shows as a change.
    AppHarness harness;
    Ref<Window> source = harness.showWindow({{100, 100}, {200, 200}});
    Ref<Window> target = harness.showWindow({{400, 100}, {200, 200}});
    Ref<View> origin = make<View>(Rect{{0, 0}, {200, 200}});
    // At (20, 20) of the target's content: its image rectangle spans window x 26 to 74, y 26 to 54.
    Ref<QVAppearanceSwatch> swatch = QVAppearanceSwatch::withFrame({{20, 20}, {60, 40}});
    Ref<SwatchDropListener> listener = make<SwatchDropListener>();
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);

    AppearanceSwatchDragTest() {
        source->contentView()->addSubview(origin.get());
        target->contentView()->addSubview(swatch.get());
        swatch->setDelegate(listener.get());
        swatch->setAppearance(redAppearance().get());
    }
    // Drags what the pasteboard holds from the source window onto the swatch.
    DragOperation dragOntoSwatch() {
        DragOperation dropped = DragOperationNone;
        // Queued before the drag begins, as it is played while dragImage runs. (50, 40) is the
        // middle of the swatch: 20 + 30 across and 20 + 20 up.
        harness.duringDrags([&](DragSession* session) {
            session->moveTo(target.get(), {50, 40});
            dropped = session->drop();
        });
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, {20, 20}, 0, source.get(), 1);
        origin->dragImage(make<Image>(Size{16, 16}).get(), {10, 10}, {0, 0}, press.get(), pasteboard, nullptr, true);
        harness.runUntilIdle();
        return dropped;
    }
};

TEST_F(AppearanceSwatchDragTest, ADroppedAppearanceIsTakenAndTheDelegateHearsBeforeAndAfter) {
    Ref<Dictionary> blue = swatchAppearance(Color::blueColor().get(), 3, true);
    pasteboard->declareTypes({}, nullptr);
    ASSERT_TRUE(ZNRWriteAppearanceToPasteboard(blue.get(), pasteboard));
    EXPECT_EQ(dragOntoSwatch(), DragOperationGeneric);
    EXPECT_TRUE(swatch->appearance()->isEqual(blue.get()));
    // The order matters: the delegate hears the first message before the appearance is taken and
    // the second once the drop is done.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"will", "did"}));
    EXPECT_EQ(listener->concludedCell, swatch->swatchCell());
    EXPECT_EQ(swatch->dragDestinationCell(), nullptr);
}

TEST_F(AppearanceSwatchDragTest, ADropWithoutAReadableAppearanceIsRefusedAndTheCellKeepsItsOwn) {
    pasteboard->declareTypes({QuiveraEngineAppearancePasteboardType}, nullptr);
    pasteboard->setData(Data::with(std::string_view("not an archive")).get(), QuiveraEngineAppearancePasteboardType);
    EXPECT_EQ(dragOntoSwatch(), DragOperationNone);
    EXPECT_TRUE(swatch->appearance()->isEqual(redAppearance().get()));
    // The first message comes before the data is read, so it is heard even for a drop that then
    // fails. The second is sent only for a drop that succeeded.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"will"}));
    EXPECT_EQ(swatch->dragDestinationCell(), nullptr) << "no drop ring is left behind";
}

TEST_F(AppearanceSwatchDragTest, AnAppearanceDragsOutUnderTheEngineTypeButNotOntoItself) {
    Ref<Dictionary> carried;
    Cell* sourceDuringDrag = nullptr;
    // Starts as something other than the expected refusal, so a drag that never began cannot pass
    // for a refused one.
    DragOperation dropped = DragOperationEvery;
    harness.duringDrags([&](DragSession* session) {
        carried = ZNRAppearanceFromPasteboard(session->info()->draggingPasteboard());
        // Has to be read during the drag, because the source cell is forgotten when the drag ends.
        sourceDuringDrag = QVAppearanceSwatch::dragSourceCell();
        session->moveTo(target.get(), {60, 45});
        dropped = session->drop();
    });
    // The pull from (50, 40) to (60, 45) ends on the same swatch, which has to refuse its own
    // appearance. The delegate therefore hears nothing at all.
    harness.drag(target.get(), {50, 40}, {60, 45});
    ASSERT_TRUE(carried);
    EXPECT_TRUE(carried->isEqual(swatch->appearance().get()));
    EXPECT_EQ(sourceDuringDrag, swatch->swatchCell());
    EXPECT_EQ(dropped, DragOperationNone);
    EXPECT_EQ(QVAppearanceSwatch::dragSourceCell(), nullptr);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(swatch->swatchCell()->pasteboardTypes()->count(), 1u);
}

TEST_F(AppearanceSwatchDragTest, OnlyASinglePressOnTheSampleKeepsAnInactiveWindowBehind) {
    struct Case {
        Point point;
        int clicks;
        bool delays;
    };
    // The image rectangle starts at window x 26, so x 23 is inside the swatch but on its bezel and
    // nothing can be dragged from there. A second click is not the start of a drag either.
    for (const Case& c : {Case{{50, 40}, 1, true}, Case{{50, 40}, 2, false}, Case{{23, 40}, 1, false}}) {
        Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, c.point, 0, target.get(), c.clicks);
        EXPECT_EQ(swatch->shouldDelayWindowOrderingForEvent(press.get()), c.delays) << c.point.x << " " << c.clicks;
    }
    EXPECT_TRUE(swatch->acceptsFirstMouse(nullptr));
    bool dragged = false;
    // Runs only if a drag begins, which must not happen for the plain click below. Cancelling
    // keeps a failure from leaving a drag open.
    harness.duringDrags([&](DragSession* session) {
        dragged = true;
        session->cancel();
    });
    harness.click(target.get(), {50, 40});
    EXPECT_FALSE(dragged) << "a click without a drag stays a click";
}

TEST(AppearanceRectangle, TheOutlineIsADogEaredCardAndStrokesRunOnlyAlongItsLowerRightEdges) {
    struct Case {
        Rect bounds;
        float strokeWidth;
    };
    for (const Case& c : {Case{{{10, 20}, {40, 20}}, 0}, Case{{{0, 0}, {30, 60}}, 4}, Case{{{5, 5}, {24, 24}}, 10}}) {
        Ref<QVAppearanceRectangle> card = make<QVAppearanceRectangle>();
        card->setBounds(c.bounds);
        card->setStyles(swatchStyles(Color::redColor().get(), c.strokeWidth));
        const float x = c.bounds.origin.x, y = c.bounds.origin.y, w = c.bounds.size.width, h = c.bounds.size.height;
        // The corner cut is a quarter of the shorter side, so 40 x 20 gives 5, 30 x 60 gives 7.5
        // and 24 x 24 gives 6. The stroke's ends move in by half its width.
        const float cut = std::min(w, h) * 0.25f, s = c.strokeWidth / 2;
        auto pointsOf = [](const BezierPath* path) {
            std::vector<Point> points;
            for (int i = 0; i < path->elementCount(); ++i) {
                // A curve element can fill three points, so there has to be room for them even
                // though only the first is kept.
                Point p[3];
                // Closing elements are left out, as they bring no point of their own.
                if (path->elementAtIndex(i, p) != ClosePathBezierPathElement) points.push_back(p[0]);
            }
            return points;
        };
        // For the first case, 40 x 20 at (10, 20), the cut is 5 and the fold is 5 * 40 / 20 = 10
        // wide. The outline runs (10, 20), (50, 20), (50, 35), (45, 40), (10, 40), then round the
        // fold by (20, 20), (20, 25) and (10, 25) back to the start.
        EXPECT_EQ(pointsOf(card->bezierPath()),
                  (std::vector<Point>{{x, y}, {x + w, y}, {x + w, y + h - cut}, {x + w - cut, y + h}, {x, y + h},
                                      {x + cut * w / h, y}, {x + cut * w / h, y + cut}, {x, y + cut}, {x, y}}))
            << w << " x " << h;
        // An open line down the right side, across the cut corner and back along the far edge. At
        // 30 x 60 with a width of 4 it runs (30, 2), (30, 52.5), (22.5, 60), (2, 60).
        EXPECT_EQ(pointsOf(card->strokePath()),
                  (std::vector<Point>{{x + w, y + s}, {x + w, y + h - cut}, {x + w - cut, y + h}, {x + s, y + h}}))
            << w << " x " << h << " width " << c.strokeWidth;
    }
}

TEST(AppearanceRectangle, ThickerStrokesMoveTheStrokesEndsInAndTheToolBoxNeverOffersIt) {
    Ref<QVAppearanceRectangle> card = make<QVAppearanceRectangle>();
    card->setBounds({{0, 0}, {40, 20}});
    card->setStyles(swatchStyles(Color::redColor().get(), 2));
    Point start[3];
    card->strokePath()->elementAtIndex(0, start);
    EXPECT_EQ(start[0], (Point{40, 1}));
    // The same card is given a new width without touching its bounds, so the path has to follow
    // the styles: half of 2 puts the start at y 1, half of 8 at y 4.
    card->setStyles(swatchStyles(Color::redColor().get(), 8));
    card->strokePath()->elementAtIndex(0, start);
    EXPECT_EQ(start[0], (Point{40, 4}));
    // The tool box questions are class methods, so they are asked of the class object and not of a
    // card.
    auto* meta = metaclassCast<ZNRGraphic>(QVAppearanceRectangle::classObject());
    EXPECT_EQ(meta->toolBoxClass(), nullptr);
    EXPECT_EQ(meta->toolBoxClasses()->count(), 0u);
    EXPECT_EQ(meta->graphicType(), ZNRGraphicTypeSystem);
}

} // namespace
