// Graphics and grid managers from documents and the pasteboard: any bytes
// must give an object or an ns::Exception, and whatever they give must draw,
// measure, hit-test, copy, hand out control points and archive again
// without failing in any other way.
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRGridManager.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <cstddef>
#include <cstdint>

namespace {

void exercise(ZNRGraphic* graphic) {
    auto context = ns::GraphicsContext::contextWithPixelSize(32, 32);
    ns::GraphicsContext::setCurrentContext(context.get());
    graphic->draw();
    ns::GraphicsContext::setCurrentContext(nullptr);
    const ns::Rect bounds = graphic->bounds();
    (void)graphic->frame();
    (void)graphic->bezierPath()->bounds();
    (void)graphic->pathIsHitByPoint(graphic->center(), 1);
    (void)graphic->convertPointFromBase(graphic->convertPointToBase(bounds.origin));
    (void)graphic->graphicsHitByPolygon({{0, 0}, {10, 0}, {10, 10}});
    (void)graphic->isValid();
    (void)graphic->summaryDescription();
    (void)graphic->copy();
    for (const auto& point : graphic->controlPoints()) (void)point->location();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    ns::Ref<ns::Object> decoded;
    try {
        decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(std::span<const std::uint8_t>(bytes, size));
    } catch (const ns::Exception&) {
        return 0;
    }
    if (auto* graphic = ns::dynamicCast<ZNRGraphic>(decoded.get())) exercise(graphic);
    if (auto* grid = ns::dynamicCast<ZNRGridManager>(decoded.get())) {
        grid->setEnabled(true);
        (void)grid->gridPoint(ns::Point{13, 17});
        (void)grid->validNewGridOrigin({5, 5});
        for (const auto& graphic : grid->gridRegionGraphics()) exercise(graphic.get());
    }
    if (decoded) (void)ns::KeyedArchiver::archivedDataWithRootObject(decoded.get());
    return 0;
}
