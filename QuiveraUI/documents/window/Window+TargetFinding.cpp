/*
 * Searches for the receiver of a toolbar action and returns the first object that responds to it,
 * without sending anything. The order runs from the most specific object to the most general, so a
 * focused view wins over the window's delegate or the application.
 */
#include "QuiveraUI/documents/window/Window+TargetFinding.h"

#include "appkit/Application.h"
#include "appkit/Window.h"
#include "foundation/runtime/Category.h"

using namespace ns;

Object* QVWindowTargetForToolbarAction(Window* window, SEL action, Object* target, Object*) {
    if (target) return target->respondsToSelector(action) ? target : nullptr;
    if (!window) return nullptr;
    for (Responder* responder = window->firstResponder(); responder; responder = responder->nextResponder()) {
        if (responder->respondsToSelector(action)) return responder;
        // Tested after the window itself was asked, so the window can answer but nothing chained
        // behind it can.
        if (responder == window) break;
    }
    if (Object* delegate = window->delegate(); delegate && delegate->respondsToSelector(action)) return delegate;
    Application* app = Application::sharedApplication();
    if (app->respondsToSelector(action)) return app;
    if (Object* delegate = app->delegate(); delegate && delegate->respondsToSelector(action)) return delegate;
    return nullptr;
}

NS_DEFINE_CATEGORY(QVRegisterWindowTargetFinding) {
    Category<Window>().method("targetForToolbarAction:to:from:", &QVWindowTargetForToolbarAction);
}
