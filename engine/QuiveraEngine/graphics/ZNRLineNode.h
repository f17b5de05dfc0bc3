#pragma once
// A point of a line or curve, in its graphic's own space. A node belongs to
// one graphic, which records the undo step of every move.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Weak.h"
#include "foundation/values/Geometry.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class ZNRLine;

class NS_EXPORT ZNRLineNode : public ns::Object {
    NS_OBJECT(ZNRLineNode, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRLineNode>& b);
    static ns::Ref<ZNRLineNode> nodeWithLocation(ns::Point location) { return ns::make<ZNRLineNode>(location); }

    ns::Point location() const { return location_; }
    void setLocation(ns::Point location);
    // Moves the node along the line from `node` through it so that the two
    // lie `distance` apart; a node on top of the other moves along x.
    void setDistance(double distance, ZNRLineNode* node);
    ZNRLine* line() const { return line_.get(); }

    bool isEqualToNode(const ZNRLineNode* other) const;
    std::string localizedNameForUndo() const;
    std::string description() const override;

    NS_CODING_SUPPORTED
    ns::Ref<ns::Object> copy() const override { return ns::make<ZNRLineNode>(*this); }

protected:
    friend class ZNRLine;
    ZNRLineNode() = default;
    explicit ZNRLineNode(ns::Point location) : location_(limitedLocation(location, {})) {}
    // A copy belongs to no graphic.
    ZNRLineNode(const ZNRLineNode& other) : ns::Object(), location_(other.location_) {}
    // Moves without undo or notice (the graphic does that).
    virtual void storeLocation(ns::Point location) { location_ = limitedLocation(location, location_); }
    // Kept within a page's reach, so the line's bounds stay a rectangle a
    // saved document can hold; what is not a number leaves `otherwise`.
    static ns::Point limitedLocation(ns::Point location, ns::Point otherwise);
    // Scales the node (and what it carries) by the graphic's resize.
    virtual void scaleBy(float sx, float sy, ns::Point oldOrigin, ns::Point newOrigin);

private:
    ns::Point location_{};
    ns::Weak<ZNRLine> line_;
};
