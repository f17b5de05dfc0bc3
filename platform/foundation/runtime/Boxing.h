/*
 * Boxes C++ values into objects and unboxes them again, with the conversion chosen at compile time
 * from the static type. toObject() and fromObject() are chains in which the first branch that fits
 * wins, so the order matters where a type fits several. The small traits recognise references,
 * vectors and optionals for these chains, while the functions in detail look at the object's
 * actual class at run time. A type without a branch does not compile.
 */
#pragma once
// Conversions between typed C++ values and their object forms, used where the
// runtime calls typed members by name (performSelector, target/action) and by
// key-value coding. A `float*` out-parameter travels as a FloatReference. A list of objects (`std::vector<Ref<T>>`) or of strings is
// an Array; unboxed, it keeps the elements of its type and skips the others,
// and anything that is not an array gives an empty list.
#include "foundation/values/Array.h"
#include "foundation/values/FloatReference.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ns {

template <class T>
struct IsRef : std::false_type {};
// Element names the class to cast to when unboxing, both for a single Ref and for the items of a
// vector of them.
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsVectorOfRefs : std::false_type {};
template <class T>
struct IsVectorOfRefs<std::vector<Ref<T>>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
// What a parameter of type A is unboxed to: its value type, and for a string
// view the string it views, which lives until the call returns.
template <class A>
struct Unboxed {
    using type = std::decay_t<A>;
};
// fromObject() has no branch for a string view; the std::string made instead converts to a view at
// the call. The decay makes const and reference parameters match too.
template <class A>
    requires std::is_same_v<std::decay_t<A>, std::string_view>
struct Unboxed<A> {
    using type = std::string;
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Ref<Object> toObject(const T& value) {
    using U = std::decay_t<T>;
    // Comes first because bool is also an unsigned integral type and would otherwise be boxed as a
    // plain number.
    if constexpr (std::is_same_v<U, bool>) {
        return Number::withBool(value);
    } else if constexpr (std::is_enum_v<U>) {
        return Number::withInt(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return Number::withInt(value);
    } else if constexpr (std::is_integral_v<U>) {
        return Number::withUnsigned(value);
    } else if constexpr (std::is_same_v<U, float>) {
        return Number::withFloat(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        // A long double is narrowed to double here.
        return Number::withDouble(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        // Takes std::string, string views and C strings; a C string must not be null, since the
        // view measures its length.
        return String::with(std::string_view(value));
    } else if constexpr (IsRef<U>::value) {
        return Ref<Object>(value.get());
    } else if constexpr (std::is_same_v<U, float*>) {
        return FloatReference::to(value);
    } else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, const Object*>) {
        // The box links to the same object, not to a copy; const is cast away because Ref<Object>
        // holds a non-const pointer.
        return Ref<Object>(const_cast<Object*>(static_cast<const Object*>(value)));
    } else if constexpr (std::is_same_v<U, Point> || std::is_same_v<U, Size> || std::is_same_v<U, Rect> ||
                         std::is_same_v<U, Range>) {
        return Value::with(value);
    } else if constexpr (IsVectorOfRefs<U>::value) {
        return Array::with(value);
    } else if constexpr (std::is_same_v<U, std::vector<std::string>>) {
        return Array::withStrings(value);
    } else if constexpr (IsOptional<U>::value) {
        // An empty optional becomes nil; a filled one is boxed by the branch for its content.
        return value ? toObject(*value) : nullptr;
    } else if constexpr (std::is_same_v<U, std::vector<Class*>>) {
        return Array::with(std::vector<Ref<std::remove_pointer_t<typename U::value_type>>>(value.begin(), value.end()));
    } else if constexpr (std::is_same_v<U, SEL>) {
        return String::with(value.name());
    } else {
        // The condition depends on T, so it fails only when a type really reaches this branch.
        static_assert(sizeof(T) == 0, "no object form for this type");
    }
}

namespace detail {
NS_EXPORT double numberFrom(Object* o);
NS_EXPORT long long integerFrom(Object* o);
NS_EXPORT bool boolFrom(Object* o);
NS_EXPORT std::string stringFrom(Object* o);

template <class E>
std::vector<Ref<E>> refsFrom(Object* object) {
    std::vector<Ref<E>> items;
    if (auto* array = ns::dynamicCast<Array>(object)) {
        // An upper bound, as misfits are skipped: a String, a Number and a String read as strings
        // give two items.
        items.reserve(array->count());
        for (const Ref<Object>& item : *array)
            if (auto* element = ns::dynamicCast<E>(item.get())) items.emplace_back(element);
    }
    return items;
}
} // namespace detail

// The typed value of an object; nil (and ns::Null) give the type's zero.
template <class T>
T fromObject(Object* object) {
    // Done before any branch, since boolFrom() would otherwise take a Null for true, like other
    // objects that are neither Number nor String.
    object = nilIfNull(object);
    if constexpr (std::is_same_v<T, bool>) {
        return detail::boolFrom(object);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(detail::integerFrom(object));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        // A Number is read unsigned, so values from 2^63 up, too large for longLongValue(), are
        // kept. Other objects go through the signed path.
        auto* n = ns::dynamicCast<Number>(object);
        return n ? static_cast<T>(n->unsignedLongLongValue()) : static_cast<T>(detail::integerFrom(object));
    } else if constexpr (std::is_integral_v<T>) {
        // Narrowed without a range check: 300 read as a signed 8-bit type gives 44.
        return static_cast<T>(detail::integerFrom(object));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(detail::numberFrom(object));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return detail::stringFrom(object);
    } else if constexpr (IsRef<T>::value) {
        // An object of another class gives an empty Ref.
        return T(ns::dynamicCast<typename IsRef<T>::Element>(object));
    } else if constexpr (std::is_same_v<T, float*>) {
        // Must come before the general pointer branch, which would try to cast the object to
        // float.
        auto* reference = ns::dynamicCast<FloatReference>(object);
        return reference ? reference->pointer() : nullptr;
    } else if constexpr (std::is_pointer_v<T>) {
        return ns::dynamicCast<std::remove_pointer_t<T>>(object);
    } else if constexpr (std::is_same_v<T, Point>) {
        auto* v = ns::dynamicCast<Value>(object);
        // Anything but a Value is read as text: a String's own content or another object's
        // description. Size, Rect and Range do the same.
        return v ? v->pointValue() : PointFromString(detail::stringFrom(object));
    } else if constexpr (std::is_same_v<T, Size>) {
        auto* v = ns::dynamicCast<Value>(object);
        return v ? v->sizeValue() : SizeFromString(detail::stringFrom(object));
    } else if constexpr (std::is_same_v<T, Rect>) {
        auto* v = ns::dynamicCast<Value>(object);
        return v ? v->rectValue() : RectFromString(detail::stringFrom(object));
    } else if constexpr (std::is_same_v<T, Range>) {
        auto* v = ns::dynamicCast<Value>(object);
        return v ? v->rangeValue() : RangeFromString(detail::stringFrom(object));
    } else if constexpr (std::is_same_v<T, SEL>) {
        // Reverses toObject(), which boxes a selector as its name.
        return SEL(detail::stringFrom(object));
    } else if constexpr (IsVectorOfRefs<T>::value) {
        // The element class is found in two steps: the vector's value type is a Ref, and IsRef
        // gives the class inside it.
        return detail::refsFrom<typename IsRef<typename T::value_type>::Element>(object);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return stringsOf(ns::dynamicCast<Array>(object));
    } else {
        static_assert(sizeof(T) == 0, "no typed form for this object");
    }
}

} // namespace ns
