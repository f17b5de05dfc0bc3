// Scrolling a clip view moves the pixels the window already shows and draws
// only the strip that comes into view; what the window shows afterwards is
// what a whole redraw at the same place shows.
#include "appkit/BitmapImageRep.h"
#include "appkit/ClipView.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "appkit/ScrollView.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A flipped document of 10-point cells, each its own colour, that keeps the
// area of the rectangles it is asked to draw.
class CellGridDocument : public ns::View {
    NS_OBJECT(CellGridDocument, ns::View)
    static void describeClass(ns::ClassBuilder<CellGridDocument>&) {}
    using ns::View::View;

public:
    bool isFlipped() const override { return true; }
    void drawRect(ns::Rect rect) override {
        drawnArea += rect.size.width * rect.size.height;
        for (int y = int(ns::MinY(rect)) / 10; y * 10 < ns::MaxY(rect); ++y)
            for (int x = int(ns::MinX(rect)) / 10; x * 10 < ns::MaxX(rect); ++x) {
                ns::Color::colorWithCalibratedRed((x * 37 % 256) / 255.0, (y * 53 % 256) / 255.0, ((x + y) * 29 % 256) / 255.0, 1)
                    ->setFill();
                ns::RectFill(ns::MakeRect(x * 10, y * 10, 10, 10));
            }
    }
    float drawnArea = 0;
};
NS_DEFINE_CLASS(CellGridDocument)

std::vector<std::uint8_t> windowPixels(ns::Window* window) {
    ns::Ref<ns::BitmapImageRep> rep = window->graphicsContext()->bitmapImageRep();
    const std::uint8_t* data = rep->bitmapData();
    return {data, data + std::size_t(rep->bytesPerRow()) * rep->pixelsHigh()};
}

} // namespace

TEST(ScrollByMovingPixels, ShowsWhatAWholeRedrawShowsAndDrawsOnlyTheNewStrip) {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 260, 160));
    auto scrollView = ns::make<ns::ScrollView>(ns::MakeRect(10, 10, 215, 115));
    scrollView->setHasVerticalScroller(true);
    scrollView->setHasHorizontalScroller(true);
    auto document = ns::make<CellGridDocument>(ns::MakeRect(0, 0, 400, 1000));
    scrollView->setDocumentView(document.get());
    window->contentView()->addSubview(scrollView.get());
    ns::ClipView* clip = scrollView->contentView();
    clip->scrollToPoint({50, 300});
    window->display();
    const ns::Size shown = clip->bounds().size;

    struct Step {
        const char* name;
        ns::Point by;
        // The area drawn again, or a negative figure where no more than the
        // whole view is expected (the pixels are not moved).
        float drawn;
    };
    const Step steps[] = {
        {"down", {0, 7}, 7 * shown.width},
        {"up", {0, -30}, 30 * shown.width},
        {"right", {13, 0}, 13 * shown.height},
        {"left", {-5, 0}, 5 * shown.height},
        {"both ways", {9, 11}, -1},
        {"further than the view", {0, 500}, -1},
        {"half a pixel", {0, 0.5f}, -1},
        {"back to a whole pixel", {0, 0.5f}, -1},
    };
    for (const Step& step : steps) {
        window->displayIfNeeded();
        document->drawnArea = 0;
        ns::Point at = clip->bounds().origin;
        clip->scrollToPoint({at.x + step.by.x, at.y + step.by.y});
        window->displayIfNeeded();
        if (step.drawn >= 0) {
            EXPECT_FLOAT_EQ(document->drawnArea, step.drawn) << step.name;
        }
        else EXPECT_LE(document->drawnArea, shown.width * shown.height + 1) << step.name;
        const std::vector<std::uint8_t> moved = windowPixels(window.get());
        window->contentView()->setNeedsDisplay(true);
        window->displayIfNeeded();
        EXPECT_TRUE(moved == windowPixels(window.get())) << step.name;
    }
}

TEST(ScrollByMovingPixels, AClipViewThatDoesNotCopyRedrawsAll) {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 200, 100));
    auto scrollView = ns::make<ns::ScrollView>(ns::MakeRect(0, 0, 200, 100));
    auto document = ns::make<CellGridDocument>(ns::MakeRect(0, 0, 400, 1000));
    scrollView->setDocumentView(document.get());
    window->contentView()->addSubview(scrollView.get());
    ns::ClipView* clip = scrollView->contentView();
    clip->setCopiesOnScroll(false);
    window->display();
    document->drawnArea = 0;
    clip->scrollToPoint({0, 10});
    window->displayIfNeeded();
    EXPECT_FLOAT_EQ(document->drawnArea, 200 * 100);
}
