/*
 * Supplies what tools share and the defaults they build on. Typed text goes to the selected
 * graphics, each through the tool that the tool box names for it, while requests to edit text are
 * passed on to the text tool. Moving graphics or control points and a press on the page are left
 * to subclasses, and a press on a graphic just beeps. Names come from the metaclass, so a subclass
 * sets them once for class and instance. describeClass makes the methods known to the runtime,
 * those of the tracking loop included.
 */
#include "QuiveraUI/tools/QVTool.h"

#include "QuiveraUI/Support/QVLocalizedString.h"
#include "QuiveraUI/documents/page-editor/ZNRPageEditorView.h"
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "QVKFoundation/Object+KLTObjectAdditions.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <utility>

NS_DEFINE_CLASS(QVTool)

using namespace ns;

namespace {

// Looked up on each call, so the tool box may gain or lose the tool in between. The exception
// names the class of the tool that asked, not the one that is absent.
QVTool* textTool(const QVTool* asking) {
    auto* tool = dynamicCast<QVTool>(QVToolBox::toolBox()->toolNamed("ParagraphText"));
    if (!tool) raise(NSInvalidArgumentException, "%@ with no text tool available", asking->isa()->name());
    return tool;
}

} // namespace

// Does not return, which is why no value follows: a concrete tool's metaclass has to give the
// name.
std::string QVTool::Meta::toolName() const {
    KLTSubclassResponsibility(this, SEL("toolName"));
}

// Reports the missing override and then falls back to the plain, untranslated tool name.
std::string QVTool::Meta::toolDisplayName() const {
    KLTDeprecatedMethod(
        this, SEL("toolDisplayName"),
        "For localization purposes you can no longer use a beautification of the class name to make "
        "an toolDisplayName - make a concrete implemention of this method");
    return toolName();
}

// These messages are set up at compile time, so code that runs during static initialisation in
// another source can already use them. The strings are full selectors, colons included, and are
// not among those describeClass lists below.
constinit ns::DispatchedMessage QVToolMouseDownInPageView{"mouseDown:inPageView:"};
constinit ns::DispatchedMessage QVToolRightMouseDownInPageView{"rightMouseDown:inPageView:"};
constinit ns::DispatchedMessage QVToolMouseUpInPageView{"mouseUp:inPageView:"};
constinit ns::DispatchedMessage QVToolMouseMovedInPageView{"mouseMoved:inPageView:"};
constinit ns::DispatchedMessage QVToolFlagsChangedInPageView{"flagsChanged:inPageView:"};
constinit ns::DispatchedMessage QVToolMouseDownInDocumentView{"mouseDown:inDocumentView:"};
constinit ns::DispatchedMessage QVToolInsertTextInPageView{"insertText:inPageView:"};
constinit ns::DispatchedMessage QVToolMenuForEventInPageView{"menuForEvent:inPageView:"};
constinit ns::DispatchedMessage QVToolMenuForEventInDocumentView{"menuForEvent:inDocumentView:"};
constinit ns::DispatchedMessage QVToolDidDrawRectInPageView{"didDrawRect:inPageView:"};

// The initialize hook is what gets the control-point preference read and watched. Selectors that
// do not follow from the C++ name, having several parts or a leading underscore, are spelled out
// next to the member they call.
void QVTool::describeClass(ClassBuilder<QVTool>& b) {
    b.initialize(&QVTool::initializeClass);
    NS_METHODS(b, Meta::toolName, Meta::toolDisplayName, Meta::showControlPointsDuringEditing,
               Meta::openHandCursor, Meta::closedHandCursor, Meta::crossCursor, Meta::rotateCursor,
               Meta::minifyCursor, Meta::magnifyCursor, Meta::resizeCursorV, Meta::resizeCursorH,
               Meta::resizeCursor, Meta::XCursor)
        .classMethod("_getPreferenceShowControlPointsDuringEditing",
                     &Meta::getPreferenceShowControlPointsDuringEditing)
        .classMethod("_preferenceShowControlPointsDuringEditingDidChange:",
                     &Meta::preferenceShowControlPointsDuringEditingDidChange)
        .classMethod("_cursorNamed:hotSpot:", &Meta::cursorNamedHotSpot)
        .classMethod("_imageForCursorNamed:", &Meta::imageForCursorNamed);
    NS_METHODS(b, toolName, toolDisplayName, toolImageName, toolImage, toolImageNeedsShadow, isToolBoxTool,
               displayOrder, keyEquivalent, keyEquivalentModifierMask, displayName, toolWillResignCurrent,
               toolDidBecomeCurrent, toolWasUsed, showControlPointsDuringEditing, pushXCursor, popXCursor,
               setCursor, cursor)
        .method("isEnabledForDocument:window:", &QVTool::isEnabledForDocumentWindow)
        .method("menuForEvent:controlPoint:inPageView:", &QVTool::menuForEventControlPointInPageView)
        .method("rightMouseDown:controlPoint:inPageView:", &QVTool::rightMouseDownControlPointInPageView)
        .method("insertText:graphic:inPageView:", &QVTool::insertTextGraphicInPageView)
        .method("editTextInGraphic:inPageView:", &QVTool::editTextInGraphicInPageView)
        .method("editText:graphic:inPageView:", &QVTool::editTextGraphicInPageView)
        .method("move:controlPoint:inPageView:", &QVTool::moveControlPointInPageView)
        .method("move:graphics:inPageView:", &QVTool::moveGraphicsInPageView)
        .method("deselectAllGraphicsInPageView:", &QVTool::deselectAllGraphicsInPageView)
        .method("modifyMovement:forGraphic:", &QVTool::modifyMovementForGraphic)
        .method("mouseDown:graphic:inPageView:", &QVTool::mouseDownGraphicInPageView)
        .method("select:controlPoint:inPageView:", &QVTool::selectControlPointInPageView)
        .method("cancelOperation:inPageView:", &QVTool::cancelOperationInPageView);
    // Adds the loop's methods to the same builder; they are listed beside their code.
    registerTrackingLoopMethods(b);
}

