/*
 * Gives a registered pop-up window a first look at events aimed elsewhere, then lets the base
 * application carry on. Both sendEvent and hide go through tellPopUpWindow, which does not consume
 * anything: the base call follows unless the raise cuts it short.
 */
#include "QuiveraUI/styles/KLTApplication.h"

#include "appkit/Event.h"
#include "appkit/Window.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(KLTApplication)

using namespace ns;

void KLTApplication::describeClass(ClassBuilder<KLTApplication>& b) {
    NS_METHODS(b, popUpWindow, setPopUpWindow, hide);
}

void KLTApplication::setPopUpWindow(Window* window) {
    popUpWindow_ = Ref<Window>(window);
}

void KLTApplication::tellPopUpWindow(Event* event) {
    // Holds its own reference, so the window outlives the call even if the handler registers
    // another pop-up or none.
    Ref<Window> popUp = popUpWindow_;
    if (Object* delegate = popUp->delegate(); delegate && delegate->respondsToSelector(SEL("window:eventForOtherWindow:"))) {
        delegate->performSelector(SEL("window:eventForOtherWindow:"), popUp.get(), event);
        return;
    }
    if (popUp->respondsToSelector(SEL("eventForOtherWindow:"))) {
        popUp->performSelector(SEL("eventForOtherWindow:"), event);
        return;
    }
    raise(NSInternalInconsistencyException,
          "%@ %@ - a popUpWindow is registered, but neither it responds to -eventForOtherWindow: nor its delegate "
          "responds to -window:eventForOtherWindow:",
          className(), "sendEvent:");
}

void KLTApplication::sendEvent(Event* event) {
    // An event without a window also differs from the pop-up and is passed on.
    if (popUpWindow_ && event && event->window() != popUpWindow_.get()) tellPopUpWindow(event);
    Application::sendEvent(event);
}

void KLTApplication::hide(Object* sender) {
    // Handlers must accept a null event, which stands for the hide request.
    if (popUpWindow_) tellPopUpWindow(nullptr);
    Application::hide(sender);
}
