// How big a document window is and where it stands: the first size and place
// in the room the tool box leaves, the smallest size, the limits of a resize
// with Command held, Option at a resize zooming to fit, the zoom button's
// frame, and fitting the window to the selected page or the whole document.
// Every size follows the document at its current zoom, the scrollers, the
// shown rulers and the toolbar.
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/Support/Toolbar+ViewStuff.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/Application.h"
#include "appkit/Event.h"
#include "appkit/Toolbar.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ProcessReset.h"

#include <algorithm>
#include <cmath>

using namespace ns;

namespace {

constexpr float newWindowHeightReserve = 128;
constexpr float newWindowPageShare = 0.75f;
constexpr Size minimumDocumentArea{144, 72};

unsigned currentModifierFlags() {
    Application* app = Application::existing();
    Event* event = app ? app->currentEvent() : nullptr;
    return event ? event->modifierFlags() : 0;
}

float toolbarHeight(Window* window) {
    Toolbar* toolbar = window ? window->toolbar() : nullptr;
    return toolbar && toolbar->isVisible() ? QVToolbarSize(toolbar).height : 0;
}

// Moves `frame` into `room` as far as its size allows, the top left winning.
Rect keptInside(Rect frame, Rect room) {
    frame.origin.x = std::max(std::min(frame.origin.x, MaxX(room) - frame.size.width), room.origin.x);
    frame.origin.y = std::min(std::max(frame.origin.y, room.origin.y), MaxY(room) - frame.size.height);
    return frame;
}

// Where the next new window's top left goes; zero until the first window has its place.
Point& nextCascadePoint() {
    static Point point;
    return point;
}

[[maybe_unused]] const bool cascadePointResetRegistered = [] {
    addProcessReset([] { nextCascadePoint() = {}; });
    return true;
}();

bool liesInside(Rect frame, Rect room) {
    constexpr float slack = 1; // the room's whole-point rounding
    return frame.origin.x >= room.origin.x - slack && frame.origin.y >= room.origin.y - slack &&
           MaxX(frame) <= MaxX(room) + slack && MaxY(frame) <= MaxY(room) + slack;
}

} // namespace

Rect ZNRDocumentWindowController::freeScreenFrame(Window* window) const {
    return QVToolBox::toolBox()->maximumScreenFrameForWindow(window);
}

Size ZNRDocumentWindowController::windowContentSizeForDocumentSize(Window*, Size size) const {
    QVDocumentScrollView* sv = scrollView_.get();
    if (!sv) return size;
    Size content = ScrollView::frameSizeForContentSize(size, sv->hasHorizontalScroller(),
                                                       sv->hasVerticalScroller(), sv->borderType());
    if (sv->rulersVisible()) {
        if (sv->hasHorizontalRuler()) content.height += sv->horizontalRulerView()->requiredThickness();
        if (sv->hasVerticalRuler()) content.width += sv->verticalRulerView()->requiredThickness();
    }
    return content;
}

Size ZNRDocumentWindowController::windowSizeForDocumentSize(Window* window, Size size) const {
    if (!window) return size;
    Size content = windowContentSizeForDocumentSize(window, size);
    Size frame = Window::frameRectForContentRect({{0, 0}, content}, window->styleMask()).size;
    frame.height += toolbarHeight(window);
    return frame;
}

Size ZNRDocumentWindowController::maximumWindowSize(Window* window) const {
    ZNRDocumentView* view = documentView();
    return windowSizeForDocumentSize(window, view ? view->frame().size : Size{});
}

Size ZNRDocumentWindowController::maximumPageWindowSize(Window* window) const {
    ZNRDocumentView* view = documentView();
    ZNRPageView* pageView = selectedPageView();
    if (!view || !pageView) return maximumWindowSize(window);
    Size page = view->rectForPageView(pageView).size;
    return windowSizeForDocumentSize(window, pageView->convertSizeToView(page, scrollView_.get()));
}

