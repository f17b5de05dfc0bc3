#pragma once
// The application class of the program: while a pop-up window is registered,
// every event meant for another window (and a hide request) goes first to
// the pop-up window's delegate (window:eventForOtherWindow:) or else to the
// pop-up window itself (eventForOtherWindow:), before the normal handling.
#include "appkit/Application.h"

namespace ns {
class Window;
}

class NS_EXPORT KLTApplication : public ns::Application {
    NS_OBJECT(KLTApplication, ns::Application)
    static void describeClass(ns::ClassBuilder<KLTApplication>& b);

    ns::Window* popUpWindow() const { return popUpWindow_.get(); }
    void setPopUpWindow(ns::Window* window);

    void sendEvent(ns::Event* event) override;
    void hide(ns::Object* sender);

protected:
    KLTApplication() = default;

private:
    // Raises when neither the pop-up window nor its delegate takes the event.
    void tellPopUpWindow(ns::Event* event);

    ns::Ref<ns::Window> popUpWindow_;
};
