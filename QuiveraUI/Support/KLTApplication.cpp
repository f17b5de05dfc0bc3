/*
 * Routes events past a registered pop-up window before handling them normally. sendEvent and hide
 * both go through notifyEventForOtherWindow and then call the inherited method, even when the
 * notification throws. The state they share is popUpWindow_, a counted reference that keeps the
 * window alive while registered.
 */
#include "QuiveraUI/Support/KLTApplication.h"
#include "QuiveraUI/Support/KLTOtherWindowEvents.h"

#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(KLTApplication)

using namespace ns;

void KLTApplication::describeClass(ClassBuilder<KLTApplication>& b) {
    NS_METHODS(b, popUpWindow, setPopUpWindow, notifyEventForOtherWindow, sendEvent, hide);
}

void KLTApplication::setPopUpWindow(Window* window) {
    if (popUpWindow_.get() == window) return;
    popUpWindow_ = Ref<Window>(window);
}

void KLTApplication::notifyEventForOtherWindow(Event* event) {
    // The local reference keeps the window alive if its handler unregisters it during the call.
    Ref<Window> popUp = popUpWindow_;
    if (!popUp) return;
    Ref<Event> keep(event);
    if (Object* delegate = popUp->delegate();
        delegate && delegate->respondsToSelector(SEL("window:eventForOtherWindow:"))) {
        delegate->performSelector(SEL("window:eventForOtherWindow:"), popUp.get(), event);
        return;
    }
    if (KLTOtherWindowEvents* taker = KLTOtherWindowEvents::of(popUp.get())) {
        taker->eventForOtherWindow(event);
        return;
    }
    // Left registered, the window would make every later event raise and the
    // program would stop responding: the mistake is reported once.
    setPopUpWindow(nullptr);
    raise(NSInternalInconsistencyException,
          "%@ %@ - a popUpWindow is registered, but neither it responds to -eventForOtherWindow: nor its "
          "delegate "
          "responds to -window:eventForOtherWindow:",
          className(), "notifyEventForOtherWindow:");
}

void KLTApplication::sendEvent(Event* event) {
    // An event without a window differs from the pop-up window, so it is announced too; the pop-up
    // window's own events are not.
    if (!event || !popUpWindow_ || event->window() == popUpWindow_.get())
        return Application::sendEvent(event);
    // The event is used again after the notification, so it must outlive whatever the handler
    // releases.
    Ref<Event> keep(event);
    try {
        notifyEventForOtherWindow(event);
    } catch (...) {
        // The event that found the mistake still does what the user meant.
        Application::sendEvent(event);
        // Rethrown only after the event was handled, so the caller still learns of the error.
        throw;
    }
    Application::sendEvent(event);
}

void KLTApplication::hide(Object* sender) {
    if (!popUpWindow_) return Application::hide(sender);
    try {
        notifyEventForOtherWindow(nullptr);
    } catch (...) {
        Application::hide(sender);
        throw;
    }
    Application::hide(sender);
}
