/*
 * Builds a rectangle's outline with shaped corners, fits its text area to them, and keeps the
 * settings behind both through undoable setters and keyed archiving. The stored radius is the one
 * asked for; the outline and the text area go through usableCornerRadius(), which limits it to the
 * current bounds, so shrinking and regrowing the rectangle loses nothing. A setter leaves early
 * when nothing changes, registers its undo while the old value is still at hand, then stores and
 * asks for redrawing. Decoding writes the fields directly, so it makes its own checks first.
 */
#include "QuiveraEngine/graphics/ZNRRectangle.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

#include <cmath>

NS_DEFINE_CLASS(ZNRRectangle)

void ZNRRectangle::describeClass(ns::ClassBuilder<ZNRRectangle>& b) {
    NS_METHODS(b, effectiveCornerRadius, usableCornerRadius, maximumUsableCornerRadius)
        NS_PROPERTIES((cornerRadius, setCornerRadius), (hasMaxCornerRadius, setHasMaxCornerRadius),
                      (cornerType, setCornerType), (textBoundsMode, setTextBoundsMode))
        .method("setHasMaxCornerRadius", +[](ZNRRectangle* self) { self->setHasMaxCornerRadius(true); })
        .classMethod("cornerTypeDescriptions", +[]() {
            return ns::Array::withStrings(
                ns::metaclassCast<ZNRRectangle>(ZNRRectangle::classObject())->cornerTypeDescriptions());
        })
        .classMethod("textBoundsModeDescriptions", +[]() {
            return ns::Array::withStrings(
                ns::metaclassCast<ZNRRectangle>(ZNRRectangle::classObject())->textBoundsModeDescriptions());
        });
}

std::vector<std::string> ZNRRectangle::Meta::cornerTypeDescriptions() const {
    // The position in the list is the enum's value, so 2 reads "Inset corners". Archives hold the
    // same numbers, so reordering either side would mislabel saved rectangles.
    return {QuiveraEngineLocalizedString("Rounded corners", "Rounded corners"),
            QuiveraEngineLocalizedString("Bevelled corners", "Bevelled corners"),
            QuiveraEngineLocalizedString("Inset corners", "Inset corners"),
            QuiveraEngineLocalizedString("Notched corners", "Notched corners")};
}

std::vector<std::string> ZNRRectangle::Meta::textBoundsModeDescriptions() const {
    return {QuiveraEngineLocalizedString("Text fills the whole rectangle", "Text fills the whole rectangle"),
            QuiveraEngineLocalizedString("Text keeps clear of the corners", "Text keeps clear of the corners"),
            QuiveraEngineLocalizedString("Text stays within the straight edges",
                                         "Text stays within the straight edges")};
}

// The radius and the flag travel together because setCornerRadius() may change both: from (5,
// true), setting 8 gives (8, false), and one undo restores (5, true). Undoing runs this same
// method, which registers the opposite change in turn.
void ZNRRectangle::setRadiusState(float radius, bool hasMax) {
    if (radius == cornerRadius_ && hasMax == hasMaxCornerRadius_) return;
    float oldRadius = cornerRadius_;
    bool oldHasMax = hasMaxCornerRadius_;
    registerUndo([this, oldRadius, oldHasMax] { setRadiusState(oldRadius, oldHasMax); });
    cornerRadius_ = radius;
    hasMaxCornerRadius_ = hasMax;
    setPathIsInvalid(true);
    setNeedsDisplay();
}

void ZNRRectangle::setCornerRadius(float radius) {
    // NaN and infinity become 0 too. A NaN let through would never equal the stored radius, so
    // setRadiusState() would see a change on each call.
    setRadiusState(std::isfinite(radius) && radius > 0 ? radius : 0, false);
}

// The stored radius is kept, so clearing the flag later brings it back into use.
void ZNRRectangle::setHasMaxCornerRadius(bool flag) { setRadiusState(cornerRadius_, flag); }

float ZNRRectangle::maximumUsableCornerRadius() const {
    ns::Size size = bounds().size;
    // The outer max keeps the result at 0 if a side is negative.
    return std::max(0.0f, std::min(size.width, size.height) / 2);
}

float ZNRRectangle::usableCornerRadius() const {
    float maximum = maximumUsableCornerRadius();
    // In bounds of 100 by 40 the maximum is 20: a stored 30 gives 20, a stored 8 gives 8, and the
    // flag gives 20 whatever is stored.
    return hasMaxCornerRadius_ ? maximum : std::min(cornerRadius_, maximum);
}

void ZNRRectangle::setCornerType(int type) {
    if (type < ZNRRectangleCornerRounded || type > ZNRRectangleCornerNotched)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no corner type", isa()->name(), type);
    if (type == cornerType_) return;
    int old = cornerType_;
    registerUndo([this, old] { setCornerType(old); });
    cornerType_ = type;
    setPathIsInvalid(true);
    setNeedsDisplay();
}

void ZNRRectangle::setTextBoundsMode(int mode) {
    if (mode < ZNRRectangleTextBoundsFull || mode > ZNRRectangleTextBoundsWithinEdges)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no text bounds mode", isa()->name(), mode);
    if (mode == textBoundsMode_) return;
    int old = textBoundsMode_;
    registerUndo([this, old] { setTextBoundsMode(old); });
    textBoundsMode_ = mode;
    // The outline does not depend on this mode, so the path stays valid, unlike in
    // setCornerType().
    setNeedsDisplay();
}

