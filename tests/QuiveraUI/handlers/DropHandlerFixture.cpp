/*
 * Runs each simulated drag to its end inside one call, so a test can question a handler
 * synchronously. Both hover and drop go through dragAt, which installs a step, starts a drag
 * session that calls it, and cancels the session once the step returns. The handler is thus called
 * directly with the session's dragging information, and the session itself never delivers a drop.
 * Hover leaves the handler active, so the caller has to deactivate it, while drop does so itself.
 */
#include "DropHandlerFixture.h"

#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/Event.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/UndoManager.h"

using namespace ns;

DropHandlerFixture::DropHandlerFixture() {
    // Must come before the document view is made, as the page views it creates are of this class.
    ZNRDocumentView::setPageViewClass(ZNRPageEditorView::classObject());
    document->setSelectedPage(document->pageAtIndex(0));
    window = harness.showWindow({{0, 0}, {700, 900}});
    documentView = ZNRDocumentView::documentViewWithDocument(document.get(), true);
    documentView->setViewScale(1);
    window->contentView()->addSubview(documentView.get());
    view()->unregisterDraggedTypes();
    pasteboard = Pasteboard::pasteboardWithName(NSDragPboard);
    pasteboard->declareTypes({}, nullptr);
    harness.runUntilIdle();
}

DropHandlerFixture::~DropHandlerFixture() {
    ZNRDocumentView::setPageViewClass(ZNRPageView::classObject());
}

ZNRPageEditorView* DropHandlerFixture::view() const {
    return dynamicCast<ZNRPageEditorView>(documentView->pageViews().at(0).get());
}

Ref<ZNRGraphic> DropHandlerFixture::add(Class* cls, Rect bounds, std::vector<Ref<ZNRGraphicStyle>> styles) {
    Ref<ZNRGraphic> graphic = dynamicCast<ZNRGraphic>(cls->createInstance());
    graphic->setBounds(bounds);
    graphic->setStyles(styles);
    page()->addGraphic(graphic.get());
    return graphic;
}

Ref<ZNRGraphic> DropHandlerFixture::addFilled(Rect bounds) {
    return add(Class::named("ZNRRectangle"), bounds,
               {ZNRGraphicFillStyle::fillStyleWithColor(Color::blackColor().get()),
                dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
}

void DropHandlerFixture::dragAt(Point point, const std::function<void(DraggingInfo*)>& step, unsigned modifiers,
                                Size imageOffset) {
    const Point inWindow = view()->convertPointToView(point, nullptr);
    // The step has to be installed before the session runs, and it is cleared afterwards so that a
    // later drag does not call a lambda whose captures are gone.
    harness.duringDrags([&](DragSession* session) {
        session->moveTo(window.get(), inWindow, modifiers);
        step(session->info());
        session->cancel();
    });
    Ref<Event> press = Event::mouseEvent(EventType::LeftMouseDown, inWindow, modifiers, window.get());
    DragSession::run(nullptr, window.get(), {inWindow.x + imageOffset.width, inWindow.y + imageOffset.height},
                     press.get(), pasteboard, nullptr, false);
    harness.duringDrags(nullptr);
}

DragOperation DropHandlerFixture::hover(QVDragOperationHandler* handler, Point point, unsigned modifiers) {
    DragOperation answer = DragOperationNone;
    dragAt(point, [&](DraggingInfo* info) {
        if (!handler->isActive()) handler->activateInPageView(view());
        answer = handler->draggingUpdated(info, document.get(), view(), point);
    }, modifiers);
    return answer;
}

bool DropHandlerFixture::drop(QVDragOperationHandler* handler, Point point, unsigned modifiers, Size imageOffset,
                              std::string* undoName) {
    UndoManager* undo = document->undoManager();
    const bool groupsByEvent = undo->groupsByEvent();
    // With automatic grouping off, the group opened here is the drop's own, whatever events the
    // drag runs through. The old setting is put back below.
    undo->setGroupsByEvent(false);
    undo->beginUndoGrouping();
    // A step that only its name tells apart, so a drop that records nothing still shows its name.
    undo->registerUndoWithTarget(document.get(), [] {});
    bool performed = false;
    dragAt(point, [&](DraggingInfo* info) {
        if (!handler->isActive()) handler->activateInPageView(view());
        // A handler that refuses to prepare is never asked to perform, and only a performed drop
        // is concluded.
        performed = handler->prepareForDragOperation(info, document.get(), view()) &&
                    handler->performDragOperation(info, document.get(), view());
        if (performed) handler->concludeDragOperation(info);
        handler->deactivateInPageView(view());
    }, modifiers, imageOffset);
    undo->endUndoGrouping();
    undo->setGroupsByEvent(groupsByEvent);
    // Read after the group is closed, when the step on top of the undo stack is the whole drop.
    if (undoName) *undoName = undo->undoActionName();
    return performed;
}

void DropHandlerFixture::runDelayedChanges() {
    // Moves the harness clock, so delays of up to 0.2 seconds fall due without a real wait.
    harness.clock().advance(0.2);
    harness.runUntilIdle();
}
