/*
 * Decides whether a condition holds for a page set by comparing a token's value with another
 * token's or with a constant. The comparison is kept as a selector, but compareValues branches on
 * its name, so the factories and the decoder admit only the listed names. isSatisfiedInPageSet
 * gathers each side both as an object and as text, because compareValues tries numbers first, then
 * dates, and falls back on the text.
 */
#include "QuiveraEngine/graphics/ZNRPrintingCondition.h"

#include "QuiveraEngine/tokens/ZNRMergePageSet.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "foundation/archives/Coder.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/Date.h"
#include "foundation/values/Null.h"

#include <algorithm>
#include <regex>

NS_DEFINE_CLASS(ZNRPrintingCondition)

void ZNRPrintingCondition::describeClass(ns::ClassBuilder<ZNRPrintingCondition>& b) {
    // Panes keep comparisons by name and look them up with SEL::existing,
    // which finds only selectors already made.
    for (const std::string& name : comparisonSelectorNames()) (void)ns::SEL(name);
    NS_METHODS(b, leftToken, rightToken, constant, comparisonSelector)
        .classMethod("printingConditionWithLeftToken:rightToken:comparisonSelector:",
                     &ZNRPrintingCondition::printingConditionWithLeftTokenRightToken)
        .classMethod("printingConditionWithLeftToken:constant:comparisonSelector:",
                     &ZNRPrintingCondition::printingConditionWithLeftTokenConstant);
}

const std::vector<std::string>& ZNRPrintingCondition::comparisonSelectorNames() {
    // Built once, on first use. The factories, the decoder and describeClass all draw on this
    // list, so a name added here also needs its own branch in compareValues; without one it would
    // be treated as the final greater-or-equal case.
    static const std::vector<std::string> names = {"isEqualTo:",    "isNotEqualTo:",          "isLessThan:",
                                                   "isLessThanOrEqualTo:", "isGreaterThan:", "isGreaterThanOrEqualTo:",
                                                   "doesContain:"};
    return names;
}

namespace {
bool isComparison(ns::SEL comparison) {
    const auto& names = ZNRPrintingCondition::comparisonSelectorNames();
    // Null is ruled out before the name is read.
    return !comparison.isNull() && std::find(names.begin(), names.end(), comparison.name()) != names.end();
}

void checkComparison(ns::SEL comparison) {
    if (!isComparison(comparison))
        ns::raise(ns::NSInvalidArgumentException, "ZNRPrintingCondition: %@ is no comparison",
                  comparison.isNull() ? std::string("nil") : comparison.name());
}

// A number, or text that is wholly one ("12", " -1.5e3 "), as a number.
ns::Ref<ns::Number> numberOf(ns::Object* value) {
    if (auto* number = ns::dynamicCast<ns::Number>(value)) return ns::Ref<ns::Number>(number);
    auto* text = ns::dynamicCast<ns::String>(value);
    // The whole text has to match, so "12 pages" and an empty string are not numbers, while "1."
    // and ".5" are. The expression is static because compiling it is costly and this runs for both
    // sides of a comparison.
    static const std::regex wholeNumber(R"(\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*)");
    if (!text || !std::regex_match(text->string(), wholeNumber)) return nullptr;
    return ns::DecimalNumber::decimalNumberWithString(text->string());
}

int sign(ns::ComparisonResult result) { return static_cast<int>(result); }
} // namespace

ns::Ref<ZNRPrintingCondition> ZNRPrintingCondition::printingConditionWithLeftTokenRightToken(ZNRMergeToken* left,
                                                                                           ZNRMergeToken* right,
                                                                                           ns::SEL comparison) {
    // Checked before anything is made, so a bad comparison leaves no half-built condition behind.
    checkComparison(comparison);
    auto condition = ns::make<ZNRPrintingCondition>();
    // The constant stays null here; isSatisfiedInPageSet uses the constant only when there is no
    // right token.
    condition->left_ = left;
    condition->right_ = right;
    condition->comparison_ = comparison;
    return condition;
}

ns::Ref<ZNRPrintingCondition> ZNRPrintingCondition::printingConditionWithLeftTokenConstant(ZNRMergeToken* left,
                                                                                         ns::Object* constant,
                                                                                         ns::SEL comparison) {
    checkComparison(comparison);
    auto condition = ns::make<ZNRPrintingCondition>();
    condition->left_ = left;
    // A null object is turned into a null pointer, so that an absent constant has a single form.
    condition->constant_ = ns::nilIfNull(constant);
    condition->comparison_ = comparison;
    return condition;
}

bool ZNRPrintingCondition::compareValues(ns::Object* left, const std::string& leftText, ns::Object* right,
                                         const std::string& rightText, ns::SEL comparison) {
    const std::string& name = comparison.name();
    // Containment looks at the texts alone, whatever the values are, and is case-sensitive. An
    // empty right text is contained in every left text.
    if (name == "doesContain:") return leftText.find(rightText) != std::string::npos;
    int order;
    auto leftNumber = numberOf(left), rightNumber = numberOf(right);
    auto* leftDate = ns::dynamicCast<ns::Date>(left);
    auto* rightDate = ns::dynamicCast<ns::Date>(right);
    // Both sides must be of the same kind to be compared as such; a number against a date, or
    // against text that is not a number, is compared as text. So "10" is greater than "9" as
    // numbers, but "10" is less than "9a", because '1' sorts before '9'. Text is ordered by
    // character code, which puts "Zebra" before "apple".
    if (leftNumber && rightNumber)
        order = sign(leftNumber->compare(rightNumber.get()));
    else if (leftDate && rightDate)
        order = sign(leftDate->compare(rightDate));
    else
        order = leftText < rightText ? -1 : leftText > rightText ? 1 : 0;
    if (name == "isEqualTo:") return order == 0;
    if (name == "isNotEqualTo:") return order != 0;
    if (name == "isLessThan:") return order < 0;
    if (name == "isLessThanOrEqualTo:") return order <= 0;
    if (name == "isGreaterThan:") return order > 0;
    // Of the listed names only "isGreaterThanOrEqualTo:" is left at this point.
    return order >= 0;
}

