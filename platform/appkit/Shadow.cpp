#include "appkit/Shadow.h"

#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Shadow, "NSShadow")

void Shadow::describeClass(ClassBuilder<Shadow>& b) {
    b.method("set", &Shadow::set)
        .property("shadowOffset", &Shadow::shadowOffset, &Shadow::setShadowOffset)
        .property("shadowBlurRadius", &Shadow::shadowBlurRadius, &Shadow::setShadowBlurRadius)
        .property("shadowColor", &Shadow::shadowColor, &Shadow::setShadowColor);
}

Color* Shadow::shadowColor() const {
    if (!color_) const_cast<Shadow*>(this)->color_ = Color::colorWithCalibratedWhite(0, 1.0 / 3.0);
    return color_.get();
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
    return s && s->offset_ == offset_ && s->blurRadius_ == blurRadius_ && s->shadowColor()->isEqual(shadowColor());
}

std::size_t Shadow::hash() const { return std::hash<float>{}(offset_.width) ^ std::hash<float>{}(blurRadius_); }

} // namespace ns
