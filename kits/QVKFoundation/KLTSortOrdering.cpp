/*
 * Orders objects by the value at a key path, and sorts mutable arrays by a list of such orderings.
 * A small table ties each SQL order name to a comparison selector, with its direction and case
 * folding. An ordering fetches both values, has the shared value comparison rank them, and then
 * applies its own direction. The array sort asks the orderings in turn until one tells the two
 * elements apart.
 */
#include "QVKFoundation/KLTSortOrdering.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Date.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <vector>

NS_DEFINE_CLASS(KLTSortOrdering)

void KLTSortOrdering::describeClass(ns::ClassBuilder<KLTSortOrdering>& b) {
    NS_METHODS(b, key, selector, ascending, SQLStringValues, selectorForKey, SQLString);
    b.classMethod("sortOrderingWithKey:selector:", &sortOrderingBySelector);
}

namespace {

// One row ties an SQL phrase to its selector; the two flags tell the value comparison how to carry
// it out without sending that selector.
struct NamedOrder {
    const char* name;
    const char* selector;
    bool descending;
    bool foldsCase;
};
// The row order is also the order in which the SQL names are listed.
constexpr NamedOrder namedOrders[] = {
    {"ASC", "compareAscending:", false, false},
    {"DESC", "compareDescending:", true, false},
    {"ASC, IGNORE CASE", "compareCaseInsensitiveAscending:", false, true},
    {"DESC, IGNORE CASE", "compareCaseInsensitiveDescending:", true, true},
};

// Nil means a selector outside the table, which callers then treat as an ordinary comparison
// method.
const NamedOrder* namedOrderOfSelector(ns::SEL selector) {
    for (const NamedOrder& order : namedOrders)
        if (selector == ns::SEL(order.selector)) return &order;
    return nullptr;
}

} // namespace

ns::Ref<KLTSortOrdering> KLTSortOrdering::sortOrderingBySelector(const std::string& key, ns::SEL selector) {
    return sortOrderingWithKey(key, selector);
}

ns::Ref<ns::Array> KLTSortOrdering::SQLStringValues() {
    std::vector<std::string> names;
    for (const NamedOrder& order : namedOrders) names.emplace_back(order.name);
    return ns::Array::withStrings(names);
}

ns::SEL KLTSortOrdering::selectorForKey(const std::string& name) {
    for (const NamedOrder& order : namedOrders)
        if (name == order.name) return ns::SEL(order.selector);
    // An unknown name gives an empty selector. The match is exact, so "asc" is not found.
    return {};
}

std::string KLTSortOrdering::SQLString() const {
    const NamedOrder* order = namedOrderOfSelector(selector_);
    // A selector without an SQL name is shown by its own name.
    return order ? order->name : selector_.name();
}

ns::ComparisonResult KLTSortOrdering::compareObjects(ns::Object* a, ns::Object* b) const {
    // A nil object counts as having a nil value, so it is ranked with the missing values.
    ns::Ref<ns::Object> left = a ? a->valueForKeyPath(key_) : nullptr;
    ns::Ref<ns::Object> right = b ? b->valueForKeyPath(key_) : nullptr;
    ns::ComparisonResult result = KLTCompareValues(left.get(), right.get(), selector_);
    // The ordering's own direction is applied after the value comparison, so it also reverses
    // where missing values go.
    if (ascending_ || result == ns::ComparisonResult::Same) return result;
    return result == ns::ComparisonResult::Ascending ? ns::ComparisonResult::Descending
                                                     : ns::ComparisonResult::Ascending;
}

std::string KLTSortOrdering::description() const {
    return ns::format("(%@, %@, %@)", key_, selector_.name(), ascending_ ? "ascending" : "descending");
}

