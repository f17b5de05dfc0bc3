#pragma once
// A handle the user drags to reshape a graphic: a corner of its bounds, a
// node of a curve, a handle of a node. Graphics make their control points on
// demand; a control point keeps its graphic alive while a tool drags it.
// Locations are in the graphic's own coordinates.
#include "QuiveraEngine/graphics/ZNRGraphic.h"

#include <string>



// Which part of a graphic a control point moves: tools ask to treat node
// drags and handle drags apart from the rest.
enum ZNRControlPointFlags : unsigned {
    ZNRControlPointNodeFlag = 0,
    ZNRControlPointSegmentFlag = 0x100000,
    ZNRControlPointNodeHandleInFlag = 0x200000,
    ZNRControlPointNodeHandleOutFlag = 0x400000,
    ZNRControlPointBoundsFlag = 0x800000,
    ZNRControlPointGraphicPartFlag = 0x1000000,
};

// What a control point stands for: its flags and, for curves and lines, the
// node it belongs to; equal identifiers name the same handle.
class NS_EXPORT ZNRControlPointIdentifier : public ns::Object {
    NS_OBJECT(ZNRControlPointIdentifier, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRControlPointIdentifier>& b);
    unsigned flags() const { return flags_; }
    ns::Object* node() const { return node_.get(); }
    bool isEqual(const ns::Object* other) const override;
    std::size_t hash() const override { return flags_ ^ std::hash<const void*>{}(node_.get()); }

protected:
    ZNRControlPointIdentifier(unsigned flags, ns::Object* node) : flags_(flags), node_(node) {}

private:
    unsigned flags_;
    ns::Ref<ns::Object> node_;
};

class NS_EXPORT ZNRControlPoint : public ns::Object {
    NS_OBJECT(ZNRControlPoint, ns::Object)
public:
    static void describeClass(ns::ClassBuilder<ZNRControlPoint>& b);

    ZNRGraphic* graphic() const { return graphic_.get(); }
    virtual ns::Point location() const = 0;
    // Each answers whether the control point moved. The alternative move is
    // the one made with Option held (a kind may give it its own meaning).
    bool setLocation(ns::Point location);
    bool setAlternativeLocation(ns::Point location);
    // NO when the last move was refused (the tool shows it).
    bool movementAllowed() const { return movementAllowed_; }

    // A drag: begin, continue after every step that moved, end.
    virtual void beginEditingGraphic();
    virtual void continueEditingGraphic();
    virtual void endEditingGraphic();

    virtual std::string tipString() const;
    virtual std::string alternativeTipString() const { return tipString(); }
    ns::UndoManager* undoManager() const;
    // A format for the drag's undo step ("%@" is the name), empty for the tool's own.
    virtual std::string undoActionName() const { return {}; }
    std::string localizedNameForUndo() const;
    virtual ns::Ref<ZNRControlPointIdentifier> objectIdentifier() const = 0;

protected:
    explicit ZNRControlPoint(ZNRGraphic* graphic);
    // Moves to `location`; answers whether it moved and sets movementAllowed.
    virtual bool moveTo(ns::Point location, bool alternative) = 0;
    void setMovementAllowed(bool allowed) { movementAllowed_ = allowed; }
    static ns::Ref<ZNRControlPointIdentifier> identifier(unsigned flags, ns::Object* node = nullptr);

private:
    ns::Ref<ZNRGraphic> graphic_;
    bool movementAllowed_ = true;
};
