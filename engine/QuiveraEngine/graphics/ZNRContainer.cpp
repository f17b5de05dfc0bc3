/*
 * Gathers the drawn extent of a graphic and its parts.
 */
#include "QuiveraEngine/graphics/ZNRContainer.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRContainer)

void ZNRContainer::describeClass(ns::ClassBuilder<ZNRContainer>& b) {
    b.property("containedGraphics", &ZNRContainer::containedGraphicsArray);
}

ns::Ref<ns::Array> ZNRContainer::containedGraphicsArray() const { return ns::Array::with(containedGraphics()); }

ns::Rect ZNRContainer::marksBoxAtScale(float pixelsPerPoint) const {
    ns::Rect box = ZNRGraphic::marksBoxAtScale(pixelsPerPoint);
    // Each part's framing box includes its shadow and, like the container's own marks, is in base
    // coordinates, so the boxes join without conversion.
    for (const auto& graphic : containedGraphics()) box = ns::UnionRect(box, graphic->framingBoxAtScale(pixelsPerPoint));
    return box;
}
