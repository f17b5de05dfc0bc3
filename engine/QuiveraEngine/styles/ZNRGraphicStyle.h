#pragma once
// One layer of a graphic's appearance: a way to draw the graphic's path (a
// stroke, a fill, a blend, or nothing). A graphic keeps an ordered list of
// styles and draws its path once per style, first to last. Styles never change
// once made: every edit is a new style made by a class factory from an old one,
// so graphics, undo steps and pasteboards may share them freely.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

namespace ns {
class BezierPath;
class Color;
template <class T>
class ClassBuilder;
} // namespace ns

class NS_EXPORT ZNRGraphicStyle : public ns::Object {
    NS_OBJECT(ZNRGraphicStyle, ns::Object)
    struct Meta : ns::Object::Meta {
        // A new default style of the receiving class. Out of line, so the
        // metaclass's type information lives once, in the engine.
        virtual ns::Ref<ZNRGraphicStyle> defaultStyle() const;
        // A new style of `style`'s class, equal to it but drawn in `ink`
        // (kinds without an ink answer an equal copy). Raises
        // NSInvalidArgumentException for a nil style.
        ns::Ref<ZNRGraphicStyle> styleWithStyleInk(ZNRGraphicStyle* style, ns::Color* ink) const;
        // The backgrounds a table's columns take in turn, left to right
        // from the odd one; a new default style of the kind unless the kind
        // has shades of its own.
        virtual ns::Ref<ZNRGraphicStyle> tableColumnOddStyle() const { return defaultStyle(); }
        virtual ns::Ref<ZNRGraphicStyle> tableColumnEvenStyle() const { return defaultStyle(); }
    };
    static void describeClass(ns::ClassBuilder<ZNRGraphicStyle>& b);

    // Every registered kind of style, superclasses first (this class excluded).
    static std::vector<ns::Class*> styleClasses();

    // The user's name of the kind ("Stroke", "Fill", ...), localised.
    virtual std::string typeDescription() const;
    // Fills (plain and blended) cover the path's interior; only shapes with an
    // interior accept them.
    virtual bool isFillType() const { return false; }
    virtual bool isStrokeStyle() const { return false; }
    // The colour the style draws with; nil for kinds without one.
    virtual ns::Color* ink() const { return nullptr; }
    // A copy drawn in `ink`; an equal copy for kinds without an ink.
    virtual ns::Ref<ZNRGraphicStyle> styleWithInk(ns::Color* ink) const;

    // Draws `path` into the current graphics context for `graphic` (the
    // graphic drawn for; nil when drawing a sample). A non-nil `ink` replaces the style's own colour
    // (highlighting). Leaves the context's state as it found it.
    virtual void drawPath(const ns::BezierPath* path, ns::Object* graphic = nullptr, ns::Color* ink = nullptr) const;
    // How far the drawing reaches beyond the path's bounds (half a stroke's
    // width), so a graphic can tell what it covers.
    virtual float drawingOutset() const { return 0; }
    // The box `drawPath` inks for `path`: the path's control points' box
    // grown by `drawingOutset`, or closer where the kind knows better.
    virtual ns::Rect drawnBoxOfPath(const ns::BezierPath* path) const;
    // A sample of the style filling `rect` (swatches, style lists, drag images).
    virtual void drawSampleInRect(ns::Rect rect) const;

    ns::Ref<Object> copy() const override;
    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    NS_CODING_SUPPORTED

protected:
    ZNRGraphicStyle() = default;
    ZNRGraphicStyle(const ZNRGraphicStyle&) : Object() {}
    // The copy of a kind's own state; the base copies nothing.
    virtual ns::Ref<ZNRGraphicStyle> duplicate() const;
};
