#pragma once
// A graphic's shadow: an offset (y up), a blur radius and an ink. Like
// styles, shadows never change once made; edits make new ones.
#include "appkit/Color.h"
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

namespace ns {
class Color;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT ZNRSimpleShadow : public ns::Object {
    NS_OBJECT(ZNRSimpleShadow, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRSimpleShadow>& b);

    // The default shadow: offset (3, -3), blur radius 4, black at half opacity.
    static ns::Ref<ZNRSimpleShadow> shadow();
    // Nil ink gives the default one; negative radii become 0.
    static ns::Ref<ZNRSimpleShadow> shadowWithOffsetBlurRadiusInk(ns::Size offset, float blurRadius, ns::Color* ink);

    ns::Size shadowOffset() const { return offset_; }
    float shadowBlurRadius() const { return blurRadius_; }
    ns::Color* ink() const { return ink_.get(); }
    // A copy in `ink` (nil keeps the old one).
    ns::Ref<ZNRSimpleShadow> shadowWithInk(ns::Color* ink) const;

    // Makes the shadow part of the current context's state, so that later
    // drawing casts it until the state is restored.
    void set() const;
    // `rect` grown to hold the shadow that drawing inside it casts.
    ns::Rect shadowBoundsForRect(ns::Rect rect) const;

    ns::Ref<Object> copy() const override { return ns::make<ZNRSimpleShadow>(*this); }
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    // Keyed: "ZNROffsetX", "ZNROffsetY", "ZNRBlurRadius", "ZNRInk";
    // sequential: three floats and the ink.
    NS_CODING_SUPPORTED

protected:
    ZNRSimpleShadow();
    ZNRSimpleShadow(const ZNRSimpleShadow& other)
        : Object(), offset_(other.offset_), blurRadius_(other.blurRadius_), ink_(other.ink_) {}

private:
    ns::Size offset_{3, -3};
    float blurRadius_ = 4;
    ns::Ref<ns::Color> ink_;
};
