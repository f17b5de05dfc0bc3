#pragma once
// A blend laid across a rectangle at an angle in degrees (0 left to right,
// 90 bottom to top), reaching from corner to corner.
#include "QVKBasicApplication/KLTSimpleBlend.h"

class NS_EXPORT KLTSimpleAngledLinearBlend : public KLTSimpleBlend {
    NS_OBJECT(KLTSimpleAngledLinearBlend, KLTSimpleBlend)
    static void describeClass(ns::ClassBuilder<KLTSimpleAngledLinearBlend>& b);

    // `initWithAngle:colors:positions:`; raises as the base's initialiser.
    KLTSimpleAngledLinearBlend* initWithAngleColorsPositions(float angle, const ns::Array* colors,
                                                              const ns::Array* positions);
    float angle() const { return angle_; }

protected:
    KLTSimpleAngledLinearBlend() = default;
    KLTSimpleAngledLinearBlend(float angle, std::vector<KLTBlendStop> stops)
        : KLTSimpleBlend(std::move(stops)), angle_(angle) {}
    void drawGradient(const ns::Gradient* gradient, ns::Rect rect) const override;
    bool hasSameGeometry(const KLTSimpleBlend* other) const override;
    // Keyed: "KLTBlendAngle"; sequential: a float.
    void encodeGeometry(ns::Coder* coder) const override;
    void decodeGeometry(ns::Coder* coder) override;

private:
    float angle_ = 0;
};
