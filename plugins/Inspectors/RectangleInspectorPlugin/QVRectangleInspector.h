#pragma once
// The attribute pane of one selected rectangle: its corner radius (slider
// and field, or always the maximum), the shape of its corners and how its
// text keeps clear of them.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Button.h"
#include "appkit/Matrix.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <string>
#include <vector>

class ZNRRectangle;

class QVRectangleInspector : public QVInspector {
    NS_OBJECT(QVRectangleInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVRectangleInspector>& b);

    QV_INSPECTOR_PANE
    // The last graphic of the selection.
    ns::Object* object() const override;

    void updateCornerRadiusSlider(float radius);
    void updateCornerRadiusField(float radius);
    void setCornerRadiusTo(float radius);
    void setCornerRadius(ns::Object* sender);
    void setCornerRadiusFromField(ns::Object* sender);
    void setHasMaxCornerRadius(ns::Object* sender);
    void setTextBoundsMode(ns::Object* sender);
    void setCornerType(ns::Object* sender);

    NS_OUTLET(ns::Slider, radiusSlider, setRadiusSlider)
    NS_OUTLET(ns::TextField, radiusMinField, setRadiusMinField)
    NS_OUTLET(ns::TextField, radiusMaxField, setRadiusMaxField)
    NS_OUTLET(ns::TextField, radiusCurField, setRadiusCurField)
    NS_OUTLET(ns::Button, radiusMaxSwitch, setRadiusMaxSwitch)
    NS_OUTLET(ns::Matrix, textBoundsMatrix, setTextBoundsMatrix)
    NS_OUTLET(ns::Matrix, cornerTypeMatrix, setCornerTypeMatrix)

protected:
    QVRectangleInspector();

private:
    ZNRRectangle* rectangle() const;
    void nameAction(ZNRRectangle* rectangle, std::string_view format);

    ns::Ref<ns::Slider> radiusSlider_;
    ns::Ref<ns::TextField> radiusMinField_, radiusMaxField_, radiusCurField_;
    ns::Ref<ns::Button> radiusMaxSwitch_;
    ns::Ref<ns::Matrix> textBoundsMatrix_, cornerTypeMatrix_;
    std::vector<std::string> textBoundsDescriptions_, cornerTypeDescriptions_;
};
