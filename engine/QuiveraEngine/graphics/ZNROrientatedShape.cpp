/*
 * Draws an arrow turned to one of eight directions and keeps that direction within a mask of
 * allowed ones. The raw fields may be unset (-1 and 0), so the code reads them through
 * orientation() and allowedOrientations(), which fill in defaults. The public setters check their
 * argument and hand over to store(), which records undo and invalidates the path. Archives hold
 * the resolved values, and decoding checks them again.
 */
#include "QuiveraEngine/graphics/ZNROrientatedShape.h"

#include "QuiveraEngine/QuiveraEngineFramework.h"

#include "appkit/AffineTransform.h"
#include "foundation/archives/Coder.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

NS_DEFINE_CLASS(ZNROrientatedShape)

void ZNROrientatedShape::describeClass(ns::ClassBuilder<ZNROrientatedShape>& b) {
    NS_METHODS(b, allowsOrientation, numberOfAllowedOrientations, Meta::defaultAllowedOrientations)
        NS_PROPERTIES((orientation, setOrientation), (allowedOrientations, setAllowedOrientations));
}

std::string ZNROrientatedShape::Meta::graphicName() const {
    return QuiveraEngineLocalizedString("Orientated Shape", "Orientated Shape");
}

// The result is never zero: an unset mask falls back to the class's, and a class mask without any
// of the eight bits falls back to all. orientation() and setAllowedOrientations() need at least
// one set bit to find a direction.
unsigned ZNROrientatedShape::allowedOrientations() const {
    if (allowed_) return allowed_;
    const unsigned mask =
        ns::metaclassCast<ZNROrientatedShape>(isa())->defaultAllowedOrientations() & ZNRShapeOrientationAllMask;
    return mask ? mask : ZNRShapeOrientationAllMask;
}

int ZNROrientatedShape::orientation() const {
    // With nothing set and a mask of 0x0C, the lowest set bit is 2, so the shape points left.
    return allowsOrientation(orientation_) ? orientation_ : std::countr_zero(allowedOrientations());
}

// Copies the raw fields, so a copy of an unset shape goes on following its class's defaults.
ZNROrientatedShape::ZNROrientatedShape(const ZNROrientatedShape& other)
    : ZNRShape(other), orientation_(other.orientation_), allowed_(other.allowed_) {}

bool ZNROrientatedShape::allowsOrientation(int orientation) const {
    // The range test must come first, as shifting by a negative or too large count is undefined.
    return orientation >= 0 && orientation < ZNRShapeOrientationCount && (allowedOrientations() >> orientation & 1u);
}

unsigned ZNROrientatedShape::numberOfAllowedOrientations() const { return std::popcount(allowedOrientations()); }

void ZNROrientatedShape::store(int orientation, unsigned allowed) {
    // Compares resolved values: giving an unset shape the direction and mask it already shows
    // records no undo step and leaves it unset.
    if (orientation == this->orientation() && allowed == allowedOrientations()) return;
    // Captures the raw fields rather than the resolved ones, so undoing the first change brings
    // back the unset state. Running store() again from undo registers the redo.
    registerUndo([this, old = orientation_, oldAllowed = allowed_] { store(old, oldAllowed); });
    orientation_ = orientation;
    allowed_ = allowed;
    setPathIsInvalid(true);
}

void ZNROrientatedShape::setOrientation(int orientation) {
    if (!allowsOrientation(orientation))
        ns::raise(ns::NSInvalidArgumentException, "setOrientation: %@ does not point %@", summaryDescription(),
                  orientation);
    // Passing the resolved mask also fixes the class's default in this shape once its direction
    // changes.
    store(orientation, allowedOrientations());
}

void ZNROrientatedShape::setAllowedOrientations(unsigned mask) {
    if (mask == 0 || (mask & ~ZNRShapeOrientationAllMask))
        ns::raise(ns::NSInvalidArgumentException, "setAllowedOrientations: %@ is no set of directions", mask);
    const int current = orientation();
    // A shape pointing right (0) that is given 0x0C finds bit 0 clear and turns to 2, left.
    store(mask >> current & 1u ? current : std::countr_zero(mask), mask);
}

