#include "QVKDataModeling/KLTAggregateAttribute.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(KLTAggregateAttribute)

std::vector<ns::Ref<KLTAggregateAttribute>> KLTAggregateAttribute::standardAggregateAttributes() {
    // Sums and averages of key paths are decimal; a count is an integer; the
    // least and greatest value are of whatever class the values have.
    const std::pair<const char*, const char*> operators[] = {
        {"@avg", "NSDecimalNumber"}, {"@count", "NSNumber"}, {"@max", nullptr}, {"@min", nullptr},
        {"@sum", "NSDecimalNumber"}};
    std::vector<ns::Ref<KLTAggregateAttribute>> aggregates;
    for (auto [name, valueClass] : operators) {
        auto aggregate = ns::make<KLTAggregateAttribute>();
        aggregate->setName(name);
        if (valueClass) aggregate->setValueClassName(valueClass);
        aggregates.push_back(aggregate);
    }
    return aggregates;
}
