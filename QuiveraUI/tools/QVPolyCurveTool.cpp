/*
 * Draws a curve node by node, then edits its nodes and finds the graphics a polygon touches. While
 * a curve is drawn, one loop alternates between a drag, in which the newest node follows the
 * pointer until a press or key, and a pause that waits for the event starting the next node.
 * Afterwards, presses on the curve insert, append or select nodes, and the Tab, Backtab and cancel
 * commands step through the selection or clear it. Selection steps are named on the curve's undo
 * manager. Node locations are in the curve's own coordinates, so window points pass through the
 * view and then the curve.
 */
#include "QuiveraUI/tools/QVPolyCurveTool.h"
#include "QuiveraUI/Support/QVLocalizedString.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRPolyCurve.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "appkit/Application.h"
#include "appkit/MenuItem.h"
#include "appkit/StandardCommands.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVPolyCurveTool)

using namespace ns;

namespace {

// Left mouse-down, mouse-moved, left mouse-dragged and modifier changes,
// and the keys, so that Escape and Return can end the curve.
constexpr unsigned creatingDragEvents = 0x1062 | KeyDownMask;
// What ends a pause between two creating drags.
constexpr unsigned nextNodeEvents = LeftMouseDownMask | MouseMovedMask | LeftMouseDraggedMask;
// The release of the click that ended a drag is taken in the pause as well:
// left queued, the next drag would take it first and pull its node back to
// the place of that click.
constexpr unsigned pauseEvents = nextNodeEvents | LeftMouseUpMask | KeyDownMask;
// These are nextNodeEvents without the press, so merging queued moves can never swallow a click.
constexpr unsigned pointerMoves = MouseMovedMask | LeftMouseDraggedMask;

// Shared by the whole class: initializeClass fills it and Meta::allowsLabels reads it, so a later
// change of the user default has no effect on a running tool.
bool allowLabels = false;

// Escape or Return (either Return key): the curve is finished.
bool endsCurve(const Event* event) {
    // A null event does not end the curve, so callers need not test for one first.
    if (!event || event->type() != EventType::KeyDown) return false;
    const std::string& key = event->charactersIgnoringModifiers();
    return key == "\x1b" || key == "\r" || key == "\x03";
}

// A node's own control point or its segment's: the parts a new node goes beside.
bool isNodePart(unsigned flags) {
    // The flags are compared whole, not masked, so a handle's control point gives false and an
    // Option-press on a handle inserts nothing.
    return flags == ZNRControlPointNodeFlag || flags == ZNRControlPointSegmentFlag;
}

std::string toolText(const char* key, const char* english) {
    return QVLocalizedString(key, "Tools", english);
}

// Names the current undo step after a node. The format is localized first and the node's name put
// in afterwards, so translations must keep the %@. Without an undo manager nothing happens.
void polyCurveNameStep(ZNRGraphic* curve, const char* key, const char* format, const std::string& name) {
    if (UndoManager* undo = curve->undoManager()) KLTSetActionNameWithFormat(undo, toolText(key, format), name);
}

// The location must already be in the curve's coordinates; callers holding an event convert it
// first.
Ref<ZNRPolyCurveNode> newNode(Point location) {
    return ZNRPolyCurveNode::nodeWithLocation(location, ZNRPolyCurveNodeCurve, true);
}

// The last node followed the pointer and no click placed it: the key or
// click that ends the curve is not a node, so it goes (the menu bar, the
// tool box or a place off the page would otherwise end the curve).
void dropFollowingNode(ZNRPolyCurve* curve) {
    // Relies on the following node being the last one, which holds while drawing because new nodes
    // are only added at the end. An empty curve is left as it is.
    if (ZNRLineNode* following = curve->lastNode()) curve->removeNode(following);
}

} // namespace

void QVPolyCurveTool::describeClass(ClassBuilder<QVPolyCurveTool>& b) {
    // Methods are found at run time by these strings, which need not match the C++ names:
    // "cancelOperation:inPageView:" reaches cancelOperationOnCurveInPageView. Renaming a string
    // cuts off whoever sends it.
    b.initialize(&QVPolyCurveTool::initializeClass);
    NS_METHODS(b, continueCreatingEventLoop)
        .method("moveCreating:controlPoint:inPageView:", &QVPolyCurveTool::moveCreatingControlPoint)
        .method("moveCreatingEventMaskForControlPoint:", &QVPolyCurveTool::moveCreatingEventMaskForControlPoint)
        .method("insertTab:inPageView:", &QVPolyCurveTool::insertTabInPageView)
        .method("insertBacktab:inPageView:", &QVPolyCurveTool::insertBacktabInPageView)
        .method("cancelOperation:inPageView:", &QVPolyCurveTool::cancelOperationOnCurveInPageView);
}

