/*
 * Keeps the label's offset between 0 and 1 and asks the curve to place the label again when the
 * offset or text changes. The label does not work out its own position: the curve reads the offset
 * and sets the bounds.
 */
#include "QuiveraEngine/graphics/ZNRPolyCurveLabel.h"

#include "QuiveraEngine/graphics/ZNRPolyCurve.h"

#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRPolyCurveLabel)

void ZNRPolyCurveLabel::describeClass(ns::ClassBuilder<ZNRPolyCurveLabel>& b) {
    b.property("labelXOffset", &ZNRPolyCurveLabel::labelXOffset, &ZNRPolyCurveLabel::setLabelXOffset);
}

void ZNRPolyCurveLabel::setLabelXOffset(float offset) {
    // Clamping comes before the comparison, so setting 1.4 on a label already at 1 registers no
    // undo step. NaN would pass through the clamp, hence the separate test.
    offset = std::isfinite(offset) ? std::clamp(offset, 0.0f, 1.0f) : 0.0f;
    if (offset == xOffset_) return;
    float old = xOffset_;
    registerUndo([this, old] { setLabelXOffset(old); });
    xOffset_ = offset;
    if (auto* curve = ns::dynamicCast<ZNRPolyCurve>(containingGraphic())) curve->placeLabel();
}

void ZNRPolyCurveLabel::textDidChange() {
    if (auto* curve = ns::dynamicCast<ZNRPolyCurve>(containingGraphic())) curve->placeLabel();
}

void ZNRPolyCurveLabel::encodeWithCoder(ns::Coder* coder) const {
    ZNRShape::encodeWithCoder(coder);
    coder->encodeFloat(xOffset_, "ZNRLabelXOffset");
}

ns::Ref<ns::Object> ZNRPolyCurveLabel::initWithCoder(ns::Coder* coder) {
    ZNRShape::initWithCoder(coder);
    float offset = coder->decodeFloatForKey("ZNRLabelXOffset");
    if (!std::isfinite(offset) || offset < 0 || offset > 1)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived offset is not a proportion", isa()->name());
    // Set directly, without undo; the curve places the label when it takes it.
    xOffset_ = offset;
    return ns::Ref<ns::Object>(this);
}
