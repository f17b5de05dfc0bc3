#pragma once
// Graphics held together: they move, scale and turn with the group, keep
// their own bounds in the group's own space, and are drawn in order (the
// last on top). An unrotated group's bounds follow its graphics; a rotated
// one keeps its bounds, so its centre of rotation stays where it is while
// its graphics are edited.
#include "QuiveraEngine/graphics/ZNRContainer.h"

class NS_EXPORT ZNRGraphicGroup : public ZNRContainer {
    NS_OBJECT(ZNRGraphicGroup, ZNRContainer)
public:
    struct NS_EXPORT Meta : ZNRContainer::Meta {
        ns::Class* toolBoxClass() const override { return nullptr; }
        std::string toolName() const override { return "Group"; }
        std::string graphicName() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRGraphicGroup>& b);

    // A group of `graphics` around their frames; they leave their containers.
    static ns::Ref<ZNRGraphicGroup> groupWithGraphics(const std::vector<ns::Ref<ZNRGraphic>>& graphics);

    const std::vector<ns::Ref<ZNRGraphic>>& graphics() const { return graphics_; }
    ns::Ref<ns::Array> graphicsArray() const;
    std::size_t numberOfGraphics() const { return graphics_.size(); }
    // Raises NSRangeException beyond the end.
    ZNRGraphic* graphicAtIndex(std::size_t index) const;
    // NotFound when absent.
    std::size_t indexOfGraphic(const ZNRGraphic* graphic) const;
    void addGraphic(ZNRGraphic* graphic);
    // Adds each in turn as one arrangement (below).
    void addGraphics(const std::vector<ns::Ref<ZNRGraphic>>& graphics);
    // Between the two, members come and go without the group redrawing or
    // fitting itself for each: its area is redrawn at the start and at the
    // end, where its bounds are fitted once; undo brackets the same way.
    // Every begin needs its end, also when a change between them raises.
    void beginArrangingGraphics();
    void endArrangingGraphics();
    // Raises NSRangeException beyond the end and NSInvalidArgumentException
    // for the group itself, a graphic that contains the group, or one already in it.
    virtual void insertGraphic(ZNRGraphic* graphic, std::size_t index);
    void removeGraphic(ZNRGraphic* graphic);
    bool releaseGraphic(ZNRGraphic* graphic) override;
    virtual void removeGraphicAtIndex(std::size_t index);
    void moveGraphicAtIndex(std::size_t from, std::size_t to);
    // Puts `graphic` where the member at `index` was; the member leaves the
    // group. Raises as insertGraphic does.
    void replaceGraphicAtIndex(std::size_t index, ZNRGraphic* graphic);
    // Whether the member's marks lie wholly outside the group's bounds, where
    // a rotated group (which keeps its bounds) can leave a member.
    bool isGraphicOutOfView(const ZNRGraphic* graphic) const;
    // Moves each of the members that is out of view just back inside the
    // group's bounds.
    void moveGraphicsToVisible(const std::vector<ns::Ref<ZNRGraphic>>& graphics);
    // The topmost graphic whose outline a point of the own space hits.
    ZNRGraphic* graphicAtLocation(ns::Point location, float viewScale) const;

    void setBounds(ns::Rect bounds) override;
    void moveBy(ns::Point delta) override;
    std::vector<ns::Ref<ZNRGraphic>> containedGraphics() const override { return graphics_; }
    bool canAddGraphics() const override { return true; }
    bool canBecomeKeyGraphic() const override { return true; }
    bool canSelectComponents() const override { return true; }
    ZNRGraphic* selectedComponent() const override { return selected_.get(); }
    void setSelectedComponent(ZNRGraphic* component) override;
    bool selectNextComponent() override;
    bool selectPreviousComponent() override;
    ZNRGraphic* componentAtLocation(ns::Point location) const override;
    ns::Ref<ns::Array> graphicsHitByPolygon(const std::vector<ns::Point>& polygon) const override;
    bool pathIsHitByPoint(ns::Point p, float viewScale) const override;
    bool canBeFlattenedToPath() const override { return true; }
    bool isValid() const override { return !graphics_.empty(); }

    void gatherColorsInto(ns::MutableSet* set) const override;
    void gatherFontsInto(ns::MutableSet* set) const override;
    void gatherTextAttributesInto(ns::MutableSet* set) const override;
    void gatherParagraphStylesInto(ns::MutableSet* set) const override;
    std::string summaryDescription() const override;

    NS_CODING_OVERRIDES
    // Copies the graphics too.
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRGraphicGroup>(*this); }

protected:
    ZNRGraphicGroup() = default;
    ZNRGraphicGroup(const ZNRGraphicGroup& other);

    ns::Ref<ns::BezierPath> constructPath() const override;
    void drawContents() const override;
    void containedGraphicDidChange(ZNRGraphic* graphic) override;
    // Sets the bounds around the graphics' frames (unrotated groups only).
    virtual void fitToGraphics();
    bool isArranging() const { return arranging_; }
    void adopt(ZNRGraphic* graphic);

private:
    void restoreBounds(ns::Rect bounds);
    void registerMembershipUndo(std::function<void()> undo);

    std::vector<ns::Ref<ZNRGraphic>> graphics_;
    ns::Weak<ZNRGraphic> selected_;
    bool arranging_ = false;
};
