// The platform's archive forms of the foundation's value classes. Strings,
// numbers and immutable data are plain property-list values; everything else
// is a dictionary under the platform's class name with its "NS." keys.
#include "foundation/values/Array.h"
#include "foundation/values/Data.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Dictionary.h"
#include "foundation/archives/KeyedArchiveFormat.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"
#include "foundation/text/String.h"
#include "foundation/values/Value.h"

namespace ns {

using namespace keyedarchive;

Ref<Object> KeyedArchiver::referenceObject(Object* object) { return make<KeyedArchiveUID>(referenceFor(object)); }

Ref<Array> KeyedArchiver::referenceArray(const std::vector<Ref<Object>>& objects) {
    Array::Storage references;
    references.reserve(objects.size());
    for (const auto& object : objects) references.push_back(referenceObject(object));
    return make<Array>(std::move(references));
}

namespace {

// Value classes write under the foundation class they belong to, never a
// subclass's name, because only those names have a known form.
Ref<MutableDictionary> formOfClass(Object* classReference) {
    auto form = make<MutableDictionary>();
    form->setObjectForKey(classReference, ClassKey);
    return form;
}

enum ValueSpecial { SpecialPoint = 1, SpecialSize = 2, SpecialRect = 3, SpecialRange = 4 };

// The platform's decimal layout: up to eight 16-bit mantissa words, least
// significant first, in 16 little-endian bytes; not-a-number is a negative
// value with no words.
Ref<Object> decimalForm(const Decimal& value, Ref<Object> classReference) {
    auto form = formOfClass(classReference);
    std::vector<std::uint8_t> mantissa(16, 0);
    int length = 0;
    DecimalMantissa rest = value.isNaN ? 0 : value.mantissa;
    for (int word = 0; rest != 0; ++word, rest >>= 16) {
        mantissa[2 * word] = static_cast<std::uint8_t>(rest & 0xff);
        mantissa[2 * word + 1] = static_cast<std::uint8_t>((rest >> 8) & 0xff);
        length = word + 1;
    }
    form->setObjectForKey(Number::withInt(value.isNaN ? 0 : value.exponent), "NS.exponent");
    form->setObjectForKey(Number::withInt(length), "NS.length");
    form->setObjectForKey(Number::withBool(value.isNaN || value.isNegative), "NS.negative");
    form->setObjectForKey(Number::withBool(true), "NS.compact");
    form->setObjectForKey(Number::withInt(1), "NS.mantissa.bo");
    form->setObjectForKey(make<Data>(std::move(mantissa)), "NS.mantissa");
    return form;
}

} // namespace

Ref<Object> KeyedArchiver::encodedValueForm(Object* object) {
    auto classReference = [this](Class* cls) { return make<KeyedArchiveUID>(referenceForClass(cls)); };
    if (auto* string = ns::dynamicCast<MutableString>(object)) {
        auto form = formOfClass(classReference(MutableString::classObject()));
        form->setObjectForKey(String::with(string->string()), "NS.string");
        return form;
    }
    if (auto* string = ns::dynamicCast<String>(object)) return String::with(string->string());
    if (auto* decimal = ns::dynamicCast<DecimalNumber>(object)) return decimalForm(decimal->decimalValue(), classReference(DecimalNumber::classObject()));
    if (ns::dynamicCast<Number>(object)) return object;
    if (auto* data = ns::dynamicCast<MutableData>(object)) {
        auto form = formOfClass(classReference(MutableData::classObject()));
        form->setObjectForKey(Data::with(data->span()), "NS.data");
        return form;
    }
    if (auto* data = ns::dynamicCast<Data>(object)) return Data::with(data->span());
    if (auto* array = ns::dynamicCast<Array>(object)) {
        Class* cls = ns::dynamicCast<MutableArray>(object) ? MutableArray::classObject() : Array::classObject();
        auto form = formOfClass(classReference(cls));
        // Holding the items keeps them alive even if writing them changes the array.
        const Array::Storage items = array->items();
        form->setObjectForKey(referenceArray(items), "NS.objects");
        return form;
    }
    if (auto* dictionary = ns::dynamicCast<Dictionary>(object)) {
        Class* cls = ns::dynamicCast<MutableDictionary>(object) ? MutableDictionary::classObject() : Dictionary::classObject();
        auto form = formOfClass(classReference(cls));
        std::vector<Ref<Object>> keys, values;
        for (const auto& [key, value] : dictionary->entries()) {
            keys.push_back(key);
            values.push_back(value);
        }
        form->setObjectForKey(referenceArray(keys), "NS.keys");
        form->setObjectForKey(referenceArray(values), "NS.objects");
        return form;
    }
    if (auto* set = ns::dynamicCast<Set>(object)) {
        Class* cls = ns::dynamicCast<MutableSet>(object) ? MutableSet::classObject() : Set::classObject();
        auto form = formOfClass(classReference(cls));
        const std::vector<Ref<Object>> items = set->items();
        form->setObjectForKey(referenceArray(items), "NS.objects");
        return form;
    }
    if (ns::dynamicCast<Null>(object)) return formOfClass(classReference(Null::classObject()));
    // Calendar dates too are written as plain dates: the instant is what archives keep.
    if (auto* date = ns::dynamicCast<Date>(object)) {
        auto form = formOfClass(classReference(Date::classObject()));
        form->setObjectForKey(Number::withDouble(date->timeIntervalSinceReferenceDate()), "NS.time");
        return form;
    }
    if (auto* value = ns::dynamicCast<Value>(object)) {
        auto form = formOfClass(classReference(Value::classObject()));
        if (value->holdsPoint()) {
            form->setObjectForKey(Number::withInt(SpecialPoint), "NS.special");
            form->setObjectForKey(referenceObject(String::with(StringFromPoint(value->pointValue()))), "NS.pointval");
        } else if (value->holdsSize()) {
            form->setObjectForKey(Number::withInt(SpecialSize), "NS.special");
            form->setObjectForKey(referenceObject(String::with(StringFromSize(value->sizeValue()))), "NS.sizeval");
        } else if (value->holdsRect()) {
            form->setObjectForKey(Number::withInt(SpecialRect), "NS.special");
            form->setObjectForKey(referenceObject(String::with(StringFromRect(value->rectValue()))), "NS.rectval");
        } else if (value->holdsRange()) {
            form->setObjectForKey(Number::withInt(SpecialRange), "NS.special");
            form->setObjectForKey(referenceObject(Number::withUnsigned(value->rangeValue().location)), "NS.rangeval.location");
            form->setObjectForKey(referenceObject(Number::withUnsigned(value->rangeValue().length)), "NS.rangeval.length");
        } else {
            return nullptr;
        }
        return form;
    }
    return nullptr;
}

} // namespace ns
