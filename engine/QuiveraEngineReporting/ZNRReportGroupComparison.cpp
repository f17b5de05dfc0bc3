/*
 * Keeps one shared comparison object per name and uses a single ordering function for both sorting
 * and grouping: values are in the same group exactly when compareValues gives 0. Text is ordered
 * according to the object's kind; anything else goes to the general report ordering. Callers get
 * the objects through comparisonForName, which builds the list on first use.
 */
#include "QuiveraEngineReporting/ZNRReportGroupComparison.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "QuiveraEngine/ZNREngineConstants.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cctype>

NS_DEFINE_CLASS(ZNRReportGroupComparison)

const char* const ZNRReportGroupComparison::equalName = "Equal";
const char* const ZNRReportGroupComparison::equalIgnoringCaseName = "Equal Ignoring Case";
const char* const ZNRReportGroupComparison::logicallyEqualName = "Logically Equal";
const char* const ZNRReportGroupComparison::sameFirstLetterName = "Same First Letter";

void ZNRReportGroupComparison::describeClass(ns::ClassBuilder<ZNRReportGroupComparison>& b) {
    NS_METHODS(b, name);
    b.method("isValidForValueClassName:", &ZNRReportGroupComparison::isValidForValueClassName);
}

const std::vector<std::string>& ZNRReportGroupComparison::comparisonNames() {
    // The order must match the Kind enumeration, because comparisonForName turns an index in this
    // list into a kind. A new comparison needs its place in both.
    static const std::vector<std::string> names{equalName, equalIgnoringCaseName, logicallyEqualName,
                                                sameFirstLetterName};
    return names;
}

ZNRReportGroupComparison* ZNRReportGroupComparison::comparisonForName(std::string_view name) {
    // Built once and kept in a static list, so the returned pointers stay valid and callers need
    // not own them.
    static const std::vector<ns::Ref<ZNRReportGroupComparison>> comparisons = [] {
        std::vector<ns::Ref<ZNRReportGroupComparison>> made;
        auto& names = comparisonNames();
        for (std::size_t k = 0; k < names.size(); ++k) {
            auto comparison = ns::make<ZNRReportGroupComparison>();
            comparison->name_ = names[k];
            comparison->kind_ = static_cast<Kind>(k);
            made.push_back(comparison);
        }
        return made;
    }();
    // The match is exact, including case: "equal" finds nothing.
    for (auto& comparison : comparisons)
        if (comparison->name_ == name)
            return comparison.get();
    return nullptr;
}

bool ZNRReportGroupComparison::isValidForValueClassName(std::string_view valueClassName) const {
    if (name_ == equalName || valueClassName.empty())
        return true;
    return valueClassName == ZNRValueClassNameString;
}

namespace {

// Folds byte by byte. The unsigned char parameter matters, since tolower is undefined for negative
// values other than EOF.
std::string foldedCase(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

int comparisonSign(int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

} // namespace

int ZNRReportGroupComparison::compareValues(ns::Object* a, ns::Object* b) const {
    auto* textA = ns::dynamicCast<ns::String>(a);
    auto* textB = ns::dynamicCast<ns::String>(b);
    // One value that is not text is enough to send both to the general report ordering.
    if (!textA || !textB || kind_ == Kind::logicallyEqual)
        return ZNRReportCompareValues(a, b);
    const std::string& left = textA->string();
    const std::string& right = textB->string();
    // substr(0, 1) of an empty text is empty rather than an error, so empty texts form a group of
    // their own that sorts first. "Apple" and "avocado" both reduce to "a" and compare as 0.
    if (kind_ == Kind::sameFirstLetter)
        return comparisonSign(foldedCase(left.substr(0, 1)).compare(foldedCase(right.substr(0, 1))));
    // The report's text order first, so groups fall where sorting puts them;
    // then what tells apart text that order takes as equal.
    if (int order = ZNRBaseReportGroup::compareLogically(left, right))
        return order;
    // Reached only when the logical order sees a tie. "Ab" and "ab" then give 0 here but -1 under
    // Equal, while "x007" and "x7" differ under both, as "0" comes before "7".
    if (kind_ == Kind::equalIgnoringCase)
        return comparisonSign(foldedCase(left).compare(foldedCase(right)));
    return comparisonSign(left.compare(right));
}
