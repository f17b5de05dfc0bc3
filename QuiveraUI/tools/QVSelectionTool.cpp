// The selection tool's identity, its press rules and the hand-offs to the
// tools of graphics.
#include "QuiveraUI/tools/QVSelectionTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVTemporaryRectangle.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Application.h"
#include "appkit/Cursor.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Log.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVSelectionTool)

using namespace ns;

namespace {

// The format is looked up in the "Tools" strings before the name is put in, so a translation has
// to keep its %@. A view without an undo manager is passed over.
void nameSelectionStep(ZNRPageView* view, const char* format, const std::string& name) {
    if (UndoManager* undo = view->undoManager())
        KLTSetActionNameWithFormat(undo, QVLocalizedString(format, "Tools"), name);
}

} // namespace

std::string QVSelectionTool::Meta::toolDisplayName() const {
    return QVLocalizedString("QVSelectionTool", "Tools", "Selection");
}

// The two draggedImage methods have empty bodies: this tool is the source given to dragImage, so
// the messages about a drag's start and end find a method, but there is nothing to do for them.
void QVSelectionTool::describeClass(ClassBuilder<QVSelectionTool>& b) {
    NS_METHODS(b, updateSelectionRectangle, selectionRectangle, ignoreModifierKeysWhileDragging)
        .method("updatePastePoint:inPageView:", &QVSelectionTool::updatePastePointInPageView)
        .method("dragSelect:inPageView:", &QVSelectionTool::dragSelectInPageView)
        .method("drag:graphics:inPageView:", &QVSelectionTool::dragGraphicsInPageView)
        NS_MEMBERS(selectionGraphicStyles, draggingSourceOperationMaskForLocal)
        .method(
            "draggedImage:beganAt:", +[](QVSelectionTool*, Object*, Point) {})
        .method(
            "draggedImage:endedAt:operation:", +[](QVSelectionTool*, Object*, Point, unsigned) {});
}

QVSelectionTool::~QVSelectionTool() = default;

Cursor* QVSelectionTool::cursor() const {
    return Cursor::arrowCursor();
}

// ---- Hand-offs

QVTool* QVSelectionTool::toolForGraphicOrLog(ZNRGraphic* graphic, const char* operation) const {
    // A null graphic gives no tool and no log entry; the log is kept for a graphic that is there
    // but has no usable tool. Callers must cope with a null result.
    QVTool* tool = graphic ? QVToolBox::toolBox()->toolForGraphic(graphic) : nullptr;
    // A graphic class that names this tool would hand the press back here for ever.
    if (tool == this) tool = nullptr;
    if (!tool && graphic) Log("No tool for %@ on graphic %@", operation, graphic->description());
    return tool;
}

// The graphic's own tool handles the press; if there is none, the base class's handling takes
// over.
void QVSelectionTool::mouseDownGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    if (QVTool* tool = toolForGraphicOrLog(graphic, "mouseDown:graphic:inPageView:"))
        tool->mouseDownGraphicInPageView(event, graphic, view);
    else
        QVTool::mouseDownGraphicInPageView(event, graphic, view);
}

bool QVSelectionTool::moveControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    if (!view || !view->isUnlocked()) {
        Beep();
        return false;
    }
    // The move may change the graphic and its control points, so the point is held for the
    // selection that can follow.
    Ref<ZNRControlPoint> keep(point);
    QVTool* tool = toolForGraphicOrLog(point ? point->graphic() : nullptr, "move:controlPoint:inPageView:");
    bool moved = tool && tool->moveControlPointInPageView(event, point, view);
    // A press on a handle that leads to no move counts as a click and selects the control point.
    // The result still says whether it moved.
    if (!moved) selectControlPointInPageView(event, point, view);
    return moved;
}

bool QVSelectionTool::selectControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    QVTool* tool = toolForGraphicOrLog(point ? point->graphic() : nullptr, "select:controlPoint:inPageView:");
    return tool && tool->selectControlPointInPageView(event, point, view);
}

