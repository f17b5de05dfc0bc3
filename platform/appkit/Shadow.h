#pragma once
// A shadow: offset (in the base coordinate space, positive y up), blur radius
// and colour. `set` makes it part of the current context's state, so that
// later fills, strokes, images and text cast it until the state is restored.
#include "appkit/Color.h"

namespace ns {

class NS_EXPORT Shadow : public Object {
    NS_OBJECT(Shadow, Object)
    static void describeClass(ClassBuilder<Shadow>& b);

    Shadow() = default;

    Size shadowOffset() const { return offset_; }
    void setShadowOffset(Size offset) { offset_ = offset; }
    float shadowBlurRadius() const { return blurRadius_; }
    // Negative radii are taken as 0.
    void setShadowBlurRadius(float radius) { blurRadius_ = radius > 0 ? radius : 0; }
    // Black at one third opacity unless set; nil sets it back.
    Color* shadowColor() const;
    void setShadowColor(Color* color) { color_ = Ref<Color>(color); }

    // Raises NSInternalInconsistencyException without a current context.
    void set() const;

    Ref<Object> copy() const override { return make<Shadow>(*this); }
    // Keyed archives: "NSShadowHoriz", "NSShadowVert", "NSShadowBlurRadius"
    // and "NSShadowColor" (left out while the colour is the default).
    // Sequential archives: the offset and radius as floats, then the colour.
    NS_CODING_SUPPORTED
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;

protected:
    Shadow(const Shadow& other)
        : Object(), offset_(other.offset_), blurRadius_(other.blurRadius_), color_(other.color_) {}

private:
    Size offset_{};
    float blurRadius_ = 0;
    Ref<Color> color_;
};

} // namespace ns
