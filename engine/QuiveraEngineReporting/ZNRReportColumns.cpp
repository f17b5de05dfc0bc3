#include "QuiveraEngineReporting/ZNRReportColumns.h"

#include "QuiveraEngineReporting/ZNRRecordTable.h"
#include "QuiveraEngineReporting/ZNRReportValues.h"

#include "foundation/text/String.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

std::vector<ns::Ref<ns::Object>> ZNRReportColumnOfValues(const std::vector<ns::Ref<ns::Object>>& records,
                                                         std::string_view keyPath) {
    std::vector<ns::Ref<ns::Object>> values;
    if (ZNRTableRecord::columnOfValues(records, keyPath, values))
        return values;
    values.resize(records.size());
    // Sorted records lie all over memory: reading them in the order they
    // were made (by address, near enough) finds most of them in the cache.
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return records[a].get() < records[b].get(); });
    for (std::uint32_t i : order)
        values[i] = ZNRReportValueForKeyPath(records[i].get(), keyPath);
    return values;
}

std::vector<std::uint32_t> ZNRReportRanksOfValues(const std::vector<ns::Ref<ns::Object>>& values,
                                                  const std::function<int(ns::Object*, ns::Object*)>& compare) {
    // The distinct values: texts alike are one, nil is one, any other value
    // stands for itself.
    std::vector<ns::Object*> distinct;
    std::vector<std::uint32_t> distinctOfValue(values.size());
    std::unordered_map<std::string_view, std::uint32_t> distinctOfText;
    constexpr auto none = static_cast<std::uint32_t>(-1);
    std::uint32_t distinctNil = none;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ns::Object* value = values[i].get();
        auto next = static_cast<std::uint32_t>(distinct.size());
        std::uint32_t place = next;
        if (!value) {
            if (distinctNil == none) distinctNil = next;
            place = distinctNil;
        } else if (auto* text = value->isa() == ns::String::classObject() ? static_cast<ns::String*>(value)
                                                                            : ns::dynamicCast<ns::String>(value)) {
            place = distinctOfText.try_emplace(text->string(), next).first->second;
        }
        if (place == next) distinct.push_back(value);
        distinctOfValue[i] = place;
    }
    // Merge sort: a comparison that is no strict order (a selector's own)
    // still leaves every value in place.
    std::vector<std::uint32_t> order(distinct.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return compare(distinct[a], distinct[b]) < 0; });
    std::vector<std::uint32_t> rankOfDistinct(distinct.size());
    std::uint32_t rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && compare(distinct[order[k - 1]], distinct[order[k]]) != 0) ++rank;
        rankOfDistinct[order[k]] = rank;
    }
    std::vector<std::uint32_t> ranks(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        ranks[i] = rankOfDistinct[distinctOfValue[i]];
    return ranks;
}
