// The graphic tool's class, and the creation of a graphic from a click.
#include "QuiveraUI/tools/QVGraphicTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"
#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/pages/ZNRLayer.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"

#include "appkit/Application.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVGraphicTool)

using namespace ns;

std::string QVGraphicTool::Meta::toolDisplayName() const {
    return QVLocalizedString(toolName(), "Tools");
}

void QVGraphicTool::describeClass(ClassBuilder<QVGraphicTool>& b) {
    NS_METHODS(b, graphicClassName, graphicClass, defaultInspectorName, isAlternativeControlPointMovement,
               editingGraphicIsNewGraphicKey, editingGraphicTextIsDirtyKey, editingGraphicOriginalFrameKey)
        NS_MEMBERS(setGraphicClassName, setGraphicClass)
        .method("create:inPageView:", &QVGraphicTool::createInPageView)
        .method("createGraphic:inPageView:atLocation:inKeyGraphic:", &QVGraphicTool::createGraphicAtLocation)
        .method("createGraphic:inPageView:", &QVGraphicTool::createGraphic)
        .method("create:controlPoint:inPageView:", &QVGraphicTool::createControlPointInPageView)
        .method("create:graphic:inPageView:", &QVGraphicTool::createGraphicInPageView)
        .method("mouseDown:graphic:shouldEditTextInPageView:", &QVGraphicTool::mouseDownGraphicShouldEditText)
        .method("modifyMovement:forGraphics:tools:", &QVGraphicTool::modifyMovementForGraphics)
        .method("moveEventMaskForControlPoint:", &QVGraphicTool::moveEventMaskForControlPoint)
        .method("modifiedMove:location:controlPoint:inPageView:", &QVGraphicTool::modifiedMove)
        .method("willMove:controlPoint:inPageView:", &QVGraphicTool::willMoveControlPoint)
        .method("didMove:controlPoint:inPageView:", &QVGraphicTool::didMoveControlPoint)
        .method("updateTipForControlPoint:isAlternative:inPageView:", &QVGraphicTool::updateTipForControlPoint)
        .method("setUndoActionNameForControlPoint:isAlternative:",
                &QVGraphicTool::setUndoActionNameForControlPoint);
    registerKeyBindingMethods(b);
    registerTextEditingMethods(b);
}

// Only the name is kept, so graphicClass() looks the class up again at each call. A null class
// leaves the earlier name in place.
void QVGraphicTool::setGraphicClass(Class* graphicClass) {
    if (graphicClass) graphicClassName_ = graphicClass->name();
}

Class* QVGraphicTool::graphicClass() const {
    return graphicClassName_.empty() ? nullptr : Class::named(graphicClassName_);
}

// No value is returned because the call raises; a subclass that reaches the document's editing
// state must override all three keys.
std::string QVGraphicTool::editingGraphicIsNewGraphicKey() const {
    KLTSubclassResponsibility(this, SEL("editingGraphicIsNewGraphicKey"));
}

std::string QVGraphicTool::editingGraphicTextIsDirtyKey() const {
    KLTSubclassResponsibility(this, SEL("editingGraphicTextIsDirtyKey"));
}

std::string QVGraphicTool::editingGraphicOriginalFrameKey() const {
    KLTSubclassResponsibility(this, SEL("editingGraphicOriginalFrameKey"));
}

// ---- Creation

void QVGraphicTool::mouseDownInPageView(Event* event, ZNRPageView* view) {
    if (!view) return;
    if (view->isLocked()) {
        Beep();
        return;
    }
    // The second press of a double-click arrives with a count of 2, so a double-click makes one
    // graphic and not two. The event is tested because createInPageView reads its location
    // unchecked.
    if (event && event->clickCount() == 1) createInPageView(event, view);
}

