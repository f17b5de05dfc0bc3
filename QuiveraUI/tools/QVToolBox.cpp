#include "QuiveraUI/tools/QVToolBox.h"
#include "QuiveraUI/tools/QVToolBoxMatrix.h"
#include "QuiveraUI/tools/QVToolBoxPanel.h"

#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Color.h"
#include "appkit/Event.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SelectorNames.h"

NS_DEFINE_CLASS(QVToolBox)

using namespace ns;

void QVToolBox::describeClass(ClassBuilder<QVToolBox>& b) {
    NS_METHODS(b, toolBox, configureMatrix, sizePanelToFit, setToolTips, orderTools,
               preferenceToolBoxMaximumRowsDidChange, discoverGraphics, discoverTools, processGraphicClassses,
               registerGraphicClass, createToolWithToolClass, toolNamed, toolForGraphic, bundleDidLoad,
               selectToolAction, selectToolNamed, selectionTool, selectSelectionTool, isSelectionToolSelected,
               selectedToolName, currentTool, selectGraphicClassNamed, currentGraphicClass, selectedTool,
               selectedToolIsStuck, toolWasUsed, postToolSelectionNotification, disableMatrix,
               updateMatrixForDocument, windowDidUpdate, applicationWillResignActive,
               preferenceToolBoxFollowsDocumentDidChange, availableDocumentFrameForVisibleScreenFrame,
               maximumScreenFrameForWindow, toolPanelSize, showToolPanel, followDocumentWindow,
               orderToolBoxPanelRelativeToWindow, updatePanelPosition, detachPanelFromParent,
               windowDidBecomeMain, windowWillMiniaturize, windowWillClose, windowDidMove, windowDidResize,
               windowShouldClose)
        .property("panel", &QVToolBox::panel, &QVToolBox::setPanel)
        .property("toolMatrix", &QVToolBox::toolMatrix, &QVToolBox::setToolMatrix)
        .property("followsDocument", &QVToolBox::followsDocument, &QVToolBox::setFollowsDocument)
        .property("postsToolSelectionNotifications", &QVToolBox::postsToolSelectionNotifications,
                  &QVToolBox::setPostsToolSelectionNotifications)
        .method("registerTool:", static_cast<void (QVToolBox::*)(Object*)>(&QVToolBox::registerTool))
        .method("bundle:didLoadClass:", &QVToolBox::bundleDidLoadClass)
        .method("selectToolNamed:stick:", &QVToolBox::selectToolNamedStick)
        .method("_setCurrentGraphicClass:", &QVToolBox::setCurrentGraphicClass)
        .method("enableMatrixWithWindow:document:page:", &QVToolBox::enableMatrixWithWindowDocumentPage)
        .method("_delayedFollowDocumentWindow:", &QVToolBox::delayedFollowDocumentWindow)
        .method("setPanelPosition:edge:", &QVToolBox::setPanelPositionEdge)
        .method("updatePanelPosition:", &QVToolBox::updatePanelPositionForWindow)
        .method("mouseDown:inPageView:", &QVToolBox::mouseDownInPageView)
        .method("rightMouseDown:inPageView:", &QVToolBox::rightMouseDownInPageView)
        .method("mouseUp:inPageView:", &QVToolBox::mouseUpInPageView)
        .method("mouseMoved:inPageView:", &QVToolBox::mouseMovedInPageView)
        .method("flagsChanged:inPageView:", &QVToolBox::flagsChangedInPageView)
        .method("keyDown:inPageView:", &QVToolBox::keyDownInPageView)
        .method("keyUp:inPageView:", &QVToolBox::keyUpInPageView)
        .method("insertText:inPageView:", &QVToolBox::insertTextInPageView)
        .method("doCommandBySelector:inPageView:", &QVToolBox::doCommandBySelectorInPageView)
        .method("doMenuCommandBySelector:inPageView:", &QVToolBox::doMenuCommandBySelectorInPageView)
        .method("menuForEvent:inPageView:", &QVToolBox::menuForEventInPageView)
        .method("didDrawRect:inPageView:", &QVToolBox::didDrawRectInPageView);
}

