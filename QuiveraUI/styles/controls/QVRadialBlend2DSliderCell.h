#pragma once
// The cell of the radial blend's centre slider: a two-axis cell with default
// values that the slider's default-values action returns to. It is handed
// the blend whose centre it sets, but keeps and draws none.
#include "QuiveraUI/styles/controls/KLT2DSliderCell.h"

#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT QVRadialBlend2DSliderCell : public KLT2DSliderCell {
    NS_OBJECT(QVRadialBlend2DSliderCell, KLT2DSliderCell)
    static void describeClass(ns::ClassBuilder<QVRadialBlend2DSliderCell>& b);

    void setBlend(KLTSimpleBlend*) {}
    KLTSimpleBlend* blend() const { return nullptr; }

    double defaultXValue() const { return defaultXValue_; }
    void setDefaultXValue(double value) { defaultXValue_ = value; }
    double defaultYValue() const { return defaultYValue_; }
    void setDefaultYValue(double value) { defaultYValue_ = value; }
    // Both values to their defaults, within the ranges.
    void setDefaultValues();

    ns::Ref<ns::Object> copy() const override { return ns::make<QVRadialBlend2DSliderCell>(*this); }

protected:
    QVRadialBlend2DSliderCell() = default;
    explicit QVRadialBlend2DSliderCell(const std::string& text) : KLT2DSliderCell(text) {}
    QVRadialBlend2DSliderCell(const QVRadialBlend2DSliderCell& other) = default;

private:
    double defaultXValue_ = 0, defaultYValue_ = 0;
};
