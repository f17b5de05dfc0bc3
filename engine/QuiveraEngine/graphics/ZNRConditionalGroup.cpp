/*
 * Keeps one member of a group on show, by an index into the group's member list, and routes hit
 * tests, the outline and drawing to that member alone. Inserting and removing shift the index so
 * that it goes on naming the same graphic where it can; an empty group keeps it at 0. Drawing asks
 * which member suits the page set being printed and falls back on the displayed one when there is
 * no page set. The index is archived after the group's own data and checked against the member
 * count on reading.
 */
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "QuiveraEngine/graphics/ZNRGeometry.h"
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "appkit/AffineTransform.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRConditionalGroup)

void ZNRConditionalGroup::describeClass(ns::ClassBuilder<ZNRConditionalGroup>& b) {
    NS_METHODS(b, displayedGraphic, graphicToPrintInPageSet)
        .property("displayedGraphicIndex", &ZNRConditionalGroup::displayedGraphicIndex,
                  &ZNRConditionalGroup::setDisplayedGraphicIndex);
}

std::string ZNRConditionalGroup::Meta::graphicName() const {
    return QuiveraEngineLocalizedString("Conditional Group", "Conditional Group");
}

std::size_t ZNRConditionalGroup::displayedGraphicIndex() const {
    return numberOfGraphics() == 0 ? ns::NotFound : displayed_;
}

ZNRGraphic* ZNRConditionalGroup::displayedGraphic() const {
    return numberOfGraphics() == 0 ? nullptr : graphicAtIndex(displayed_);
}

void ZNRConditionalGroup::setDisplayedGraphicIndex(std::size_t index) {
    if (index >= numberOfGraphics())
        ns::raise(ns::NSRangeException, "setDisplayedGraphicIndex: %@ beyond %@", index, numberOfGraphics());
    if (index == displayed_) return;
    // The undo calls this setter again with the old index, so it registers its own reverse.
    std::size_t old = displayed_;
    registerUndo([this, old] { setDisplayedGraphicIndex(old); });
    displayed_ = index;
    setPathIsInvalid(true);
}

void ZNRConditionalGroup::insertGraphic(ZNRGraphic* graphic, std::size_t index) {
    // Must be read before the base class inserts: the first graphic of an empty group goes in at 0
    // and stays displayed, so the index must not move on to 1.
    const bool wasEmpty = numberOfGraphics() == 0;
    ZNRGraphicGroup::insertGraphic(graphic, index);
    // The shown graphic stays shown when another comes in before it.
    if (!wasEmpty && index <= displayed_) ++displayed_;
}

void ZNRConditionalGroup::removeGraphicAtIndex(std::size_t index) {
    // Undo puts the graphic back first (which shifts the index), then this.
    const std::size_t old = displayed_;
    registerUndo([this, old] {
        displayed_ = old < numberOfGraphics() ? old : 0;
        setPathIsInvalid(true);
    });
    ZNRGraphicGroup::removeGraphicAtIndex(index);
    // With 2 displayed of four, removing 0 gives 1, the same graphic; removing 2 leaves 2, now the
    // next graphic; with 3 displayed, removing 3 gives 2, the new last. Removing the sole member
    // ends at 0.
    if (index < displayed_ || displayed_ >= numberOfGraphics()) displayed_ = displayed_ > 0 ? displayed_ - 1 : 0;
}

ns::Ref<ns::Array> ZNRConditionalGroup::graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const {
    std::vector<ns::Ref<ZNRGraphic>> hit;
    if (ZNRGraphic* graphic = displayedGraphic()) {
        // The member's bounds, turned by its rotation into the group's coordinates, stand for it
        // here, not its exact path.
        std::vector<ns::Point> outline = znrRectCorners(graphic->bounds());
        for (auto& p : outline) p = graphic->convertPointToContainingGraphic(p);
        if (znrPolygonsIntersect(polygon, outline)) hit.emplace_back(graphic);
    }
    return ns::Array::with(hit);
}

bool ZNRConditionalGroup::pathIsHitByPoint(ns::Point p, float viewScale) const {
    ZNRGraphic* graphic = displayedGraphic();
    return graphic && graphic->pathIsHitByPoint(graphic->convertPointFromContainingGraphic(p), viewScale);
}

ns::Ref<ns::BezierPath> ZNRConditionalGroup::constructPath() const {
    ZNRGraphic* graphic = displayedGraphic();
    if (!graphic) return ns::BezierPath::bezierPath();
    // The member hands out its cached path, so the turn is applied to a copy; turning the path
    // itself would corrupt the member's own outline.
    auto path = ns::dynamicCast<ns::BezierPath>(graphic->bezierPath()->copy());
    if (graphic->rotation() != 0)
        path->transformUsingAffineTransform(
            ns::make<ns::AffineTransform>(znrRotationAbout(graphic->center(), graphic->rotation())).get());
    return path;
}

ZNRGraphic* ZNRConditionalGroup::graphicToPrintInPageSet(const ZNRMergePageSet* pageSet) const {
    if (!pageSet) return displayedGraphic();
    // The first match wins, so a member without a condition hides those after it. When no
    // condition holds the answer is null and nothing is drawn; the displayed member is not used
    // instead.
    for (const auto& graphic : graphics()) {
        ZNRPrintingCondition* condition = graphic->printingCondition();
        if (!condition || condition->isSatisfiedInPageSet(*pageSet)) return graphic.get();
    }
    return nullptr;
}

void ZNRConditionalGroup::drawContents() const {
    // While a merge prints, the page set bound for this page picks the member.
    if (ZNRGraphic* graphic = graphicToPrintInPageSet(ZNRMergePageSet::currentPageSetForDocument(document())))
        graphic->draw();
}

void ZNRConditionalGroup::encodeWithCoder(ns::Coder* coder) const {
    ZNRGraphicGroup::encodeWithCoder(coder);
    coder->encodeInt64(static_cast<std::int64_t>(displayed_), "ZNRDisplayedIndex");
}

ns::Ref<ns::Object> ZNRConditionalGroup::initWithCoder(ns::Coder* coder) {
    // The members must be decoded first, since the index is checked against their number.
    ZNRGraphicGroup::initWithCoder(coder);
    const std::int64_t index = coder->decodeInt64ForKey("ZNRDisplayedIndex");
    if (index < 0 || (numberOfGraphics() > 0 && static_cast<std::size_t>(index) >= numberOfGraphics()) ||
        (numberOfGraphics() == 0 && index != 0))
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived displayed index %@ is outside the group",
                  isa()->name(), index);
    displayed_ = static_cast<std::size_t>(index);
    return ns::Ref<ns::Object>(this);
}
