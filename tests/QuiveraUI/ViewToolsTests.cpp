// The pan and zoom tools in a document window: the hand's drag in a page and
// between pages, the pan commands and their validation at the edges, the
// zoom tool's clicks, its rectangle and the drag that stays a click, and
// the commands and menus both tools offer.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVPanTool.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVZoomTool.h"
#include "QuiveraUI/tools/ZNRDocumentView+PanTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;

namespace {
namespace view_tools {

constexpr unsigned Option = AlternateKeyMask, Shift = ShiftKeyMask;

// Opens a real document window at 100 percent and puts the test's own pan and zoom tools into the
// shared tool box. The tool box entries and the page view class outlive a test, so TearDown puts
// both back.
class ViewToolWindow : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the document is opened, so that its page views are made from this
        // class.
        ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
        document = ZNRDocumentController::sharedDocumentController()->openUntitledDocumentOfType(
            ZNRDocument::defaultDocumentType(), true);
        ASSERT_TRUE(document);
        // The pan test grabs the gap below the first page, so there has to be another page after
        // it.
        document->addPage();
        controller = dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        ASSERT_TRUE(controller);
        // 500 x 500 beside the toolbar's strip.
        controller->window()->setFrame({{100, 100}, {500, 561}}, false);
        controller->setDocumentZoomTo(1);
        QVToolBox* box = QVToolBox::toolBox();
        foundPan = Ref<Object>(box->toolNamed("Pan"));
        foundZoom = Ref<Object>(box->toolNamed("Zoom"));
        box->registerTool("Pan", pan.get());
        box->registerTool("Zoom", zoom.get());
        harness.runUntilIdle();
    }
    void TearDown() override {
        QVToolBox* box = QVToolBox::toolBox();
        box->selectSelectionTool();
        box->registerTool("Pan", foundPan.get());
        box->registerTool("Zoom", foundZoom.get());
        if (document) document->close();
        ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
    }
    ZNRDocumentView* documentView() const { return controller->documentView(); }
    ZNRPageView* pageView(std::size_t index) const { return documentView()->pageViews().at(index).get(); }
    Window* window() const { return controller->window(); }
    // Window points of a document-view point.
    Point fromDocument(Point p) const { return documentView()->convertPointToView(p, nullptr); }
    Point toDocument(Point windowPoint) const { return documentView()->convertPointFromView(windowPoint, nullptr); }
    // The rectangle keeps the size of what shows, so it fits into view in one position and its
    // origin becomes the new scroll position, as far as the document's edges allow.
    void scrollTo(Point origin) {
        Rect visible = documentView()->visibleRect();
        visible.origin = origin;
        documentView()->scrollRectToVisible(visible);
    }
    // A press, four drags and a release, in window points.
    void drag(Point from, Point to, unsigned flags = 0) {
        harness.postMouse(EventType::LeftMouseDown, window(), from, flags);
        for (int step = 1; step <= 4; ++step)
            harness.postMouse(EventType::LeftMouseDragged, window(),
                              {from.x + (to.x - from.x) * float(step) / 4, from.y + (to.y - from.y) * float(step) / 4},
                              flags);
        harness.postMouse(EventType::LeftMouseUp, window(), to, flags);
        harness.runUntilIdle();
    }
    void click(Point at, unsigned flags = 0) {
        harness.postMouse(EventType::LeftMouseDown, window(), at, flags);
        harness.postMouse(EventType::LeftMouseUp, window(), at, flags);
        harness.runUntilIdle();
    }
    // Asks the target as a menu would, with an item carrying the action; the answer comes back as
    // an object and is unboxed to bool.
    bool validates(Object* target, const char* action) {
        Ref<MenuItem> item = MenuItem::itemWithTitle(action, SEL(action), "");
        return fromObject<bool>(target->performSelector(SEL("validateMenuItemBySelector:"), item.get()).get());
    }
    Point visibleMiddle() const {
        const Rect v = documentView()->visibleRect();
        return {MidX(v), MidY(v)};
    }
    // A window point inside what shows of the first page.
    Point insideFirstPage() const {
        // The part that is both on the page and in sight, so that an event posted at its middle
        // hits the page view and not the gap.
        const Rect shown = IntersectionRect(documentView()->rectForPageView(pageView(0)), documentView()->visibleRect());
        return fromDocument({MidX(shown), MidY(shown)});
    }

    AppHarness harness;
    ZNRDocument* document = nullptr;
    ZNRDocumentWindowController* controller = nullptr;
    Ref<QVPanTool> pan = make<QVPanTool>();
    Ref<QVZoomTool> zoom = make<QVZoomTool>();
    Ref<Object> foundPan, foundZoom;
};