bool ZNRPrintingCondition::isSatisfiedInPageSet(const ZNRMergePageSet& pageSet) const {
    auto left = ns::Ref<ns::Object>(ns::nilIfNull(pageSet.valueForMergeToken(left_.get()).get()));
    // A missing token or value gives an empty text. Two tokens that both lack a value therefore
    // compare as equal, and a missing left value is less than any right side with text in it.
    const std::string leftText = left_ && left ? left_->stringForValue(left.get()) : std::string();
    ns::Ref<ns::Object> right;
    std::string rightText;
    if (right_) {
        right = ns::nilIfNull(pageSet.valueForMergeToken(right_.get()).get());
        // Each token turns its own value into text, so the text comparison sees both sides as
        // their tokens write them.
        if (right) rightText = right_->stringForValue(right.get());
    } else {
        right = constant_;
        rightText = ns::fromObject<std::string>(constant_.get());
    }
    return compareValues(left.get(), leftText, right.get(), rightText, comparison_);
}

bool ZNRPrintingCondition::isEqual(const ns::Object* other) const {
    auto* condition = ns::dynamicCast<const ZNRPrintingCondition>(other);
    // Two absent parts count as the same; an absent part never equals a present one.
    auto same = [](const ns::Object* a, const ns::Object* b) { return a == b || (a && a->isEqual(b)); };
    return condition && condition->comparison_ == comparison_ && same(left_.get(), condition->left_.get()) &&
           same(right_.get(), condition->right_.get()) && same(constant_.get(), condition->constant_.get());
}

std::size_t ZNRPrintingCondition::hash() const {
    // The constant is left out, which keeps equal conditions hashing alike but lets those
    // differing only in their constant collide. The factor of 31 stops the same token on both
    // sides from cancelling out under the exclusive or.
    return comparison_.hashValue() ^ (left_ ? left_->hash() : 0) ^ (right_ ? right_->hash() * 31 : 0);
}

std::string ZNRPrintingCondition::description() const {
    auto side = [](const ZNRMergeToken* token) { return token ? token->displayName() : std::string("nothing"); };
    // A right token takes precedence over a constant, as it does when the condition is evaluated.
    // With neither, the right side reads "nothing".
    return "<ZNRPrintingCondition " + side(left_.get()) + " " +
           (comparison_.isNull() ? std::string("?") : comparison_.name()) + " " +
           (right_ || !constant_ ? side(right_.get()) : ns::fromObject<std::string>(constant_.get())) + ">";
}

void ZNRPrintingCondition::encodeWithCoder(ns::Coder* coder) const {
    // Absent parts are simply not written, which works only when the reader can look values up by
    // key.
    if (!coder->allowsKeyedCoding()) ns::raise(ns::NSInvalidArgumentException, "%@ needs a keyed archiver", isa()->name());
    if (left_) coder->encodeObject(left_.get(), "ZNRLeftToken");
    if (right_) coder->encodeObject(right_.get(), "ZNRRightToken");
    if (constant_) coder->encodeObject(constant_.get(), "ZNRConstant");
    // The selector is archived by name and looked up in the list again on decoding.
    coder->encodeObject(ns::String::with(comparison_.name()).get(), "ZNRComparison");
}

ns::Ref<ns::Object> ZNRPrintingCondition::initWithCoder(ns::Coder* coder) {
    if (!coder->allowsKeyedCoding()) ns::raise(ns::NSInvalidArgumentException, "%@ needs a keyed archive", isa()->name());
    auto token = [&](const char* key) {
        auto object = coder->decodeObjectForKey(key);
        auto found = ns::dynamicCast<ZNRMergeToken>(object);
        // A null object passes, since encodeWithCoder leaves out a token the condition does not
        // have. An object of another class raises instead of being dropped, which would silently
        // change what the condition compares.
        if (object && !found) ns::raise(ns::NSInvalidArgumentException, "%@: the archived %@ is no merge token", isa()->name(), key);
        return found;
    };
    left_ = token("ZNRLeftToken");
    right_ = token("ZNRRightToken");
    constant_ = coder->decodeObjectForKey("ZNRConstant");
    auto name = ns::dynamicCast<ns::String>(coder->decodeObjectForKey("ZNRComparison"));
    // Only names of the list are made into selectors, so an archive cannot grow the selector table.
    const auto& names = comparisonSelectorNames();
    if (!name || std::find(names.begin(), names.end(), name->string()) == names.end())
        ns::raise(ns::NSInvalidArgumentException, "%@: the archived comparison is none of %@", isa()->name(),
                  names.size());
    comparison_ = ns::SEL(name->string());
    return ns::Ref<ns::Object>(this);
}
