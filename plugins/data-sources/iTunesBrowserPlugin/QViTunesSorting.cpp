#include "QViTunesSorting.h"

#include "QVTYMTPlaylistTrack.h"

#include "QVKiTunes/KLTiTunesTrack.h"

#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/KLTStringAdditions.h"

#include "foundation/time/Date.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <numeric>
#include <vector>

using namespace ns;

namespace {

enum class SortingKind { Numerical, CaseInsensitive, Plain, Other };

// One ordering's key read from every object, ready to compare.
struct SortingColumn {
    SortingKind kind = SortingKind::Plain;
    KLTSortOrdering* ordering = nullptr;
    std::vector<Ref<Object>> values;
    std::vector<std::string> texts;  // folded for the numerical and case-insensitive orders
    std::vector<double> numbers;
    std::vector<unsigned char> shape; // 0 nil, 1 text, 2 number, 3 other
};

// The track keys the browser sorts by, read without going through key-value coding.
Ref<Object> sortingValueOf(Object* item, const std::string& key) {
    if (KLTiTunesTrack* track = QVTYMTTrackOf(item)) {
        if (key == "name") return track->name();
        if (key == "artist") return track->artist();
        if (key == "album") return track->album();
        if (key == "genre") return track->genre();
        if (key == "artistNameForSort") return track->artistNameForSort();
        if (key == "no") return Number::withUnsigned(track->no());
        if (key == "time") return Number::withDouble(track->time());
    }
    return item->valueForKey(key);
}

// A text whose bytes sort as compareStringNumerically: orders the original:
// folded, with each run of digits written as its length (two digits) then
// the digits without leading zeros, so "9" sorts before "10".
std::string sortingNumericalKey(const std::string& text) {
    std::string folded;
    KLTAppendCaseFolded(folded, text);
    std::string key;
    key.reserve(folded.size() + 8);
    for (std::size_t i = 0; i < folded.size();) {
        if (folded[i] < '0' || folded[i] > '9') {
            key += folded[i++];
            continue;
        }
        std::size_t end = i;
        while (end < folded.size() && folded[end] >= '0' && folded[end] <= '9') ++end;
        std::size_t first = i;
        while (first + 1 < end && folded[first] == '0') ++first;
        std::size_t length = std::min<std::size_t>(end - first, 99);
        // Digits sort before letters in the folded text; the length keeps runs apart from them.
        key += char('0' + length / 10);
        key += char('0' + length % 10);
        key.append(folded, first, end - first);
        i = end;
    }
    return key;
}

SortingKind sortingKindOf(SEL selector) {
    if (selector == SEL("compareStringNumerically:")) return SortingKind::Numerical;
    if (selector == SEL("caseInsensitiveCompare:")) return SortingKind::CaseInsensitive;
    if (selector == SEL("compare:")) return SortingKind::Plain;
    return SortingKind::Other;
}

ComparisonResult sortingCompare(const SortingColumn& c, std::size_t a, std::size_t b) {
    if (c.kind == SortingKind::Other) return c.ordering->compareObjects(c.values[a].get(), c.values[b].get());
    if (c.shape[a] != c.shape[b] && (c.shape[a] == 0 || c.shape[b] == 0))
        return c.shape[a] == 0 ? ComparisonResult::Ascending : ComparisonResult::Descending;
    ComparisonResult result = ComparisonResult::Same;
    if (c.shape[a] == 0) return result;
    if (c.shape[a] == 1 && c.shape[b] == 1) {
        {
            int order = c.texts[a].compare(c.texts[b]);
            result = order < 0 ? ComparisonResult::Ascending : order > 0 ? ComparisonResult::Descending
                                                                          : ComparisonResult::Same;
        }
    } else if (c.shape[a] == 2 && c.shape[b] == 2) {
        result = c.numbers[a] < c.numbers[b]   ? ComparisonResult::Ascending
                 : c.numbers[a] > c.numbers[b] ? ComparisonResult::Descending
                                               : ComparisonResult::Same;
    } else {
        return c.ordering->compareObjects(c.values[a].get(), c.values[b].get());
    }
    if (!c.ordering->ascending() && result != ComparisonResult::Same)
        result = result == ComparisonResult::Ascending ? ComparisonResult::Descending : ComparisonResult::Ascending;
    return result;
}

} // namespace

void QViTunesSortUsingOrderings(MutableArray* array, const Array* orderings) {
    if (!array || !orderings || array->count() < 2) return;
    const std::size_t count = array->count();
    std::vector<SortingColumn> columns;
    for (const auto& item : *orderings) {
        auto* ordering = dynamicCast<KLTSortOrdering>(item.get());
        if (!ordering) continue;
        SortingColumn column;
        column.ordering = ordering;
        column.kind = sortingKindOf(ordering->selector());
        column.values.reserve(count);
        column.texts.resize(count);
        column.numbers.resize(count);
        column.shape.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Ref<Object> value = sortingValueOf(array->objectAtIndex(i), ordering->key());
            Object* plain = value && !dynamicCast<Null>(value.get()) ? value.get() : nullptr;
            if (!plain) {
                column.shape[i] = 0;
            } else if (auto* text = dynamicCast<String>(plain)) {
                column.shape[i] = 1;
                if (column.kind == SortingKind::Plain) column.texts[i] = text->string();
                else if (column.kind == SortingKind::CaseInsensitive) KLTAppendCaseFolded(column.texts[i], text->string());
                else column.texts[i] = sortingNumericalKey(text->string());
            } else if (auto* number = dynamicCast<Number>(plain)) {
                column.shape[i] = 2;
                column.numbers[i] = number->doubleValue();
            } else if (auto* date = dynamicCast<Date>(plain)) {
                column.shape[i] = 2;
                column.numbers[i] = date->timeIntervalSinceReferenceDate();
            } else {
                column.shape[i] = 3;
            }
            column.values.push_back(std::move(value));
        }
        columns.push_back(std::move(column));
    }
    if (columns.empty()) return;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (const SortingColumn& column : columns) {
            ComparisonResult result = sortingCompare(column, a, b);
            if (result != ComparisonResult::Same) return result == ComparisonResult::Ascending;
        }
        return false;
    });
    std::vector<Ref<Object>> sorted;
    sorted.reserve(count);
    for (std::size_t index : order) sorted.emplace_back(array->objectAtIndex(index));
    array->setArray(Array::with(sorted).get());
}