// The grabbed point stays under the pointer, so the scroll origin moves against the drag. Window y
// grows upwards and document y downwards: from {100, 300} at 100 percent, a drag by {-40, -120} is
// {-40, 120} in the document and ends at {140, 180}.
TEST_F(ViewToolWindow, TheHandsStepsAddUpAndTheDragGoesOnAcrossPagesAndBetweenThem) {
    scrollTo({100, 300});
    struct Case {
        const char* what;
        bool betweenPages;
    } cases[] = {{"in a page", false}, {"between pages", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selected without sticking, so the tool box returns to the selection tool after one drag
        // and the next case has to choose the hand again.
        QVToolBox::toolBox()->selectToolNamed("Pan");
        const Rect before = documentView()->visibleRect();
        Point from = insideFirstPage();
        if (c.betweenPages) {
            // The gap below the first page, in the middle of what shows across.
            const Rect first = documentView()->rectForPageView(pageView(0));
            const float gap = MaxY(first) + 0.5f * documentView()->pageViewSpacing();
            // Brings the gap to mid-height of the window. The press point is taken after this
            // scroll, because a window point stands for another document point once the view has
            // moved.
            scrollTo({before.origin.x, gap - 0.5f * Height(before)});
            from = fromDocument({MidX(documentView()->visibleRect()), gap});
        }
        const Rect start = documentView()->visibleRect();
        const Point fromInDocument = toDocument(from);
        const Point to{from.x - 40, from.y - 120};
        // Both ends are converted before the drag, while they still refer to the starting scroll
        // position; afterwards the same window point would give a shifted result.
        const Point toInDocument = toDocument(to);
        drag(from, to);
        const Rect after = documentView()->visibleRect();
        EXPECT_NEAR(after.origin.x, start.origin.x - (toInDocument.x - fromInDocument.x), 0.5);
        EXPECT_NEAR(after.origin.y, start.origin.y - (toInDocument.y - fromInDocument.y), 0.5);
        EXPECT_TRUE(QVToolBox::toolBox()->isSelectionToolSelected()) << "the tool was used";
    }
}

// The names tell where the contents go, so the origin moves the other way: panLeft: raises
// origin.x and is barred at the right edge, panUp: raises origin.y and is barred at the bottom
// edge.
TEST_F(ViewToolWindow, PanCommandsMoveTwoThirdsAndAreDisabledWithinATenthOfAnEdge) {
    controller->setDocumentZoomTo(3);
    scrollTo({100, 300});
    const Rect v = documentView()->visibleRect();
    documentView()->performSelector(SEL("panLeft:"), nullptr);
    EXPECT_NEAR(documentView()->visibleRect().origin.x, v.origin.x + QVPanStepFraction * Width(v), 0.5);
    scrollTo(v.origin);
    documentView()->performSelector(SEL("panUp:"), nullptr);
    EXPECT_NEAR(documentView()->visibleRect().origin.y, v.origin.y + QVPanStepFraction * Height(v), 0.5);

    const Rect b = documentView()->bounds();
    struct Case {
        const char* action;
        // In document units and not as a share of the view: 0.05 lies within the tenth and
        // disables the command, 0.5 lies outside it.
        float gap; // from the edge the command moves towards
        bool enabled;
    } cases[] = {
        {"panLeft:", 0, false},  {"panLeft:", 0.05f, false}, {"panLeft:", 0.5f, true},
        {"panRight:", 0, false}, {"panRight:", 0.5f, true},  {"panUp:", 0, false},
        {"panUp:", 0.5f, true},  {"panDown:", 0, false},     {"panDown:", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.gap);
        const std::string action = c.action;
        Point origin{MinX(b) + 50, MinY(b) + 50};
        if (action == "panLeft:") origin.x = MaxX(b) - Width(v) - c.gap;
        if (action == "panRight:") origin.x = MinX(b) + c.gap;
        if (action == "panUp:") origin.y = MaxY(b) - Height(v) - c.gap;
        if (action == "panDown:") origin.y = MinY(b) + c.gap;
        scrollTo(origin);
        EXPECT_EQ(validates(documentView(), c.action), c.enabled);
    }
}

// At half size the whole page fits, so the command shows it all and is then disabled, having
// nothing left to do. At 3 the page is larger than the window, and the command lines up the
// middles instead.
TEST_F(ViewToolWindow, PanToPageCentreShowsANarrowPageWhollyAndCentresAWideOne) {
    controller->setDocumentZoomTo(0.5f);
    scrollTo({0, 0});
    documentView()->performSelector(SEL("panToPageCenter:"), nullptr);
    ZNRPageView* page = documentView()->selectedPageView();
    ASSERT_TRUE(page);
    EXPECT_TRUE(EqualRects(page->visibleRect(), page->bounds()));
    EXPECT_FALSE(validates(documentView(), "panToPageCenter:"));

    controller->setDocumentZoomTo(3);
    scrollTo({0, 0});
    EXPECT_TRUE(validates(documentView(), "panToPageCenter:"));
    const Rect whole = page->bounds();
    // Also when none of the page shows: its centre comes to the middle of the window.
    scrollTo({0, 0});
    ASSERT_TRUE(IsEmptyRect(IntersectionRect(page->visibleRect(), whole)));
    documentView()->performSelector(SEL("panToPageCenter:"), nullptr);
    const Rect shown = page->visibleRect();
    EXPECT_NEAR(MidX(shown), MidX(whole), 0.5);
    EXPECT_NEAR(MidY(shown), MidY(whole), 0.5);
}

// Once the zoom fits the whole document there is nowhere to scroll to; at 400 percent part of it
// lies outside the window.
TEST_F(ViewToolWindow, TheHandIsOnlyOfferedWhenSomethingLiesOutOfSight) {
    controller->zoomToFitDocument();
    harness.runUntilIdle();
    EXPECT_FALSE(pan->isEnabledForDocumentWindow(document, window()));
    controller->setDocumentZoomTo(4);
    harness.runUntilIdle();
    EXPECT_TRUE(pan->isEnabledForDocumentWindow(document, window()));
}

TEST_F(ViewToolWindow, AClickZoomsBySquareRootOfTwoAboutItOutWithOptionAloneAndShortDragsAreClicks) {
    struct Case {
        const char* what;
        unsigned flags;
        Point drag; // window points from the press to the release
        unsigned percentage;
        bool centred; // zoomed out, the window may show all there is across
    } cases[] = {
        {"click", 0, {0, 0}, 141, true},
        {"Option click", Option, {0, 0}, 71, false},
        {"Option-Shift click", Option | Shift, {0, 0}, 141, true},
        {"10 by 3 is a click", 0, {10, -3}, 141, true},
        {"5.9 down is a click", 0, {30, -5.9f}, 141, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->setDocumentZoomTo(1);
        scrollTo({100, 300});
        harness.runUntilIdle();
        QVToolBox::toolBox()->selectToolNamed("Zoom");
        const Point press = insideFirstPage();
        // Document coordinates do not change with the zoom, so the point taken at 100 percent can
        // be compared with the middle at 141. The press is what gets centred, not the release,
        // which lies up to 30 points away across.
        const Point pressInDocument = toDocument(press);
        drag(press, {press.x + c.drag.x, press.y + c.drag.y}, c.flags);
        EXPECT_EQ(controller->documentZoomPercentage(), c.percentage);
        const Point middle = visibleMiddle();
        if (c.centred) {
            EXPECT_NEAR(middle.x, pressInDocument.x, 1);
            EXPECT_NEAR(middle.y, pressInDocument.y, 1);
        }
        EXPECT_TRUE(QVToolBox::toolBox()->isSelectionToolSelected());
    }
}

// The release lies left of and below the press, so the sides are negative until they are put in
// order. At 100 percent window and document lengths agree, hence a rectangle of 100 by 50.
TEST_F(ViewToolWindow, ARectangleDraggedTowardsSmallerCoordinatesFillsWhatShows) {
    scrollTo({100, 300});
    harness.runUntilIdle();
    QVToolBox::toolBox()->selectToolNamed("Zoom");
    const Point press = insideFirstPage();
    const Point release{press.x - 100, press.y - 50};
    const Point a = toDocument(press), b = toDocument(release);
    const Size content = controller->scrollView()->contentSize();
    drag(press, release);
    // The tighter side decides: with a content size of 500 by 500 this is min(5, 10) = 5, and the
    // rectangle fills the width while more than its height shows.
    const float expected = std::min(content.width / 100, content.height / 50);
    EXPECT_NEAR(controller->documentZoom(), expected, 0.01);
    const Point middle = visibleMiddle();
    EXPECT_NEAR(middle.x, 0.5f * (a.x + b.x), 1);
    EXPECT_NEAR(middle.y, 0.5f * (a.y + b.y), 1);
    EXPECT_EQ(pageView(0)->temporaryRootGraphic(), nullptr);
    EXPECT_EQ(zoom->zoomGraphic(), nullptr);
}

// For 800 by 300 the factors are 400 / 800 = 0.5 and 300 / 300 = 1, and the smaller wins; 100 by
// -30 gives 4 and 10, hence 4. The sign of a side does not count. A width of 0 has no factor, so
// the zoom passed in comes back.
TEST(ZoomRectangle, TheZoomMakesTheRectangleFitWhateverWayItWasDragged) {
    const Size available{400, 300};
    struct Case {
        Rect rect;
        float zoom;
    } cases[] = {
        {{{0, 0}, {800, 300}}, 0.5f},    // twice as wide, exactly as high
        {{{800, 300}, {-800, -300}}, 0.5f},
        {{{10, 10}, {100, -30}}, 4},
        {{{0, 0}, {0, 30}}, 1},          // nothing to fit: the zoom stays
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(QVZoomTool::zoomToFitRect(1, c.rect, available), c.zoom)
            << c.rect.size.width << " x " << c.rect.size.height;
}

TEST_F(ViewToolWindow, ZoomCommandsGoThroughTheZoomToolAndStopAtTheLimits) {
    const Point pointer = insideFirstPage();
    harness.postMouse(EventType::MouseMoved, window(), pointer);
    harness.runUntilIdle();
    // The page view and the document view answer the same commands and must agree. Zooming in and
    // out again multiplies and divides by the same factor, which brings 141 back to 100.
    for (Object* target : {static_cast<Object*>(pageView(0)), static_cast<Object*>(documentView())}) {
        controller->setDocumentZoomTo(1);
        target->performSelector(SEL("zoomInUsingZoomTool:"), nullptr);
        EXPECT_EQ(controller->documentZoomPercentage(), 141u);
        target->performSelector(SEL("zoomOutUsingZoomTool:"), nullptr);
        EXPECT_EQ(controller->documentZoomPercentage(), 100u);
        EXPECT_TRUE(validates(target, "zoomInUsingZoomTool:"));
        // At the upper limit zooming in is disabled while zooming out is still offered; the lower
        // limit bars zooming out.
        controller->setDocumentZoomTo(ZNRDocumentWindowController::maximumDocumentZoom());
        EXPECT_FALSE(validates(target, "zoomInUsingZoomTool:"));
        EXPECT_TRUE(validates(target, "zoomOutUsingZoomTool:"));
        controller->setDocumentZoomTo(ZNRDocumentWindowController::minimumDocumentZoom());
        EXPECT_FALSE(validates(target, "zoomOutUsingZoomTool:"));
    }
    EXPECT_TRUE(QVToolBox::toolBox()->isSelectionToolSelected()) << "the commands do not select the tool";
}

TEST_F(ViewToolWindow, BothToolsOfferTheirViewCommandsInPagesAndBetweenThem) {
    // Flattens a menu into one string, its title first and then title>action for an item or - for
    // a separator, so order, wording and actions are compared at once.
    auto describe = [](Menu* menu) {
        std::string items;
        for (long i = 0; i < menu->numberOfItems(); ++i) {
            MenuItem* item = menu->itemAtIndex(i);
            items += item->isSeparatorItem() ? std::string("-") : item->title() + ">" + item->action().name();
            items += ";";
        }
        return menu->title() + ": " + items;
    };
    const std::string panMenu = "Pan Context Menu: Pan Left>panLeft:;Pan Right>panRight:;Pan Up>panUp:;"
                                "Pan Down>panDown:;-;Pan to Page Center>panToPageCenter:;";
    const std::string zoomMenu =
        "Zoom Context Menu: Zoom In>zoomInUsingZoomTool:;Zoom Out>zoomOutUsingZoomTool:;-;"
        "Zoom To Actual Size>zoomActualSize:;Zoom To Fit Page>zoomToFitPage:;Zoom To Fit Document>zoomToFitDocument:;";
    EXPECT_EQ(describe(pan->menuForEventInPageView(nullptr, pageView(0)).get()), panMenu);
    EXPECT_EQ(describe(pan->menuForEventInDocumentView(nullptr, documentView()).get()), panMenu);
    EXPECT_EQ(describe(zoom->menuForEventInPageView(nullptr, pageView(0)).get()), zoomMenu);
    EXPECT_EQ(describe(zoom->menuForEventInDocumentView(nullptr, documentView()).get()), zoomMenu);
}

} // namespace view_tools
} // namespace
