// Alt and the wheel zoom a crowded page on the real display: each turn shows
// the window's pixels scaled at once, a click right after a turn selects the
// graphic under it by the page's model, and once the turns pause the window
// shows exactly what a fresh drawing shows.
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/ZNRDocument+UIWindowController.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Class.h"
#include "tools/display_fixture.h"

#include <cstdlib>
#include <string>

using namespace ns;

namespace {

// Adds to the display fixture a way to read back the pixels a view covers, so the test compares
// what the screen holds and not what the view reports about itself.
class ZoomOnDisplay : public DisplayFixture {
protected:
    // What the screen shows of `view`'s visible rect, a few pixels in from its edges.
    xvfb::Client::Picture pictureOf(View* view) {
        // Two opposite corners of the visible rect go to screen coordinates; taking min and abs of
        // them below makes the order of the corners irrelevant. Four pixels are left out on each
        // side, so a span of 640 is read as 632.
        Rect shown = view->convertRectToView(view->visibleRect(), nullptr);
        auto [x0, y0] = onScreen(window_.get(), {MinX(shown), MaxY(shown)});
        auto [x1, y1] = onScreen(window_.get(), {MaxX(shown), MinY(shown)});
        client_->sync();
        return client_->picture(std::min(x0, x1) + 4, std::min(y0, y1) + 4, std::abs(x1 - x0) - 8,
                                std::abs(y1 - y0) - 8);
    }
    void screenshot(const char* name) {
        // Pictures are written only when the environment variable names a folder. A failed save
        // counts as a test failure but does not stop the test.
        if (const char* dir = std::getenv("QUIVERA_ZOOM_SCREENSHOTS")) {
            std::string error;
            EXPECT_TRUE(saveScreenshot(window_.get(), std::string(dir) + "/" + name + ".png", &error)) << error;
        }
    }
};

// Lays the graphics out in rows of 40, so 2000 of them make 50 rows that fill the page. The count
// should be a multiple of 40: with 2010 the last ten would start at the page's far edge, outside
// it.
Ref<ZNRDocument> crowdedDocument(int count) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    // Building the page must not leave undo steps behind, so registration stays off until the
    // matching enable below.
    document->undoManager()->disableUndoRegistration();
    ZNRPage* page = document->firstPage();
    const int across = 40;
    const Size cell{page->size().width / across, page->size().height / (count / across)};
    const char* classes[] = {"ZNRRectangle", "ZNROval"};
    for (int g = 0; g < count; ++g) {
        auto graphic = dynamicCast<ZNRGraphic>(Class::named(classes[g % 2])->createInstance());
        // Each graphic takes 80 % of its cell, which leaves gaps between neighbours and keeps any
        // two from overlapping. Graphic 41, for example, sits in column 1 of row 1.
        graphic->setBounds({{float(g % across) * cell.width, float(g / across) * cell.height},
                            {cell.width * 0.8f, cell.height * 0.8f}});
        graphic->setStyles(
            {ZNRGraphicFillStyle::fillStyleWithColor(Color::colorWithCalibratedHue(0.1 * (g % 10), 0.5, 0.9, 1).get()),
             dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
        page->addGraphic(graphic.get());
    }
    document->undoManager()->enableUndoRegistration();
    return document;
}

TEST_F(ZoomOnDisplay, WheelZoomShowsScaledPixelsAClickSelectsAndThePageEndsExact) {
    // The class is shared by all document views, so it is set before the window controller builds
    // its views and set back at the end.
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    Ref<ZNRDocument> document = crowdedDocument(2000);
    ZNRDocumentWindowController* controller = ZNRDocumentMakeNewWindowController(document.get());
    window_ = controller->window();
    window_->setContentSize({640, 520});
    window_->setFrameTopLeftPoint({60, 760});
    window_->makeKeyAndOrderFront(nullptr);
    ClipView* clip = controller->scrollView()->contentView();
    ZNRPageView* pageView = controller->selectedPageView();
    // The reference picture below has to show an exact drawing, so the wait also covers any scaled
    // pixels left from opening the window.
    ASSERT_TRUE(pumpUntil([&] { return window_->isVisible() && !clip->showsScaledPixels(); }));
    pumpFor(0.5);

    Rect shown = clip->convertRectToView(clip->visibleRect(), nullptr);
    const Point middle{MidX(shown), MidY(shown)};
    auto [mx, my] = onScreen(window_.get(), middle);
    client_->moveTo(mx, my);
    const float before = controller->documentZoom();
    const auto pictureBefore = pictureOf(clip);
    // Three turns in (2.5 % each), all taken before the page is drawn.
    client_->keyDown("Alt_L");
    // X reports a wheel turn away from the user as a click of button 4. No pumping happens between
    // the three.
    for (int turn = 0; turn < 3; ++turn) client_->click(4);
    // Three turns give about 1.077 times the old zoom and two only about 1.051, so passing 1.07
    // means that all three have arrived.
    ASSERT_TRUE(pumpUntil([&] { return controller->documentZoom() > before * 1.07f; }, 5));
    client_->keyUp("Alt_L");
    ASSERT_TRUE(clip->showsScaledPixels());
    EXPECT_GT(controller->documentZoom(), before);
    client_->sync();
    EXPECT_NE(pictureOf(clip).pixels, pictureBefore.pixels) << "the turns showed nothing";
    screenshot("zoom-scaled");

    // At once, the graphic under the middle, where the new zoom puts it.
    ZNRGraphic* target = pageView->selectableGraphicAtLocation(pageView->convertPointFromView(middle, nullptr));
    // The point may fall into a gap between graphics; stopping here keeps the next line from using
    // a null pointer.
    ASSERT_NE(target, nullptr);
    const Rect box = target->bounds();
    // The click aims at the centre of the graphic's bounds, well inside its shape, because the hit
    // point itself may lie close to an edge.
    auto [gx, gy] = onScreen(window_.get(), pageView->convertPointToView({MidX(box), MidY(box)}, nullptr));
    client_->moveTo(gx, gy);
    client_->click(1);
    EXPECT_TRUE(pumpUntil([&] { return pageView->selectedGraphics() == ZNRGraphicList{Ref<ZNRGraphic>(target)}; }))
        << "the click right after the zoom selected nothing or another graphic";

    ASSERT_TRUE(pumpUntil([&] { return !clip->showsScaledPixels(); }));
    pumpFor(0.3);
    screenshot("zoom-exact");
    const auto exact = pictureOf(clip);
    // Forces the whole content to be drawn again. If the window already showed an exact drawing,
    // the pixels stay the same.
    window_->contentView()->setNeedsDisplay(true);
    pumpFor(0.3);
    EXPECT_TRUE(exact.pixels == pictureOf(clip).pixels) << "what the window ends with is not a fresh drawing";
    window_->close();
    document->close();
    ZNRDocumentView::setPageViewClass(nullptr);
}

} // namespace