void QVPolyCurveTool::initializeClass() {
    allowLabels = UserDefaults::standardUserDefaults()->boolForKey("QVPolyCurveToolAllowLabels");
}

bool QVPolyCurveTool::Meta::allowsLabels() const {
    return allowLabels;
}

Ref<ZNRGraphic> QVPolyCurveTool::createGraphic(Event* event, ZNRPageView* view) {
    Ref<ZNRGraphic> graphic = QVGraphicTool::createGraphic(event, view);
    // A new curve gets a node at its own origin, so the drawing loop has a first node to extend.
    // Graphics of other classes pass through unchanged.
    if (auto* curve = dynamicCast<ZNRPolyCurve>(graphic.get())) curve->addNode(newNode({0, 0}).get());
    return graphic;
}

unsigned QVPolyCurveTool::moveCreatingEventMaskForControlPoint(ZNRControlPoint*) const {
    return creatingDragEvents;
}

// Asked during a creating drag whether to go on. A release does not stop it, so the node keeps
// following with the button up; the next press or key does. Without event info the drag stops.
bool QVPolyCurveTool::continueCreatingEventLoop() const {
    if (!currentEventInfo()) return false;
    const unsigned type = currentEventInfo()->type();
    return type != unsigned(EventType::LeftMouseDown) && type != unsigned(EventType::KeyDown);
}

// Tells whether the press that ended a drag also ends the curve. For example, the first press of a
// double-click places a node and a new one starts to follow; the second press has clickCount 2,
// gives true, and the caller drops the follower. `moved` says whether the node left its starting
// place during that drag.
bool QVPolyCurveTool::creationEndsAtPress(Event* press, ZNRPageView* view, bool moved) const {
    Application* app = Application::sharedApplication();
    if (press->window() != view->window()) {
        // Another window's click is that window's: the menu bar opens its
        // menu, the tool box selects its tool.
        app->postEvent(press, true);
        // The window is compared before any conversion, because locationInWindow only makes sense
        // in the press's own window.
        return true;
    }
    const Point at = view->convertPointFromView(press->locationInWindow(), nullptr);
    if (PointInRect(at, view->bounds())) return press->clickCount() == 2;
    // A press off the page that never moved the node does not end the curve here; the loop goes on
    // to its pause.
    if (!moved) return false;
    // Outside the page: the click reaches what it was on.
    app->postEvent(press, true);
    return true;
}

// The loop's single drag step. The mask includes key presses, and continueCreatingEventLoop then
// stops the drag on them.
bool QVPolyCurveTool::moveCreatingControlPoint(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    return dragControlPoint(event, point, view, moveCreatingEventMaskForControlPoint(point), true);
}

