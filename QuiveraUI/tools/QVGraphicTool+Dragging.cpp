// The graphic tool's drags: a click on a graphic, moving the selection under
// the limits of every moved graphic's tool, and dragging one control point.
#include "QuiveraUI/tools/QVGraphicTool.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"

#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "appkit/Application.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <cmath>

using namespace ns;

namespace {

// Left mouse-down, mouse-moved, left mouse-dragged and modifier changes.
constexpr unsigned controlPointDragEvents = 0x1062;

bool isZero(Size size) {
    return size.width == 0 && size.height == 0;
}

// The answer closest to zero on one axis wins.
float smallerMovement(float current, float answer) {
    // The comparison is strict, so on a tie the current value stays: an answer of -5 does not
    // reverse a 5.
    return std::fabs(answer) < std::fabs(current) ? answer : current;
}

} // namespace

void QVGraphicTool::mouseDownGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    if (!event || !view) return;
    unsigned flags = event->modifierFlags();
    if (event->clickCount() == 1) {
        // The move loop gets the press first. It returns true once a drag began; otherwise the
        // press counts as a click and goes on to select.
        if (moveGraphicsInPageView(event, view->selectedGraphics(), view)) return;
        if (flags & (QVToolExtendSelectionEventMask() | QVToolSelectBehindEventMask())) return;
        Point location = view->convertPointFromView(event->locationInWindow(), nullptr);
        ZNRGraphic* hit = view->selectableGraphicAtLocation(location);
        if (!hit) return;
        // A plain click on one of several selected graphics thus narrows the selection to the
        // graphic that was hit.
        view->setSelectedGraphic(hit);
        if (UndoManager* undo = view->undoManager())
            KLTSetActionNameWithFormat(undo, QVLocalizedString("select %@", "Tools"), hit->localizedNameForUndo());
    } else if (event->clickCount() == 2) {
        if ((flags & QVToolAllModifierFlags) == 0 && graphic &&
            mouseDownGraphicShouldEditText(event, graphic, view))
            editTextGraphicInPageView(event, graphic, view);
    }
}

// The default refuses, so without an override a double click starts no text editing.
bool QVGraphicTool::mouseDownGraphicShouldEditText(Event*, ZNRGraphic*, ZNRPageView*) {
    return false;
}

// Graphics and tools are paired by index. Every tool is asked about the full movement, not the one
// already reduced, and the axes are limited separately: for {10, 8}, the answers {4, 8} and {6, 0}
// give {4, 0}.
Size QVGraphicTool::modifyMovementForGraphics(Size movement, const ZNRGraphicList& graphics,
                                              const std::vector<Ref<QVTool>>& tools) {
    Size allowed = movement;
    for (std::size_t i = std::min(graphics.size(), tools.size()); i-- > 0;) {
        // A graphic without a tool sets no limit.
        if (!tools[i]) continue;
        Size answer = tools[i]->modifyMovementForGraphic(movement, graphics[i].get());
        allowed.width = smallerMovement(allowed.width, answer.width);
        allowed.height = smallerMovement(allowed.height, answer.height);
    }
    return allowed;
}

