// The platform's archive forms of the foundation's value classes. Strings,
// numbers and immutable data are plain property-list values; everything else
// is a dictionary under the platform's class name with its "NS." keys.
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/values/Value.h"

#include <bit>

namespace ns {

using namespace keyedarchive;

// Keeps the order of `objects`, one reference for each, so two lists made from matching vectors
// stay matched by index. Each call to referenceFor may write a whole nested object before it
// returns, so the caller must keep the items alive throughout.
std::vector<std::uint64_t> KeyedArchiver::referencesTo(const std::vector<Ref<Object>>& objects) {
    std::vector<std::uint64_t> references;
    references.reserve(objects.size());
    for (const auto& object : objects)
        references.push_back(referenceFor(object));
    return references;
}

// Value classes write under the foundation class they belong to, never a
// subclass's name, because only those names have a known form. The class
// comes first, as it does in the platform's archives.
bool KeyedArchiver::writeValueForm(Object* object, std::uint64_t reference) {
    // Gathered locally and handed over only at the end, because the nested objects written below
    // gather fields of their own in the meantime.
    std::vector<Field> fields;
    auto field = [&](std::string_view key, FieldType type, std::uint64_t payload) {
        fields.push_back({payload, keyNamed(key), type});
    };
    auto formOfClass = [&](Class* cls) { field(ClassKey, FieldType::UID, referenceForClass(cls)); };
    // For values that need no dictionary: values_ holds the object for the builder, and the entry
    // is set here, so these branches return without reaching setForm.
    auto plainValue = [&](Ref<Object> value) {
        values_.push_back(std::move(value));
        entries_[reference] = builder_->object(values_.back().get());
    };
    // Order matters in this chain: a derived class has to be tested before its base. MutableData,
    // for one, would otherwise be caught by the Data branch and lose its mutability.
    if (auto* string = ns::dynamicCast<MutableString>(object)) {
        formOfClass(MutableString::classObject());
        field("NS.string", FieldType::Text, blob(string->string()));
    } else if (auto* decimal = ns::dynamicCast<DecimalNumber>(object)) {
        // The platform's decimal layout: up to eight 16-bit mantissa words,
        // least significant first, in 16 little-endian bytes; not-a-number is
        // a negative value with no words.
        const Decimal value = decimal->decimalValue();
        formOfClass(DecimalNumber::classObject());
        // All 16 bytes are written whatever the length, and unused words stay zero. A mantissa of
        // 65538 (0x10002) gives the bytes 02 00 01 00, then zeros, and a length of 2. The mantissa
        // must fit in 128 bits, or the loop would run past the buffer.
        std::string mantissa(16, '\0');
        int length = 0;
        DecimalMantissa rest = value.isNaN ? 0 : value.mantissa;
        for (int word = 0; rest != 0; ++word, rest >>= 16) {
            mantissa[2 * word] = static_cast<char>(rest & 0xff);
            mantissa[2 * word + 1] = static_cast<char>((rest >> 8) & 0xff);
            length = word + 1;
        }
        // Widening to a signed 64-bit value first keeps a negative exponent intact: -2 travels as
        // 2^64 - 2 in the payload, and dictionaryOf casts it back to -2.
        field("NS.exponent", FieldType::Int,
              static_cast<std::uint64_t>(std::int64_t{value.isNaN ? 0 : value.exponent}));
        field("NS.length", FieldType::Int, static_cast<std::uint64_t>(length));
        // Not-a-number and zero both have length 0, so this flag is what tells them apart.
        field("NS.negative", FieldType::Bool, value.isNaN || value.isNegative);
        field("NS.compact", FieldType::Bool, true);
        field("NS.mantissa.bo", FieldType::Int, 1);
        field("NS.mantissa", FieldType::Bytes, blob(mantissa));
    } else if (ns::dynamicCast<Number>(object)) {
        plainValue(object);
        return true;
    } else if (auto* data = ns::dynamicCast<MutableData>(object)) {
        formOfClass(MutableData::classObject());
        field("NS.data", FieldType::Bytes, blob(data->view()));
    } else if (auto* data = ns::dynamicCast<Data>(object)) {
        // The builder gets a Data made from the bytes instead of the object itself, so a subclass
        // is written as plain data too.
        plainValue(Data::with(data->span()));
        return true;
    } else if (auto* array = ns::dynamicCast<Array>(object)) {
        formOfClass(ns::dynamicCast<MutableArray>(object) ? MutableArray::classObject()
                                                          : Array::classObject());
        // Holding the items keeps them alive even if writing them changes the array.
        const Array::Storage items = array->items();
        field("NS.objects", FieldType::UIDList, list(referencesTo(items)));
    } else if (auto* dictionary = ns::dynamicCast<Dictionary>(object)) {
        formOfClass(ns::dynamicCast<MutableDictionary>(object) ? MutableDictionary::classObject()
                                                               : Dictionary::classObject());
        // Both lists are copied out before anything is written, since encoding a key or value
        // could change the dictionary. Position i in one pairs with position i in the other: {a:
        // 1, b: 2} gives keys [a, b] and objects [1, 2].
        std::vector<Ref<Object>> keys, values;
        for (const auto& [key, value] : dictionary->entries()) {
            keys.push_back(key);
            values.push_back(value);
        }
        field("NS.keys", FieldType::UIDList, list(referencesTo(keys)));
        field("NS.objects", FieldType::UIDList, list(referencesTo(values)));
    } else if (auto* set = ns::dynamicCast<Set>(object)) {
        formOfClass(ns::dynamicCast<MutableSet>(object) ? MutableSet::classObject() : Set::classObject());
        // A copy, held for the same reason as an array's items.
        const std::vector<Ref<Object>> items = set->items();
        field("NS.objects", FieldType::UIDList, list(referencesTo(items)));
    } else if (ns::dynamicCast<Null>(object)) {
        formOfClass(Null::classObject());
    } else if (auto* date = ns::dynamicCast<Date>(object)) {
        // Calendar dates too are written as plain dates: the instant is what archives keep.
        formOfClass(Date::classObject());
        // The payload carries the double's bits, which dictionaryOf turns back; a numeric
        // conversion would cut 0.5 down to 0.
        field("NS.time", FieldType::Double,
              std::bit_cast<std::uint64_t>(date->timeIntervalSinceReferenceDate()));
    } else if (auto* value = ns::dynamicCast<Value>(object)) {
        // Checked before the class is referenced, so a value of another kind is turned down
        // without adding a class to the archive.
        if (!value->holdsPoint() && !value->holdsSize() && !value->holdsRect() && !value->holdsRange())
            return false;
        formOfClass(Value::classObject());
        if (value->holdsPoint()) {
            field("NS.special", FieldType::Int, SpecialPoint);
            // The point is written as text in an object of its own, and the field holds only a
            // reference to it. Sizes and rectangles work the same way.
            field("NS.pointval", FieldType::UID,
                  referenceFor(String::with(StringFromPoint(value->pointValue()))));
        } else if (value->holdsSize()) {
            field("NS.special", FieldType::Int, SpecialSize);
            field("NS.sizeval", FieldType::UID,
                  referenceFor(String::with(StringFromSize(value->sizeValue()))));
        } else if (value->holdsRect()) {
            field("NS.special", FieldType::Int, SpecialRect);
            field("NS.rectval", FieldType::UID,
                  referenceFor(String::with(StringFromRect(value->rectValue()))));
        } else {
            field("NS.special", FieldType::Int, SpecialRange);
            // A range takes two number objects instead of one string: location 3 and length 5
            // become two separate references.
            field("NS.rangeval.location", FieldType::UID,
                  referenceFor(Number::withUnsigned(value->rangeValue().location)));
            field("NS.rangeval.length", FieldType::UID,
                  referenceFor(Number::withUnsigned(value->rangeValue().length)));
        }
    } else {
        // False means no form was written and the entry for `reference` is still unset, so the
        // caller has to deal with the object another way.
        return false;
    }
    // Comes last because the dictionary is numbered after everything it refers to.
    setForm(reference, fields);
    return true;
}

} // namespace ns