// Runs until the curve is finished and returns the result of the last drag. Each round drags
// `current`, looks at what ended the drag, waits in the pause, then either adds a node or takes up
// the same one again. Graphics that are not curves get one plain drag.
bool QVPolyCurveTool::createControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    Window* window = view->window();
    auto* curve = dynamicCast<ZNRPolyCurve>(point->graphic());
    if (!curve) return moveCreatingControlPoint(event, point, view);
    Application* app = Application::sharedApplication();
    // Held by reference because nodes are added and removed while the loop still uses the point
    // and the event.
    Ref<ZNRControlPoint> current(point);
    Ref<Event> currentEvent(event);
    bool result = false;
    // Whether the current node is new, as opposed to one a click placed that is taken up again.
    bool currentIsNew = true;
    while (current) {
        // Read afresh each round: comparing with it afterwards shows whether this drag moved the
        // node.
        const Point start = current->location();
        result = moveCreatingControlPoint(currentEvent.get(), current.get(), view);
        // The press or key that ended the drag, which the drag took.
        Ref<Event> ending(app->currentEvent());
        // Any other event means the drag ended without a press or key, so neither ending test
        // applies and the loop goes straight to the pause.
        if (ending && ending->type() != EventType::KeyDown && ending->type() != EventType::LeftMouseDown)
            ending = nullptr;
        if (ending && ending->type() == EventType::KeyDown) {
            if (endsCurve(ending.get())) {
                // A node taken up again that has not moved stays, since a click had placed it. A
                // new or moved one was only following the pointer and goes.
                if (currentIsNew || current->location() != start) dropFollowingNode(curve);
                break;
            }
            // Any other key is not the curve's: the same node goes on following.
            continue;
        }
        if (ending && creationEndsAtPress(ending.get(), view, current->location() != start)) {
            if (currentIsNew || current->location() != start) dropFollowingNode(curve);
            break;
        }
        // Waits without a time limit for the event that starts the next node, passing over
        // releases and keys that do not end the curve.
        do {
            currentEvent =
                app->nextEventMatchingMask(pauseEvents, RunLoop::DistantFuture, NSEventTrackingRunLoopMode, true);
        } while (currentEvent && (currentEvent->type() == EventType::LeftMouseUp ||
                                  (currentEvent->type() == EventType::KeyDown && !endsCurve(currentEvent.get()))));
        // Nothing is dropped here: during the pause no node is following, so the curve keeps what
        // has been placed.
        if (!currentEvent || currentEvent->type() == EventType::KeyDown) break;
        bool again = false;
        if (currentEvent->type() == EventType::LeftMouseDown) {
            if (currentEvent->clickCount() == 2 || currentEvent->window() != window) break;
            // The node has not moved since its drag began, so another one would land on the same
            // spot. With more than two control points the same node is taken up again; with two or
            // fewer a new one is still added.
            if (current->location() == start) {
                again = curve->numberOfControlPoints() > 2;
            } else {
                Point at = view->convertPointFromView(currentEvent->locationInWindow(), nullptr);
                if (!PointInRect(at, view->bounds())) break;
            }
        } else {
            // Only the pointer's latest place matters; the moves queued
            // behind a click stay behind it.
            EventQueue& queue = app->eventQueue();
            // Looks at the front event without removing it and removes it only if it is a move.
            // With move, move, press, move queued, the first two are taken and the loop stops at
            // the press.
            for (Ref<Event> next = queue.take(AnyEventMask, false); next && (next->mask() & pointerMoves);
                 next = queue.take(AnyEventMask, false))
                currentEvent = queue.take(AnyEventMask, true);
            // The queue was read directly, so the application's current event is brought in line
            // with the move actually used.
            app->setCurrentEvent(currentEvent.get());
            if (QVEventIReallyWantTheClickCount(currentEvent.get()) == 2) break;
            const auto& nodes = curve->nodes();
            auto* first = nodes.size() == 2 ? dynamicCast<ZNRPolyCurveNode>(nodes[0].get()) : nullptr;
            auto* second = nodes.size() == 2 ? dynamicCast<ZNRPolyCurveNode>(nodes[1].get()) : nullptr;
            // When the curve has just two nodes and they are equal, the second still lies on the
            // first. It goes on following the pointer instead of a third being added.
            again = first && second && first->isEqualToPolyCurveNode(second);
        }
        // A null point from addControlPoint ends the loop.
        if (!again) current = curve->addControlPoint();
        currentIsNew = !again;
        // The node starts where the pointer is now: a drag only follows the
        // moves after its first event.
        if (current && currentEvent->type() != EventType::LeftMouseDown)
            current->setLocation(
                curve->convertPointFromBase(view->convertPointFromView(currentEvent->locationInWindow(), nullptr)));
    }
    return result;
}

// An Option-press on a node or its segment inserts a node there and drags it with the same press.
// Everything else is left to the inherited move.
bool QVPolyCurveTool::moveControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    auto* curve = point ? dynamicCast<ZNRPolyCurve>(point->graphic()) : nullptr;
    const unsigned flags = event ? event->modifierFlags() : 0;
    unsigned part = 0;
    // The order matters: isPolyCurveNodeControlPoint fills in `part` before isNodePart reads it. A
    // null event gives flags of 0 and leaves here too, so the code below can use the event.
    if (!curve || !(flags & AlternateKeyMask) || !curve->isPolyCurveNodeControlPoint(point, &part) || !isNodePart(part))
        return QVGraphicTool::moveControlPointInPageView(event, point, view);
    Ref<ZNRControlPointIdentifier> identifier = point->objectIdentifier();
    auto* pressed = dynamicCast<ZNRLineNode>(identifier->node());
    std::size_t index = pressed ? curve->indexOfNode(pressed) : NotFound;
    if (index == NotFound) return QVGraphicTool::moveControlPointInPageView(event, point, view);
    // The new node takes the pressed node's index, or the next one with Shift. Pressing B in A, B,
    // C uses index 1, or 2 with Shift.
    if (flags & ShiftKeyMask) ++index;
    Point location = curve->convertPointFromBase(view->convertPointFromView(event->locationInWindow(), nullptr));
    Ref<ZNRPolyCurveNode> node = newNode(location);
    curve->insertNode(node.get(), index);
    curve->smoothNode(node.get());
    // The old selection is cleared before the inserted node's own control point is fetched and
    // handed to the drag.
    curve->setSelectedControlPoint(nullptr);
    Ref<ZNRControlPoint> inserted = curve->controlPointForNode(node.get());
    if (!inserted)
        raise(NSInternalInconsistencyException, "No controlPoint after controlPointForNode: in %@",
              "move:controlPoint:inPageView:");
    return QVGraphicTool::moveControlPointInPageView(event, inserted.get(), view);
}