ns::Point ZNROrientatedShape::directionOfOrientation(int orientation) {
    // Indexed by direction code, so the order must match the enum. The diagonal steps have a
    // length of about 1.41, which constructPath() uses as its stretch.
    static const ns::Point steps[ZNRShapeOrientationCount] = {{1, 0},  {0, -1}, {-1, 0}, {0, 1},
                                                               {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    if (orientation < 0 || orientation >= ZNRShapeOrientationCount)
        ns::raise(ns::NSInvalidArgumentException, "directionOfOrientation: %@ is no direction", orientation);
    return steps[orientation];
}

ns::Ref<ns::BezierPath> ZNROrientatedShape::constructPath() const {
    // An arrow pointing right across the square from (-1, -1) to (1, 1):
    // a shaft and a head whose tip touches the right edge.
    static const ns::Point arrow[] = {{-1, -0.3f}, {0.2f, -0.3f}, {0.2f, -0.8f}, {1, 0},
                                      {0.2f, 0.8f}, {0.2f, 0.3f}, {-1, 0.3f}};
    const ns::Point step = directionOfOrientation(orientation());
    // For bottom right, (1, -1), the angle is -45 degrees and the reach 1.41, so the tip (1, 0)
    // becomes (1.41, 0) and turns onto (1, -1).
    const double angle = std::atan2(step.y, step.x);
    // A corner arrow is turned onto the diagonal and stretched along it, so
    // its tip reaches the corner.
    const double reach = std::hypot(step.x, step.y);
    const ns::Rect b = bounds();
    auto path = ns::BezierPath::bezierPath();
    bool first = true;
    for (ns::Point p : arrow) {
        const double x = p.x * reach, y = p.y;
        // Stretching comes before turning, so it runs along the arrow. At bottom right the tail
        // point (-1, -0.3) lands at about (-1.21, 0.79), and its x is then clamped to -1.
        const double tx = x * std::cos(angle) - y * std::sin(angle), ty = x * std::sin(angle) + y * std::cos(angle);
        // Clamped so that the wide head stays inside the bounds at the corners.
        const ns::Point q{static_cast<float>(ns::MidX(b) + std::clamp(tx, -1.0, 1.0) * b.size.width / 2),
                          static_cast<float>(ns::MidY(b) + std::clamp(ty, -1.0, 1.0) * b.size.height / 2)};
        if (first) path->moveToPoint(q);
        else path->lineToPoint(q);
        first = false;
    }
    path->closePath();
    return path;
}

std::string ZNROrientatedShape::summaryDescription() const {
    return ZNRShape::summaryDescription() + " pointing " + std::to_string(orientation());
}

void ZNROrientatedShape::encodeWithCoder(ns::Coder* coder) const {
    ZNRShape::encodeWithCoder(coder);
    // Writes resolved values, so a decoded shape holds its own mask and no longer follows its
    // class's default.
    coder->encodeInt(orientation(), "ZNROrientation");
    coder->encodeInt64(allowedOrientations(), "ZNRAllowedOrientations");
}

ns::Ref<ns::Object> ZNROrientatedShape::initWithCoder(ns::Coder* coder) {
    ZNRShape::initWithCoder(coder);
    const std::int64_t allowed = coder->decodeInt64ForKey("ZNRAllowedOrientations");
    const int orientation = coder->decodeIntForKey("ZNROrientation");
    // Checked at 64 bits before narrowing, so that high bits can't be lost unnoticed. Zero is
    // refused because in allowed_ it means unset.
    if (allowed <= 0 || allowed > ZNRShapeOrientationAllMask)
        ns::raise(ns::NSInvalidArgumentException, "%@: %@ is no set of directions", isa()->name(), allowed);
    allowed_ = static_cast<unsigned>(allowed);
    // Needs allowed_ to be in place already, since allowsOrientation() tests against it.
    if (!allowsOrientation(orientation))
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived direction %@ is not allowed", isa()->name(),
                  orientation);
    orientation_ = orientation;
    return ns::Ref<ns::Object>(this);
}
