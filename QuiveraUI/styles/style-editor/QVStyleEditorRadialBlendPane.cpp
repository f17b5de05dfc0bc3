/*
 * Lets the user edit a radial blend style through three controls: a blend editor, a two-axis
 * slider for the centre and a matrix for the winding rule. awakeFromNib wires the controls to this
 * pane, and revertStyle copies a style into them. Each action derives a new style from the
 * editor's current one with a single aspect replaced, and hands it back through
 * setRadialBlendStyle.
 */
#include "QuiveraUI/styles/style-editor/QVStyleEditorRadialBlendPane.h"

#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "appkit/Nib.h"
#include "foundation/runloop/Notification.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVStyleEditorRadialBlendPane)

using namespace ns;

namespace {
// The range runs a quarter beyond 0 to 1 on both sides, so a centre may lie outside the unit
// square. It is 1.5 wide, which seven tick marks, counting both ends, divide into steps of 0.25.
constexpr double centerSliderMinimum = -0.25, centerSliderMaximum = 1.25;
constexpr double defaultSliderX = 0.25, defaultSliderY = 0.25;
} // namespace

void QVStyleEditorRadialBlendPane::describeClass(ClassBuilder<QVStyleEditorRadialBlendPane>& b) {
    NS_METHODS(b, setRadialBlendStyle, blendEditorDidEditBlend, setBlend, setCenter, setWindingRule)
        NS_PROPERTIES((windingRuleMatrix, setWindingRuleMatrix), (blendEditor, setBlendEditor),
                      (centerSlider, setCenterSlider));
}

// Mirrors y and leaves x alone: a centre of (0.25, 0.75) shows at (0.25, 0.25), which is the
// slider's default point. QVRadialBlendCenterForSliderValues is the inverse, so the two must
// change together.
Point QVRadialBlendSliderPointForCenter(Point center) { return Point{center.x, 1.0f - center.y}; }

Point QVRadialBlendCenterForSliderValues(double x, double y) {
    return Point{static_cast<float>(x), static_cast<float>(1.0 - y)};
}

Class* QVStyleEditorRadialBlendPane::Meta::styleClass() const {
    // Looked up on the first call only; a nil result is kept as well.
    static Class* const cls = Class::named("ZNRGraphicRadialBlendStyle");
    return cls;
}

bool QVStyleEditorRadialBlendPane::isPaneForStyle(ZNRGraphicStyle* style) const {
    Class* cls = metaclassCast<QVStyleEditorPane>(classObject())->styleClass();
    return style && cls && style->isa()->isSubclassOfClass(cls);
}

ZNRGraphicRadialBlendStyle* QVStyleEditorRadialBlendPane::radialStyle() const {
    return dynamicCast<ZNRGraphicRadialBlendStyle>(style());
}

void QVStyleEditorRadialBlendPane::awakeFromNib() {
    QVStyleEditorPane::awakeFromNib();
    setTargetAction(blendEditor_.get(), this, NS_ACTION(QVStyleEditorRadialBlendPane::setBlend));
    if (centerSlider_) {
        setTargetAction(centerSlider_.get(), this, NS_ACTION(QVStyleEditorRadialBlendPane::setCenter));
        centerSlider_->setMinXValue(centerSliderMinimum);
        centerSlider_->setMinYValue(centerSliderMinimum);
        centerSlider_->setMaxXValue(centerSliderMaximum);
        centerSlider_->setMaxYValue(centerSliderMaximum);
        centerSlider_->setNumberOfTickMarks(7);
        if (Cell* cell = centerSlider_->cell()) cell->setControlSize(ControlSize::Small);
    }
    if (windingRuleMatrix_) {
        setTargetAction(windingRuleMatrix_.get(), this, NS_ACTION(QVStyleEditorRadialBlendPane::setWindingRule));
        // No rule is shown as chosen until revertStyle selects the cell for an actual style.
        windingRuleMatrix_->deselectAllCells();
    }
}

void QVStyleEditorRadialBlendPane::revertStyle(ZNRGraphicStyle* style) {
    auto* radial = dynamicCast<ZNRGraphicRadialBlendStyle>(style);
    // Nil or another kind of style leaves the controls showing what they did.
    if (!radial) return;
    if (blendEditor_) blendEditor_->setBlend(radial->blend());
    if (centerSlider_) {
        Point shown = QVRadialBlendSliderPointForCenter(radial->styleCenter());
        centerSlider_->setXValue(shown.x);
        centerSlider_->setYValue(shown.y);
        centerSlider_->setDefaultXValue(defaultSliderX);
        centerSlider_->setDefaultYValue(defaultSliderY);
        // The slider is given the blend as well as the centre, so both controls are updated from
        // the same style.
        centerSlider_->setBlend(radial->blend());
    }
    if (windingRuleMatrix_) windingRuleMatrix_->selectCellWithTag(radial->windingRule());
}

void QVStyleEditorRadialBlendPane::setRadialBlendStyle(ZNRGraphicStyle* style) {
    if (QVStyleEditor* editor = styleEditor()) editor->setCurrentStyle(style);
}

void QVStyleEditorRadialBlendPane::setBlendFrom(KLTBlendEditor* editor) {
    if (!editor) return;
    // The temporary reference keeps the new style alive until setRadialBlendStyle returns, which
    // is why get() can be passed here.
    setRadialBlendStyle(ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleBlend(radialStyle(), editor->blend()).get());
}

void QVStyleEditorRadialBlendPane::blendEditorDidEditBlend(Object* notification) {
    // Anything but a notification whose object is a blend editor becomes nil, which setBlendFrom
    // ignores.
    auto* note = dynamicCast<Notification>(notification);
    setBlendFrom(note ? dynamicCast<KLTBlendEditor>(note->object()) : nullptr);
}

void QVStyleEditorRadialBlendPane::setBlend(KLTBlendEditor* sender) { setBlendFrom(sender); }

void QVStyleEditorRadialBlendPane::setCenter(QVRadialBlend2DSlider* sender) {
    if (!sender) return;
    setRadialBlendStyle(ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleCenter(
                            radialStyle(), QVRadialBlendCenterForSliderValues(sender->xValue(), sender->yValue()))
                            .get());
}

void QVStyleEditorRadialBlendPane::setWindingRule(Matrix* sender) {
    Cell* cell = sender ? sender->selectedCell() : nullptr;
    if (!cell) return;
    setRadialBlendStyle(
        ZNRGraphicRadialBlendStyle::radialBlendStyleWithStyleWindingRule(radialStyle(), static_cast<int>(cell->tag()))
            .get());
}
