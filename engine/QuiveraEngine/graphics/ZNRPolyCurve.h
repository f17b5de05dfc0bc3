#pragma once
// A curve through nodes, each a corner or a curve node with handles. One
// control point may be selected (a node or a handle of it); the selected
// node's handles are offered as control points. A curve may carry a label.
#include "QuiveraEngine/graphics/ZNRControlPoint.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRPolyCurveNode.h"

class ZNRPolyCurveLabel;

class NS_EXPORT ZNRPolyCurve : public ZNRLine {
    NS_OBJECT(ZNRPolyCurve, ZNRLine)
public:
    struct NS_EXPORT Meta : ZNRLine::Meta {
        std::string toolName() const override { return "PolyCurve"; }
        float displayOrder() const override { return 4.0f; }
    };
    static void describeClass(ns::ClassBuilder<ZNRPolyCurve>& b);

    void removeNode(ZNRLineNode* node) override;
    // Makes the node a curve node whose handles follow its neighbours.
    void smoothNode(ZNRPolyCurveNode* node);
    // The handles the outline uses: an automatic node's come from its neighbours.
    ns::Point effectiveHandleIn(std::size_t index) const;
    ns::Point effectiveHandleOut(std::size_t index) const;
    // Places a handle (`flags` names which) at `location`; the node stops
    // being automatic. A curve node's other handle turns to stay opposite,
    // unless `independent`.
    void setHandleLocation(ZNRPolyCurveNode* node, unsigned flags, ns::Point location, bool independent);

    // Creation: a new node on top of the last one, and its control point.
    ns::Ref<ZNRControlPoint> addControlPoint();
    ns::Ref<ZNRControlPoint> controlPointForCreation() override;
    std::size_t numberOfControlPoints() const { return nodes_.size(); }
    // Whether the control point is one of this curve's node or handle
    // points; `flags` receives its part.
    bool isPolyCurveNodeControlPoint(const ZNRControlPoint* controlPoint, unsigned* flags) const;
    std::vector<ns::Ref<ZNRControlPoint>> controlPoints() override;

    // Selection (each change is an undo step, so the tool can name it).
    bool setSelectedControlPoint(ZNRControlPoint* controlPoint);
    ns::Ref<ZNRControlPoint> selectedControlPoint();
    ZNRPolyCurveNode* selectedNode() const;
    void setSelectedNode(ZNRPolyCurveNode* node);
    bool selectNextControlPoint();
    bool selectPreviousControlPoint();
    void removeSelectedNode();

    // The proportion of the length at the point of the curve nearest to
    // `point`; -1 for a curve without length.
    double proportionAlongPathForPoint(ns::Point point) const;
    // The point at a proportion of the length.
    ns::Point pointAtProportion(double proportion) const;
    double lineLength() const override;

    bool hasLabel() const { return static_cast<bool>(label_); }
    ZNRPolyCurveLabel* label() const { return label_.get(); }
    // Gives the curve an empty label (the existing one when it has one).
    ZNRPolyCurveLabel* makeLabel();
    void removeLabel();
    // Puts the label where its offset says.
    void placeLabel();

    bool isValid() const override;
    bool acceptsFillStyles() const override { return true; }
    void gatherFontsInto(ns::MutableSet* set) const override;
    void gatherTextColorsInto(ns::MutableSet* set) const override;

    NS_CODING_OVERRIDES
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRPolyCurve>(*this); }

protected:
    ZNRPolyCurve() = default;
    ZNRPolyCurve(const ZNRPolyCurve& other);
    ns::Ref<ns::BezierPath> constructPath() const override;
    // Poly-curves hold poly-curve nodes only.
    bool acceptsNode(const ZNRLineNode* node) const override { return ns::isa<ZNRPolyCurveNode>(node); }
    void geometryDidChange() override;
    void drawContents() const override;
    // The curve's marks with its label's.
    ns::Rect marksBoxAtScale(float pixelsPerPoint) const override;

private:
    void setSelection(ns::Ref<ZNRControlPointIdentifier> selection);
    void setLabel(ns::Ref<ZNRPolyCurveLabel> label);
    void storeHandles(ZNRPolyCurveNode* node, int type, bool automatic, ns::Point in, ns::Point out);
    ZNRPolyCurveNode* curveNode(std::size_t index) const;

    ns::Ref<ZNRControlPointIdentifier> selection_;
    ns::Ref<ZNRPolyCurveLabel> label_;
};
