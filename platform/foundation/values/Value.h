#pragma once
// Geometry values as objects, for collections and key-value coding.
#include "foundation/values/Geometry.h"
#include "foundation/runtime/Object.h"

#include <variant>

namespace ns {

class NS_EXPORT Value : public Object {
    NS_OBJECT(Value, Object)

    template <class T>
    static Ref<Value> with(T v) {
        return make<Value>(v);
    }

    bool holdsPoint() const { return std::holds_alternative<Point>(value_); }
    bool holdsSize() const { return std::holds_alternative<Size>(value_); }
    bool holdsRect() const { return std::holds_alternative<Rect>(value_); }
    bool holdsRange() const { return std::holds_alternative<Range>(value_); }
    // Each answers zero when the value is of another kind.
    Point pointValue() const;
    Size sizeValue() const;
    Rect rectValue() const;
    Range rangeValue() const;

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    Ref<Object> copy() const override { return const_cast<Value*>(this); }

protected:
    Value() = default;
    explicit Value(Point p) : value_(p) {}
    explicit Value(Size s) : value_(s) {}
    explicit Value(Rect r) : value_(r) {}
    explicit Value(Range r) : value_(r) {}

private:
    std::variant<std::monostate, Point, Size, Rect, Range> value_;
};

} // namespace ns
