#pragma once
// A blend spreading from the rectangle's middle (position 0) out to the
// ellipse inscribed in it (position 1); beyond it the last colour goes on.
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT KLTSimpleRadialBlend : public KLTSimpleBlend {
    NS_OBJECT(KLTSimpleRadialBlend, KLTSimpleBlend)

protected:
    KLTSimpleRadialBlend() = default;
    explicit KLTSimpleRadialBlend(std::vector<KLTBlendStop> stops) : KLTSimpleBlend(std::move(stops)) {}
    void drawGradient(const ns::Gradient* gradient, ns::Rect rect) const override;
};
