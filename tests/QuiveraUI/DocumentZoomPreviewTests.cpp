// A zoom answers at once with the pixels the window showed, scaled, and the
// page is drawn exactly later: once the zoom steps pause, or as soon as
// anything else is drawn there. Whatever the window shows in the end is what
// a fresh drawing at the same zoom shows, and output never sees the scaled
// pixels.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/BitmapImageRep.h"
#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/Image.h"
#include "foundation/runtime/Class.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace ns;

namespace {

using Pixels = std::vector<std::uint8_t>;

Pixels pixelsOf(BitmapImageRep* rep) {
    const std::uint8_t* data = rep->bitmapData();
    return {data, data + std::size_t(rep->bytesPerRow()) * rep->pixelsHigh()};
}

// The share of pixels of which some channel differs by more than a few levels.
double shareDiffering(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 24) {
                ++differing;
                break;
            }
    return double(differing) / double(a.size() / 4);
}

class ZoomPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's page views are page editors, which take the clicks.
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        window = controller->window();
        pageView = controller->selectedPageView();
        clip = controller->scrollView()->contentView();
        // Large blocks of colour, whose scaled pixels come close to their exact drawing.
        ZNRPage* page = document->selectedPage();
        for (int i = 0; i < 12; ++i) {
            auto block = dynamicCast<ZNRGraphic>(Class::named("ZNRRectangle")->createInstance());
            block->setBounds({{40.0f + float(i % 4) * 130, 40.0f + float(i / 4) * 150}, {110, 120}});
            block->setStyles({ZNRGraphicFillStyle::fillStyleWithColor(
                Color::colorWithCalibratedHue(i / 12.0, 0.8, 0.8, 1).get())});
            page->addGraphic(block.get());
            blocks.emplace_back(block.get());
        }
        // Large enough to show the whole document at 100 %.
        window->setContentSize({800, 1000});
        controller->setDocumentZoomTo(1);
        settle();
    }
    void TearDown() override {
        if (document) document->close();
        ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
    }

    // Lets the exact drawing's wait run out.
    void settle() {
        harness.clock().advance(ClipView::exactDrawingDelay + 0.01);
        harness.runUntilIdle();
        window->displayIfNeeded();
    }
    Pixels shown() { return pixelsOf(window->graphicsContext()->bitmapImageRep().get()); }
    // The whole window drawn anew.
    Pixels fresh() {
        window->contentView()->setNeedsDisplay(true);
        window->displayIfNeeded();
        return shown();
    }
    // The page as printing and PDF output draw it.
    Pixels printed() {
        Rect page = pageView->bounds();
        Ref<GraphicsContext> context =
            GraphicsContext::contextWithPixelSize(int(page.size.width), int(page.size.height));
        pageView->displayRectIgnoringOpacityInContext(page, context.get());
        return pixelsOf(context->bitmapImageRep().get());
    }
    Pixels imageOutput() {
        Ref<Image> image = pageView->imageOfGraphicsInRect(document->selectedPage()->allGraphics(),
                                                           pageView->bounds(), 2);
        Ref<BitmapImageRep> rep = BitmapImageRep::imageRepWithData(image->TIFFRepresentation().get());
        return rep ? pixelsOf(rep.get()) : Pixels{};
    }
    // A zoom in, shown.
    void zoomIn() {
        controller->zoomIn();
        window->displayIfNeeded();
        ASSERT_TRUE(clip->showsScaledPixels());
    }

    AppHarness harness;
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
    Window* window = nullptr;
    ZNRPageView* pageView = nullptr;
    ClipView* clip = nullptr;
    std::vector<Ref<ZNRGraphic>> blocks;
};

TEST_F(ZoomPreview, StepsShowScaledPixelsAtOnceAndThePageExactlyOnceTheyPause) {
    const Pixels atFirst = shown();
    // The whole document shows at 100 % and every step stays above it, so
    // the pixels kept at first cover the window at every step.
    struct Step {
        const char* name;
        std::function<void()> zoom;
    } steps[] = {
        {"zoom in", [&] { controller->zoomIn(); }},
        {"another step before the page is drawn", [&] { controller->zoomIn(); }},
        {"zoom out", [&] { controller->zoomOut(); }},
        {"a zoom to a percentage", [&] { controller->setDocumentZoomPercentage(150); }},
    };
    Pixels lastScaled, printedWhileScaled, imageWhileScaled;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Pixels before = shown();
        step.zoom();
        window->displayIfNeeded();
        ASSERT_TRUE(clip->showsScaledPixels());
        lastScaled = shown();
        EXPECT_GT(shareDiffering(before, lastScaled), 0.05) << "the window answers the step";
        // Less than the wait: the next step postpones the exact drawing.
        harness.clock().advance(ClipView::exactDrawingDelay * 0.6);
        harness.runUntilIdle();
        EXPECT_TRUE(clip->showsScaledPixels());
    }
    printedWhileScaled = printed();
    imageWhileScaled = imageOutput();
    settle();
    EXPECT_FALSE(clip->showsScaledPixels());
    const Pixels exact = shown();
    EXPECT_LT(shareDiffering(lastScaled, exact), 0.05) << "the scaled pixels come close to the page";
    EXPECT_GT(shareDiffering(atFirst, exact), 0.2);
    EXPECT_TRUE(exact == fresh()) << "the exact drawing is a fresh drawing's";
    EXPECT_TRUE(printed() == printedWhileScaled) << "printing draws the page, never the window's pixels";
    EXPECT_TRUE(imageOutput() == imageWhileScaled);
}

// Anything else drawn before the exact drawing ends the scaled pixels: the
// window then shows exactly what a fresh drawing shows.
TEST_F(ZoomPreview, AnyOtherRedrawBeforeTheExactDrawingIsExact) {
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"an edit", [&] { pageView->moveGraphics({blocks[5]}, {7, 9}); }},
        {"a click on a graphic",
         [&] {
             Rect box = blocks[6]->bounds();
             harness.click(window, pageView->convertPointToView({MidX(box), MidY(box)}, nullptr));
             EXPECT_EQ(pageView->selectedGraphics(), (ZNRGraphicList{blocks[6]}));
         }},
        {"a scroll",
         [&] {
             const Point from = clip->bounds().origin;
             const float by = clip->constrainScrollPoint({from.x, from.y + 12}) != from ? 12 : -12;
             clip->scrollToPoint({from.x, from.y + by});
             ASSERT_NE(clip->bounds().origin, from) << "the page does not scroll";
         }},
        {"the window drawn whole", [&] { window->display(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pageView->deselectAllGraphics();
        controller->setDocumentZoomTo(1);
        settle();
        zoomIn();
        c.act();
        window->displayIfNeeded();
        EXPECT_FALSE(clip->showsScaledPixels());
        const Pixels after = shown();
        EXPECT_TRUE(after == fresh());
    }
}

// A zoom to a part of the document the window did not show has no pixels
// to scale: the page is drawn exactly at once, with no background shown for it.
TEST_F(ZoomPreview, AZoomToAPartNotShownDrawsExactlyAtOnce) {
    const Rect page = pageView->frame();
    controller->setDocumentZoomToCenter(4, {MinX(page) + 40, MinY(page) + 40});
    settle();
    controller->setDocumentZoomToCenter(4.5f, {MaxX(page) - 40, MaxY(page) - 40});
    window->displayIfNeeded();
    EXPECT_FALSE(clip->showsScaledPixels());
    const Pixels after = shown();
    EXPECT_TRUE(after == fresh());
}

} // namespace
