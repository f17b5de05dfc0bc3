/*
 * Implements ordered collections of object references, one fixed and one mutable, with searching,
 * sorting, comparison and key-value access. Null is refused where objects enter, which lets the
 * other methods call their elements without checking. Index checks are shared through
 * objectAtIndex, which raises a range exception. Key paths that begin with "@" are aggregate
 * operators: the operand values are gathered first, then added as decimals or compared pair by
 * pair.
 */
#include "foundation/values/Array.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/CollectionEquality.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Description.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(Array, "NSArray")
NS_DEFINE_CLASS_NAMED(MutableArray, "NSMutableArray")

Array::Array(Storage items) : items_(std::move(items)) {
    // Establishes the rule that no element is null. Code that may have no value for a place, such
    // as valueForKey, has to put a Null object there.
    for (const auto& item : items_)
        if (!item) raise(NSInvalidArgumentException, "*** -[NSArray initWithObjects:count:]: attempt to insert nil object");
}

std::size_t Array::notFoundIndex() { return NotFound; }

Object* Array::objectAtIndex(std::size_t index) const {
    if (index >= items_.size()) {
        // The empty array has its own message because size() - 1 would wrap around to a huge
        // number.
        if (items_.empty()) raise(NSRangeException, "*** -[NSArray objectAtIndex:]: index %lu beyond bounds for empty array", index);
        raise(NSRangeException, "*** -[NSArray objectAtIndex:]: index %lu beyond bounds [0 .. %lu]", index,
              items_.size() - 1);
    }
    return items_[index].get();
}

// Returns the first match. The pointer test comes first and spares a call to isEqual when the very
// same object is stored.
std::size_t Array::indexOfObject(const Object* object) const {
    if (!object) return NotFound;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == object || items_[i]->isEqual(object)) return i;
    return NotFound;
}

// Compares addresses alone, so an equal but distinct object is not found. Null gives NotFound, as
// no element is null.
std::size_t Array::indexOfObjectIdenticalTo(const Object* object) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == object) return i;
    return NotFound;
}

Ref<Array> Array::sortedArrayUsingComparator(const Comparator& comparator) const {
    Storage sorted = items_;
    // Ascending means that a goes before b. Elements the comparator calls equal keep their order
    // because the sort is stable, and this array stays as it was since the sort runs on a copy of
    // the list.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Ref<Object>& a, const Ref<Object>& b) {
        return comparator(a.get(), b.get()) == ComparisonResult::Ascending;
    });
    return make<Array>(std::move(sorted));
}

std::string Array::componentsJoinedByString(std::string_view separator) const {
    std::string out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += separator;
        out += items_[i]->description();
    }
    return out;
}

bool Array::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* a = ns::dynamicCast<const Array>(other);
    // The type and size tests settle many cases before elements are visited. In the walk below,
    // identical pointers skip isEqual and the first differing pair ends the comparison.
    if (!a || a->items_.size() != items_.size()) return false;
    return compareCollectionsOnce(this, a, [&] {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] != a->items_[i] && !items_[i]->isEqual(a->items_[i].get())) return false;
        return true;
    });
}

std::string Array::description() const { return describeIndented(this, 0); }

Ref<Array> Array::withStrings(const std::vector<std::string>& strings) {
    Storage items;
    items.reserve(strings.size());
    for (const std::string& string : strings) items.push_back(String::with(string));
    return make<Array>(std::move(items));
}

// Elements that are not strings are left out, so the result can be shorter than the array and its
// indexes need not match. A null array gives an empty list.
std::vector<std::string> stringsOf(const Array* array) {
    std::vector<std::string> strings;
    if (array)
        for (const Ref<Object>& item : *array)
            if (const std::string* text = item->textIfString()) strings.push_back(*text);
    return strings;
}

// No duplicate is made: the caller gets this same object, which works because its contents do not
// change. The const_cast is needed as the returned Ref is not const.
Ref<Object> Array::copy() const { return const_cast<Array*>(this); }
// Copies the list of references and not the elements, so both arrays share the same objects.
Ref<Object> Array::mutableCopy() const { return make<MutableArray>(items_); }

// Gives one result per element, in the same order. A missing value becomes Null, which keeps the
// indexes aligned and the constructor from raising.
Ref<Object> Array::valueForKey(std::string_view key) {
    if (key.starts_with("@")) return valueForKeyPath(key);
    Storage values;
    values.reserve(items_.size());
    for (const auto& item : items_) {
        Ref<Object> v = item->valueForKey(key);
        values.push_back(v ? v : Ref<Object>(Null::null()));
    }
    return make<Array>(std::move(values));
}

void Array::setValueForKey(Object* value, std::string_view key) {
    for (const auto& item : items_) item->setValueForKey(value, key);
}

