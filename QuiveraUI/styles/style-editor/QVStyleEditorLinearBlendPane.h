#pragma once
// The style editor's pane for linear blend fills: the colours in a blend
// editor, the angle on a dial (which reads 180 degrees apart from the
// style's angle) and the winding rule in a matrix whose cells' tags are the
// engine's values. The engine's style class is looked up by name.
#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "QVKApplication/controls/KLTCircularSlider.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Outlet.h"

class ZNRGraphicLinearBlendStyle;

// The dial's value for a style's angle, and the style's angle for a dial value.
NS_EXPORT float QVLinearBlendDialValueForAngle(float angle);
NS_EXPORT float QVLinearBlendAngleForDialValue(float dialValue);

class NS_EXPORT QVStyleEditorLinearBlendPane : public QVStyleEditorPane {
    NS_OBJECT(QVStyleEditorLinearBlendPane, QVStyleEditorPane)
    struct Meta : QVStyleEditorPane::Meta {
        // "ZNRGraphicLinearBlendStyle", or nil when the engine has none.
        ns::Class* styleClass() const override;
    };
    static void describeClass(ns::ClassBuilder<QVStyleEditorLinearBlendPane>& b);

    bool isPaneForStyle(ZNRGraphicStyle* style) const override;
    void awakeFromNib() override;
    void revertStyle(ZNRGraphicStyle* style) override;

    void setLinearBlendStyle(ZNRGraphicStyle* style);
    void blendEditorDidEditBlend(ns::Object* notification);
    void setBlend(KLTBlendEditor* sender);
    void setAngle(ns::Control* sender);
    void setWindingRule(ns::Matrix* sender);

    NS_OUTLET(ns::Matrix, windingRuleMatrix, setWindingRuleMatrix)
    NS_OUTLET(KLTBlendEditor, blendEditor, setBlendEditor)
    NS_OUTLET(KLTCircularSlider, angleSlider, setAngleSlider)

protected:
    QVStyleEditorLinearBlendPane() = default;

private:
    ZNRGraphicLinearBlendStyle* linearStyle() const;
    void setBlendFrom(KLTBlendEditor* editor);

    ns::Ref<ns::Matrix> windingRuleMatrix_;
    ns::Ref<KLTBlendEditor> blendEditor_;
    ns::Ref<KLTCircularSlider> angleSlider_;
};
