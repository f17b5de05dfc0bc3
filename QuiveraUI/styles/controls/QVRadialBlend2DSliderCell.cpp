/*
 * Resets the cell by sending its two stored defaults through the value setters, X first and then
 * Y, with no redisplay or action.
 */
#include "QuiveraUI/styles/controls/QVRadialBlend2DSliderCell.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVRadialBlend2DSliderCell)

void QVRadialBlend2DSliderCell::describeClass(ns::ClassBuilder<QVRadialBlend2DSliderCell>& b) {
    NS_METHODS(b, setBlend, blend, setDefaultXValue, defaultXValue, setDefaultYValue, defaultYValue, setDefaultValues);
}

void QVRadialBlend2DSliderCell::setDefaultValues() {
    setXValue(defaultXValue_);
    setYValue(defaultYValue_);
}
