/*
 * Hands a shadow's offset, radius and colour to the current graphics context, and compares, hashes
 * and archives them. An unset colour stays null in the object, and shadowColor() supplies a shared
 * default in its place. Drawing and comparison go through that method, while archiving looks at
 * the stored field, so an unset colour is not written out as the default.
 */
#include "appkit/Shadow.h"

#include "appkit/GraphicsContext.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Shadow, "NSShadow")

void Shadow::describeClass(ClassBuilder<Shadow>& b) {
    b.method("set", &Shadow::set)
        NS_PROPERTIES((shadowOffset, setShadowOffset), (shadowBlurRadius, setShadowBlurRadius),
                      (shadowColor, setShadowColor));
}

Color* Shadow::shadowColor() const {
    // Shared rather than stored, so that asking leaves the shadow as it was
    // (an archive still records no colour).
    static Color* standard = Color::colorWithCalibratedWhite(0, 1.0 / 3.0).detach(); // shared for the whole process
    return color_ ? color_.get() : standard;
}

void Shadow::set() const {
    GraphicsContext* context = GraphicsContext::currentContext();
    if (!context) raise(NSInternalInconsistencyException, "NSShadow set: no current graphics context");
    context->setShadow(ShadowState{offset_, blurRadius_, shadowColor()->rgba()});
    if (context->logsOperations())
        context->logOperation("setShadow", {StringFromSize(offset_), numberText(blurRadius_), shadowColor()->description()});
}

bool Shadow::isEqual(const Object* other) const {
    auto* s = ns::dynamicCast<const Shadow>(other);
    // Compares the colours as drawn: a shadow with no colour equals one given the default colour
    // explicitly.
    return s && s->offset_ == offset_ && s->blurRadius_ == blurRadius_ && s->shadowColor()->isEqual(shadowColor());
}

void Shadow::encodeWithCoder(Coder* coder) const {
    if (coder->allowsKeyedCoding()) {
        coder->encodeFloat(offset_.width, "NSShadowHoriz");
        coder->encodeFloat(offset_.height, "NSShadowVert");
        coder->encodeFloat(blurRadius_, "NSShadowBlurRadius");
        if (color_) coder->encodeObject(color_.get(), "NSShadowColor");
        return;
    }
    float values[] = {offset_.width, offset_.height, blurRadius_};
    // Sequential values carry no names, so initWithCoder must read them in this same order; the
    // colour is passed on even when null, to keep its place.
    for (float& value : values) coder->encodeValueOfObjCType("f", &value);
    coder->encodeObject(color_.get());
}

Ref<Object> Shadow::initWithCoder(Coder* coder) {
    Ref<Object> color;
    if (coder->allowsKeyedCoding()) {
        offset_ = {coder->decodeFloatForKey("NSShadowHoriz"), coder->decodeFloatForKey("NSShadowVert")};
        // Goes through the setter so that a negative archived radius becomes 0.
        setShadowBlurRadius(coder->decodeFloatForKey("NSShadowBlurRadius"));
        if (coder->containsValueForKey("NSShadowColor")) color = coder->decodeObjectForKey("NSShadowColor");
    } else {
        float values[3] = {};
        for (float& value : values) coder->decodeValueOfObjCType("f", &value);
        offset_ = {values[0], values[1]};
        setShadowBlurRadius(values[2]);
        color = coder->decodeObject();
    }
    // Tested before the cast, which would turn an object of another class into null and so pass it
    // off as the default colour.
    if (color && !ns::isa<Color>(color.get()))
        raise(NSInvalidArgumentException, "NSShadow: the archived colour is not a colour");
    color_ = Ref<Color>(ns::dynamicCast<Color>(color.get()));
    return Ref<Object>(this);
}

// Height and colour are left out, so shadows differing just in those share a hash. A colour added
// here would have to be the one from shadowColor(), or shadows that isEqual calls equal could hash
// apart.
std::size_t Shadow::hash() const { return std::hash<float>{}(offset_.width) ^ std::hash<float>{}(blurRadius_); }

} // namespace ns
