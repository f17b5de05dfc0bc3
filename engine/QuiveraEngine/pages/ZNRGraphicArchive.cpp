/*
 * Converts between lists of graphics and arrays. Reading an archive is strict, since a foreign
 * object there means damaged data, while arrays passed by selector are filtered.
 */
#include "QuiveraEngine/pages/ZNRGraphicArchive.h"

#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include "foundation/runtime/Exception.h"

using namespace ns;

Ref<Array> ZNRArrayOfGraphics(const ZNRGraphicList& graphics) {
    return Array::with(graphics);
}

// A null object gives an empty list, so a layer archived without graphics still decodes.
ZNRGraphicList ZNRGraphicsOfArray(Object* object, const char* owner) {
    ZNRGraphicList graphics;
    if (!object) return graphics;
    auto* array = dynamicCast<Array>(object);
    if (!array) raise("NSInvalidUnarchiveOperationException", "the %s's graphics are no array", owner);
    graphics.reserve(array->count());
    for (const auto& element : array->items()) {
        auto* graphic = dynamicCast<ZNRGraphic>(element.get());
        // The first foreign or nil element raises, so a caller never receives part of a list.
        if (!graphic) raise("NSInvalidUnarchiveOperationException", "the %s holds a %@ among its graphics", owner,
                            element ? element->isa()->name() : std::string("nil"));
        graphics.emplace_back(graphic);
    }
    return graphics;
}

ZNRGraphicList ZNRGraphicListFromArray(Array* array) {
    ZNRGraphicList graphics;
    if (!array) return graphics;
    for (const auto& element : array->items()) {
        // The cast yields null for nil and for other classes alike, so both are left out.
        if (auto* graphic = dynamicCast<ZNRGraphic>(element.get())) graphics.emplace_back(graphic);
    }
    return graphics;
}
