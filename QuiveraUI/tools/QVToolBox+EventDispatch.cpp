// The hand-over of page events to the selected tool.
#include "QuiveraUI/tools/QVToolBox.h"

#include "QuiveraEngine/views/ZNRPageView.h"

#include "appkit/Event.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SelectorNames.h"

using namespace ns;

void QVToolBox::registerEventDispatchMethods(ClassBuilder<QVToolBox>& b) {
    b.method("mouseDown:inPageView:", &QVToolBox::mouseDownInPageView)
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