QVTool::QVTool() = default;
QVTool::QVTool(QVToolBoxPlace place) : toolBoxPlace_(std::move(place)) {}
QVTool::~QVTool() = default;

// Goes through the object's own class, so overriding the name in a subclass's Meta is enough to
// change it here too.
std::string QVTool::toolName() const {
    return metaclassCast<QVTool>(isa())->toolName();
}

std::string QVTool::toolDisplayName() const {
    return metaclassCast<QVTool>(isa())->toolDisplayName();
}

std::string QVTool::toolImageName() const {
    return toolName();
}

// Loaded on first request from the bundle of the tool's own class, so a tool defined in another
// bundle brings its own picture. Only a found image is kept: after a failure the answer is null
// and the next call searches again.
Image* QVTool::toolImage() {
    if (!toolImage_) {
        Bundle* bundle = Bundle::bundleForClass(isa());
        if (!bundle) return nullptr;
        if (std::optional<std::string> path = bundle->pathForImageResource(toolImageName()))
            toolImage_ = Image::initByReferencingFile(*path);
    }
    return toolImage_.get();
}

bool QVTool::isEnabledForDocumentWindow(ZNRDocument*, Window*) const {
    return true;
}

// Uses toolName, so a tool that has no display name of its own does not run into the deprecation
// report in toolDisplayName.
std::string QVTool::displayName() const {
    return toolName();
}

void QVTool::toolWasUsed() {
    QVToolBox::toolBox()->toolWasUsed(this);
}

Ref<Menu> QVTool::menuForEventInPageView(Event*, ZNRPageView*) {
    return nullptr;
}

Ref<Menu> QVTool::menuForEventControlPointInPageView(Event*, ZNRControlPoint*, ZNRPageView*) {
    return nullptr;
}

Ref<Menu> QVTool::menuForEventInDocumentView(Event*, View*) {
    return nullptr;
}

void QVTool::mouseDownInPageView(Event*, ZNRPageView*) {
    KLTSubclassResponsibility(this, SEL("mouseDown:inPageView:"));
}

void QVTool::mouseDownInDocumentView(Event* event, View* documentView) {
    if (!documentView) return;
    // The press goes to the responder after the document view, not to the view itself, which could
    // send it straight back here.
    if (Responder* next = documentView->nextResponder()) next->mouseDown(event);
}

// Offers the text to each selected graphic, from the last in the list to the first, and answers
// true when at least one tool took it. Without a selection the answer is false, and the caller can
// treat the text as not handled.
bool QVTool::insertTextInPageView(Object* text, ZNRPageView* view) {
    if (!view || view->numberOfSelectedGraphics() == 0) return false;
    // A tool may change the selection while it takes the text.
    ZNRGraphicList graphics = view->selectedGraphics();
    bool accepted = false;
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
        // The call stands to the left of ||, so it runs even after an earlier graphic accepted;
        // the other way round, the remaining graphics would get no text. Answers of true, false,
        // false give true. Graphics for which there is no tool are passed over.
        if (QVTool* tool = QVToolBox::toolBox()->toolForGraphic(graphic->get()))
            accepted = tool->insertTextGraphicInPageView(text, graphic->get(), view) || accepted;
    }
    return accepted;
}

// The text tool has to override this, or the call would come back here without end.
void QVTool::editTextInGraphicInPageView(ZNRGraphic* graphic, ZNRPageView* view) {
    textTool(this)->editTextInGraphicInPageView(graphic, view);
}

// Handled as if the press had been made with the text tool, so its own rules decide where editing
// begins.
void QVTool::editTextGraphicInPageView(Event* event, ZNRGraphic* graphic, ZNRPageView* view) {
    textTool(this)->mouseDownGraphicInPageView(event, graphic, view);
}

bool QVTool::moveControlPointInPageView(Event*, ZNRControlPoint*, ZNRPageView*) {
    KLTSubclassResponsibility(this, SEL("move:controlPoint:inPageView:"));
}

bool QVTool::moveGraphicsInPageView(Event*, const ZNRGraphicList&, ZNRPageView*) {
    KLTSubclassResponsibility(this, SEL("move:graphics:inPageView:"));
}

// Answers whether anything was deselected. The early return also keeps an empty selection from
// renaming an undo step that belongs to something else.
bool QVTool::deselectAllGraphicsInPageView(ZNRPageView* view) {
    if (!view || view->numberOfSelectedGraphics() == 0) return false;
    view->deselectAllGraphics();
    if (UndoManager* undo = view->undoManager())
        undo->setActionName(QVLocalizedString("clear selection", "Tools"));
    return true;
}

// Reached when a tool has no use for a press on a graphic; the beep tells the user that nothing
// happened.
void QVTool::mouseDownGraphicInPageView(Event*, ZNRGraphic*, ZNRPageView*) {
    Beep();
}

// False tells the caller that the control point was not selected.
bool QVTool::selectControlPointInPageView(Event*, ZNRControlPoint*, ZNRPageView*) {
    Beep();
    return false;
}
