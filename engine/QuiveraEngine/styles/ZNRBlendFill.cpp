/*
 * Supplies the default white-to-black blend and fills a path with either one colour or a blend
 * drawn by the caller's function.
 */
#include "QuiveraEngine/styles/ZNRBlendFill.h"

#include "QVKBasicApplication/KLTSimpleHorizontalLinearBlend.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"

ns::Ref<KLTSimpleBlend> ZNRDefaultStyleBlend() {
    return ns::make<KLTSimpleHorizontalLinearBlend>(std::vector<KLTBlendStop>{
        {ns::Color::colorWithCalibratedWhite(1, 1), 0}, {ns::Color::colorWithCalibratedWhite(0, 1), 1}});
}

void ZNRFillPathWithBlend(const ns::BezierPath* path, int windingRule, ns::Color* ink,
                          const std::function<void(const ns::BezierPath*)>& drawBlend) {
    if (!path || path->isEmpty()) return;
    // The winding rule is set on a copy, so the caller's path stays as it was. Any rule other than
    // even-odd counts as non-zero.
    auto filled = ns::dynamicCast<ns::BezierPath>(path->copy());
    filled->setWindingRule(windingRule == ns::EvenOddWindingRule ? ns::EvenOddWindingRule : ns::NonZeroWindingRule);
    if (!ink) {
        drawBlend(filled.get());
        return;
    }
    // Saving the state keeps the ink from remaining the fill colour for later drawing.
    ns::GraphicsContext::saveGraphicsState();
    ink->setFill();
    filled->fill();
    ns::GraphicsContext::restoreGraphicsState();
}