void ZNRDocumentWindowController::configureWindowSize(Window* win) {
    ZNRDocument* doc = znrDocument();
    ZNRDocumentView* view = documentView();
    if (!win || !scrollView_ || !view) return;
    Rect room = freeScreenFrame(win);
    float spacing = view->pageViewSpacing();
    Size page = doc && doc->firstPage() ? doc->firstPage()->size() : view->bounds().size;
    Size document{page.width + 2 * spacing, page.height + 2 * spacing};
    // The zoom of the new window is not restored yet: page points are screen points.
    document.height = std::max(std::floor(room.size.height - newWindowHeightReserve),
                               std::floor(newWindowPageShare * document.height));
    Size wanted = windowSizeForDocumentSize(win, document), most = maximumWindowSize(win);
    // Never larger than the room either: a window opens wholly on screen.
    Size size{std::min({wanted.width, most.width, room.size.width}),
              std::min({wanted.height, most.height, room.size.height})};
    // Centred in the room, never left of it nor below its foot (a dock's top).
    Point origin{std::max(std::floor((room.size.width - size.width) * 0.5f), room.origin.x),
                 room.origin.y + std::floor((room.size.height - size.height) * 0.5f)};
    win->setFrame({origin, size}, false);
    win->setMinSize(windowSizeForDocumentSize(win, minimumDocumentArea));
}

// The next window goes 21 points right and 23 down from the last one; a
// window that would stand out of the room there starts again at its top left.
void ZNRDocumentWindowController::cascadeWindow(Window* win) {
    Point& nextTopLeft = nextCascadePoint();
    auto* window = dynamicCast<QVDocumentWindow>(win);
    if (!window) return;
    Point given = nextTopLeft;
    nextTopLeft = window->cascadeTopLeftFromPoint(given);
    Rect room = freeScreenFrame(window);
    if (!(given.x == 0 && given.y == 0) && window->topLeftPoint() == given &&
        !liesInside(window->frame(), room))
        nextTopLeft = window->cascadeTopLeftFromPoint({room.origin.x, MaxY(room)});
}

void ZNRDocumentWindowController::sizeWindowToContentRect(Window* win, Rect rect) {
    ZNRDocumentView* view = documentView();
    if (!win || !view || !scrollView_) return;
    Size content =
        windowContentSizeForDocumentSize(win, view->convertSizeToView(rect.size, scrollView_.get()));
    Rect frame = win->frameRectForContentRect({{0, 0}, content});
    frame.size.height += toolbarHeight(win);
    // No larger than the room on the window's screen, and moved into it as
    // far as needed: a window as tall as all screens stood with its foot
    // under the screen's edge (or the dock) and its title bar under the menu bar.
    Rect room = freeScreenFrame(win);
    frame.size.width = std::min(frame.size.width, room.size.width);
    frame.size.height = std::min(frame.size.height, room.size.height);
    Rect current = win->frame();
    frame.origin = {current.origin.x, MaxY(current) - frame.size.height};
    win->setFrame(keptInside(frame, room), true);
}

void ZNRDocumentWindowController::sizeWindowToDocument(Object*) {
    if (ZNRDocumentView* view = documentView(); view && isWindowLoaded())
        sizeWindowToContentRect(window(), view->bounds());
}

void ZNRDocumentWindowController::sizeWindowToPage(Object*) {
    ZNRDocumentView* view = documentView();
    ZNRPageView* pageView = selectedPageView();
    if (!view || !pageView || !isWindowLoaded()) return;
    sizeWindowToContentRect(window(), view->rectForPageView(pageView));
    scrollSelectedPageViewToVisible();
}

Size ZNRDocumentWindowController::windowWillResizeToSize(Window* win, Size proposed) {
    unsigned flags = currentModifierFlags();
    if (!(flags & CommandKeyMask)) return proposed;
    Size most = (flags & ShiftKeyMask) ? maximumPageWindowSize(win) : maximumWindowSize(win);
    return {std::min(proposed.width, std::ceil(most.width)),
            std::min(proposed.height, std::ceil(most.height))};
}

void ZNRDocumentWindowController::windowDidResize(Notification*) {
    // Only a resize of a window on screen: building the window sizes it too.
    if (!isWindowLoaded() || !window()->isVisible()) return;
    unsigned flags = currentModifierFlags();
    bool command = flags & CommandKeyMask, option = flags & AlternateKeyMask, shift = flags & ShiftKeyMask;
    if (command) {
        if (shift) scrollSelectedPageViewToVisible();
    } else if (option) {
        if (shift)
            zoomToFitDocument();
        else
            zoomToFitPage();
    }
}

Rect ZNRDocumentWindowController::windowWillUseStandardFrame(Window* win, Rect) {
    if (!win) return {};
    Rect room = freeScreenFrame(win), current = win->frame();
    Size most = maximumWindowSize(win);
    Size size{std::min(room.size.width, most.width), std::min(room.size.height, most.height)};
    Rect frame{{current.origin.x, std::max(MaxY(current) - size.height, room.origin.y)}, size};
    // A frame that would reach out of the room (or stand under the tool box)
    // moves into it rather than further out: the whole window stays on screen.
    return keptInside(frame, room);
}