Ref<Object> QVToolBox::guarded(const char* operation, Object* argument, ZNRPageView* view) {
    // The tool may select another tool while it works: keep this one alive.
    Ref<Object> tool(selectedTool());
    if (!tool) raise(NSInternalInconsistencyException, "%@ with no current tool or graphic", operation);
    SEL selector(operation);
    if (!tool->respondsToSelector(selector)) return nullptr;
    try {
        return tool->performSelector(selector, argument, view);
    } catch (const Exception& exception) {
        Log("%@ - %@ while dispatching %@ to %@", exception.name(), exception.reason(), operation,
            tool->isa()->name());
        throw;
    }
}

void QVToolBox::mouseDownInPageView(Event* event, ZNRPageView* view) {
    guarded("mouseDown:inPageView:", event, view);
}
void QVToolBox::rightMouseDownInPageView(Event* event, ZNRPageView* view) {
    // The view's context menu follows the press and needs no tool: without
    // one the press is the menu's alone.
    if (!selectedTool()) return;
    guarded("rightMouseDown:inPageView:", event, view);
}
void QVToolBox::mouseUpInPageView(Event* event, ZNRPageView* view) {
    guarded("mouseUp:inPageView:", event, view);
}
void QVToolBox::mouseMovedInPageView(Event* event, ZNRPageView* view) {
    guarded("mouseMoved:inPageView:", event, view);
}
void QVToolBox::flagsChangedInPageView(Event* event, ZNRPageView* view) {
    guarded("flagsChanged:inPageView:", event, view);
}

void QVToolBox::keyDownInPageView(Event* event, ZNRPageView* view) {
    if (view && event) view->interpretKeyEvents({Ref<Event>(event)});
}

void QVToolBox::keyUpInPageView(Event*, ZNRPageView*) {}

void QVToolBox::insertTextInPageView(Object* text, ZNRPageView* view) {
    guarded("insertText:inPageView:", text, view);
}

bool QVToolBox::doCommandBySelectorInPageView(SEL command, ZNRPageView* view) {
    static const SEL cancelKey("_cancelKey:");
    static const SEL cancelOperation("cancelOperation:");
    if (command == cancelKey) command = cancelOperation;
    Object* selection = toolNamed("Selection");
    if (command == cancelOperation && selection && selectedTool() != selection) {
        selectSelectionTool();
        return true;
    }
    Ref<Object> tool(selectedTool());
    if (!tool) return false;
    if (SEL form = toolCommandSelector(command); !form.isNull() && tool->respondsToSelector(form)) {
        tool->performSelector(form, view);
        return true;
    }
    if (SEL form = graphicToolCommandSelector(command); !form.isNull() && tool->respondsToSelector(form)) {
        tool->performSelector(form, nullptr, view);
        return true;
    }
    if (tool->respondsToSelector(command)) {
        tool->performSelector(command, view);
        return true;
    }
    return false;
}

void QVToolBox::doMenuCommandBySelectorInPageView(SEL command, ZNRPageView* view) {
    if (!view) return;
    if (Ref<Object> tool(selectedTool()); tool && tool->respondsToSelector(command)) {
        tool->performSelector(command, view);
        return;
    }
    view->performSelector(command, nullptr);
}

Ref<Object> QVToolBox::menuForEventInPageView(Event* event, ZNRPageView* view) {
    static const SEL selector("menuForEvent:inPageView:");
    Ref<Object> tool(selectedTool());
    if (!tool || !tool->respondsToSelector(selector)) return nullptr;
    return tool->performSelector(selector, event, view);
}

void QVToolBox::didDrawRectInPageView(Rect rect, ZNRPageView* view) {
    static const SEL selector("didDrawRect:inPageView:");
    Ref<Object> tool(selectedTool());
    if (tool && tool->respondsToSelector(selector))
        tool->performSelector(selector, toObject(rect).get(), view);
}
