/*
 * Boxes numbers by kind and converts, compares and hashes them. The factories choose the kind,
 * which decides the union member that the accessors read. Comparison uses doubles when either side
 * is floating and integers otherwise, and the hash goes through double so that it agrees with
 * equality across kinds.
 */
#include "foundation/values/Number.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

#include <cmath>

namespace ns {

NS_DEFINE_CLASS_NAMED(Number, "NSNumber")

Ref<Number> Number::withBool(bool v) { return v ? yes() : no(); }

Ref<Number> Number::withInt(std::int64_t v) {
    auto n = make<Number>();
    n->i_ = v;
    return n;
}

Ref<Number> Number::withUnsigned(std::uint64_t v) {
    // Values that fit are stored as Signed, so the Unsigned kind marks a value above INT64_MAX.
    // compare relies on this when it tests i_ for a negative sign.
    if (v <= static_cast<std::uint64_t>(INT64_MAX)) return withInt(static_cast<std::int64_t>(v));
    auto n = make<Number>();
    n->kind_ = Kind::Unsigned;
    n->u_ = v;
    return n;
}

Ref<Number> Number::withFloat(float v) {
    auto n = make<Number>();
    n->kind_ = Kind::Float;
    // Widening to double is exact; the kind still records that only float precision is meant.
    n->d_ = v;
    return n;
}

Ref<Number> Number::withDouble(double v) {
    auto n = make<Number>();
    n->kind_ = Kind::Double;
    n->d_ = v;
    return n;
}

namespace {
Number* makeBoolean(bool v) {
    Ref<Number> n = Number::withInt(v ? 1 : 0);
    return n.detach(); // shared for the whole process
}
} // namespace

Number* Number::yes() {
    // The static initializer runs once, and the kind is set inside it, before any caller can see
    // the shared object.
    static Number* value = [] {
        Number* n = makeBoolean(true);
        n->kind_ = Kind::Bool;
        return n;
    }();
    return value;
}

Number* Number::no() {
    static Number* value = [] {
        Number* n = makeBoolean(false);
        n->kind_ = Kind::Bool;
        return n;
    }();
    return value;
}

const char* Number::objCType() const {
    switch (kind_) {
    case Kind::Bool: return "c";
    case Kind::Signed: return "q";
    case Kind::Unsigned: return "Q";
    case Kind::Float: return "f";
    case Kind::Double: return "d";
    }
    return "q";
}

bool Number::boolValue() const {
    if (isFloatingPoint()) return d_ != 0;
    return i_ != 0;
}

long long Number::longLongValue() const {
    if (isFloatingPoint()) {
        if (std::isnan(d_)) return 0;
        // The bound is 2^63, since INT64_MAX has no exact double. Casting a double outside the
        // range would be undefined, so it saturates; within it the fraction is dropped, and -2.7
        // gives -2.
        if (d_ >= 9.2233720368547758e18) return INT64_MAX;
        if (d_ <= -9.2233720368547758e18) return INT64_MIN;
        return static_cast<long long>(d_);
    }
    return i_;
}

unsigned long long Number::unsignedLongLongValue() const {
    if (kind_ == Kind::Unsigned) return u_;
    if (isFloatingPoint()) {
        // The negated test also catches NaN, which becomes 0. Negatives go through the signed
        // value and wrap: -1.5 becomes -1, then UINT64_MAX.
        if (!(d_ > 0)) return static_cast<unsigned long long>(longLongValue());
        if (d_ >= 1.8446744073709552e19) return UINT64_MAX;
        return static_cast<unsigned long long>(d_);
    }
    return static_cast<unsigned long long>(i_);
}

double Number::doubleValue() const {
    switch (kind_) {
    case Kind::Float:
    case Kind::Double: return d_;
    case Kind::Unsigned: return static_cast<double>(u_);
    default: return static_cast<double>(i_);
    }
}

std::string Number::stringValue() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Signed: return std::to_string(i_);
    case Kind::Unsigned: return std::to_string(u_);
    // Seven digits hide the widening noise, so 0.1f prints as 0.1.
    case Kind::Float: return format("%.7g", d_);
    case Kind::Double: return format("%.16g", d_);
    }
    return {};
}

ComparisonResult Number::compare(const Number* other) const {
    if (!other) return ComparisonResult::Descending;
    auto order = [](auto a, auto b) {
        return a < b ? ComparisonResult::Ascending : a > b ? ComparisonResult::Descending : ComparisonResult::Same;
    };
    // A subclass (decimal numbers) knows how to compare exactly; let it decide.
    if (typeid(*other) != typeid(Number) && typeid(*this) == typeid(Number)) {
        ComparisonResult reverse = other->compare(this);
        // Swapping the operands reverses the order, so the result is negated; this relies on
        // Ascending and Descending being opposite values.
        return static_cast<ComparisonResult>(-static_cast<int>(reverse));
    }
    bool floating = isFloatingPoint() || other->isFloatingPoint();
    if (floating || typeid(*other) != typeid(Number)) {
        // Not-a-number sorts before every number and equals only itself, so it never equals 1.
        bool mine = std::isnan(doubleValue()), theirs = std::isnan(other->doubleValue());
        // The flags are inverted so that NaN against 1 compares false with true, which is
        // Ascending; two NaNs compare Same.
        if (mine || theirs) return order(!mine, !theirs);
        return order(doubleValue(), other->doubleValue());
    }
    if (kind_ == Kind::Unsigned || other->kind_ == Kind::Unsigned) {
        // Negatives are settled before the unsigned comparison, where -1 would turn into the
        // largest value.
        if (kind_ != Kind::Unsigned && i_ < 0) return ComparisonResult::Ascending;
        if (other->kind_ != Kind::Unsigned && other->i_ < 0) return ComparisonResult::Descending;
        return order(unsignedLongLongValue(), other->unsignedLongLongValue());
    }
    return order(i_, other->i_);
}

bool Number::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* n = ns::dynamicCast<const Number>(other);
    // Both directions must agree, because a subclass may override compare; this keeps equality
    // symmetric.
    return n && compare(n) == ComparisonResult::Same && n->compare(this) == ComparisonResult::Same;
}

std::size_t Number::hash() const {
    double d = doubleValue();
    // Whole values hash as integers, so 1 and 1.0 match. The magnitude limit keeps the cast within
    // long long.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
        return std::hash<long long>{}(static_cast<long long>(d));
    return std::hash<double>{}(d);
}

} // namespace ns