Ref<ZNRGraphic> QVGraphicTool::createGraphic(Event*, ZNRPageView* view) {
    ZNRDocument* document = view ? view->document() : nullptr;
    // The prototype is copied, so shaping the new graphic does not alter the one the document
    // keeps.
    if (ZNRGraphic* prototype = document ? document->prototypeForGraphicWithClassName(graphicClassName_) : nullptr)
        return dynamicCast<ZNRGraphic>(prototype->copy());
    // An empty name, an unknown class or one that is not a graphic class gives null here, and the
    // null result makes createInPageView beep.
    auto* meta = metaclassCast<ZNRGraphic>(graphicClass());
    Ref<ZNRGraphic> graphic = meta ? dynamicCast<ZNRGraphic>(meta->self()->createInstance()) : nullptr;
    // A graphic made for the user wears its class's styles: one made bare
    // would be drawn with nothing, invisible once deselected.
    if (graphic) graphic->initWithStylesShadow(meta->defaultStyles().get(), meta->defaultShadow().get());
    return graphic;
}

// The location is in the key graphic's coordinates, or in the page view's when there is no key
// graphic, and is snapped to the matching grid.
Ref<ZNRGraphic> QVGraphicTool::createGraphicAtLocation(Event* event, ZNRPageView* view, Point location,
                                                       ZNRGraphic* keyGraphic) {
    Ref<ZNRGraphic> graphic = createGraphic(event, view);
    if (!graphic) return nullptr;
    if (keyGraphic) {
        graphic->setOrigin(keyGraphic->gridPoint(location));
    } else {
        // On the page itself the page's grid applies.
        ZNRGridManager* grid = view->currentGridManager();
        graphic->setOrigin(grid ? grid->gridPoint(location) : location);
    }
    // Turned back by the key graphic's rotation, then put back so that its
    // origin stays where the click was: it stands upright on the page.
    float rotation = keyGraphic ? keyGraphic->rotationFromBase() : 0;
    if (rotation != 0) {
        // The same point of the graphic is converted before and after the turn, and the difference
        // is undone. If it lands at (50, 80) before and at (42, 95) after, the graphic moves by
        // (8, -15).
        Point origin = graphic->bounds().origin;
        Point before = graphic->convertPointToContainingGraphic(origin);
        graphic->rotateByDegrees(-rotation);
        Point after = graphic->convertPointToContainingGraphic(origin);
        graphic->moveBy({before.x - after.x, before.y - after.y});
    }
    return graphic;
}

// The selected layer and the key graphic must both agree. Without a selected layer nothing is
// accepted, while a key graphic that does not answer the selector has no say.
bool QVGraphicTool::acceptsCreatedGraphic(ZNRGraphic* graphic, ZNRPageView* view) const {
    std::string type = metaclassCast<ZNRGraphic>(graphic->isa())->graphicType();
    ZNRLayer* layer = view->selectedLayer();
    if (!layer || !layer->acceptsGraphicsOfType(type)) return false;
    // A key graphic that holds graphics of its own may refuse some kinds.
    static const SEL accepts("acceptsGraphicsOfType:");
    ZNRGraphic* key = view->keyGraphic();
    return !key || !key->respondsToSelector(accepts) ||
           fromObject<bool>(key->performSelector(accepts, String::with(type).get()).get());
}

void QVGraphicTool::addCreatedGraphic(ZNRGraphic* graphic, ZNRGraphic* keyGraphic, ZNRPageView* view) {
    if (auto* group = dynamicCast<ZNRGraphicGroup>(keyGraphic); group && group->canAddGraphics()) {
        group->addGraphic(graphic);
        graphic->setNeedsDisplay();
    } else {
        view->addGraphic(graphic);
    }
}

void QVGraphicTool::removeCreatedGraphic(ZNRGraphic* graphic, ZNRPageView* view) {
    // The graphic's actual container decides, not the key graphic of the moment, so it is taken
    // out of the place it was really put.
    if (auto* group = dynamicCast<ZNRGraphicGroup>(graphic->containingGraphic())) {
        // Marked while the graphic still sits in the group, since its place on the page depends on
        // that group.
        graphic->setNeedsDisplay();
        group->removeGraphic(graphic);
    } else {
        view->removeGraphic(graphic);
    }
}