bool QVGraphicTool::moveGraphicsInPageView(Event* event, const ZNRGraphicList& graphics, ZNRPageView* view) {
    // The selection may change under the drag: move what was asked.
    ZNRGraphicList moving = graphics;
    std::vector<Ref<QVTool>> tools;
    tools.reserve(moving.size());
    QVToolBox* box = QVToolBox::toolBox();
    for (const Ref<ZNRGraphic>& graphic : moving)
        tools.emplace_back(box->toolForGraphic(graphic.get()));
    const bool showPoints = showControlPointsDuringEditing();
    // Remembered so that the drawing of control points can be put back after the drag.
    const bool drewPoints = view->shouldDrawControlPointsForGraphics();

    beginEventLoop(event, LeftMouseDraggedMask, view);
    setCoalesceDrags(true);
    // With several graphics there is no single one to be the loop graphic, so none is set here.
    if (moving.size() == 1) setEventLoopGraphic(moving.front().get());
    bool dragged = false;
    if (view->isLocked()) {
        getNextLoopEvent();
        // The beep waits for a real drag, so a mere click in a locked view stays silent and can
        // still select.
        if (continueEventLoop()) Beep();
    } else {
        metaclassCast<QVTool>(isa())->openHandCursor()->push();
        getNextLoopEvent();
        if (continueEventLoop()) {
            dragged = true;
            // The point the graphics have followed so far, in page-view coordinates. It starts at
            // the event before the first drag, and the next movement is measured from it.
            Point last = previousEventInfo()->locationInPageView();
            Size whole{};
            view->setShouldDrawControlPointsForGraphics(showPoints, moving);
            const unsigned gridRelease = QVToolGridReleaseEventMask();
            while (continueEventLoop()) {
                // The grid setting is inverted when the grid-release modifier is the only one held
                // of those in the mask; a further one cancels the inversion.
                bool invert = (currentEventModifierFlags() & QVToolAllModifierFlags) == gridRelease;
                Size movement = pageViewMovementFromInvertGridManagerEnabled(last, invert);
                if (!isZero(movement)) {
                    Size allowed = modifyMovementForGraphics(movement, moving, tools);
                    // A fully refused movement leaves last where it is, so the distance is offered
                    // again with the next event.
                    if (isZero(allowed)) {
                        pushXCursor();
                    } else {
                        popXCursor();
                        view->moveGraphics(moving, {allowed.width, allowed.height});
                        whole = pageViewMovement();
                        // Advancing by the allowed part keeps the remainder alive: from (100, 50),
                        // a movement of {10, 0} cut to {4, 0} sets last to (104, 50), and the
                        // missing 6 are part of the next movement.
                        last = {last.x + allowed.width, last.y + allowed.height};
                    }
                }
                updateInEventLoop();
                getNextLoopEvent();
            }
            view->setShouldDrawControlPointsForGraphics(drewPoints, moving);
            if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) editor->movePasteOffsetBy(whole);
            popXCursor();
        }
        // Balances the open hand pushed at the start of this branch; the locked branch pushes
        // none.
        Cursor::popCursor();
    }
    endEventLoop();
    if (dragged) {
        UndoManager* undo = view->undoManager();
        // The undo name follows the selection as it stands after the drag, and a drag that ends
        // with nothing selected raises.
        std::size_t count = view->numberOfSelectedGraphics();
        if (count == 0)
            raise(NSInternalInconsistencyException, "received %@ when there are no selected graphics",
                  "move:graphics:inPageView:");
        if (undo) {
            if (count == 1)
                KLTSetActionNameWithFormat(undo, QVLocalizedString("move %@", "Tools"),
                                           view->selectedGraphic()->localizedNameForUndo());
            else
                undo->setActionName(QVLocalizedString("move graphics", "Tools"));
        }
    }
    // True even when the limits refused every movement, so the caller does not mistake the drag
    // for a click.
    return dragged;
}

unsigned QVGraphicTool::moveEventMaskForControlPoint(ZNRControlPoint*) const {
    return controlPointDragEvents;
}

bool QVGraphicTool::isAlternativeControlPointMovement() const {
    // Option must be the only modifier held of those in the mask; together with another one the
    // move is an ordinary one.
    return (currentEventModifierFlags() & QVToolAllModifierFlags) == AlternateKeyMask;
}

// A hook that sees the point after the constraint and before the control point gets it; by default
// it changes nothing.
Point QVGraphicTool::modifiedMove(Event*, Point location, ZNRControlPoint*, ZNRPageView*) {
    return location;
}

void QVGraphicTool::updateTipForControlPoint(ZNRControlPoint* point, bool alternative, ZNRPageView*) {
    if (!point) return;
    KLTTipWindow::sharedTipWindow()->setTipString(alternative ? point->alternativeTipString() : point->tipString());
}

