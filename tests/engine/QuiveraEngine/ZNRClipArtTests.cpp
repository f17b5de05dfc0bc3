// Clip art: graphics turned into one PDF picture that draws the page as it
// was, undoes back to the originals and survives a save and an open.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runloop/UndoManager.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

using Pixels = std::vector<std::array<std::uint8_t, 4>>;

// The page and the bitmap share this size, one unit to a pixel, so a drawing gives 200 x 100 =
// 20,000 pixels.
constexpr int pageWidth = 200, pageHeight = 100;

// Changes the graphic it is given and returns the same one, so that making and styling fit in one
// assignment.
Ref<ZNRGraphic> styled(Ref<ZNRGraphic> graphic, Rect bounds, double r, double g, double b) {
    graphic->setBounds(bounds);
    graphic->setStyles(
        {ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedRed(r, g, b, 1).get()),
         ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::blackColor().get(), 3, nullptr)});
    return graphic;
}

// Every pixel of the page drawn as for printing.
Pixels drawn(ZNRPage* page) {
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
    Ref<GraphicsContext> context = GraphicsContext::contextWithPixelSize(pageWidth, pageHeight);
    context->setDrawingToScreen(false);
    // The restore below brings back the context that was current before, so drawing a page does
    // not redirect what the caller draws next.
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrentContext(context.get());
    view->drawRect(view->bounds());
    GraphicsContext::restoreGraphicsState();
    Pixels pixels;
    // Goes row by row, so pixel (x, y) lands at index y * 200 + x in each result and two drawings
    // can be compared by index.
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < pageWidth; ++x)
            pixels.push_back(context->pixelAt(x, y));
    return pixels;
}

// Pixels that differ by more than anti-aliasing of an edge can explain.
int differingPixels(const Pixels& a, const Pixels& b) {
    // Counts pixels, not channels: the break leaves a pixel after its first channel that is too
    // far off. A difference of 48 still passes and 49 counts. Both lists must have the same
    // length, as two results of drawn do.
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[i][c]) - int(b[i][c])) > 48) {
                ++count;
                break;
            }
    return count;
}

// The page, layer and undo manager are plain pointers taken from the document, so the document has
// to stay the first member: members are initialised in the order they are declared.
struct ClipArtFixture : ::testing::Test {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ZNRLayer* layer = page->selectedLayer();
    UndoManager* undo = document->undoManager();
    Ref<ZNRGraphic> below, box, oval, above;

    void SetUp() override {
        page->setSize({pageWidth, pageHeight});
        below = styled(make<ZNRRectangle>(), {{5, 5}, {30, 30}}, 0, 1, 0);
        box = styled(make<ZNRRectangle>(), {{40, 20}, {60, 40}}, 1, 0, 0);
        // The rotation and the shadow put ink outside the plain bounds, so a picture cut to the
        // bounds would lose part of the drawing.
        box->setRotation(20);
        box->setShadow(
            ZNRSimpleShadow::shadowWithOffsetBlurRadiusInk({6, -6}, 2, Color::blackColor().get()).get());
        oval = styled(make<ZNROval>(), {{80, 30}, {50, 50}}, 0, 0, 1);
        above = styled(make<ZNRRectangle>(), {{150, 60}, {30, 30}}, 1, 1, 0);
        for (const auto& graphic : {below, box, oval, above})
            page->addGraphic(graphic.get());
        // Selected against the stacking order, box being below oval. The two overlap, so a picture
        // that followed the order of selection would show the wrong one in front.
        page->setSelectedGraphics({oval, box});
        // Forgets the steps that built the scene, so the first undo in a test takes back the
        // conversion and not a graphic.
        undo->removeAllActions();
    }
};

