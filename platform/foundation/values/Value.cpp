#include "foundation/values/Value.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Value, "NSValue")

Point Value::pointValue() const { return holdsPoint() ? std::get<Point>(value_) : Point{}; }
Size Value::sizeValue() const { return holdsSize() ? std::get<Size>(value_) : Size{}; }
Rect Value::rectValue() const { return holdsRect() ? std::get<Rect>(value_) : Rect{}; }
Range Value::rangeValue() const { return holdsRange() ? std::get<Range>(value_) : Range{}; }

bool Value::isEqual(const Object* other) const {
    if (other == this) return true; // a value holding not-a-number is still itself
    auto* v = ns::dynamicCast<const Value>(other);
    return v && v->value_ == value_;
}

std::size_t Value::hash() const {
    if (holdsRange()) return std::hash<std::uint64_t>{}(std::uint64_t{rangeValue().location} << 32 | rangeValue().length);
    // From the numbers with -0 made 0: equal values must hash alike, and -0 equals 0.
    std::size_t h = value_.index();
    Point p = pointValue();
    Size s = sizeValue();
    Rect r = rectValue();
    for (float f : {p.x, p.y, s.width, s.height, r.origin.x, r.origin.y, r.size.width, r.size.height})
        h = h * 31 + std::hash<float>{}(f + 0.0f);
    return h;
}

std::string Value::description() const {
    if (holdsPoint()) return "NSPoint: " + StringFromPoint(pointValue());
    if (holdsSize()) return "NSSize: " + StringFromSize(sizeValue());
    if (holdsRect()) return "NSRect: " + StringFromRect(rectValue());
    if (holdsRange()) return "NSRange: " + StringFromRange(rangeValue());
    return "<NSValue>";
}

} // namespace ns
