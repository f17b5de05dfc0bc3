/*
 * Supplies the behaviour that every kind of style starts from: default creation, copying,
 * class-based equality, samples, and empty drawing and coding. Copies and ink changes end in the
 * virtual `duplicate`, and samples end in the virtual `drawPath`, so a kind mostly overrides those
 * two and inherits the rest.
 */
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "appkit/BezierPath.h"
#include "appkit/Color.h"
#include "appkit/GraphicsContext.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(ZNRGraphicStyle)

void ZNRGraphicStyle::describeClass(ns::ClassBuilder<ZNRGraphicStyle>& b) {
    NS_METHODS(b, typeDescription, isFillType, isStrokeStyle, ink, drawSampleInRect, drawingOutset)
        .classMethod("styleWithStyle:ink:", &Meta::styleWithStyleInk)
        .classMethod("style", &Meta::defaultStyle)
        .classMethod("tableColumnOddStyle", &Meta::tableColumnOddStyle)
        .classMethod("tableColumnEvenStyle", &Meta::tableColumnEvenStyle)
        .method("drawPath:forGraphic:ink:", &ZNRGraphicStyle::drawPath);
}

ns::Ref<ZNRGraphicStyle> ZNRGraphicStyle::Meta::defaultStyle() const {
    // The instance is created by the receiving class object, so a subclass's metaclass yields that
    // subclass.
    return ns::dynamicCast<ZNRGraphicStyle>(const_cast<Meta*>(this)->createInstance());
}

ns::Rect ZNRGraphicStyle::drawnBoxOfPath(const ns::BezierPath* path) const {
    if (!path || path->isEmpty()) return {};
    const float reach = drawingOutset();
    // A negative inset grows the box: with an outset of 2, a 10 by 10 box at (0, 0) becomes 14 by
    // 14 at (-2, -2).
    return ns::InsetRect(path->controlPointBounds(), -reach, -reach);
}

std::vector<ns::Class*> ZNRGraphicStyle::styleClasses() { return ns::Class::subclassesOf(classObject()); }

ns::Ref<ZNRGraphicStyle> ZNRGraphicStyle::Meta::styleWithStyleInk(ZNRGraphicStyle* style, ns::Color* ink) const {
    if (!style) ns::raise(ns::NSInvalidArgumentException, "%@ styleWithStyle:ink: needs a style", name());
    // The style's own override is called, so the result follows the class of `style`, not the
    // class that received the message.
    return style->styleWithInk(ink);
}

std::string ZNRGraphicStyle::typeDescription() const { return QuiveraEngineLocalizedString("Style", "Style"); }

ns::Ref<ZNRGraphicStyle> ZNRGraphicStyle::styleWithInk(ns::Color*) const { return duplicate(); }

void ZNRGraphicStyle::drawPath(const ns::BezierPath*, ns::Object*, ns::Color*) const {}

void ZNRGraphicStyle::drawSampleInRect(ns::Rect rect) const {
    // Strokes show along a line through the middle; everything else fills a
    // slightly inset rectangle.
    if (isStrokeStyle()) {
        auto path = ns::BezierPath::bezierPath();
        // For a rectangle at (0, 0) of 50 by 20, the line runs from (4, 10) to (46, 10).
        float y = rect.origin.y + rect.size.height / 2;
        path->moveToPoint({rect.origin.x + 4, y});
        path->lineToPoint({rect.origin.x + rect.size.width - 4, y});
        drawPath(path.get());
        return;
    }
    drawPath(ns::BezierPath::bezierPathWithRect(ns::InsetRect(rect, 2, 2)).get());
}

ns::Ref<ns::Object> ZNRGraphicStyle::copy() const { return duplicate(); }

// A subclass must override this: the base version makes a plain ZNRGraphicStyle, losing the
// subclass's class and fields.
ns::Ref<ZNRGraphicStyle> ZNRGraphicStyle::duplicate() const { return ns::make<ZNRGraphicStyle>(*this); }

// Classes must match exactly, so a subclass instance never equals one of its parent. Overrides
// call this first and may then cast `other`.
bool ZNRGraphicStyle::isEqual(const Object* other) const { return other && other->isa() == isa(); }

std::size_t ZNRGraphicStyle::hash() const { return std::hash<const void*>{}(isa()); }

std::string ZNRGraphicStyle::description() const { return "<" + isa()->name() + ": " + typeDescription() + ">"; }

void ZNRGraphicStyle::encodeWithCoder(ns::Coder*) const {}

ns::Ref<ns::Object> ZNRGraphicStyle::initWithCoder(ns::Coder*) { return ns::Ref<Object>(this); }