// Missing values are settled first, then the table's selectors, then strings, numbers and dates by
// their own comparisons, and last a real send of the selector. The result is for ascending order
// unless the selector itself is a descending one.
ns::ComparisonResult KLTCompareValues(ns::Object* a, ns::Object* b, ns::SEL selector) {
    // A null object and nil are treated alike from here on.
    a = ns::nilIfNull(a);
    b = ns::nilIfNull(b);
    if (!a || !b) {
        if (a == b) return ns::ComparisonResult::Same;
        // A missing value ranks below a present one. This comes before the table's direction is
        // read, so "compareDescending:" still puts missing values first.
        return a ? ns::ComparisonResult::Descending : ns::ComparisonResult::Ascending;
    }
    if (const NamedOrder* order = namedOrderOfSelector(selector)) {
        // Recurses once at most, since neither plain selector is in the table. For "DESC, IGNORE
        // CASE", "b" against "A" compares as descending with case folded and is turned to
        // ascending, so "b" comes first.
        ns::ComparisonResult result =
            KLTCompareValues(a, b, order->foldsCase ? ns::SEL("caseInsensitiveCompare:") : ns::SEL("compare:"));
        if (!order->descending || result == ns::ComparisonResult::Same) return result;
        return result == ns::ComparisonResult::Ascending ? ns::ComparisonResult::Descending
                                                         : ns::ComparisonResult::Ascending;
    }
    static const ns::SEL caseInsensitive("caseInsensitiveCompare:");
    auto* leftString = ns::dynamicCast<ns::String>(a);
    auto* rightString = ns::dynamicCast<ns::String>(b);
    if (leftString && rightString) {
        // Two strings get one of these two comparisons; any other selector is taken as the plain
        // one.
        return selector == caseInsensitive ? leftString->caseInsensitiveCompare(rightString->string())
                                           : leftString->compare(rightString->string());
    }
    auto* leftNumber = ns::dynamicCast<ns::Number>(a);
    auto* rightNumber = ns::dynamicCast<ns::Number>(b);
    // For two numbers or two dates the selector no longer matters.
    if (leftNumber && rightNumber) return leftNumber->compare(rightNumber);
    auto* leftDate = ns::dynamicCast<ns::Date>(a);
    auto* rightDate = ns::dynamicCast<ns::Date>(b);
    if (leftDate && rightDate) return leftDate->compare(rightDate);
    // Reached by mixed or other types, where the left value must answer the selector itself.
    if (!a->respondsToSelector(selector)) a->doesNotRecognizeSelector(selector);
    // Only the sign of the answer counts, so -5 means ascending just as -1 does.
    long long order = ns::fromObject<long long>(a->performSelector(selector, b).get());
    return order < 0 ? ns::ComparisonResult::Ascending
                     : order > 0 ? ns::ComparisonResult::Descending : ns::ComparisonResult::Same;
}

void KLTSortUsingSortOrderings(ns::MutableArray* array, const ns::Array* orderings) {
    if (!array || !orderings) return;
    std::vector<KLTSortOrdering*> list;
    // Items that are not sort orderings are skipped. The list holds bare pointers, so the
    // orderings array must keep its items until the sort is done.
    for (const auto& item : *orderings)
        if (auto* ordering = ns::dynamicCast<KLTSortOrdering>(item.get())) list.push_back(ordering);
    // With no usable ordering the array keeps its present order.
    if (list.empty()) return;
    array->sortUsingComparator([&list](ns::Object* a, ns::Object* b) {
        for (KLTSortOrdering* ordering : list) {
            // A later ordering only breaks ties: with name then age, ages are compared just for
            // equal names.
            ns::ComparisonResult result = ordering->compareObjects(a, b);
            if (result != ns::ComparisonResult::Same) return result;
        }
        return ns::ComparisonResult::Same;
    });
}

// Adds "sortUsingSortOrderings:" to the platform's mutable arrays.
NS_DEFINE_CATEGORY(KLTRegisterSortOrderingAdditions) {
    ns::Category<ns::MutableArray>().method("sortUsingSortOrderings:", &KLTSortUsingSortOrderings);
}
