/*
 * Implements the base that page drop handlers build on. A drag question passes from the exclusive
 * form to the four-argument form and ends in draggingUpdated, where a subclass finds its targets
 * and lights them up. Activation opens the way for graphic highlights; deactivation takes all
 * highlights down and closes it again. The highlighted graphics, the page view with the lit
 * interior and the active flag belong to one handler, while the info tip is shared by all of them.
 */
#include "QuiveraUI/documents/page-editor/QVDragOperationHandler.h"

#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/documents/page-editor/QVDragHandlerSupport.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"

#include "QVKApplication/windows/KLTTipWindow.h"
#include "QVKFoundation/KLTSubclassesOfClass.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/QVKFolders.h"
#include "appkit/Application.h"
#include "appkit/AttributeNames.h"
#include "appkit/Color.h"
#include "appkit/DragSession.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/RichTextReaders.h"
#include "appkit/View.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/values/Dictionary.h"

#include <algorithm>
#include <utility>

NS_DEFINE_CLASS(QVDragOperationHandler)

using namespace ns;

namespace {
namespace dragOperationHandler {

// Compares by identity, so a raw pointer can be looked up without making a reference.
bool contains(const ZNRGraphicList& list, const ZNRGraphic* graphic) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<ZNRGraphic>& g) { return g.get() == graphic; });
}

// The info tip, shared by every handler class; it lives as long as the process.
SharedInstance<KLTTipWindow>& sharedInfoWindow() {
    static SharedInstance<KLTTipWindow> window;
    return window;
}

// One of two tests passed to filterTargets. The untyped context must be a Class here and a
// std::string in hasGraphicType, since the casts cannot check it.
bool isKindOf(const ZNRGraphic* graphic, const void* cls) {
    return graphic->isKindOfClass(static_cast<const Class*>(cls));
}

bool hasGraphicType(const ZNRGraphic* graphic, const void* type) {
    // The type is asked of the graphic's class and must be equal, so a subclass with a type of its
    // own does not match, whereas isKindOf accepts subclasses.
    return metaclassCast<ZNRGraphic>(graphic->isa())->graphicType() == *static_cast<const std::string*>(type);
}

} // namespace dragOperationHandler
} // namespace

// Methods whose selector has several parts are given it as a string. The parts must stay in the
// order of the C++ parameters, and renaming the C++ method does not change the selector.
void QVDragOperationHandler::describeClass(ClassBuilder<QVDragOperationHandler>& b) {
    b.version(1);
    NS_METHODS(b, dragOperationHandlerClasses, infoWindow, hasInfoWindow, name, priority, compare,
               documentAddedPageView, targetsGraphics, setInspectorToSelect, inspectorToSelect,
               selectInspectorIfNeeded, addPasteboardType, pasteboardTypes, filenamesAreImageFileTypes,
               filenamesAreRichTextFileTypes, infoWindowAnnotationString, annotateHighlightWithInfoWindowInPageView,
               removeHighlightsInPageView, canTargetGraphics, isValidDuringGraphicEditing, activateInPageView,
               deactivateInPageView, isActive, concludeDragOperation)
        .method("filenames:areFilesOfTypes:", &QVDragOperationHandler::filenamesAreFilesOfTypes)
        .method("updateHighlightWithGraphic:inPageView:", &QVDragOperationHandler::updateHighlightWithGraphic)
        .method("updateHighlightWithGraphics:inPageView:", &QVDragOperationHandler::updateHighlightWithGraphics)
        .method("updateHighlight:inPageView:", &QVDragOperationHandler::updateHighlight)
        .method("updateHighlight:withinKeyGraphic:inPageView:",
                &QVDragOperationHandler::updateHighlightWithinKeyGraphic)
        .method("annotateHighlightForGraphic:inPageView:", &QVDragOperationHandler::annotateHighlightForGraphic)
        .method("targetGraphicAtLocation:inPageView:", &QVDragOperationHandler::targetGraphicAtLocation)
        .method("targetGraphicsAtLocation:inPageView:", &QVDragOperationHandler::targetGraphicsAtLocation)
        .method("targetGraphicsOfClass:atLocation:inPageView:", &QVDragOperationHandler::targetGraphicsOfClass)
        .method("targetShapesAtLocation:inPageView:", &QVDragOperationHandler::targetShapesAtLocation)
        .method("targetTextGraphicsAtLocation:inPageView:", &QVDragOperationHandler::targetTextGraphicsAtLocation)
        .method("targetImageGraphicsAtLocation:inPageView:",
                &QVDragOperationHandler::targetImageGraphicsAtLocation)
        .method("targetGraphicsOfType:atLocation:inPageView:", &QVDragOperationHandler::targetGraphicsOfType)
        .method("draggingEntered:document:pageView:locationInPageView:", &QVDragOperationHandler::draggingEntered)
        .method("draggingUpdated:document:pageView:locationInPageView:", &QVDragOperationHandler::draggingUpdated)
        .method("draggingExited:pageView:", &QVDragOperationHandler::draggingExited)
        .method("draggingEnded:pageView:", &QVDragOperationHandler::draggingEnded)
        .method("prepareForDragOperation:document:pageView:", &QVDragOperationHandler::prepareForDragOperation)
        .method("performDragOperation:document:pageView:", &QVDragOperationHandler::performDragOperation);
}

