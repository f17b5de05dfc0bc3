/*
 * Declares the boxed number, which pairs a kind tag with a union holding the value. Callers obtain
 * instances from the factories and read them through converting accessors, several of which are
 * built on the 64-bit or double ones.
 */
#pragma once
// Boxed numbers and booleans. Numbers of different kinds compare by value
// (1 equals 1.0), and their hashes agree with that.
#include "foundation/runtime/Object.h"
#include "foundation/text/String.h"

#include <cstdint>

namespace ns {

class NS_EXPORT Number : public Object {
    NS_OBJECT(Number, Object)

    enum class Kind { Bool, Signed, Unsigned, Float, Double };

    static Ref<Number> withBool(bool v);
    static Ref<Number> withInt(std::int64_t v);
    static Ref<Number> withUnsigned(std::uint64_t v);
    static Ref<Number> withFloat(float v);
    static Ref<Number> withDouble(double v);
    // yes and no return shared objects that last for the whole process; withBool hands out the
    // same two.
    static Number* yes();
    static Number* no();

    Kind kind() const { return kind_; }
    // The platform's type encoding of the stored value: "c", "q", "Q", "f", "d".
    virtual const char* objCType() const;
    virtual bool boolValue() const;
    // Narrowing keeps the low 32 bits: 4294967297 gives 1.
    virtual int intValue() const { return static_cast<int>(longLongValue()); }
    virtual unsigned unsignedIntValue() const { return static_cast<unsigned>(unsignedLongLongValue()); }
    virtual long long longLongValue() const;
    virtual unsigned long long unsignedLongLongValue() const;
    virtual float floatValue() const { return static_cast<float>(doubleValue()); }
    virtual double doubleValue() const;
    virtual std::string stringValue() const;
    virtual ComparisonResult compare(const Number* other) const;
    bool isEqualToNumber(const Number* other) const { return other && compare(other) == ComparisonResult::Same; }
    // Tells true from the integer 1, which compare treats as equal.
    bool isBoolean() const { return kind_ == Kind::Bool; }
    bool isFloatingPoint() const { return kind_ == Kind::Float || kind_ == Kind::Double; }

    bool isEqual(const Object* other) const override;
    std::size_t hash() const override;
    std::string description() const override { return stringValue(); }
    // Returns the same object, as no public method changes the value.
    Ref<Object> copy() const override { return const_cast<Number*>(this); }

protected:
    Number() = default;
    // Selects the live union member: i_ for Bool and Signed, u_ for Unsigned, d_ for Float and
    // Double. Set both together.
    Kind kind_ = Kind::Signed;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
    };
};

} // namespace ns
