#pragma once
// How a break decides that two records belong to the same group. Each
// comparison is also an order, so that sorting by it brings the records of
// one group together: "Equal" (the default) keeps text apart that differs in
// any character, "Equal Ignoring Case" folds case, "Logically Equal" compares
// text as reports sort it (case folded, runs of digits by value: "x007" is
// "x7"), and "Same First Letter" groups text by its first letter, case folded.
// Values other than text compare as reports sort them; two missing values
// are one group, a missing value and a value are not.
#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupComparison : public ns::Object {
    NS_OBJECT(ZNRReportGroupComparison, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupComparison>& b);

    static const char* const equalName;
    static const char* const equalIgnoringCaseName;
    static const char* const logicallyEqualName;
    static const char* const sameFirstLetterName;

    static const std::vector<std::string>& comparisonNames();
    // Nil for a name of no comparison.
    static ZNRReportGroupComparison* comparisonForName(std::string_view name);

    const std::string& name() const { return name_; }
    // Whether it means anything for values of the merge-token value class
    // (ZNRValueClassName...): the text comparisons only for text; an empty
    // (unknown) value class allows every comparison.
    bool isValidForValueClassName(std::string_view valueClassName) const;
    // Orders two values so that values of one group are neighbours: negative,
    // 0 (same group) or positive.
    int compareValues(ns::Object* a, ns::Object* b) const;
    bool isSameGroup(ns::Object* a, ns::Object* b) const { return compareValues(a, b) == 0; }

protected:
    ZNRReportGroupComparison() = default;

private:
    enum class Kind { equal, equalIgnoringCase, logicallyEqual, sameFirstLetter };

    std::string name_;
    Kind kind_ = Kind::equal;
};
