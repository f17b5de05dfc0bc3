#include "QVKFoundation/KLTArrayAggregates.h"

#include "foundation/Date.h"
#include "foundation/Exception.h"
#include "foundation/Number.h"
#include "foundation/String.h"

using namespace ns;

namespace {

ComparisonResult compareElements(Object* left, Object* right) {
    auto* leftDate = dynamic_cast<Date*>(left);
    auto* rightDate = dynamic_cast<Date*>(right);
    if (leftDate && rightDate) return leftDate->compare(rightDate);
    auto* leftNumber = dynamic_cast<Number*>(left);
    auto* rightNumber = dynamic_cast<Number*>(right);
    if (leftNumber && rightNumber) return leftNumber->compare(rightNumber);
    auto* leftString = dynamic_cast<String*>(left);
    auto* rightString = dynamic_cast<String*>(right);
    if (leftString && rightString) return leftString->compare(rightString->string());
    raise(NSInvalidArgumentException, "cannot compare %@ with %@", left, right);
}

Ref<Object> extreme(Array* array, ComparisonResult better) {
    Ref<Object> best;
    for (const auto& element : *array) {
        if (!best || compareElements(element.get(), best.get()) == better) best = element;
    }
    return best;
}

} // namespace

Ref<Object> KLTValueForAggregateKey(Array* array, std::string_view key) {
    if (key == "@min.self") return extreme(array, ComparisonResult::Ascending);
    if (key == "@max.self") return extreme(array, ComparisonResult::Descending);
    return array->valueForKeyPath(key);
}
