#pragma once
// What tools and sheets ask of the controller of a window that shows a
// document's pages: its views and its zoom. The document window controller
// (documents/window, a folder above) is one; a tool finds it as its window's
// controller.
#include "foundation/runtime/Export.h"
#include "foundation/values/Geometry.h"

namespace ns {
class Object;
class Window;
} // namespace ns

class ZNRDocumentView;
class ZNRPageView;

class NS_EXPORT QVPageWindowController {
public:
    // `controller` as a page window's controller, else nil.
    static QVPageWindowController* of(ns::Object* controller);
    // The controller of `window` when it shows pages, else nil.
    static QVPageWindowController* ofWindow(ns::Window* window);

    virtual ZNRDocumentView* documentView() const = 0;
    virtual ZNRPageView* selectedPageView() const = 0;
    virtual float documentZoom() const = 0;
    // Clamps the zoom to its limits and centres `center`.
    virtual void setDocumentZoomToCenter(float zoom, ns::Point center) = 0;
    // The zoom in percent, clamped to its limits.
    virtual void setDocumentZoomPercentage(unsigned percentage) = 0;
    virtual bool canZoomIn() const = 0;
    virtual bool canZoomOut() const = 0;

protected:
    virtual ~QVPageWindowController();
};
