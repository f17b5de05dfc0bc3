// Reading the platform's archive forms of the foundation's value classes (see
// KeyedArchiverValues.cpp). The fields are accepted both inline and as object
// references, since the platform's writers used both over the years.
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

#include <limits>

namespace ns {

// Resolves the references listed under `key` in order, so callers can pair two lists by index. An
// empty list gives an empty vector, but a missing list or one of another type raises. A reference
// that comes back nil raises too, so no collection is built with a hole in it.
std::vector<Ref<Object>> KeyedUnarchiver::objectsUnder(const Dictionary* form, std::string_view key, const char* operation) {
    auto* references = ns::dynamicCast<Array>(form->objectForKey(key));
    if (!references) fail(operation, format("collection has no %@ list", key));
    std::vector<Ref<Object>> objects;
    objects.reserve(references->count());
    for (const auto& reference : *references) {
        Ref<Object> object = objectForReference(reference.get(), operation);
        if (!object) fail(operation, format("collection holds nil under %@", key));
        objects.push_back(std::move(object));
    }
    return objects;
}

// Follows the value only when it is an object reference; anything else is handed back as it stands
// in the form. A missing key therefore gives nil rather than an error, which lets a caller try a
// second key.
Ref<Object> KeyedUnarchiver::fieldOf(const Dictionary* form, std::string_view key, const char* operation) {
    Object* value = form->objectForKey(key);
    if (ns::dynamicCast<KeyedArchiveUID>(value)) return objectForReference(value, operation);
    return value;
}

// The pointer returned is borrowed from `value`. Callers keep the Ref in a local for as long as
// they use the field, since a referenced object may have no other holder.
template <class T>
T* KeyedUnarchiver::requiredField(const Ref<Object>& value, std::string_view key, const char* operation) {
    auto* field = ns::dynamicCast<T>(value.get());
    if (!field) fail(operation, format("archived value has no valid %@", key));
    return field;
}

// Rebuilds a decimal from its sign, its exponent and a mantissa kept as up to eight 16-bit words,
// the least significant word first.
Ref<Object> KeyedUnarchiver::decodeDecimalForm(const Dictionary* form, const char* operation) {
    // A floating-point number is refused here rather than cut to an integer, so a damaged exponent
    // or length cannot pass for a nearby one.
    auto integer = [&](std::string_view key) -> long long {
        Ref<Object> field = fieldOf(form, key, operation);
        auto* number = requiredField<Number>(field, key, operation);
        if (number->isFloatingPoint()) fail(operation, format("decimal field %@ is not an integer", key));
        return number->longLongValue();
    };
    const long long exponent = integer("NS.exponent");
    const long long length = integer("NS.length");
    const long long byteOrder = integer("NS.mantissa.bo");
    Ref<Object> negativeField = fieldOf(form, "NS.negative", operation);
    const bool negative = requiredField<Number>(negativeField, "NS.negative", operation)->boolValue();
    Ref<Object> bytesField = fieldOf(form, "NS.mantissa", operation);
    auto* bytes = requiredField<Data>(bytesField, "NS.mantissa", operation);
    // These checks come before any use of the fields: a length of at most 8 keeps the index 2 *
    // word + 1 below within the 16 bytes, and the exponent is tested while still a long long,
    // before it is narrowed to int.
    if (exponent < DecimalMinExponent || exponent > DecimalMaxExponent || length < 0 || length > 8 ||
        bytes->length() != 16 || (byteOrder != 1 && byteOrder != 2))
        fail(operation, "decimal number with malformed fields");
    // No mantissa words together with a negative sign stands for not-a-number. With a positive
    // sign the same length is plain zero, as the loop below then never runs.
    if (length == 0 && negative) return make<DecimalNumber>(DecimalNotANumber());
    DecimalMantissa mantissa = 0;
    // Goes from the most significant word down, so each shift makes room for the next lower one.
    // With byte order 1, length 1 and first bytes 0x39 0x30, the word is 0x3039, or 12345; an
    // exponent of -2 makes it 123.45. Words 2 and 1, in that order, give 1 * 65536 + 2 = 65538.
    for (long long word = length - 1; word >= 0; --word) {
        const std::uint8_t first = bytes->bytes()[2 * word], second = bytes->bytes()[2 * word + 1];
        // Byte order 1 is little-endian, 2 big-endian, as the platform numbered them.
        const unsigned value = byteOrder == 1 ? first | (second << 8) : (first << 8) | second;
        mantissa = (mantissa << 16) | value;
    }
    // Rounds a mantissa beyond 38 digits and compacts one that was written loosely.
    return make<DecimalNumber>(DecimalWithMantissa(mantissa, static_cast<int>(exponent), negative));
}

// Picks the form by the class itself, so a subclass of a string or collection class matches none
// of these branches; only dates are also matched by subclass. Nested objects are resolved through
// fieldOf and objectsUnder before the value is made, so there is no half-built instance for a
// reference back to receive.
Ref<Object> KeyedUnarchiver::decodeValueForm(Class* cls, const Dictionary* form, const char* operation) {
    if (cls == String::classObject() || cls == MutableString::classObject()) {
        std::string text;
        Ref<Object> string = fieldOf(form, "NS.string", operation);
        // The text is either a string under NS.string or raw bytes under NS.bytes. The bytes are
        // looked at only when the first key gives nil, and they become the text unchanged.
        if (string) {
            text = requiredField<String>(string, "NS.string", operation)->string();
        } else {
            Ref<Object> bytes = fieldOf(form, "NS.bytes", operation);
            text = std::string(requiredField<Data>(bytes, "NS.string", operation)->view());
        }
        if (cls == MutableString::classObject()) return make<MutableString>(std::move(text));
        return make<String>(std::move(text));
    }
    if (cls == Data::classObject() || cls == MutableData::classObject()) {
        Ref<Object> bytes = fieldOf(form, "NS.data", operation);
        auto* data = requiredField<Data>(bytes, "NS.data", operation);
        if (cls == MutableData::classObject()) return make<MutableData>(std::vector<std::uint8_t>(data->span().begin(), data->span().end()));
        return Data::with(data->span());
    }
    if (cls == Array::classObject()) return make<Array>(objectsUnder(form, "NS.objects", operation));
    if (cls == MutableArray::classObject()) return make<MutableArray>(objectsUnder(form, "NS.objects", operation));
    if (cls == Dictionary::classObject() || cls == MutableDictionary::classObject()) {
        const std::vector<Ref<Object>> keys = objectsUnder(form, "NS.keys", operation);
        const std::vector<Ref<Object>> values = objectsUnder(form, "NS.objects", operation);
        // Must precede the loop, which indexes both lists by the position of the key: three keys
        // with two objects would read past the end of `values`.
        if (keys.size() != values.size()) fail(operation, "dictionary has different numbers of keys and objects");
        auto dictionary = make<MutableDictionary>();
        for (std::size_t i = 0; i < keys.size(); ++i) dictionary->setObjectForKey(values[i], keys[i]);
        // Pairs are always gathered in a mutable dictionary; only the immutable class needs the
        // copy.
        if (cls == MutableDictionary::classObject()) return dictionary;
        return dictionary->copy();
    }
    if (cls == Set::classObject()) return make<Set>(objectsUnder(form, "NS.objects", operation));
    if (cls == MutableSet::classObject()) {
        auto set = make<MutableSet>();
        for (const auto& object : objectsUnder(form, "NS.objects", operation)) set->addObject(object);
        return set;
    }
    if (cls == DecimalNumber::classObject()) return decodeDecimalForm(form, operation);
    if (cls == Null::classObject()) return Null::null();
    // Calendar dates are read as the plain dates they are written as.
    if (cls->isSubclassOfClass(Date::classObject())) {
        Ref<Object> time = fieldOf(form, "NS.time", operation);
        return Date::dateWithTimeIntervalSinceReferenceDate(requiredField<Number>(time, "NS.time", operation)->doubleValue());
    }
    if (cls == Value::classObject()) {
        Ref<Object> special = fieldOf(form, "NS.special", operation);
        // Returns the text by value, because the Ref that holds the field is gone once the lambda
        // ends.
        auto text = [&](std::string_view key) { return requiredField<String>(fieldOf(form, key, operation), key, operation)->string(); };
        auto unsignedField = [&](std::string_view key) {
            Ref<Object> field = fieldOf(form, key, operation);
            auto* number = requiredField<Number>(field, key, operation);
            const double value = number->doubleValue();
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused as well. What passes is at most 4294967295 with a 32-bit unsigned, so the
            // cast below loses no high bits.
            if (!(value >= 0 && value <= std::numeric_limits<unsigned>::max()))
                fail(operation, format("range field %@ out of range", key));
            return static_cast<unsigned>(number->unsignedLongLongValue());
        };
        // NS.special says which of the other keys the form carries, so only the keys of that kind
        // are read.
        switch (requiredField<Number>(special, "NS.special", operation)->longLongValue()) {
        case keyedarchive::SpecialPoint:
            return make<Value>(PointFromString(text("NS.pointval")));
        case keyedarchive::SpecialSize:
            return make<Value>(SizeFromString(text("NS.sizeval")));
        case keyedarchive::SpecialRect:
            return make<Value>(RectFromString(text("NS.rectval")));
        case keyedarchive::SpecialRange:
            return make<Value>(Range{unsignedField("NS.rangeval.location"), unsignedField("NS.rangeval.length")});
        default:
            // An unknown kind raises instead of falling through to the nil below, which means that
            // the class has no value form here.
            fail(operation, "NSValue of a kind this program does not read");
        }
    }
    // Nil means that `cls` is none of the classes handled above, not that the form was bad:
    // malformed fields have already raised.
    return nullptr;
}

} // namespace ns