TEST_F(ClipArtFixture, ThePictureDrawsThePageAsItWasInTheGraphicsPlaceAndUndoesBack) {
    // Has to be taken before the conversion, as it is the yardstick for both the picture and the
    // undo.
    Pixels before = drawn(page);
    Ref<ZNRPageView> view = ZNRPageView::pageViewWithPage(page);
    ZNRGraphicList made = layer->convertGraphicsToPDFClipArt(page->selectedGraphics(), view.get());

    ASSERT_EQ(made.size(), 1u);
    auto* clipArt = dynamicCast<ZNRImageGraphic>(made[0].get());
    ASSERT_NE(clipArt, nullptr);
    ASSERT_NE(clipArt->imageResource(), nullptr);
    EXPECT_TRUE(clipArt->imageResource()->isPDF());
    EXPECT_EQ(layer->graphics(), (ZNRGraphicList{below, made[0], above}))
        << "stacked where the originals were";
    EXPECT_EQ(page->selectedGraphics(), made);
    // The conversion also adds the PDF to the document's resources, which the undo below must take
    // out again.
    EXPECT_EQ(document->imageResources().size(), 1u);
    // The shadow lies beyond the outline and still shows.
    EXPECT_LE(differingPixels(drawn(page), before), 10);

    // One undo must cover the whole conversion: the picture, the originals with their order, and
    // the resource.
    undo->undo();
    EXPECT_EQ(layer->graphics(), (ZNRGraphicList{below, box, oval, above}));
    EXPECT_TRUE(document->imageResources().empty());
    // The originals themselves are back, so here no allowance is made for edges.
    EXPECT_EQ(differingPixels(drawn(page), before), 0);
}

TEST_F(ClipArtFixture, ThePictureSurvivesSavingAndOpening) {
    Pixels before = drawn(page);
    // Passes no view, unlike the test above, so the conversion has to work without one.
    layer->convertGraphicsToPDFClipArt({box, oval}, nullptr);
    ScratchFolder folder;
    std::string path = folder / "Clip.qvdoc", error;
    ASSERT_TRUE(ZNRDocumentPackage::write(document.get(), path, &error)) << error;

    // Reads into a new document, so the picture has to come from the package and not from memory.
    Ref<ZNRDocument> reopened = make<ZNRDocument>();
    ASSERT_TRUE(ZNRDocumentPackage::read(reopened.get(), path, &error)) << error;
    ZNRPage* again = reopened->selectedPage();
    // Three remain of four: below, the picture that stands for box and oval, and above. The
    // picture is therefore at index 1.
    ASSERT_EQ(again->allGraphics().size(), 3u);
    auto* clipArt = dynamicCast<ZNRImageGraphic>(again->allGraphics()[1].get());
    ASSERT_NE(clipArt, nullptr);
    ASSERT_NE(clipArt->imageResource(), nullptr);
    EXPECT_NE(clipArt->imageResource()->image(), nullptr);
    EXPECT_TRUE(clipArt->imageResource()->isPDF());
    EXPECT_LE(differingPixels(drawn(again), before), 10);
}

TEST_F(ClipArtFixture, NothingChangesForALockedLayerOrGraphicsOfAnotherLayer) {
    ZNRLayer* other = page->addNewLayer();
    Ref<ZNRGraphic> elsewhere = styled(make<ZNRRectangle>(), {{0, 0}, {10, 10}}, 0, 0, 0);
    other->addGraphic(elsewhere.get());
    // Adding the layer and its graphic is part of the scene and must not count as something to
    // undo.
    undo->removeAllActions();
    EXPECT_TRUE(layer->convertGraphicsToPDFClipArt({elsewhere}, nullptr).empty());
    EXPECT_TRUE(layer->convertGraphicsToPDFClipArt({}, nullptr).empty());
    layer->setLocked(true);
    // Locking may itself be undoable. With the stack emptied here, canUndo at the end speaks only
    // for the refused conversion.
    undo->removeAllActions();
    EXPECT_TRUE(layer->convertGraphicsToPDFClipArt({box}, nullptr).empty());
    // The graphic of the other layer is not counted here, so the four are the ones made in SetUp.
    EXPECT_EQ(layer->numberOfGraphics(), 4u);
    EXPECT_FALSE(undo->canUndo());
}

} // namespace
