/*
 * Clears the box's fill and turns a hit on the box or its bare content view into none, while hits
 * on views further inside pass through unchanged.
 */
#include "QVKApplication/controls/KLTTransparentBox.h"

#include "appkit/Color.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTTransparentBox)

void KLTTransparentBox::describeClass(ns::ClassBuilder<KLTTransparentBox>&) {}

KLTTransparentBox::KLTTransparentBox(ns::Rect frame) : Box(frame) {
    setFillColor(ns::Color::clearColor().get());
}

ns::View* KLTTransparentBox::hitTest(ns::Point point) {
    ns::View* hit = Box::hitTest(point);
    return hit == this || hit == contentView() ? nullptr : hit;
}
