#pragma once
// The "Rotate..." sheet: the user types an angle; one outside the range
// beeps and shows the nearer limit, and OK is enabled only for an angle
// within it. The sheet keeps itself alive while it runs; its link to the
// page view is weak, so a window closed under it is no fault.
#include "QuiveraUI/documents/sheets/QVDocumentSheetPanel.h"

#include "appkit/Button.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"
#include "foundation/runtime/Weak.h"

class ZNRPageEditorView;

class NS_EXPORT QVRotationToolPanel : public QVDocumentSheetPanel {
    NS_OBJECT(QVRotationToolPanel, QVDocumentSheetPanel)
    static void describeClass(ns::ClassBuilder<QVRotationToolPanel>& b);

    // A new panel with its nib loaded.
    static ns::Ref<QVRotationToolPanel> rotationPanel();

    NS_OUTLET(ns::TextField, angleTextField, setAngleTextField)
    NS_OUTLET(ns::Button, okButton, setOkButton)
    NS_OUTLET(ns::Button, cancelButton, setCancelButton)
    void awakeFromNib();

    void setMinRotationAngleMaxRotationAngle(float minimum, float maximum);
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    ZNRPageEditorView* pageView() const { return pageView_.get(); }
    void runModalWithPageView(ZNRPageEditorView* view);
    void rotationSheetDidEnd(ns::Window* sheet, int returnCode, ns::Object* contextInfo);
    // NaN when the field holds no number.
    float angleValue() const;
    void setUserSelectionRotation(ns::Object* sender);
    void cancelUserSelectionRotation(ns::Object* sender);
    void update() override;

    static constexpr float initialAngle = 45.0f;

protected:
    QVRotationToolPanel() = default;

private:
    ns::Ref<ns::TextField> angleTextField_;
    ns::Ref<ns::Button> okButton_, cancelButton_;
    ns::Weak<ZNRPageEditorView> pageView_;
    ns::Ref<QVRotationToolPanel> running_;
    float minAngle_ = -360, maxAngle_ = 360, initialAngle_ = initialAngle;
};
