#pragma once
// The attribute pane of one selected rectangle: its corner radius (slider
// and field, or always the maximum), the shape of its corners and how its
// text keeps clear of them.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"

#include <string>
#include <vector>

namespace ns {
class Button;
class Matrix;
class Slider;
class TextField;
} // namespace ns
class ZNRRectangle;

class QVRectangleInspector : public QVInspector {
    NS_OBJECT(QVRectangleInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVRectangleInspector>& b);

    // Shared with the conditional group's pane: choosing by name does not tell them apart.
    std::string inspectorName() const override { return "Attribute Inspector"; }
    std::string inspectorDisplayName() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,
                                                  const QVInspectorSelection& selection) override;
    float displayOrder() const override { return 31; }
    bool wantsButtons() const override { return false; }
    bool informationDescribesSelection() const override { return true; }
    // The last graphic of the selection.
    ns::Object* object() const override;
    void awakeFromNib() override;
    void revert(ns::Object* sender) override;

    void updateCornerRadiusSlider(float radius);
    void updateCornerRadiusField(float radius);
    void setCornerRadiusTo(float radius);
    void setCornerRadius(ns::Object* sender);
    void setCornerRadiusFromField(ns::Object* sender);
    void setHasMaxCornerRadius(ns::Object* sender);
    void setTextBoundsMode(ns::Object* sender);
    void setCornerType(ns::Object* sender);

    ns::Slider* radiusSlider() const { return radiusSlider_.get(); }
    void setRadiusSlider(ns::Slider* slider);
    ns::TextField* radiusMinField() const { return radiusMinField_.get(); }
    void setRadiusMinField(ns::TextField* field);
    ns::TextField* radiusMaxField() const { return radiusMaxField_.get(); }
    void setRadiusMaxField(ns::TextField* field);
    ns::TextField* radiusCurField() const { return radiusCurField_.get(); }
    void setRadiusCurField(ns::TextField* field);
    ns::Button* radiusMaxSwitch() const { return radiusMaxSwitch_.get(); }
    void setRadiusMaxSwitch(ns::Button* button);
    ns::Matrix* textBoundsMatrix() const { return textBoundsMatrix_.get(); }
    void setTextBoundsMatrix(ns::Matrix* matrix);
    ns::Matrix* cornerTypeMatrix() const { return cornerTypeMatrix_.get(); }
    void setCornerTypeMatrix(ns::Matrix* matrix);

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
