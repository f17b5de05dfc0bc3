#pragma once
// A blend laid across a rectangle: Bottom to top.
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT KLTSimpleVerticalLinearBlend : public KLTSimpleBlend {
    NS_OBJECT(KLTSimpleVerticalLinearBlend, KLTSimpleBlend)

protected:
    KLTSimpleVerticalLinearBlend() = default;
    explicit KLTSimpleVerticalLinearBlend(std::vector<KLTBlendStop> stops) : KLTSimpleBlend(std::move(stops)) {}
    void drawGradient(const ns::Gradient* gradient, ns::Rect rect) const override;
};