namespace {

// The values an operator works on: the elements, or the elements' values for the rest of the path.
Array::Storage operands(Array* array, std::string_view rest) {
    Array::Storage values;
    for (const auto& item : array->items()) {
        Ref<Object> v = rest.empty() ? Ref<Object>(item) : item->valueForKeyPath(rest);
        // Missing and Null values are dropped here, so they also stay out of the divisor of an
        // average: 2, Null and 4 average to 3.
        if (v && !ns::dynamicCast<Null>(v.get())) values.push_back(v);
    }
    return values;
}

// Sums and averages are decimal, as the platform's are: 0.1 + 0.2 is 0.3.
Ref<DecimalNumber> decimalOperand(Object* o) {
    if (auto* n = ns::dynamicCast<Number>(o)) return DecimalNumber::decimalNumberWithDecimal(DecimalFromNumber(*n));
    if (auto* s = ns::dynamicCast<String>(o)) {
        Ref<DecimalNumber> value = DecimalNumber::decimalNumberWithString(s->string());
        // Text that yields no decimal number counts as zero, whereas an object that is neither a
        // number nor a string raises.
        return value ? value : Ref<DecimalNumber>(DecimalNumber::zero());
    }
    raise(NSInvalidArgumentException, "cannot add %@ to a sum of numbers", o);
}

// Both values must be of the same kind: two numbers, two strings or two dates. A mixed pair
// raises.
ComparisonResult compareValues(Object* a, Object* b) {
    auto* na = ns::dynamicCast<Number>(a);
    auto* nb = ns::dynamicCast<Number>(b);
    if (na && nb) return na->compare(nb);
    auto* sa = ns::dynamicCast<String>(a);
    auto* sb = ns::dynamicCast<String>(b);
    if (sa && sb) return sa->compare(sb->string());
    auto* da = ns::dynamicCast<Date>(a);
    auto* db = ns::dynamicCast<Date>(b);
    if (da && db) return da->compare(db);
    raise(NSInvalidArgumentException, "cannot compare %@ with %@", a, b);
}

} // namespace

Ref<Object> Array::valueForKeyPath(std::string_view keyPath) {
    if (!keyPath.starts_with("@")) return Object::valueForKeyPath(keyPath);
    // Splits at the first dot, so "@sum.price.net" gives the operator "@sum" and the rest
    // "price.net". Without a dot, the whole path is the operator and the rest is empty, which
    // makes the elements themselves the operands.
    auto dot = keyPath.find('.');
    std::string_view op = keyPath.substr(0, dot);
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : keyPath.substr(dot + 1);
    // Answered before the operands are gathered, so Null elements count too and anything after the
    // dot is ignored.
    if (op == "@count") return Number::withInt(static_cast<std::int64_t>(count()));
    Storage values = operands(this, rest);
    if (op == "@sum" || op == "@avg") {
        Ref<DecimalNumber> sum = DecimalNumber::zero();
        for (const auto& v : values) sum = sum->decimalNumberByAdding(decimalOperand(v).get());
        if (op == "@avg") {
            // An average of nothing is null, which also avoids dividing by zero; a sum of nothing
            // is zero.
            if (values.empty()) return nullptr;
            return sum->decimalNumberByDividingBy(DecimalNumber::withUnsigned(values.size()).get());
        }
        return sum;
    }
    if (op == "@min" || op == "@max") {
        // Stays null when there are no operands. Replacement needs a strictly smaller or larger
        // value, so the earliest of equal values wins.
        Ref<Object> best;
        for (const auto& v : values) {
            if (!best) {
                best = v;
                continue;
            }
            ComparisonResult c = compareValues(v, best);
            if ((op == "@min" && c == ComparisonResult::Ascending) || (op == "@max" && c == ComparisonResult::Descending))
                best = v;
        }
        return best;
    }
    return valueForUndefinedKey(op);
}

void MutableArray::addObject(Object* object) { insertObject(object, items_.size()); }

void MutableArray::insertObject(Object* object, std::size_t index) {
    if (!object) raise(NSInvalidArgumentException, "*** -[NSMutableArray insertObject:atIndex:]: object cannot be nil");
    // An index equal to the size is allowed and appends, which is what addObject relies on.
    if (index > items_.size())
        raise(NSRangeException, "*** -[NSMutableArray insertObject:atIndex:]: index %lu beyond bounds [0 .. %lu]", index,
              items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), Ref<Object>(object));
}

void MutableArray::replaceObjectAtIndex(std::size_t index, Object* object) {
    if (!object) raise(NSInvalidArgumentException, "*** -[NSMutableArray replaceObjectAtIndex:withObject:]: object cannot be nil");
    // Called for its bounds check alone; the result is dropped. Without it, a bad index would
    // reach the unchecked access below.
    objectAtIndex(index);
    items_[index] = object;
}

void MutableArray::removeObjectAtIndex(std::size_t index) {
    objectAtIndex(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MutableArray::removeObject(const Object* object) {
    // Removes all matches, whether identical or equal. The null test keeps isEqual from being
    // called with a null argument.
    std::erase_if(items_, [&](const Ref<Object>& item) { return item.get() == object || (object && item->isEqual(object)); });
}

void MutableArray::removeObjectIdenticalTo(const Object* object) {
    std::erase_if(items_, [&](const Ref<Object>& item) { return item.get() == object; });
}

void MutableArray::removeLastObject() {
    // Popping from an empty vector is undefined, so this case has to raise first.
    if (items_.empty()) raise(NSRangeException, "*** -[NSMutableArray removeLastObject]: empty array");
    items_.pop_back();
}

void MutableArray::addObjectsFromArray(const Array* other) {
    if (other) items_.insert(items_.end(), other->items().begin(), other->items().end());
}

void MutableArray::setArray(const Array* other) {
    // The new contents are copied before the old ones are touched, so an array can be set to
    // itself. After the swap, the old references are released as the local goes out of scope, when
    // the new contents are already in place. A null argument empties the array.
    Storage copy = other ? other->items() : Storage();
    items_.swap(copy);
}

void MutableArray::exchangeObjectAtIndex(std::size_t a, std::size_t b) {
    // Both indexes are checked before anything moves, so a bad one leaves the array unchanged.
    objectAtIndex(a);
    objectAtIndex(b);
    std::swap(items_[a], items_[b]);
}

void MutableArray::sortUsingComparator(const Comparator& comparator) {
    // Sorts in place with the same ordering rule as sortedArrayUsingComparator, and equal elements
    // again keep their order.
    std::stable_sort(items_.begin(), items_.end(), [&](const Ref<Object>& a, const Ref<Object>& b) {
        return comparator(a.get(), b.get()) == ComparisonResult::Ascending;
    });
}

} // namespace ns
