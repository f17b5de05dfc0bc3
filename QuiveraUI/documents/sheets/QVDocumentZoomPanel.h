#pragma once
// The "User Defined" zoom sheet: the user types a percentage; one outside
// the limits beeps and shows the nearest limit, and OK is enabled only for
// a value within them. The sheet keeps itself alive while it runs; its link
// to the window controller is weak, so a window closed under it is no fault.
#include "QuiveraUI/documents/sheets/QVDocumentSheetPanel.h"

#include "appkit/Button.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

namespace ns {
class WindowController;
} // namespace ns

class NS_EXPORT QVDocumentZoomPanel : public QVDocumentSheetPanel {
    NS_OBJECT(QVDocumentZoomPanel, QVDocumentSheetPanel)
    static void describeClass(ns::ClassBuilder<QVDocumentZoomPanel>& b);

    // A new panel with its nib loaded.
    static ns::Ref<QVDocumentZoomPanel> zoomPanel();

    NS_OUTLET(ns::TextField, zoomTextField, setZoomTextField)
    NS_OUTLET(ns::Button, okButton, setOkButton)
    NS_OUTLET(ns::Button, cancelButton, setCancelButton)
    void awakeFromNib();

    void setMinZoomMaxZoom(float minimum, float maximum);
    float minZoom() const { return minZoom_; }
    float maxZoom() const { return maxZoom_; }
    ns::WindowController* windowController() const { return windowController_.get(); }
    // The controller is a page window's (QVPageWindowController): OK sets its zoom.
    void runModalWithDocumentWindowController(ns::WindowController* controller, float initialZoom);
    void zoomSheetDidEnd(ns::Window* sheet, int returnCode, ns::Object* contextInfo);
    float zoomValue() const;
    void setUserDocumentZoom(ns::Object* sender);
    void cancelUserDocumentZoom(ns::Object* sender);
    void update() override;

protected:
    QVDocumentZoomPanel() = default;

private:
    ns::Ref<ns::TextField> zoomTextField_;
    ns::Ref<ns::Button> okButton_, cancelButton_;
    ns::Weak<ns::WindowController> windowController_;
    ns::Ref<QVDocumentZoomPanel> running_;
    float minZoom_ = 0, maxZoom_ = 0, initialZoom_ = 100;
};
