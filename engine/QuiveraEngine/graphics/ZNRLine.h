#pragma once
// A line through two or more nodes. Its bounds are the box around its
// outline and follow the nodes; resizing the bounds scales the nodes. Lines
// are shaped by their nodes, so they are not turned as a whole.
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/graphics/ZNRLineNode.h"

class NS_EXPORT ZNRLine : public ZNRGraphic {
    NS_OBJECT(ZNRLine, ZNRGraphic)
public:
    struct NS_EXPORT Meta : ZNRGraphic::Meta {
        ns::Class* toolBoxClass() const override { return self(); }
        std::string toolName() const override { return "Line"; }
        float displayOrder() const override { return 1.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRLine>& b);
    // A straight line from `start` to `end`.
    static ns::Ref<ZNRLine> lineFrom(ns::Point start, ns::Point end);

    const std::vector<ns::Ref<ZNRLineNode>>& nodes() const { return nodes_; }
    ns::Ref<ns::Array> nodesArray() const;
    std::size_t numberOfNodes() const { return nodes_.size(); }
    // Raises NSRangeException beyond the end.
    ZNRLineNode* nodeAtIndex(std::size_t index) const;
    ZNRLineNode* lastNode() const { return nodes_.empty() ? nullptr : nodes_.back().get(); }
    // NotFound when the node is not this graphic's.
    std::size_t indexOfNode(const ZNRLineNode* node) const;
    void addNode(ZNRLineNode* node);
    // Raises NSRangeException beyond the end and NSInvalidArgumentException
    // for a node of another graphic (or already here).
    virtual void insertNode(ZNRLineNode* node, std::size_t index);
    virtual void removeNode(ZNRLineNode* node);
    // The length along the outline.
    virtual double lineLength() const;

    // Told by a node that it is to move (records undo, keeps the bounds).
    void moveNode(ZNRLineNode* node, ns::Point location);
    virtual ns::Ref<ZNRControlPoint> controlPointForNode(ZNRLineNode* node);

    void setBounds(ns::Rect bounds) override;
    bool canBeRotated() const override { return false; }
    // A line is sized by its length: setting it scales the line about its
    // first node (a line without length keeps it).
    bool canSetBoundsSize() const override { return false; }
    bool canSetLength() const override { return true; }
    float length() const override { return float(lineLength()); }
    void setLength(float length) override;
    bool acceptsFillStyles() const override { return false; }
    bool isValid() const override;
    ns::Ref<ZNRControlPoint> controlPointForCreation() override;
    std::vector<ns::Ref<ZNRControlPoint>> controlPoints() override;
    bool pathIsHitByPoint(ns::Point p, float viewScale) const override;
    std::string summaryDescription() const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRLine>(*this); }

protected:
    ZNRLine() = default;
    ZNRLine(const ZNRLine& other);
    ns::Ref<ns::BezierPath> constructPath() const override;
    // Whether the line takes the node's kind (a poly-curve takes its own only).
    virtual bool acceptsNode(const ZNRLineNode* node) const { return node != nullptr; }
    // Recomputes the bounds after the nodes changed.
    void nodesDidChange();
    void adoptNode(ZNRLineNode* node);

    std::vector<ns::Ref<ZNRLineNode>> nodes_;
};
