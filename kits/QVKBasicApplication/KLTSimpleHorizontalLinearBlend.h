#pragma once
// A blend laid across a rectangle: Left to right.
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT KLTSimpleHorizontalLinearBlend : public KLTSimpleBlend {
    NS_OBJECT(KLTSimpleHorizontalLinearBlend, KLTSimpleBlend)

protected:
    KLTSimpleHorizontalLinearBlend() = default;
    explicit KLTSimpleHorizontalLinearBlend(std::vector<KLTBlendStop> stops) : KLTSimpleBlend(std::move(stops)) {}
    void drawGradient(const ns::Gradient* gradient, ns::Rect rect) const override;
};