// A single click first offers the press as a move of the selection; only if that is declined does
// Option append a smoothed node at the end of the curve. A double-click edits the label where
// labels are allowed. Higher click counts do nothing.
void QVPolyCurveTool::mouseDownGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    auto* curve = dynamicCast<ZNRPolyCurve>(graphic);
    if (!event || !view || !curve) {
        QVGraphicTool::mouseDownGraphicInPageView(event, graphic, view);
        return;
    }
    Point location = curve->convertPointFromBase(view->convertPointFromView(event->locationInWindow(), nullptr));
    if (event->clickCount() == 1) {
        if (moveGraphicsInPageView(event, view->selectedGraphics(), view)) return;
        if (event->modifierFlags() & AlternateKeyMask) {
            Ref<ZNRPolyCurveNode> node = newNode(location);
            curve->addNode(node.get());
            curve->smoothNode(node.get());
        }
    } else if (event->clickCount() == 2) {
        if (!metaclassCast<QVPolyCurveTool>(isa())->allowsLabels()) {
            QVGraphicTool::mouseDownGraphicInPageView(event, graphic, view);
            return;
        }
        double proportion = curve->proportionAlongPathForPoint(location);
        ZNRPolyCurveLabel* label = curve->hasLabel() ? curve->label() : curve->makeLabel();
        // A proportion of -1.0 is not a place on the path, so the label keeps its offset but is
        // still opened for editing.
        if (proportion != -1.0 && label) label->setLabelXOffset(float(proportion));
        if (label) editTextGraphicInPageView(event, label, view);
    }
}

bool QVPolyCurveTool::selectControlPointInPageView(Event*, ZNRControlPoint* point, ZNRPageView*) {
    auto* curve = point ? dynamicCast<ZNRPolyCurve>(point->graphic()) : nullptr;
    if (!curve) return false;
    bool selected = curve->setSelectedControlPoint(point);
    // The node is read after the selection changed, so the undo name describes the newly selected
    // one. With no selected node the step stays unnamed.
    if (ZNRPolyCurveNode* node = curve->selectedNode())
        polyCurveNameStep(curve, "PolyCurveTool select %@", "select %@", node->localizedNameForUndo());
    return selected;
}

void QVPolyCurveTool::setEventLoopGraphicControlPoint(ZNRGraphic* graphic, ZNRControlPoint* point) {
    // The inherited call comes first, so that clearing the limiting graphic below is the last word
    // for nodes and their handles.
    QVGraphicTool::setEventLoopGraphicControlPoint(graphic, point);
    if (!point) return;
    Ref<ZNRControlPointIdentifier> identifier = point->objectIdentifier();
    // A point without an identifier counts as a bounds point, so the limiting graphic stays as it
    // was.
    unsigned flags = identifier ? identifier->flags() : ZNRControlPointBoundsFlag;
    if (flags == ZNRControlPointNodeFlag || flags == ZNRControlPointNodeHandleInFlag ||
        flags == ZNRControlPointNodeHandleOutFlag)
        setEventLoopLimitingGraphic(nullptr);
}

// Shared by Tab and Backtab, which pass the stepping method and its undo text. The name comes from
// the node selected after the step, not the one left behind.
void QVPolyCurveTool::stepControlPoint(ZNRPolyCurve* curve, bool (ZNRPolyCurve::*step)(), const char* key,
                                       const char* format) {
    (curve->*step)();
    if (ZNRPolyCurveNode* node = curve->selectedNode()) polyCurveNameStep(curve, key, format, node->localizedNameForUndo());
}

