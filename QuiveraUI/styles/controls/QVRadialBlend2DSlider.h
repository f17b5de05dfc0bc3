#pragma once
// The two-axis slider that sets a radial blend's centre; its cell keeps the
// default values that "setDefaultValues:" returns to.
#include "QuiveraUI/styles/controls/KLT2DSlider.h"
#include "QuiveraUI/styles/controls/QVRadialBlend2DSliderCell.h"

class NS_EXPORT QVRadialBlend2DSlider : public KLT2DSlider {
    NS_OBJECT(QVRadialBlend2DSlider, KLT2DSlider)
    struct Meta : KLT2DSlider::Meta {
        ns::Class* defaultCellClass() const override { return QVRadialBlend2DSliderCell::classObject(); }
    };
    static void describeClass(ns::ClassBuilder<QVRadialBlend2DSlider>& b);

    static ns::Ref<QVRadialBlend2DSlider> withFrame(ns::Rect frame) { return ns::make<QVRadialBlend2DSlider>(frame); }

    QVRadialBlend2DSliderCell* radialCell() const { return ns::dynamicCast<QVRadialBlend2DSliderCell>(cell()); }

    // The cell's defaults, then redisplay and the action.
    void setDefaultValues();
    void setDefaultValuesFrom(ns::Object*) { setDefaultValues(); }
    void setBlend(KLTSimpleBlend* blend);
    KLTSimpleBlend* blend() const;
    void setDefaultXValue(double value);
    double defaultXValue() const;
    void setDefaultYValue(double value);
    double defaultYValue() const;

protected:
    QVRadialBlend2DSlider() = default;
    explicit QVRadialBlend2DSlider(ns::Rect frame) : KLT2DSlider(frame) {}
};
