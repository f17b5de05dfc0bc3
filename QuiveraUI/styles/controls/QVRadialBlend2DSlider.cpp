/*
 * Passes the blend and the default values through to the slider's cell, which is where they live,
 * and adds the control's part: redisplay and the action. Each call looks the cell up again and
 * checks its class, so with another kind of cell the setters store nothing and the getters give
 * null or 0.
 */
#include "QuiveraUI/styles/controls/QVRadialBlend2DSlider.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVRadialBlend2DSlider)

using namespace ns;

void QVRadialBlend2DSlider::describeClass(ClassBuilder<QVRadialBlend2DSlider>& b) {
    b.version(1);
    NS_METHODS(b, setDefaultValues, setBlend, blend, setDefaultXValue, defaultXValue, setDefaultYValue, defaultYValue)
        .method("setDefaultValues:", &QVRadialBlend2DSlider::setDefaultValuesFrom);
}

void QVRadialBlend2DSlider::setDefaultValues() {
    if (QVRadialBlend2DSliderCell* cell = radialCell()) cell->setDefaultValues();
    setNeedsDisplay(true);
    // Restoring the defaults sends the action too, so the target learns of the new values without
    // a mouse event.
    sendActionTo(action(), target());
}

void QVRadialBlend2DSlider::setBlend(KLTSimpleBlend* blend) {
    if (QVRadialBlend2DSliderCell* cell = radialCell()) cell->setBlend(blend);
    setNeedsDisplay(true);
}

KLTSimpleBlend* QVRadialBlend2DSlider::blend() const {
    QVRadialBlend2DSliderCell* cell = radialCell();
    return cell ? cell->blend() : nullptr;
}

void QVRadialBlend2DSlider::setDefaultXValue(double value) {
    // Changes only the value to return to; the position shown stays, so no redisplay is asked for.
    if (QVRadialBlend2DSliderCell* cell = radialCell()) cell->setDefaultXValue(value);
}

double QVRadialBlend2DSlider::defaultXValue() const {
    QVRadialBlend2DSliderCell* cell = radialCell();
    return cell ? cell->defaultXValue() : 0.0;
}

void QVRadialBlend2DSlider::setDefaultYValue(double value) {
    if (QVRadialBlend2DSliderCell* cell = radialCell()) cell->setDefaultYValue(value);
}

double QVRadialBlend2DSlider::defaultYValue() const {
    QVRadialBlend2DSliderCell* cell = radialCell();
    return cell ? cell->defaultYValue() : 0.0;
}
