#pragma once
// The one formatter of the system: `%@` (an object's description, or a
// string) and the printf conversions %d %i %u %ld %lu %x %X %o %c %s %p %f %e
// %g with flags, width, precision, positions ("%2$@") and `%%`. Arguments are
// typed, so a conversion that does not fit its argument converts the value
// instead of reading the wrong bytes. A user's text is never used as a format.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Ref.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace ns {

class Object;

class NS_EXPORT FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text, Obj, Pointer };

    template <class T>
    FormatArg(const T& value) {
        using U = std::decay_t<T>;
        if constexpr (std::is_null_pointer_v<U>) {
            set(Kind::Obj).object_ = nullptr;
        } else if constexpr (std::is_array_v<T>) {
            set(Kind::Text).text_ = std::string_view(value);
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            if (value)
                set(Kind::Text).text_ = std::string_view(value);
            else
                set(Kind::Obj).object_ = nullptr;
        } else if constexpr (std::is_same_v<U, bool>) {
            set(Kind::Signed).i_ = value ? 1 : 0;
        } else if constexpr (std::is_enum_v<U>) {
            set(Kind::Signed).i_ = static_cast<std::int64_t>(value);
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            set(Kind::Signed).i_ = value;
        } else if constexpr (std::is_integral_v<U>) {
            set(Kind::Unsigned).u_ = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            set(Kind::Real).d_ = static_cast<double>(value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            set(Kind::Text).text_ = std::string_view(value);
        } else if constexpr (std::is_convertible_v<const T&, const Object*>) {
            set(Kind::Obj).object_ = static_cast<const Object*>(value);
        } else if constexpr (std::is_pointer_v<U>) {
            set(Kind::Pointer).pointer_ = static_cast<const void*>(value);
        } else {
            static_assert(sizeof(T) == 0, "type cannot be formatted");
        }
    }

    Kind kind() const { return kind_; }
    std::int64_t asSigned() const;
    std::uint64_t asUnsigned() const;
    double asReal() const;
    // The text of %@ and %s: a string's text, an object's description, "(null)" for nil.
    std::string asText() const;
    const void* asPointer() const;

private:
    FormatArg& set(Kind kind) {
        kind_ = kind;
        return *this;
    }
    Kind kind_ = Kind::Pointer;
    union {
        std::int64_t i_;
        std::uint64_t u_;
        double d_;
        const Object* object_;
        const void* pointer_ = nullptr;
    };
    std::string_view text_;
};

NS_EXPORT std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatWithArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return formatWithArgs(format, list);
    }
}

} // namespace ns
