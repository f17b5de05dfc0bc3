// Styles, appearances, shadows, blends, dashes, line symbols and image
// resources from documents and the pasteboard: any bytes must give an object
// or an ns::Exception, and whatever they give must draw, compare, copy and
// archive again without failing in any other way.
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRDash.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/styles/ZNRLineSymbol.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QVKBasicApplication/KLTSimpleBlend.h"
#include "appkit/BezierPath.h"
#include "appkit/GraphicsContext.h"
#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/archives/Unarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Dictionary.h"

#include <cstddef>
#include <cstdint>

namespace {

void drawStyle(const ZNRGraphicStyle* style) {
    auto oval = ns::BezierPath::bezierPathWithOvalInRect(ns::MakeRect(2, 2, 20, 12));
    style->drawPath(oval.get());
    style->drawSampleInRect(ns::MakeRect(0, 0, 24, 16));
    (void)style->typeDescription();
    (void)style->drawingOutset();
    (void)style->isEqual(style->copy().get());
}

void exercise(ns::Object* decoded) {
    auto context = ns::GraphicsContext::contextWithPixelSize(24, 16);
    ns::GraphicsContext::setCurrentContext(context.get());
    if (auto* style = ns::dynamicCast<ZNRGraphicStyle>(decoded)) drawStyle(style);
    if (auto* appearance = ns::dynamicCast<ns::Dictionary>(decoded)) {
        std::vector<ns::Ref<ZNRGraphicStyle>> styles;
        ns::Ref<ZNRSimpleShadow> shadow;
        if (ZNRReadAppearance(appearance, &styles, &shadow)) {
            if (shadow) shadow->set();
            for (const auto& style : styles) drawStyle(style.get());
        }
    }
    if (auto* shadow = ns::dynamicCast<ZNRSimpleShadow>(decoded)) {
        ns::GraphicsContext::saveGraphicsState();
        shadow->set();
        ns::RectFill(ns::MakeRect(4, 4, 8, 8));
        ns::GraphicsContext::restoreGraphicsState();
        (void)shadow->shadowBoundsForRect(ns::MakeRect(0, 0, 10, 10));
    }
    if (auto* blend = ns::dynamicCast<KLTSimpleBlend>(decoded)) blend->drawInRect(ns::MakeRect(0, 0, 24, 16), nullptr);
    if (auto* dash = ns::dynamicCast<ZNRDash>(decoded)) {
        dash->drawSampleInRect(ns::MakeRect(0, 0, 24, 16), 1, 1);
        (void)dash->dashBySteppingPatternPhase();
    }
    if (auto* symbol = ns::dynamicCast<ZNRLineSymbol>(decoded)) symbol->drawAtPoint({12, 8}, 1, nullptr, 0.2f, 2, nullptr);
    if (auto* image = ns::dynamicCast<ZNRImageResource>(decoded)) {
        // Only bytes the archive carried: never a file its path names.
        if (image->isLocal() && image->image()) (void)image->imageThumbnail();
    }
    ns::GraphicsContext::setCurrentContext(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> input(bytes, size);
    ns::Ref<ns::Object> decoded;
    try {
        if (ns::Unarchiver::isTypedstream(input))
            decoded = ns::Unarchiver::unarchiveObjectWithData(ns::Data::with(input).get());
        else
            decoded = ns::KeyedUnarchiver::unarchiveObjectWithData(input);
    } catch (const ns::Exception&) {
        return 0;
    }
    if (!decoded) return 0;
    exercise(decoded.get());
    try {
        (void)ns::KeyedArchiver::archivedDataWithRootObject(decoded.get());
        (void)ns::Archiver::archivedDataWithRootObject(decoded.get());
    } catch (const ns::Exception&) {
    }
    return 0;
}