Ref<Menu> QVSelectionTool::menuForEventInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return nullptr;
    // The menu comes from the tool of the selected graphic under the pointer. Over an unselected
    // graphic or empty space there is none, and the selection stays as it is.
    ZNRGraphic* graphic = view->selectedGraphicAtLocation(view->convertPointFromView(event->locationInWindow(), nullptr));
    QVTool* tool = graphic ? toolForGraphicOrLog(graphic, "menuForEvent:inPageView:") : nullptr;
    return tool ? tool->menuForEventInPageView(event, view) : nullptr;
}

Ref<Menu> QVSelectionTool::menuForEventControlPointInPageView(Event* event, ZNRControlPoint* point,
                                                              ZNRPageView* view) {
    QVTool* tool = toolForGraphicOrLog(point ? point->graphic() : nullptr, "menuForEvent:controlPoint:inPageView:");
    return tool ? tool->menuForEventControlPointInPageView(event, point, view) : nullptr;
}

void QVSelectionTool::updatePastePointInPageView(Point point, ZNRPageView* view) {
    // Views other than the page editor have no paste location to set, so they are left alone.
    if (auto* editor = dynamicCast<ZNRPageEditorView>(view)) editor->setPasteLocation(point);
}

// Replaces the whole selection and names the undo step after the graphic, which must not be null
// because its name is read here.
void QVSelectionTool::selectOnly(ZNRGraphic* graphic, ZNRPageView* view) const {
    view->setSelectedGraphic(graphic);
    nameSelectionStep(view, "select %@", graphic->localizedNameForUndo());
}

// ---- Presses

void QVSelectionTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return;
    const unsigned flags = event->modifierFlags();
    const Point location = view->convertPointFromView(event->locationInWindow(), nullptr);
    // The existing selection gets the first say, so its handles and modifier presses win over
    // whatever else lies there. A false result means it had no use for the press, which then goes
    // on as if nothing were selected.
    if (view->numberOfSelectedGraphics() > 0 && pressWithSelection(event, view, location, flags)) return;

    ZNRDocument* document = view->document();
    // Held by reference because changing the selection and handing over the press both run other
    // code before the last use.
    Ref<ZNRGraphic> graphic(view->selectableGraphicAtLocation(location));
    if (document && document->isLocked()) {
        // A locked document gives its graphics away but never selects them.
        if (graphic) dragGraphicsInPageView(event, {graphic}, view);
        return;
    }
    if (!graphic) {
        pressOnEmptySpace(event, view, location, flags);
        return;
    }
    // The extend key adds the graphic to the selection and keeps the others; without it the
    // graphic becomes the whole selection.
    if (holds(flags, QVToolExtendSelectionEventMask())) {
        view->addGraphicToSelection(graphic.get());
        nameSelectionStep(view, "add %@ to selection", graphic->localizedNameForUndo());
    } else {
        selectOnly(graphic.get(), view);
    }
    updatePastePointInPageView(location, view);
    // The same event goes on to the graphic's tool, so one press can both select a graphic and
    // start work on it.
    mouseDownGraphicInPageView(event, graphic.get(), view);
}

