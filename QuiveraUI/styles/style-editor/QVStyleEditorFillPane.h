/*
 * Links the style editor to the controls for a fill. The overrides answer the editor, which asks
 * whether the pane fits a style, has it show one or ends its editing; the control actions go the
 * other way and report each new style through setFillStyle.
 */
#pragma once
// The style editor's pane for fill styles: ink colour and winding rule (a
// matrix whose cells' tags are the engine's winding-rule values).
#include "QuiveraUI/styles/style-editor/QVStyleEditorPane.h"

#include "QVKApplication/controls/KLTTransparentBox.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "appkit/ColorWell.h"
#include "appkit/Matrix.h"
#include "foundation/runtime/Outlet.h"

class NS_EXPORT QVStyleEditorFillPane : public QVStyleEditorPane {
    NS_OBJECT(QVStyleEditorFillPane, QVStyleEditorPane)
    struct Meta : QVStyleEditorPane::Meta {
        // Calling classObject() needs the complete engine type, hence the engine header among the
        // includes.
        ns::Class* styleClass() const override { return ZNRGraphicFillStyle::classObject(); }
    };
    static void describeClass(ns::ClassBuilder<QVStyleEditorFillPane>& b);

    bool isPaneForStyle(ZNRGraphicStyle* style) const override;
    void awakeFromNib() override;
    void revertStyle(ZNRGraphicStyle* style) override;
    void endEditing() override;
    // Detaching ends editing too, so the colour well is not left active once the view has gone.
    void editorViewWillDetach() override { endEditing(); }

    // Group Control.
    void setFillColorEnabled(bool flag);
    void setFillTypeEnabled(bool flag);
    void setFillStyle(ZNRGraphicStyle* style);
    void setFillColor(ns::ColorWell* sender);
    void setFillType(ns::Matrix* sender);

    NS_OUTLET(ns::ColorWell, fillColorWell, setFillColorWell)
    NS_OUTLET(KLTTransparentBox, fillTypeBox, setFillTypeBox)
    NS_OUTLET(ns::Matrix, fillTypeMatrix, setFillTypeMatrix)

protected:
    QVStyleEditorFillPane() = default;

private:
    // Null when the current style is not a fill style; the actions pass that null on to the
    // engine's factories.
    ZNRGraphicFillStyle* fillStyle() const;

    ns::Ref<ns::ColorWell> fillColorWell_;
    ns::Ref<KLTTransparentBox> fillTypeBox_;
    ns::Ref<ns::Matrix> fillTypeMatrix_;
};
