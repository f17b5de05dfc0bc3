/*
 * Adds ruler switching and wheel zoom to the scroll view. The menu validator writes the rulers'
 * visibility into the item's state, and toggleRuler reads that state back from its sender to
 * decide the direction. A wheel event goes either to the base class for scrolling or, with Option
 * down, to a zoom that the window's controller carries out.
 */
#include "QuiveraUI/documents/window/QVDocumentScrollView.h"
#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/window/DocumentWindowCommands.h"

#include "QuiveraUI/documents/window/QVDocumentRulerView.h"
#include "QuiveraUI/documents/window/WindowChromeCategories.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"

#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "appkit/Application.h"
#include "appkit/CommandBinding.h"
#include "appkit/Event.h"
#include "appkit/MenuItem.h"
#include "appkit/Window.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runtime/ClassBuilder.h"

using namespace ns;

NS_DEFINE_CLASS(QVDocumentScrollView)

void QVDocumentScrollView::describeClass(ClassBuilder<QVDocumentScrollView>& b) {
    NS_METHODS(b, setClipViewClass, toggleRuler, validateMenuItem);
    bindCommands(b).validator(kToggleRuler, &QVDocumentScrollView::validateToggleRuler);
}

QVDocumentScrollView::QVDocumentScrollView(Rect frame) : KLTAccessoryScrollView(frame) {
    setRulerViewClass(classObject(), QVDocumentRulerView::classObject());
}

void QVDocumentScrollView::setClipViewClass(Class* cls) {
    KLTScrollViewSetClipViewClass(this, cls);
}

// ---- Rulers -----------------------------------------------------------------

void QVDocumentScrollView::toggleRuler(Object* sender) {
    // The state is the one shown before the click: on (1) means the rulers are visible now, so all
    // three setters get false. A null sender counts as off and shows the rulers.
    Ref<Object> state = sender ? sender->valueForKey("state") : nullptr;
    bool on = state && fromObject<int>(state.get()) != 0;
    setHasHorizontalRuler(!on);
    setHasVerticalRuler(!on);
    setRulersVisible(!on);
    // Only showing the rulers is announced to the document view, and only once they are in place.
    if (on) return;
    static const SEL becameVisible("rulersBecameVisible");
    if (View* document = documentView(); document && document->respondsToSelector(becameVisible))
        document->performSelector(becameVisible);
}

bool QVDocumentScrollView::validateMenuItem(MenuItem* item) {
    return KLTValidateMenuItemBySelector(this, item);
}

bool QVDocumentScrollView::validateToggleRuler(MenuItem* item) {
    item->setTitle(QVLocalizedString("Show Rulers", "CoreClassMenuTitles", "Show Rulers"));
    // The title stays the same both ways, so the state alone tells whether rulers show;
    // toggleRuler depends on it.
    item->setState(rulersVisible() ? OnState : OffState);
    return true;
}

// ---- Option-wheel zoom ------------------------------------------------------

void QVDocumentScrollView::scrollWheel(Event* event) {
    if (event && (event->modifierFlags() & AlternateKeyMask))
        zoomWithWheel(event);
    else
        KLTAccessoryScrollView::scrollWheel(event);
}

void QVDocumentScrollView::zoomWithWheel(Event* event) {
    Window* win = window();
    auto* controller = win ? dynamicCast<ZNRDocumentWindowController>(win->windowController()) : nullptr;
    if (!controller) return;
    ZNRDocument* document = controller->znrDocument();
    // Read once before the queue is drained: the summed turns apply to this starting zoom, not to
    // a zoom that grows event by event.
    float zoom = controller->documentZoom();

    // Every Option turn already queued joins this one, so a fast spin is one zoom and one redraw.
    float turns = 0;
    Ref<Event> current(event);
    for (;;) {
        // A timeout of 0 takes only what is already queued and never waits for more wheel turns.
        Ref<Event> next = Application::sharedApplication()->nextEventMatchingMask(
            ScrollWheelMask, 0.0, NSEventTrackingRunLoopMode, true);
        if (!next || !(next->modifierFlags() & AlternateKeyMask)) break;
        turns += current->deltaY();
        current = next;
    }
    // The loop adds an event only when a later one replaces it, so the last is added here. Its
    // location also serves as the pointer position below.
    turns += current->deltaY();
    // Each unit of turn is 2.5% of the starting zoom: from 1.0, a sum of 4 gives 1.1 and a sum of
    // -4 gives 0.9.
    float newZoom = zoom * (1.0f + 0.025f * turns);

    ZNRPage* page = document ? document->selectedPage() : nullptr;
    ZNRDocumentView* view = controller->documentView();
    if ((page && !page->selectedGraphics().empty()) || !view) {
        controller->setDocumentZoomTo(newZoom);
        return;
    }
    // The document point under the pointer stays under it.
    Point mouse = view->convertPointFromView(current->locationInWindow(), nullptr);
    // Must be measured before the zoom changes the visible rectangle. Pointer at x 200 in a view
    // showing 100 to 500 gives fx 0.25; if zooming in leaves 200 visible, the new origin is 200 -
    // 0.25 * 200 = 150, and the pointer is again a quarter of the way across.
    Rect before = view->visibleRect();
    float fx = before.size.width > 0 ? (mouse.x - before.origin.x) / before.size.width : 0;
    float fy = before.size.height > 0 ? (mouse.y - before.origin.y) / before.size.height : 0;
    controller->setDocumentZoomTo(newZoom);
    Size after = view->visibleRect().size;
    view->scrollRectToVisible(Rect{{mouse.x - fx * after.width, mouse.y - fy * after.height}, after});
}