// The steps build on each other: settle the key graphic, make the graphic, check that it is
// accepted, add and select it, let the drag shape it, then keep or remove it in closeCreation.
void QVGraphicTool::createInPageView(Event* event, ZNRPageView* view) {
    // The page view as the user sees it now: the creation may change it.
    Ref<ZNRPageView> keep(view);
    Point location = view->convertPointFromView(event->locationInWindow(), nullptr);
    ZNRGraphic* keyGraphic = view->keyGraphic();
    Point inKey = keyGraphic ? keyGraphic->convertPointFromBase(location) : location;
    UndoManager* undo = view->undoManager();
    // A click outside the current key graphic picks a new one, or none. With bounds of 100 by 100
    // at (0, 0), a click at (130, 20) is outside. The point must then be converted again, because
    // it was expressed in the old key graphic's coordinates.
    if (keyGraphic && !PointInRect(inKey, keyGraphic->bounds())) {
        view->setKeyGraphicAtLocation(location);
        keyGraphic = view->keyGraphic();
        inKey = keyGraphic ? keyGraphic->convertPointFromBase(location) : location;
        // This name stands if the creation is refused below; otherwise closeCreation replaces it.
        if (undo) undo->setActionName(QVLocalizedString("select key graphic", "Tools"));
    }
    Ref<ZNRGraphic> graphic = createGraphicAtLocation(event, view, inKey, keyGraphic);
    if (!graphic) {
        Beep();
        return;
    }
    Ref<ZNRControlPoint> point = graphic->controlPointForCreation();
    Window* window = view->window();
    // Remembered before the change so that both the normal and the throwing path can put back what
    // the window had.
    bool acceptedMouseMoved = window && window->acceptsMouseMovedEvents();
    // Asked before the graphic is added, so a refusal has nothing to take out of the view or
    // group.
    if (!acceptsCreatedGraphic(graphic.get(), view)) {
        Beep();
        return;
    }
    addCreatedGraphic(graphic.get(), keyGraphic, view);
    view->setSelectedGraphic(graphic.get());
    // A drag that lasts until the next press follows the mouse with the button up, and a window
    // delivers those moves only while it accepts them.
    if (window) window->setAcceptsMouseMovedEvents(true);
    try {
        if (point)
            createControlPointInPageView(event, point.get(), view);
        else
            createGraphicInPageView(event, graphic.get(), view);
    } catch (...) {
        // Without this an exception in the drag would leave the window accepting mouse moves for
        // good.
        if (window) window->setAcceptsMouseMovedEvents(acceptedMouseMoved);
        throw;
    }
    if (window) window->setAcceptsMouseMovedEvents(acceptedMouseMoved);
    // The local reference keeps the graphic alive through this call, which may remove it from the
    // page and still asks for its name.
    closeCreation(graphic.get(), undo, view);
    toolWasUsed();
}

// Validity is judged only now, after the drag, because the drag gives the graphic its final shape.
void QVGraphicTool::closeCreation(ZNRGraphic* graphic, UndoManager* undo, ZNRPageView* view) {
    const char* format = "create %@";
    if (graphic->isValid()) {
        QVInspectorManager* inspectors = QVInspectorManager::sharedInspectorManager();
        // Until an inspector of that name is registered there is none to prefer.
        QVInspector* inspector = nullptr;
        try {
            inspector = inspectors->inspectorNamed(defaultInspectorName());
        } catch (const Exception&) {
            inspector = nullptr;
        }
        // An inspector that is already preferred is left alone.
        if (inspector && !inspectors->inspectorPanel()->preferredInspector()) inspectors->inspectorWasUsed(inspector);
    } else {
        static const SEL endEditingText("endEditingText");
        // Text editing ends and the selection is cleared while the graphic is still on the page,
        // so neither is left holding a removed graphic.
        if (graphic->respondsToSelector(endEditingText)) graphic->performSelector(endEditingText);
        view->deselectAllGraphics();
        removeCreatedGraphic(graphic, view);
        format = "attempt to create %@";
    }
    // The format is translated first and the name filled in afterwards, so a translation can place
    // %@ where its language needs it.
    if (undo) KLTSetActionNameWithFormat(undo, QVLocalizedString(format, "Tools"), graphic->localizedNameForUndo());
}

// The result tells createInPageView nothing: it ignores it and relies on isValid() afterwards.
bool QVGraphicTool::createControlPointInPageView(Event* event, ZNRControlPoint* point, ZNRPageView* view) {
    return moveControlPointInPageView(event, point, view);
}

// The new graphic travels as a selection of one, under the same movement limits as other moves.
bool QVGraphicTool::createGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    return moveGraphicsInPageView(event, {Ref<ZNRGraphic>(graphic)}, view);
}
