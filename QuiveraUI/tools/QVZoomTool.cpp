/*
 * Zooms the document about a point by a click, a dragged rectangle or a command, each ending in
 * the controller's setDocumentZoomToCenter. A press in a page runs its own event loop: released
 * early it is a click, otherwise a temporary rectangle follows the pointer and its bounds give the
 * new zoom. That rectangle lives in zoomGraphic_ from the first drag until the zoom is set. A
 * press outside the pages just waits for the button to come up. The Option key turns clicks into
 * zooming out, and the cursor shows it.
 */
#include "QuiveraUI/tools/QVZoomTool.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/QVPageWindowController.h"
#include "QuiveraUI/tools/QVToolContextMenu.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/Color.h"
#include "appkit/Cursor.h"
#include "appkit/ScrollView.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(QVZoomTool)

using namespace ns;

namespace {

// The square root of two, so two clicks double the zoom: 1 to 1.414 to 2.
constexpr double zoomToolStep = 1.4142135623730951;

// Gives the same area with sides that are not negative: origin (10, 10) with size (-4, 6) becomes
// origin (6, 10) with size (4, 6).
Rect normalizedZoomRect(Rect r) {
    return {{std::min(MinX(r), MaxX(r)), std::min(MinY(r), MaxY(r))}, {std::abs(Width(r)), std::abs(Height(r))}};
}

} // namespace

std::string QVZoomTool::Meta::toolDisplayName() const {
    return QVLocalizedString("QVZoomTool", "Tools", "Zoom");
}

void QVZoomTool::describeClass(ClassBuilder<QVZoomTool>& b) {
    NS_METHODS(b, zoomRectangle, updateZoomRectangle)
        .method("cursorForModifierFlags:", &QVZoomTool::cursorForModifierFlags)
        .method("zoomBy:inDocumentView:", &QVZoomTool::zoomByInDocumentView)
        NS_MEMBERS(zoomInInPageView, zoomOutInPageView, zoomInInDocumentView, zoomOutInDocumentView)
        .method("_menuForEvent:inPageOrDocumentView:", &QVZoomTool::menuForEventInPageOrDocumentView);
}

QVZoomTool::~QVZoomTool() = default;

Cursor* QVZoomTool::cursorForModifierFlags(unsigned flags) const {
    auto* meta = metaclassCast<QVTool>(isa());
    // Option must be the only modifier held among those in the mask; together with another of them
    // it gives the magnifying cursor. clickZoom makes the same test, so cursor and click agree.
    return (flags & QVToolAllModifierFlags) == AlternateKeyMask ? meta->minifyCursor() : meta->magnifyCursor();
}

Cursor* QVZoomTool::cursor() const {
    Event* current = Application::sharedApplication()->currentEvent();
    // With no current event the flags count as 0, which gives the magnifying cursor.
    return cursorForModifierFlags(current ? current->modifierFlags() : 0);
}

void QVZoomTool::flagsChangedInPageView(Event* event, ZNRPageView*) {
    Cursor* wanted = cursorForModifierFlags(event ? event->modifierFlags() : 0);
    if (wanted && wanted != Cursor::currentCursor()) wanted->set();
}

// ---- Zooming by a factor about the pointer

void QVZoomTool::zoomByInDocumentView(float factor, View* documentView) {
    QVPageWindowController* controller = QVWindowControllerForDocumentView(documentView);
    if (!controller) return;
    Window* window = documentView->window();
    // No event comes with this call, so the pointer's present place is read from the window. It is
    // in window coordinates, hence the conversion from a nil view below.
    Point pointer = window ? window->mouseLocationOutsideOfEventStream() : Point{};
    controller->setDocumentZoomToCenter(controller->documentZoom() * factor,
                                        documentView->convertPointFromView(pointer, nullptr));
}

void QVZoomTool::zoomInInPageView(ZNRPageView* view) {
    // The superview must be the document view itself; for any other view no controller is found
    // and nothing happens. The factors in and out are reciprocal, so one of each returns to about
    // the same zoom.
    if (view) zoomByInDocumentView(1.4142135f, view->superview());
}
void QVZoomTool::zoomOutInPageView(ZNRPageView* view) {
    if (view) zoomByInDocumentView(0.70710677f, view->superview());
}
void QVZoomTool::zoomInInDocumentView(View* documentView) {
    zoomByInDocumentView(1.4142135f, documentView);
}
void QVZoomTool::zoomOutInDocumentView(View* documentView) {
    zoomByInDocumentView(0.70710677f, documentView);
}

// ---- Presses

