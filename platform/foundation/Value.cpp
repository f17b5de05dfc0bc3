#include "foundation/Value.h"

#include "foundation/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Value, "NSValue")

Point Value::pointValue() const { return holdsPoint() ? std::get<Point>(value_) : Point{}; }
Size Value::sizeValue() const { return holdsSize() ? std::get<Size>(value_) : Size{}; }
Rect Value::rectValue() const { return holdsRect() ? std::get<Rect>(value_) : Rect{}; }
Range Value::rangeValue() const { return holdsRange() ? std::get<Range>(value_) : Range{}; }

bool Value::isEqual(const Object* other) const {
    auto* v = dynamic_cast<const Value*>(other);
    return v && v->value_ == value_;
}

std::size_t Value::hash() const { return std::hash<std::string>{}(description()); }

std::string Value::description() const {
    if (holdsPoint()) return "NSPoint: " + StringFromPoint(pointValue());
    if (holdsSize()) return "NSSize: " + StringFromSize(sizeValue());
    if (holdsRect()) return "NSRect: " + StringFromRect(rectValue());
    if (holdsRange()) return "NSRange: " + StringFromRange(rangeValue());
    return "<NSValue>";
}

} // namespace ns