bool QVGraphicTool::moveControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    return dragControlPoint(event, point, view, moveEventMaskForControlPoint(point), false);
}

// Runs the whole edit of one control point. With untilPress false it lasts as long as the event
// loop continues; with true it goes on until the next left mouse-down or key-down. The result
// tells whether any event was processed, not whether the point moved.
bool QVGraphicTool::dragControlPoint(Event* event, ZNRControlPoint* point, ZNRPageView* view, unsigned mask,
                                     bool untilPress) {
    if (!point || !view) return false;
    // Tested before a cursor is pushed or editing begins, so this return has nothing to undo.
    if (view->isLocked()) {
        Beep();
        return false;
    }
    // The graphic under the drag must outlive it, whatever the drag does to its container.
    Ref<ZNRControlPoint> keep(point);
    view->setShouldDrawControlPointsForGraphics(showControlPointsDuringEditing());
    metaclassCast<QVTool>(isa())->crossCursor()->push();
    point->beginEditingGraphic();
    beginEventLoop(event, mask, view);
    setEventLoopControlPoint(point);
    updateTipForControlPoint(point, isAlternativeControlPointMovement(), view);
    // Fetches the first event after the press, so the press itself is not handled as a move and
    // cannot end an untilPress drag at once.
    getNextLoopEvent();
    bool processed = false;
    bool moved = false;
    // Holds the state of the last processed event, so the undo name depends on the modifiers at
    // the end of the drag.
    bool alternative = false;
    auto continuing = [&] {
        if (!untilPress) return continueEventLoop();
        const unsigned type = currentEventInfo()->type();
        return type != unsigned(EventType::LeftMouseDown) && type != unsigned(EventType::KeyDown);
    };
    while (continuing()) {
        processed = true;
        Event* current = currentEventInfo()->event();
        // The constraint is measured from where the drag began, not from the previous event, so it
        // does not build up from step to step.
        Point target = constrainPointRelativeToPoint(currentEventInfo()->locationInGraphic(), initialEffectiveLocation());
        target = modifiedMove(current, target, point, view);
        // Sent before each attempt, whereas didMoveControlPoint follows only when the point
        // accepted the target.
        willMoveControlPoint(current, point, view);
        alternative = isAlternativeControlPointMovement();
        if (alternative ? point->setAlternativeLocation(target) : point->setLocation(target)) {
            didMoveControlPoint(current, point, view);
            updateTipForControlPoint(point, alternative, view);
            updateInEventLoop();
            point->continueEditingGraphic();
            moved = true;
        }
        // Asked on every turn, even after a refused target, so the cursor keeps up with the
        // point's present state.
        if (point->movementAllowed())
            popXCursor();
        else
            pushXCursor();
        getNextLoopEvent();
    }
    endEventLoop();
    // Closes beginEditingGraphic; no path between the two returns early.
    point->endEditingGraphic();
    // A drag within a longer creation leaves the name to the creation.
    if (moved && !untilPress) setUndoActionNameForControlPoint(point, alternative);
    popXCursor();
    Cursor::popCursor();
    view->setShouldDrawControlPointsForGraphics(true);
    return processed;
}

void QVGraphicTool::setUndoActionNameForControlPoint(ZNRControlPoint* point, bool alternative) {
    UndoManager* undo = point->undoManager();
    if (!undo) {
        Log("no undoManager in %@ %@", className(), "setUndoActionNameForControlPoint:isAlternative:");
        return;
    }
    // The point's own format takes precedence. When it is empty, the default depends on the kind
    // of move, and either format is filled with the point's localized name.
    std::string format = point->undoActionName();
    if (format.empty())
        format = QVLocalizedString(alternative ? "alt-move %@ control point" : "move %@ control point", "Tools");
    KLTSetActionNameWithFormat(undo, format, point->localizedNameForUndo());
}