ns::Ref<ns::BezierPath> ZNRRectangle::constructPath() const {
    float r = usableCornerRadius();
    // With no radius each corner's points would coincide, so the plain outline of the superclass
    // is used.
    if (r <= 0) return ZNRShape::constructPath();
    ns::Rect b = bounds();
    if (cornerType_ == ZNRRectangleCornerRounded) return ns::BezierPath::bezierPathWithRoundedRect(b, r, r);
    const float left = b.origin.x, bottom = b.origin.y;
    const float right = left + b.size.width, top = bottom + b.size.height;
    // Each corner, counter-clockwise from the bottom left, as its point and
    // the directions along its two edges (towards the corner it comes from,
    // then the one it goes to).
    struct Corner {
        ns::Point at;
        float inX, inY, outX, outY;
    };
    const Corner corners[] = {{{left, bottom}, 0, 1, 1, 0},
                              {{right, bottom}, -1, 0, 0, 1},
                              {{right, top}, 0, -1, -1, 0},
                              {{left, top}, 1, 0, 0, -1}};
    ns::Ref<ns::BezierPath> path = ns::BezierPath::bezierPath();
    bool first = true;
    for (const Corner& c : corners) {
        // With r = 10 in a 100 by 40 rectangle at the origin, the bottom left corner runs from (0,
        // 10) to (10, 0), and the next starts at (90, 0).
        ns::Point from{c.at.x + c.inX * r, c.at.y + c.inY * r};
        ns::Point to{c.at.x + c.outX * r, c.at.y + c.outY * r};
        if (first) path->moveToPoint(from);
        else path->lineToPoint(from);
        first = false;
        switch (cornerType_) {
        // Nothing to add: the line to `to` after the switch is the bevel.
        case ZNRRectangleCornerBevelled: break;
        case ZNRRectangleCornerInset: {
            // A quarter circle about the corner itself, curving inwards.
            const float k = 0.5523f * r;
            // 0.5523 is the usual factor for approximating a quarter circle with one cubic curve.
            // For r = 10 the control points at the bottom left are (5.523, 10) and (10, 5.523).
            path->curveToPoint(to, {from.x + c.outX * k, from.y + c.outY * k}, {to.x + c.inX * k, to.y + c.inY * k});
            break;
        }
        default: // Notched: a square bite out of the corner.
            // The inner point of the notch, (10, 10) in the same example; the line after the
            // switch makes its second side.
            path->lineToPoint({from.x + c.outX * r, from.y + c.outY * r});
            break;
        }
        path->lineToPoint(to);
    }
    // Closing draws the left edge, from (0, 30) down to the start at (0, 10).
    path->closePath();
    return path;
}

ns::Rect ZNRRectangle::textAreaOfBox(ns::Rect box) const {
    if (shouldShapeText() || textBoundsMode_ == ZNRRectangleTextBoundsFull) return ZNRShape::textAreaOfBox(box);
    // The box may be smaller than the bounds, so the radius is limited again by the box's own
    // shorter side; otherwise the inset could turn the box inside out. A usable radius of 20 in a
    // 60 by 20 box becomes 10.
    float r = std::min(usableCornerRadius(), std::max(0.0f, std::min(box.size.width, box.size.height) / 2));
    // A rounded corner's curve reaches 1 - 1/sqrt(2) of the radius in along the diagonal.
    float inset = textBoundsMode_ == ZNRRectangleTextBoundsWithinEdges ? r : r * (1 - 0.70710678f);
    // For r = 10 the inset is 10 within the edges and about 2.93 clear of the corners.
    return ns::InsetRect(box, inset, inset);
}

void ZNRRectangle::encodeWithCoder(ns::Coder* coder) const {
    ZNRShape::encodeWithCoder(coder);
    // Only values that differ from the defaults are written. Decoding therefore needs a missing
    // key to read as 0 or false, which is what each default equals; a new default must keep to
    // that.
    if (cornerRadius_ != 0) coder->encodeFloat(cornerRadius_, "ZNRCornerRadius");
    if (hasMaxCornerRadius_) coder->encodeBool(true, "ZNRHasMaxCornerRadius");
    if (cornerType_ != ZNRRectangleCornerRounded) coder->encodeInt(cornerType_, "ZNRCornerType");
    if (textBoundsMode_ != ZNRRectangleTextBoundsFull) coder->encodeInt(textBoundsMode_, "ZNRTextBoundsMode");
}

ns::Ref<ns::Object> ZNRRectangle::initWithCoder(ns::Coder* coder) {
    ZNRShape::initWithCoder(coder);
    float radius = coder->decodeFloatForKey("ZNRCornerRadius");
    // A negative radius is refused here, where setCornerRadius() would take it as 0.
    if (!std::isfinite(radius) || radius < 0)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived corner radius is not a length", isa()->name());
    int type = coder->decodeIntForKey("ZNRCornerType");
    int mode = coder->decodeIntForKey("ZNRTextBoundsMode");
    if (type < ZNRRectangleCornerRounded || type > ZNRRectangleCornerNotched || mode < ZNRRectangleTextBoundsFull ||
        mode > ZNRRectangleTextBoundsWithinEdges)
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived corner type or text bounds mode is unknown",
                  isa()->name());
    // Assigned only after both checks have passed, and without the setters, so that unarchiving
    // registers no undo.
    cornerRadius_ = radius;
    hasMaxCornerRadius_ = coder->decodeBoolForKey("ZNRHasMaxCornerRadius");
    cornerType_ = type;
    textBoundsMode_ = mode;
    return ns::Ref<ns::Object>(this);
}
