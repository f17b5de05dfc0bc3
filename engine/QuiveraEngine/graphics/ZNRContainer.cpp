#include "QuiveraEngine/graphics/ZNRContainer.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRContainer)

void ZNRContainer::describeClass(ns::ClassBuilder<ZNRContainer>& b) {
    b.property("containedGraphics", &ZNRContainer::containedGraphicsArray);
}

ns::Ref<ns::Array> ZNRContainer::containedGraphicsArray() const { return ns::Array::with(containedGraphics()); }

ns::Rect ZNRContainer::framingBox() const {
    ns::Rect box = ZNRGraphic::framingBox();
    for (const auto& graphic : containedGraphics()) box = ns::UnionRect(box, graphic->framingBox());
    return box;
}
