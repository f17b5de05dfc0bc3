#pragma once
// A group that shows one of its graphics at a time. On screen that is the
// displayed member (`displayedGraphicIndex`); while a merge prints a record
// it is the first member, front to back in member order, whose printing
// condition holds for the record (a member without one always does), and
// nothing when none does. Printing leaves the displayed index alone.
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"

class ZNRMergePageSet;

class NS_EXPORT ZNRConditionalGroup : public ZNRGraphicGroup {
    NS_OBJECT(ZNRConditionalGroup, ZNRGraphicGroup)
public:
    struct NS_EXPORT Meta : ZNRGraphicGroup::Meta {
        std::string toolName() const override { return "ConditionalGroup"; }
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRConditionalGroup>& b);

    // NotFound while the group is empty.
    std::size_t displayedGraphicIndex() const;
    // Raises NSRangeException beyond the graphics.
    void setDisplayedGraphicIndex(std::size_t index);
    ZNRGraphic* displayedGraphic() const;
    // The member printed for the page set's record (nil: none); without a
    // page set, the displayed one.
    ZNRGraphic* graphicToPrintInPageSet(const ZNRMergePageSet* pageSet) const;

    void insertGraphic(ZNRGraphic* graphic, std::size_t index) override;
    void removeGraphicAtIndex(std::size_t index) override;
    ns::Ref<ns::Array> graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const override;
    bool pathIsHitByPoint(ns::Point p, float viewScale) const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRConditionalGroup>(*this); }

protected:
    ZNRConditionalGroup() = default;
    ZNRConditionalGroup(const ZNRConditionalGroup& other) = default;
    ns::Ref<ns::BezierPath> constructPath() const override;
    void drawContents() const override;

private:
    std::size_t displayed_ = 0;
};
