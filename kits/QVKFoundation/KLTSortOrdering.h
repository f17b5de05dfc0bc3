#pragma once
// Sorting by several keys: each ordering names a key, the comparison that
// orders two values of it and a direction; later orderings break the ties of
// earlier ones.
#include "foundation/values/Array.h"
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"
#include "foundation/text/String.h"

#include <string>
#include <string_view>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTSortOrdering : public ns::Object {
    NS_OBJECT(KLTSortOrdering, ns::Object)
    static void describeClass(ns::ClassBuilder<KLTSortOrdering>& b);

    static ns::Ref<KLTSortOrdering> sortOrderingWithKey(std::string key, ns::SEL selector, bool ascending = true) {
        return ns::make<KLTSortOrdering>(std::move(key), selector, ascending);
    }

    // The orders a user picks by name ("ASC", "DESC", "ASC, IGNORE CASE",
    // "DESC, IGNORE CASE"), their comparison selectors (compareAscending:,
    // compareDescending:, compareCaseInsensitiveAscending:,
    // compareCaseInsensitiveDescending:), and back; a name of no order
    // answers the null selector.
    static ns::Ref<ns::Array> SQLStringValues();
    static ns::SEL selectorForKey(const std::string& name);
    // The name of this ordering's selector; the selector's own name when it is none of them.
    std::string SQLString() const;

    const std::string& key() const { return key_; }
    ns::SEL selector() const { return selector_; }
    bool ascending() const { return ascending_; }

    // The order of two objects by this ordering's key, direction applied.
    ns::ComparisonResult compareObjects(ns::Object* a, ns::Object* b) const;
    std::string description() const override;

protected:
    static ns::Ref<KLTSortOrdering> sortOrderingBySelector(const std::string& key, ns::SEL selector);
    KLTSortOrdering() = default;
    KLTSortOrdering(std::string key, ns::SEL selector, bool ascending)
        : key_(std::move(key)), selector_(selector), ascending_(ascending) {}

private:
    std::string key_;
    ns::SEL selector_ = "compare:";
    bool ascending_ = true;
};

// Compares two values with a comparison selector: strings, numbers and dates
// by their typed comparisons ("caseInsensitiveCompare:" and the
// case-insensitive orders fold case for strings; the descending orders turn
// the result round), other objects by the method of that selector. Nil and
// null sort before every value.
NS_EXPORT ns::ComparisonResult KLTCompareValues(ns::Object* a, ns::Object* b, ns::SEL selector);

// Sorts in place, stably, by the orderings in turn; `orderings` holds
// KLTSortOrdering objects (others are ignored). Also answered by mutable
// arrays as "sortUsingSortOrderings:".
NS_EXPORT void KLTSortUsingSortOrderings(ns::MutableArray* array, const ns::Array* orderings);
