#pragma once
// The style editor's pane for radial blend fills: the colours in a blend
// editor, the centre on a two-axis slider (whose y runs opposite to the
// engine's) and the winding rule in a matrix whose cells' tags are the
// engine's values. The engine's style class is looked up by name.
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/controls/QVRadialBlend2DSlider.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "appkit/Matrix.h"
#include "foundation/runtime/Outlet.h"

class ZNRGraphicRadialBlendStyle;

// The slider's point for a style's centre, and the centre for the slider's values.
NS_EXPORT ns::Point QVRadialBlendSliderPointForCenter(ns::Point center);
NS_EXPORT ns::Point QVRadialBlendCenterForSliderValues(double x, double y);

class NS_EXPORT QVStyleEditorRadialBlendPane : public QVStyleEditorPane {
    NS_OBJECT(QVStyleEditorRadialBlendPane, QVStyleEditorPane)
    struct Meta : QVStyleEditorPane::Meta {
        // "ZNRGraphicRadialBlendStyle", or nil when the engine has none.
        ns::Class* styleClass() const override;
    };
    static void describeClass(ns::ClassBuilder<QVStyleEditorRadialBlendPane>& b);

    bool isPaneForStyle(ZNRGraphicStyle* style) const override;
    void awakeFromNib() override;
    void revertStyle(ZNRGraphicStyle* style) override;

    void setRadialBlendStyle(ZNRGraphicStyle* style);
    void blendEditorDidEditBlend(ns::Object* notification);
    void setBlend(KLTBlendEditor* sender);
    void setCenter(QVRadialBlend2DSlider* sender);
    void setWindingRule(ns::Matrix* sender);

    NS_OUTLET(ns::Matrix, windingRuleMatrix, setWindingRuleMatrix)
    NS_OUTLET(KLTBlendEditor, blendEditor, setBlendEditor)
    NS_OUTLET(QVRadialBlend2DSlider, centerSlider, setCenterSlider)

protected:
    QVStyleEditorRadialBlendPane() = default;

private:
    ZNRGraphicRadialBlendStyle* radialStyle() const;
    void setBlendFrom(KLTBlendEditor* editor);

    ns::Ref<ns::Matrix> windingRuleMatrix_;
    ns::Ref<KLTBlendEditor> blendEditor_;
    ns::Ref<QVRadialBlend2DSlider> centerSlider_;
};