// The reserved sizes only save early reallocations; both lists can grow past them.
QVDragOperationHandler::QVDragOperationHandler(QVDropHandlerTraits traits) : traits_(std::move(traits)) {
    pasteboardTypes_.reserve(3);
    highlightedGraphics_.reserve(10);
}

std::vector<Class*> QVDragOperationHandler::dragOperationHandlerClasses() {
    return KLTSubclassesOfClass(classObject());
}

KLTTipWindow* QVDragOperationHandler::infoWindow() {
    // The block supplies the window when none exists yet, so colour and text attributes are set up
    // there and not on later requests.
    return dragOperationHandler::sharedInfoWindow().get([] {
        Ref<KLTTipWindow> window = make<KLTTipWindow>();
        window->setTipBackgroundColor(Color::whiteColor().get());
        auto attributes = make<MutableDictionary>();
        attributes->setObjectForKey(Font::systemFontOfSize(Font::systemFontSize()).get(), NSFontAttributeName);
        attributes->setObjectForKey(Color::textColor().get(), NSForegroundColorAttributeName);
        window->setTipAttributes(attributes.get());
        return window;
    });
}

bool QVDragOperationHandler::hasInfoWindow() {
    // Looks at the existing window only, so asking does not create one.
    return dragOperationHandler::sharedInfoWindow().existing() != nullptr;
}

// ---- What the handler is

std::string QVDragOperationHandler::name() const {
    return traits_.name;
}

unsigned QVDragOperationHandler::priority() const {
    return traits_.priority;
}

