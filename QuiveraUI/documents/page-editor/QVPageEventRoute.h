#pragma once
// Where page editors and document views send the events that the selected
// tool handles. The tool box answers them from the folder above; the top of
// QuiveraUI (app/QuiveraUILaunch.cpp) sets the route as the library loads, so
// the page editor never names the tool box.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"
#include "foundation/values/Geometry.h"

namespace ns {
class Cursor;
class Event;
class View;
} // namespace ns

class ZNRPageView;

class NS_EXPORT QVPageEventRoute {
public:
    // The route, made by the function set below on first use.
    static QVPageEventRoute& route();
    static void setRoute(QVPageEventRoute& (*route)());

    virtual void mouseDownInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void rightMouseDownInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void mouseUpInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void mouseMovedInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void flagsChangedInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void keyDownInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void keyUpInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual void mouseDownInDocumentView(ns::Event* event, ns::View* documentView) = 0;
    virtual void insertTextInPageView(ns::Object* text, ZNRPageView* view) = 0;
    // NO lets the view apply its own key binding.
    virtual bool doCommandBySelectorInPageView(ns::SEL command, ZNRPageView* view) = 0;
    virtual void doMenuCommandBySelectorInPageView(ns::SEL command, ZNRPageView* view) = 0;
    // Nil lets the view build its default menu.
    virtual ns::Ref<ns::Object> menuForEventInPageView(ns::Event* event, ZNRPageView* view) = 0;
    virtual ns::Ref<ns::Object> menuForEventInDocumentView(ns::Event* event, ns::View* documentView) = 0;
    // Nil leaves the arrow.
    virtual ns::Cursor* cursor() const = 0;
    // Drawn over the selected page view after it drew.
    virtual void didDrawRectInPageView(ns::Rect rect, ZNRPageView* view) = 0;
    // Back to the tool that selects, as the page editor ends editing.
    virtual void selectSelectionTool() = 0;

protected:
    virtual ~QVPageEventRoute();
};
