/*
 * Compares two texts with case folded and digit runs taken by value, and registers the same
 * comparison on strings as a selector.
 */
#include "String+NumericalComparison.h"

#include "QVKFoundation/KLTStringAdditions.h"

#include "foundation/runtime/Category.h"
#include "foundation/text/String.h"

ns::ComparisonResult QVCompareStringsNumerically(std::string_view a, std::string_view b) {
    std::string foldedA, foldedB;
    KLTAppendCaseFolded(foldedA, a);
    KLTAppendCaseFolded(foldedB, b);
    // Folding comes first, so "Track 9" and "TRACK 10" differ just in 9 against 10.
    return KLTCompareNumeric(foldedA, foldedB);
}

namespace {

ns::ComparisonResult numericalComparisonBySelector(const ns::String* receiver, const std::string& other) {
    return QVCompareStringsNumerically(receiver->string(), other);
}

} // namespace

NS_DEFINE_CATEGORY(QVRegisterStringNumericalComparison) {
    ns::Category<ns::String>().method("compareStringNumerically:", &numericalComparisonBySelector);
}
