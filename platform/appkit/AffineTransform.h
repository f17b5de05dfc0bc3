#pragma once
// A 2-D affine transform in the platform's form: a point (x, y) maps to
// (m11 x + m21 y + tX, m12 x + m22 y + tY). translate, rotate and scale act on
// the space the transform's input is in (they take effect before what the
// transform already does), as the platform's did.
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

namespace ns {

template <class T>
class ClassBuilder;

struct NS_EXPORT AffineTransformStruct {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;
    friend bool operator==(const AffineTransformStruct&, const AffineTransformStruct&) = default;
};

class NS_EXPORT AffineTransform : public Object {
    NS_OBJECT(AffineTransform, Object)
    static void describeClass(ClassBuilder<AffineTransform>& b);

    AffineTransform() = default;
    explicit AffineTransform(const AffineTransformStruct& m) : m_(m) {}
    static Ref<AffineTransform> transform() { return make<AffineTransform>(); }
    static Ref<AffineTransform> transformWithTransform(const AffineTransform* other);

    const AffineTransformStruct& transformStruct() const { return m_; }
    void setTransformStruct(const AffineTransformStruct& m) { m_ = m; }

    void translateXBy(double dx, double dy);
    void rotateByDegrees(double degrees);
    void rotateByRadians(double radians);
    void scaleBy(double factor) { scaleXBy(factor, factor); }
    void scaleXBy(double sx, double sy);
    // Raises NSInvalidArgumentException for a transform that has no inverse.
    void invert();
    // The receiver followed by `other`.
    void appendTransform(const AffineTransform* other);
    // `other` followed by the receiver.
    void prependTransform(const AffineTransform* other);

    Point transformPoint(Point p) const;
    Size transformSize(Size s) const;

    // Applies the transform to the current context's coordinates (concat), or
    // makes it their only transform on top of the context's own (set).
    void concat() const;
    void set() const;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override { return make<AffineTransform>(m_); }

private:
    AffineTransformStruct m_;
};

// a followed by b.
NS_EXPORT AffineTransformStruct concatenate(const AffineTransformStruct& a, const AffineTransformStruct& b);

} // namespace ns
