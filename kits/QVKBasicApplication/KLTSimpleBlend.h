#pragma once
// A colour blend: colours at positions from 0 to 1, kept as two parallel
// lists in the order given (positions need not be sorted; drawing sorts them,
// keeping the given order among equal positions). Blends never change once
// made. The kinds differ only in how the blend lies across a rectangle:
// the base and the horizontal kind run left to right.
#include "appkit/Color.h"
#include "appkit/Gradient.h"
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <vector>

namespace ns {
class Array;
class BezierPath;
class Number;
template <class T>
class ClassBuilder;
} // namespace ns

struct NS_EXPORT KLTBlendStop {
    ns::Ref<ns::Color> color;
    float position = 0;
};

class NS_EXPORT KLTSimpleBlend : public ns::Object {
    NS_OBJECT(KLTSimpleBlend, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTSimpleBlend>& b);

    // Initialisers for a blend made by its class object (the runtime's
    // `initWithColors:andPositions:`, and `initWithColorsAndPositions:` taking
    // one array of colour, position, colour, position, ...). Each answers the
    // receiver and raises NSInvalidArgumentException for no colours, a colour
    // that is none, lists of different lengths or a position that is no
    // (finite) number.
    KLTSimpleBlend* initWithColorsAndPositions(const ns::Array* colors, const ns::Array* positions);
    KLTSimpleBlend* initWithAlternatingColorsAndPositions(const ns::Array* colorsAndPositions);

    const std::vector<KLTBlendStop>& stops() const { return stops_; }
    std::vector<ns::Ref<ns::Color>> colors() const;
    std::vector<ns::Ref<ns::Number>> positions() const;
    int numberOfColors() const { return static_cast<int>(stops_.size()); }

    // Fills `rect` with the blend, cut by `clippingPath` when there is one.
    // Leaves the context's state as it found it; an empty rectangle draws nothing.
    void drawInRect(ns::Rect rect, const ns::BezierPath* clippingPath) const;

    ns::Ref<Object> copy() const override { return ns::Ref<Object>(const_cast<KLTSimpleBlend*>(this)); }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    // Keyed archives: "KLTBlendColors" (colours) and "KLTBlendPositions"
    // (numbers), and the kind's geometry. Sequential: the stop count as an
    // int, then each colour and its position as a float, then the geometry.
    NS_CODING_SUPPORTED

protected:
    KLTSimpleBlend() = default;
    explicit KLTSimpleBlend(std::vector<KLTBlendStop> stops);
    void setStops(std::vector<KLTBlendStop> stops);

    // Paints `gradient` over the current clip, laid across `rect` (not empty).
    virtual void drawGradient(const ns::Gradient* gradient, ns::Rect rect) const;
    virtual bool hasSameGeometry(const KLTSimpleBlend* other) const;
    virtual void encodeGeometry(ns::Coder* coder) const;
    virtual void decodeGeometry(ns::Coder* coder);

private:
    ns::Ref<ns::Gradient> gradient() const;

    std::vector<KLTBlendStop> stops_;
    mutable ns::Ref<ns::Gradient> gradient_;
};