void QVPolyCurveTool::insertTabInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* curve = dynamicCast<ZNRPolyCurve>(graphic);
    // Without a selected control point the command goes to the page editor, where Tab keeps its
    // usual meaning; other kinds of view ignore it.
    if (curve && curve->selectedControlPoint()) {
        stepControlPoint(curve, &ZNRPolyCurve::selectNextControlPoint, "PolyCurveTool select next %@",
                         "select next %@");
    } else if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) {
        editor->insertTab(editor);
    }
}

void QVPolyCurveTool::insertBacktabInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* curve = dynamicCast<ZNRPolyCurve>(graphic);
    if (curve && curve->selectedControlPoint()) {
        stepControlPoint(curve, &ZNRPolyCurve::selectPreviousControlPoint, "PolyCurveTool select previous %@",
                         "select previous %@");
    } else if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) {
        editor->insertBacktab(editor);
    }
}

void QVPolyCurveTool::cancelOperationOnCurveInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    auto* curve = dynamicCast<ZNRPolyCurve>(graphic);
    // The reference keeps the node alive past the deselection, as its name is still needed for the
    // undo step. With no selected node the cancel goes on to the general handler.
    Ref<ZNRPolyCurveNode> node(curve ? curve->selectedNode() : nullptr);
    if (!node) {
        cancelOperationInPageView(nullptr, view);
        return;
    }
    curve->setSelectedNode(nullptr);
    polyCurveNameStep(curve, "PolyCurveTool deselect %@", "deselect %@", node->localizedNameForUndo());
}

Ref<Menu> QVPolyCurveTool::menuForEventControlPointInPageView(Event*, ZNRControlPoint*, ZNRPageView*) {
    auto text = [](const char* english) { return QVLocalizedString(english, "ToolContextMenu"); };
    Ref<Menu> menu = Menu::menuWithTitle("PolyCurve Context Menu");
    // The items send the standard editing commands, so Select Next and Select Previous match the
    // Tab and Backtab keys. The English title also serves as the localization key.
    menu->addItemWithTitle(text("Delete"), kDeleteBackward.selector(), "");
    menu->addItem(MenuItem::separatorItem().get());
    menu->addItemWithTitle(text("Select Next"), kInsertTab.selector(), "");
    menu->addItemWithTitle(text("Select Previous"), kInsertBacktab.selector(), "");
    return menu;
}

// ---- Categories

int QVEventIReallyWantTheClickCount(Event* event) {
    return event ? event->clickCount() : 0;
}

// The polygon is in the page's base coordinates. The result is an array even when there is no
// page, then an empty one.
Ref<Array> ZNRPageGraphicsHitByPolygon(ZNRPage* page, const std::vector<Point>& polygon) {
    if (!page) return Array::with(std::vector<Ref<Object>>{});
    // While the page has a key graphic, only that graphic is asked, with the polygon converted to
    // its coordinates. The layers are not searched.
    if (ZNRGraphic* key = page->keyGraphic()) {
        std::vector<Point> inKey = polygon;
        for (Point& p : inKey) p = key->convertPointFromBase(p);
        return key->graphicsHitByPolygon(inKey);
    }
    ZNRGraphicList hit;
    for (const Ref<ZNRLayer>& layer : page->layers()) {
        if (!layer->canSelectLayer()) continue;
        for (const Ref<ZNRGraphic>& graphic : layer->graphics()) {
            if (!graphic->isSelectable()) continue;
            // The corners are converted one by one, so a turned graphic is tested as a turned
            // four-sided outline. The test uses the bounds, so a polygon can hit a graphic without
            // touching its drawn shape.
            std::vector<Point> outline = znrRectCorners(graphic->bounds());
            for (Point& p : outline) p = graphic->convertPointToBase(p);
            if (znrPolygonsIntersect(polygon, outline)) hit.push_back(graphic);
        }
    }
    return Array::with(hit);
}

Ref<Array> ZNRPageViewGraphicsHitByPolygon(ZNRPageView* view, const std::vector<Point>& polygon) {
    // The polygon is passed on unconverted, so it must not be in view coordinates. A null view
    // gives an empty array.
    return ZNRPageGraphicsHitByPolygon(view ? view->page() : nullptr, polygon);
}

NS_DEFINE_CATEGORY(QVRegisterPolyCurveCategories) {
    // Makes the function available as a message on events, beside the direct calls in this tool.
    Category<Event>().method("iReallyWantTheClickCount", &QVEventIReallyWantTheClickCount);
}
