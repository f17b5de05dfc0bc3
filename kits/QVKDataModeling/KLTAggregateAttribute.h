#pragma once
// A value computed over a collection of an entity's rows, named like the
// collection operator that computes it ("@sum", "@avg", "@count", "@min",
// "@max"): reports total, average and count their rows with these. Its value
// class, when it has one, is the class of the computed value.
#include "QVKDataModeling/KLTAttribute.h"

#include <vector>

class NS_EXPORT KLTAggregateAttribute : public KLTAttribute {
    NS_OBJECT(KLTAggregateAttribute, KLTAttribute)

    // The five collection operators of key paths, each with its value class.
    static std::vector<ns::Ref<KLTAggregateAttribute>> standardAggregateAttributes();

protected:
    KLTAggregateAttribute() = default;
};
