/*
 * Shows a linear blend style in a blend editor, an angle dial and a winding-rule matrix, and turns
 * each change in them into a new style. The actions build that style from the current one plus the
 * changed value and send it through setLinearBlendStyle to the editor's setCurrentStyle. The two
 * angle functions convert in opposite directions, one used when showing a style and one when
 * reading the dial, so they must stay inverses.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorLinearBlendPane.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "QVKApplication/controls/KLTCircularSliderCell.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"

#include "appkit/Nib.h"
#include <cmath>

NS_DEFINE_CLASS(QVStyleEditorLinearBlendPane)

using namespace ns;

void QVStyleEditorLinearBlendPane::describeClass(ClassBuilder<QVStyleEditorLinearBlendPane>& b) {
    NS_METHODS(b, setLinearBlendStyle, blendEditorDidEditBlend, setBlend, setAngle, setWindingRule)
        NS_PROPERTIES((windingRuleMatrix, setWindingRuleMatrix), (blendEditor, setBlendEditor),
                      (angleSlider, setAngleSlider));
}

// Half a turn is added and the sum wrapped: 0 becomes 180, and 270 becomes 450, which wraps to 90.
// std::fmod keeps the sign of its first argument, so the result is sure to be non-negative only
// for angles from -180 up.
float QVLinearBlendDialValueForAngle(float angle) {
    return static_cast<float>(std::fmod(static_cast<double>(angle) + 180.0, 360.0));
}

// Adding 360 first keeps the sum positive for any dial value from 0 to 360, since std::fmod would
// leave -90 as it is. A dial at 90 gives 270, and one at 270 gives 450, which wraps back to 90.
float QVLinearBlendAngleForDialValue(float dialValue) {
    return static_cast<float>(std::fmod(static_cast<double>(dialValue) + 360.0 - 180.0, 360.0));
}

Class* QVStyleEditorLinearBlendPane::Meta::styleClass() const {
    // Looked up on the first call only, and a nil result is kept as well, so the engine's class
    // has to be registered by then.
    static Class* const cls = Class::named("ZNRGraphicLinearBlendStyle");
    return cls;
}

bool QVStyleEditorLinearBlendPane::isPaneForStyle(ZNRGraphicStyle* style) const {
    // The class comes from the metaclass, which keeps the lookup by name in one place. Without an
    // engine class the pane fits no style; subclasses of it do match.
    Class* cls = metaclassCast<QVStyleEditorPane>(classObject())->styleClass();
    return style && cls && style->isa()->isSubclassOfClass(cls);
}

ZNRGraphicLinearBlendStyle* QVStyleEditorLinearBlendPane::linearStyle() const {
    return dynamicCast<ZNRGraphicLinearBlendStyle>(style());
}

void QVStyleEditorLinearBlendPane::awakeFromNib() {
    QVStyleEditorPane::awakeFromNib();
    setTargetAction(blendEditor_.get(), this, NS_ACTION(QVStyleEditorLinearBlendPane::setBlend));
    if (angleSlider_) {
        setTargetAction(angleSlider_.get(), this, NS_ACTION(QVStyleEditorLinearBlendPane::setAngle));
        // Over the range of 0 to 360 set below, 24 divisions come to 15 degrees each.
        angleSlider_->setNumberOfDivisions(24);
        angleSlider_->setMinValue(0.0);
        angleSlider_->setMaxValue(360.0);
        if (KLTCircularSliderCell* cell = angleSlider_->circularCell()) {
            cell->setTitleCellIsEditable(true);
            cell->setTitleCellBezeled(true);
            cell->setClockwise(false);
            cell->setControlSize(ControlSize::Small);
        }
    }
    if (windingRuleMatrix_) {
        setTargetAction(windingRuleMatrix_.get(), this, NS_ACTION(QVStyleEditorLinearBlendPane::setWindingRule));
        windingRuleMatrix_->deselectAllCells();
    }
}

void QVStyleEditorLinearBlendPane::revertStyle(ZNRGraphicStyle* style) {
    auto* linear = dynamicCast<ZNRGraphicLinearBlendStyle>(style);
    if (!linear) return;
    if (blendEditor_) blendEditor_->setBlend(linear->blend());
    if (angleSlider_) angleSlider_->setFloatValue(QVLinearBlendDialValueForAngle(linear->angle()));
    if (windingRuleMatrix_) windingRuleMatrix_->selectCellWithTag(linear->windingRule());
}

void QVStyleEditorLinearBlendPane::setLinearBlendStyle(ZNRGraphicStyle* style) {
    if (QVStyleEditor* editor = styleEditor()) editor->setCurrentStyle(style);
}

// Common end of the control's action and the edit notification, so both make the same style; a
// null editor makes none.
void QVStyleEditorLinearBlendPane::setBlendFrom(KLTBlendEditor* editor) {
    if (!editor) return;
    setLinearBlendStyle(ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleBlend(linearStyle(), editor->blend()).get());
}

void QVStyleEditorLinearBlendPane::blendEditorDidEditBlend(Object* notification) {
    auto* note = dynamicCast<Notification>(notification);
    // A notification whose object is not a blend editor ends as null here and edits nothing.
    setBlendFrom(note ? dynamicCast<KLTBlendEditor>(note->object()) : nullptr);
}

void QVStyleEditorLinearBlendPane::setBlend(KLTBlendEditor* sender) { setBlendFrom(sender); }

void QVStyleEditorLinearBlendPane::setAngle(Control* sender) {
    if (!sender) return;
    setLinearBlendStyle(ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleAngle(
                            linearStyle(), QVLinearBlendAngleForDialValue(sender->floatValue()))
                            .get());
}

void QVStyleEditorLinearBlendPane::setWindingRule(Matrix* sender) {
    Cell* cell = sender ? sender->selectedCell() : nullptr;
    if (!cell) return;
    setLinearBlendStyle(
        ZNRGraphicLinearBlendStyle::linearBlendStyleWithStyleWindingRule(linearStyle(), static_cast<int>(cell->tag()))
            .get());
}