// Returns true when the press is used up. The tests run in order of priority: a handle, the key
// for selecting behind, the key for dragging a copy, and last a plain or extending press on a
// selected graphic.
bool QVSelectionTool::pressWithSelection(Event* event, ZNRPageView* view, Point location, unsigned flags) {
    // A handle wins over every modifier.
    if (Ref<ZNRControlPoint> point = view->controlPointAtLocation(location)) {
        Ref<ZNRGraphic> graphic(point->graphic());
        if (graphic && graphic->isSelectable()) {
            // With several graphics selected, pressing a handle narrows the selection to the
            // handle's graphic before the move starts. If it is already the sole selection, no new
            // undo name is set.
            if (view->numberOfSelectedGraphics() != 1 || view->selectedGraphic() != graphic.get())
                selectOnly(graphic.get(), view);
            updatePastePointInPageView(location, view);
            moveControlPointInPageView(event, point.get(), view);
            return true;
        }
    }
    if (holds(flags, QVToolSelectBehindEventMask())) {
        Ref<ZNRGraphic> behind(view->graphicBehindSelectedGraphicsAtLocation(location));
        // With nothing selectable behind, the press falls back to the ordinary rules in
        // mouseDownInPageView.
        if (!behind || !behind->isSelectable()) return false;
        selectOnly(behind.get(), view);
        updatePastePointInPageView(location, view);
        mouseDownGraphicInPageView(event, behind.get(), view);
        return true;
    }
    if (holds(flags, QVToolDragCopyEventMask())) {
        // A press on a selected graphic drags the whole selection out; on an unselected one it
        // drags that graphic alone and leaves the selection as it was. Both count as handled even
        // if no drag follows.
        if (view->selectedGraphicAtLocation(location)) {
            dragGraphicsInPageView(event, view->selectedGraphics(), view);
            return true;
        }
        if (Ref<ZNRGraphic> graphic{view->selectableGraphicAtLocation(location)}) {
            dragGraphicsInPageView(event, {graphic}, view);
            return true;
        }
        return false;
    }
    Ref<ZNRGraphic> graphic(view->selectedGraphicAtLocation(location));
    if (!graphic) return false;
    // The click count keeps a double click from being taken as a second removal. If the removed
    // graphic was the last one selected, nothing is left to drag and the press ends here.
    if (event->clickCount() == 1 && holds(flags, QVToolExtendSelectionEventMask())) {
        view->removeGraphicFromSelection(graphic.get());
        if (view->numberOfSelectedGraphics() == 0) return true;
    }
    // Also when just deselected: its tool then drags the rest of the selection.
    mouseDownGraphicInPageView(event, graphic.get(), view);
    return true;
}

void QVSelectionTool::pressOnEmptySpace(Event* event, ZNRPageView* view, Point location, unsigned flags) {
    if (!holds(flags, QVToolExtendSelectionEventMask())) {
        // Clearing comes before dragSelectInPageView, which records the selection at its start: a
        // plain band begins from nothing, while one with the extend key builds on what was
        // selected.
        deselectAllGraphicsInPageView(view);
        // An empty press can also change which container is being edited. The step is then named
        // after the new key graphic, or after the page when there is none.
        if (view->setKeyGraphicAtLocation(location)) {
            ZNRGraphic* key = view->keyGraphic();
            std::string name = key ? key->localizedNameForUndo()
                                   : (view->page() ? view->page()->localizedNameForUndo() : std::string());
            nameSelectionStep(view, "make %@ key", name);
        }
    }
    // The band starts only inside the container being edited (the page at the top).
    ZNRGraphic* key = view->keyGraphic();
    bool insideKey = key ? key->pathIsHitByPoint(key->convertPointFromBase(location), view->viewScale())
                         : PointInRect(location, view->bounds());
    // False from dragSelectInPageView means a click without a drag, which sets the paste point
    // instead. A press outside the container gets there directly, with no band.
    if (insideKey && dragSelectInPageView(event, view)) return;
    updatePastePointInPageView(location, view);
    // The graphic is looked up afresh, as a change of key graphic above may have brought another
    // within reach.
    if (holds(flags, QVToolDragCopyEventMask()))
        if (Ref<ZNRGraphic> graphic{view->selectableGraphicAtLocation(location)})
            dragGraphicsInPageView(event, {graphic}, view);
}

void QVSelectionTool::rightMouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!event || !view) return;
    // In a locked document a right press changes no selection and reaches no tool.
    if (ZNRDocument* document = view->document(); document && document->isLocked()) return;
    const Point location = view->convertPointFromView(event->locationInWindow(), nullptr);
    // A right press on a selected graphic keeps the selection, so a menu can apply to all of it.
    // The press is passed on just when it also lands on a control point whose graphic has a tool.
    if (view->selectedGraphicAtLocation(location)) {
        Ref<ZNRControlPoint> point = view->controlPointAtLocation(location);
        if (!point) return;
        if (QVTool* tool = toolForGraphicOrLog(point->graphic(), "rightMouseDown:controlPoint:inPageView:"))
            tool->rightMouseDownControlPointInPageView(event, point.get(), view);
        return;
    }
    // This lookup also finds graphics that can't be selected. Such a graphic leaves the selection
    // unchanged, while truly empty space clears it.
    ZNRGraphic* graphic = view->graphicAtLocation(location);
    if (!graphic)
        deselectAllGraphicsInPageView(view);
    else if (graphic->isSelectable())
        selectOnly(graphic, view);
}