int QVDragOperationHandler::compare(const QVDragOperationHandler* other) const {
    // Goes through the virtual priority(), so an override counts. A missing handler ranks as 0.
    // The values are compared and not subtracted because they are unsigned: 5 against 1000000
    // gives -1, where 5 - 1000000 would wrap to a large positive number.
    unsigned mine = priority(), theirs = other ? other->priority() : 0;
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

// ---- Types and files

void QVDragOperationHandler::addPasteboardType(const std::string& type) {
    // The order of the calls is the order of preference, and duplicates are not removed. Types
    // have to be added before documentAddedPageView, which registers the list as it stands then.
    pasteboardTypes_.push_back(type);
}

std::string QVDragOperationHandler::offeredType(DraggingInfo* info) const {
    return QVOfferedDragType(info, pasteboardTypes_);
}

void QVDragOperationHandler::documentAddedPageView(View* pageView) {
    if (pageView && !pasteboardTypes_.empty()) pageView->registerForDraggedTypes(pasteboardTypes_);
}

bool QVDragOperationHandler::filenamesAreFilesOfTypes(const std::vector<std::string>& filenames,
                                                      const std::vector<std::string>& fileTypes) const {
    return KLTFilenamesAreFilesOfTypes(filenames, fileTypes);
}

bool QVDragOperationHandler::filenamesAreImageFileTypes(const std::vector<std::string>& filenames) const {
    // The accepted types come from the image resource class itself, so this test follows whatever
    // that class can read.
    return filenamesAreFilesOfTypes(
        filenames, metaclassCast<ZNRResource>(ZNRImageResource::classObject())->resourceFileTypes());
}

bool QVDragOperationHandler::filenamesAreRichTextFileTypes(const std::vector<std::string>& filenames) const {
    return filenamesAreFilesOfTypes(filenames, textFileTypes());
}

// ---- The inspector

void QVDragOperationHandler::selectInspectorIfNeeded() {
    // Works once per stored name. The name is cleared even if no such inspector is registered, so
    // an unknown one is not tried again after the next drop.
    if (inspectorToSelect_.empty()) return;
    selectInspectorNamedIfRegistered(inspectorToSelect_);
    inspectorToSelect_.clear();
}

bool QVDragOperationHandler::selectInspectorNamedIfRegistered(const std::string& name) {
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    const auto& inspectors = manager->inspectors();
    bool registered = std::any_of(inspectors.begin(), inspectors.end(),
                                  [&](const Ref<QVInspector>& inspector) { return inspector->inspectorName() == name; });
    if (registered) manager->selectInspectorNamed(name);
    return registered;
}

// ---- Highlights

void QVDragOperationHandler::updateHighlightWithGraphic(ZNRGraphic* graphic, ZNRPageView* pageView) {
    updateHighlightWithGraphics(graphic ? ZNRGraphicList{Ref<ZNRGraphic>(graphic)} : ZNRGraphicList{}, pageView);
}

// Moves from the old set to the new one and messages only graphics whose state changes. With A and
// B lit and B and C asked for, A is unhighlighted, B gets no message and C is highlighted, leaving
// B and C in the list. Nothing happens while the handler is inactive.
void QVDragOperationHandler::updateHighlightWithGraphics(const ZNRGraphicList& graphics, ZNRPageView*) {
    using dragOperationHandler::contains;
    if (!active_) return;
    // Taken out of the list before any message, so a graphic that reacts by
    // asking again sees the list as it will be.
    ZNRGraphicList leaving;
    // The references moved to `leaving` keep each graphic alive until it has been told.
    std::erase_if(highlightedGraphics_, [&](const Ref<ZNRGraphic>& g) {
        if (contains(graphics, g.get())) return false;
        leaving.push_back(g);
        return true;
    });
    for (const auto& graphic : leaving) graphic->setUnhighlighted();
    for (const auto& graphic : graphics) {
        // Skips null entries, and also a graphic listed twice, since its first occurrence is in
        // the list by then. As above, the list is changed before the message is sent.
        if (!graphic || contains(highlightedGraphics_, graphic.get())) continue;
        highlightedGraphics_.push_back(graphic);
        graphic->setHighlighted();
    }
}

void QVDragOperationHandler::updateHighlightWithinKeyGraphic(bool on, bool withinKeyGraphic, ZNRPageView* pageView) {
    if (on) {
        // The guard compares the page view alone. To move the highlight between root and key
        // graphic of the same view, turn it off first; a second call with `on` is ignored. It also
        // keeps the annotation from running on every move.
        if (!pageView || pageView == highlightedPageView_.get()) return;
        ZNRGraphic* graphic = withinKeyGraphic ? pageView->keyGraphic() : pageView->rootGraphic();
        if (graphic) graphic->setHighlightInterior(true);
        // The graphic can be null here, so an override has to allow for that. The page view is
        // recorded even then.
        annotateHighlightForGraphic(graphic, pageView);
        highlightedPageView_ = pageView;
        return;
    }
    if (!highlightedPageView_.get()) return;
    if (pageView) {
        // Which of the two was lit is not recorded, so both are cleared and `withinKeyGraphic`
        // plays no part when turning off.
        if (ZNRGraphic* key = pageView->keyGraphic()) key->setHighlightInterior(false);
        if (ZNRGraphic* root = pageView->rootGraphic()) root->setHighlightInterior(false);
    }
    highlightedPageView_ = nullptr;
    // Hides the tip only if one was ever made; infoWindow() would create it just to hide it.
    if (KLTTipWindow* tip = dragOperationHandler::sharedInfoWindow().existing()) tip->orderOut(nullptr);
}

std::string QVDragOperationHandler::infoWindowAnnotationString() {
    // There is no return after this call: the base has no text to give, so a handler must override
    // this before it shows the tip.
    KLTSubclassResponsibility(this, SEL("infoWindowAnnotationString"));
}

void QVDragOperationHandler::annotateHighlightWithInfoWindowInPageView(ZNRPageView* pageView) {
    KLTTipWindow* tip = infoWindow();
    tip->setTipString(infoWindowAnnotationString());
    // One level above the page's window keeps the tip from being covered by it. Without a window
    // the tip keeps the level it has.
    if (Window* window = pageView ? pageView->window() : nullptr) tip->setLevel(window->level() + 1);
    // The mouse location is in screen coordinates, not those of the page view.
    tip->updateTipAtPoint(Event::mouseLocation());
}

void QVDragOperationHandler::removeHighlightsInPageView(ZNRPageView* pageView) {
    // Turning the interior off also hides the info tip. The graphics after it are unhighlighted
    // only while the handler is active, so this must run before the active flag is cleared.
    if (highlightedPageView_.get()) updateHighlight(false, pageView);
    if (!highlightedGraphics_.empty()) updateHighlightWithGraphics({}, pageView);
}

// ---- Targeting

bool QVDragOperationHandler::canTargetGraphics() const {
    // During a drag the keys held now are the drag session's; otherwise the
    // current event's.
    unsigned flags = 0;
    if (DragSession* session = DragSession::current())
        flags = session->modifierFlags();
    else if (Event* event = Application::sharedApplication()->currentEvent())
        flags = event->modifierFlags();
    // With Command held every targeting method comes back empty, and
    // QVHighlightTargetsOrKeyGraphic then treats the drop as one for a new graphic. With neither
    // session nor event the flags are 0 and targeting is allowed.
    return (flags & CommandKeyMask) == 0;
}

ZNRGraphic* QVDragOperationHandler::targetGraphicAtLocation(Point location, ZNRPageView* pageView) const {
    if (!pageView || !canTargetGraphics()) return nullptr;
    // A selected graphic wins over a selectable one at the same place, so a drop prefers what the
    // user has already picked.
    if (ZNRGraphic* selected = pageView->selectedGraphicAtLocation(location)) return selected;
    return pageView->selectableGraphicAtLocation(location);
}

ZNRGraphicList QVDragOperationHandler::targetGraphicsAtLocation(Point location, ZNRPageView* pageView) const {
    return filterTargets(location, pageView, nullptr, nullptr);
}

// The common search behind the list-returning methods; a null `accepts` takes any graphic. Only
// the graphic under the pointer is tested. With A and B selected and the pointer on A, accepting A
// returns both, B untested. If A is refused, the selectable graphic there is tried and, if
// accepted, returned alone.
ZNRGraphicList QVDragOperationHandler::filterTargets(Point location, ZNRPageView* pageView,
                                                     bool (*accepts)(const ZNRGraphic*, const void*),
                                                     const void* context) const {
    if (!pageView || !canTargetGraphics()) return {};
    ZNRGraphic* selected = pageView->selectedGraphicAtLocation(location);
    if (selected && (!accepts || accepts(selected, context))) return pageView->selectedGraphics();
    ZNRGraphic* selectable = pageView->selectableGraphicAtLocation(location);
    if (selectable && (!accepts || accepts(selectable, context))) return {Ref<ZNRGraphic>(selectable)};
    return {};
}

ZNRGraphicList QVDragOperationHandler::targetGraphicsOfClass(Class* cls, Point location, ZNRPageView* pageView) const {
    // Without this check a null class would reach isKindOf as its context.
    if (!cls) return {};
    return filterTargets(location, pageView, &dragOperationHandler::isKindOf, cls);
}

ZNRGraphicList QVDragOperationHandler::targetGraphicsOfType(const std::string& type, Point location,
                                                            ZNRPageView* pageView) const {
    // Passing the address of `type` is fine because the filter finishes before this method
    // returns.
    return filterTargets(location, pageView, &dragOperationHandler::hasGraphicType, &type);
}

ZNRGraphicList QVDragOperationHandler::targetShapesAtLocation(Point location, ZNRPageView* pageView) const {
    ZNRGraphicList graphics = targetGraphicsOfClass(ZNRShape::classObject(), location, pageView);
    // The class test covered only the graphic under the pointer, so the rest of the selection is
    // checked here. With a shape S and a non-shape T selected and the pointer on S, the search
    // returns both and T is dropped.
    std::erase_if(graphics, [](const Ref<ZNRGraphic>& g) { return !ns::isa<ZNRShape>(g.get()) || !g->isSelectable(); });
    return graphics;
}

ZNRGraphicList QVDragOperationHandler::targetTextGraphicsAtLocation(Point location, ZNRPageView* pageView) const {
    // Searches without a test and filters afterwards, unlike the shape version. If the pointer is
    // on a selected graphic that cannot take text, the others in the selection that can are still
    // returned, and the selectable graphic there is not tried instead.
    ZNRGraphicList graphics = targetGraphicsAtLocation(location, pageView);
    std::erase_if(graphics, [](const Ref<ZNRGraphic>& g) { return !g->canSetAttributedString() || !g->isSelectable(); });
    return graphics;
}

ZNRGraphicList QVDragOperationHandler::targetImageGraphicsAtLocation(Point location, ZNRPageView* pageView) const {
    // Being static, the selector is built once and can be used in the lambda without a capture.
    // Asking for the method rather than a class admits any graphic that implements it.
    static const SEL setImageResource("setImageResource:");
    ZNRGraphicList graphics = targetGraphicsAtLocation(location, pageView);
    std::erase_if(graphics,
                  [](const Ref<ZNRGraphic>& g) { return !g->respondsToSelector(setImageResource) || !g->isSelectable(); });
    return graphics;
}

// ---- What the host asks

DragOperation QVDragOperationHandler::draggingEnteredExclusive(DraggingInfo* info, ZNRDocument* document,
                                                               ZNRPageEditorView* pageView, Point location,
                                                               bool* exclusive) {
    // Cleared before the virtual call, so a handler that overrides only the four-argument form is
    // never exclusive.
    if (exclusive) *exclusive = false;
    return draggingEntered(info, document, pageView, location);
}

DragOperation QVDragOperationHandler::draggingUpdatedExclusive(DraggingInfo* info, ZNRDocument* document,
                                                               ZNRPageEditorView* pageView, Point location,
                                                               bool* exclusive) {
    if (exclusive) *exclusive = false;
    return draggingUpdated(info, document, pageView, location);
}

DragOperation QVDragOperationHandler::draggingEntered(DraggingInfo* info, ZNRDocument* document,
                                                      ZNRPageEditorView* pageView, Point location) {
    // Entering is answered like a move, so a subclass that overrides draggingUpdated alone covers
    // both. The handler may not be active yet at this point; graphic highlights then have no
    // effect, though the interior highlight does not depend on the flag.
    return draggingUpdated(info, document, pageView, location);
}

DragOperation QVDragOperationHandler::draggingUpdated(DraggingInfo*, ZNRDocument*, ZNRPageEditorView*, Point) {
    return DragOperationNone;
}

void QVDragOperationHandler::draggingExited(DraggingInfo*, ZNRPageEditorView* pageView) {
    // The handler stays active, so highlights can come back if the drag returns; only
    // deactivateInPageView ends that.
    removeHighlightsInPageView(pageView);
}

void QVDragOperationHandler::activateInPageView(ZNRPageView* pageView) {
    // A second activation is logged but changes nothing, as the highlights already tracked are
    // kept.
    if (active_) Log("%@ %p already active", "activateInPageView:", static_cast<const void*>(pageView));
    active_ = true;
}

void QVDragOperationHandler::deactivateInPageView(ZNRPageView* pageView) {
    if (!active_) Log("%@ %p not active", "deactivateInPageView:", static_cast<const void*>(pageView));
    // Has to come before the flag is cleared: updateHighlightWithGraphics returns at once when
    // inactive, and the graphics would stay lit and remain in the list.
    removeHighlightsInPageView(pageView);
    active_ = false;
}
