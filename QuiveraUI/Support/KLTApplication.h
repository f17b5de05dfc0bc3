#pragma once
// The application class of the program: while a pop-up window is registered,
// every event meant for another window, or for none, and a hide request go
// first to the pop-up window's delegate (window:eventForOtherWindow:) or else
// to the pop-up window itself (a KLTOtherWindowEvents), and are then handled as
// usual: a click elsewhere both closes the pop-up and acts.
#include "appkit/Application.h"

namespace ns {
class Window;
}

class NS_EXPORT KLTApplication : public ns::Application {
    NS_OBJECT(KLTApplication, ns::Application)
    static void describeClass(ns::ClassBuilder<KLTApplication>& b);

    ns::Window* popUpWindow() const { return popUpWindow_.get(); }
    // Registering another window lets go of the previous one without closing it.
    void setPopUpWindow(ns::Window* window);
    // Tells the registered window (nil: the application hides). A registered
    // window that neither it nor its delegate can be told about is
    // unregistered and NSInternalInconsistencyException raised, once.
    void notifyEventForOtherWindow(ns::Event* event);

    void sendEvent(ns::Event* event) override;
    void hide(ns::Object* sender) override;

protected:
    KLTApplication() = default;

private:
    ns::Ref<ns::Window> popUpWindow_;
};