float QVZoomTool::clickZoom(float zoom, unsigned flags) {
    // From zoom 2 a plain click gives about 2.83 and an Option click about 1.41.
    const bool out = (flags & QVToolAllModifierFlags) == AlternateKeyMask;
    return static_cast<float>(out ? zoom / zoomToolStep : zoom * zoomToolStep);
}

float QVZoomTool::zoomToFitRect(float zoom, Rect rect, Size available) {
    // A rectangle dragged towards smaller coordinates comes with a negative
    // side; its extent is what counts.
    Rect r = normalizedZoomRect(rect);
    // A side of zero would divide by zero below, so the zoom stays as it was.
    if (r.size.width <= 0 || r.size.height <= 0) return zoom;
    // The smaller ratio wins so that the whole rectangle fits: at zoom 1, with 600 x 400 available
    // and a 100 x 100 rectangle, the ratios are 6 and 4 and the result is 4.
    return zoom * std::min(available.width / r.size.width, available.height / r.size.height);
}

Ref<QVTemporaryRectangle> QVZoomTool::zoomRectangle() const {
    Ref<QVTemporaryRectangle> rectangle = QVTemporaryRectangle::rectangleWithStyles({
        ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::whiteColor().get(), 0,
                                                         ZNRDash::dashWithName(ZNRDashName_SolidLine).get()),
        ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(Color::redColor().get(), 0,
                                                         ZNRDash::dashWithName(ZNRDashName_3_3).get()),
    });
    // The rectangle is returned with editing already begun, so whoever takes it must end the
    // editing, as removeZoomRectangle does.
    rectangle->beginEditing();
    return rectangle;
}

void QVZoomTool::beginZoomRectangle(ZNRPageView* view) {
    metaclassCast<QVTool>(isa())->magnifyCursor()->set();
    zoomGraphic_ = zoomRectangle();
    ZNRGraphic* root = view->rootGraphic();
    const Point press = initialEventInfo()->locationInPageView();
    // The press is turned into the root graphic's coordinates because updateZoomRectangle measures
    // the drag in them. Without a root graphic the page view's point is used as it is.
    zoomGraphic_->setOrigin(root ? root->convertPointFromBase(press) : press);
    zoomGraphic_->controlPointForCreation();
    view->setTemporaryRootGraphic(zoomGraphic_.get());
    setEventLoopGraphic(zoomGraphic_.get());
    setEventLoopLimitingGraphic(root);
}

void QVZoomTool::updateZoomRectangle() {
    QVEventLoopInfo* initial = initialEventInfo();
    QVEventLoopInfo* current = currentEventInfo();
    // The loop also wakes for modifier changes, which are not mouse events. Pressing or releasing
    // Option therefore reshapes the rectangle only with the next mouse event.
    if (!zoomGraphic_ || !initial || !current || !current->isMouseEventType()) return;
    const Point a = initial->locationInRootGraphic();
    const Point l = current->locationInRootGraphic();
    const Point drag{l.x - a.x, l.y - a.y};
    // With Option the press is the centre, otherwise a corner. A press at (10, 10) dragged to (14,
    // 13) gives origin (10, 10) and size (4, 3), or with Option origin (6, 7) and size (8, 6).
    // Dragging backwards gives negative sides, which are normalized when the zoom is worked out.
    const Rect bounds = current->modifierFlags() & AlternateKeyMask
                            ? Rect{{a.x - drag.x, a.y - drag.y}, {2 * drag.x, 2 * drag.y}}
                            : Rect{a, {drag.x, drag.y}};
    zoomGraphic_->setBoundsShownIn(bounds, pageView());
}

void QVZoomTool::removeZoomRectangle(ZNRPageView* view) {
    if (!zoomGraphic_) return;
    // zoomGraphic_ is left set because mouseDownInPageView still reads its bounds afterwards. The
    // caller clears it, and must not call this twice for one rectangle.
    zoomGraphic_->endEditing();
    view->removeTemporaryRootGraphic();
}

void QVZoomTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return;
    ScrollView* scrollView = dynamicCast<ScrollView>(view->enclosingScrollView());
    View* documentView = scrollView ? scrollView->documentView() : nullptr;
    QVPageWindowController* controller = QVWindowControllerForPageView(view);
    // Everything needed is looked up before the event loop starts, so this return leaves no loop
    // to end and does not report the tool as used.
    if (!documentView || !controller) return;
    const float zoom = controller->documentZoom();

    EventLoopGuard loopGuard;
    beginEventLoop(event, LeftMouseDraggedMask | FlagsChangedMask, view);
    setCoalesceDrags(true);
    // One event is fetched before any rectangle exists; if it already ends the loop, the press was
    // a plain click and nothing is put on the page.
    getNextLoopEvent();
    bool rectangleZoom = false;
    if (continueEventLoop()) {
        beginZoomRectangle(view);
        try {
            while (continueEventLoop()) {
                updateZoomRectangle();
                updateInEventLoop();
                getNextLoopEvent();
            }
        } catch (...) {
            // The page view must not keep the temporary graphic after an exception, so it is taken
            // down before the exception goes on.
            removeZoomRectangle(view);
            zoomGraphic_ = nullptr;
            throw;
        }
        const Point start = initialEventInfo()->locationInWindow();
        const Point end = currentEventInfo()->locationInWindow();
        // Both sides of the drag must reach the minimum; a long but thin drag counts as a click.
        // The distance is taken in window coordinates, so the limit does not depend on the zoom.
        rectangleZoom = std::abs(end.x - start.x) >= minimumRectangleSide &&
                        std::abs(end.y - start.y) >= minimumRectangleSide;
        removeZoomRectangle(view);
        view->setShouldDrawControlPointsForGraphics(true);
    }
    float newZoom;
    Point center;
    if (rectangleZoom) {
        const Size content = scrollView->contentSize();
        const Rect visible = view->visibleRect();
        // The bounds are in the root graphic's coordinates and are brought into the page view's
        // before they are compared with its visible part.
        const Rect r = normalizedZoomRect(view->rootGraphic()
                                              ? view->rootGraphic()->convertRectToBase(zoomGraphic_->bounds())
                                              : zoomGraphic_->bounds());
        // The centre goes from page view to window to document view; the nil view stands for the
        // window in both steps.
        center = documentView->convertPointFromView(view->convertPointToView({MidX(r), MidY(r)}, nullptr), nullptr);
        // Dividing by the zoom turns the scroll view's size into page units. At zoom 2 a content
        // width of 800 is 400 units; a rectangle 100 wide then allows a factor of 4, so zoom 8, at
        // which it fills the 800.
        const Size available{std::max(content.width / zoom, Width(visible)),
                             std::max(content.height / zoom, Height(visible))};
        newZoom = zoomToFitRect(zoom, r, available);
    } else {
        // A click uses the place and the modifiers of the press, not those of the release.
        center = documentView->convertPointFromView(event->locationInWindow(), nullptr);
        newZoom = clickZoom(zoom, event->modifierFlags());
    }
    endEventLoop();
    controller->setDocumentZoomToCenter(newZoom, center);
    // Only now can the rectangle go, since its bounds were needed for the centre and the zoom.
    zoomGraphic_ = nullptr;
    toolWasUsed();
}

void QVZoomTool::mouseDownInDocumentView(Event* event, View* documentView) {
    if (!event || !documentView) return;
    // Waits without a time limit and takes the release off the queue. Drags draw no rectangle
    // here, and unlike in a page it is the release that gives the place and the modifiers.
    Ref<Event> up = Application::sharedApplication()->nextEventMatchingMask(LeftMouseUpMask, RunLoop::DistantFuture,
                                                                          NSEventTrackingRunLoopMode, true);
    if (!up) return;
    QVPageWindowController* controller = QVWindowControllerForDocumentView(documentView);
    if (!controller) return;
    controller->setDocumentZoomToCenter(clickZoom(controller->documentZoom(), up->modifierFlags()),
                                        documentView->convertPointFromView(up->locationInWindow(), nullptr));
    toolWasUsed();
}

Ref<Menu> QVZoomTool::menuForEventInPageView(Event* event, ZNRPageView* view) {
    return menuForEventInPageOrDocumentView(event, view);
}

Ref<Menu> QVZoomTool::menuForEventInDocumentView(Event* event, View* documentView) {
    return menuForEventInPageOrDocumentView(event, documentView);
}

Ref<Menu> QVZoomTool::menuForEventInPageOrDocumentView(Event*, View*) {
    // The event and the view play no part, so pages and the area around them share one menu. As
    // the items enable themselves, a command that no responder takes is shown disabled.
    return QVToolContextMenu("Zoom Context Menu",
                             {{"Zoom In", "zoomInUsingZoomTool:"},
                              {"Zoom Out", "zoomOutUsingZoomTool:"},
                              {},
                              {"Zoom To Actual Size", "zoomActualSize:"},
                              {"Zoom To Fit Page", "zoomToFitPage:"},
                              {"Zoom To Fit Document", "zoomToFitDocument:"}},
                             true);
}
