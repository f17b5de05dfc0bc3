#pragma once
// A blend spreading in circles from a centre given in the rectangle's unit
// square ((0, 0) its bottom-left corner, (0.5, 0.5) its middle) out to the
// rectangle's farthest corner.
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT KLTSimpleCenteredRadialBlend : public KLTSimpleBlend {
    NS_OBJECT(KLTSimpleCenteredRadialBlend, KLTSimpleBlend)
    static void describeClass(ns::ClassBuilder<KLTSimpleCenteredRadialBlend>& b);

    // `initWithCenter:colors:positions:`; raises as the base's initialiser.
    KLTSimpleCenteredRadialBlend* initWithCenterColorsPositions(ns::Point center, const ns::Array* colors,
                                                                 const ns::Array* positions);
    ns::Point blendCenter() const { return center_; }

protected:
    KLTSimpleCenteredRadialBlend() = default;
    KLTSimpleCenteredRadialBlend(ns::Point center, std::vector<KLTBlendStop> stops)
        : KLTSimpleBlend(std::move(stops)), center_(center) {}
    void drawGradient(const ns::Gradient* gradient, ns::Rect rect) const override;
    bool hasSameGeometry(const KLTSimpleBlend* other) const override;
    // Keyed: "KLTBlendCenterX", "KLTBlendCenterY"; sequential: two floats.
    void encodeGeometry(ns::Coder* coder) const override;
    void decodeGeometry(ns::Coder* coder) override;

private:
    ns::Point center_{0.5f, 0.5f};
};
