#pragma once
// What this bundle adds to number formatters for their editor: the
// dictionary form in which the common number formats are listed, the
// negative format without its red marker, negatives in red as the editor's
// switch shows them, and the equality by which the editor finds the current
// formatter among the common ones. Each is also reachable by selector.
#include "foundation/values/NumberFormatter.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ns {
class Array;
class Dictionary;
} // namespace ns

// "numberFormatterWithDictionary:": "positiveFormat", "negativeFormat",
// "negativeInRed", "stringForZero", "hasThousandSeparators",
// "localizesFormat" (the flags as numbers or strings, true unless 0). A
// malformed format raises NSInvalidArgumentException.
ns::Ref<ns::NumberFormatter> QVNumberFormatterWithDictionary(const ns::Dictionary* dictionary);
// "dictionaryRepresentation": the keys above and "stringForNil", the flags as "0" or "1".
ns::Ref<ns::Dictionary> QVNumberFormatterDictionaryRepresentation(const ns::NumberFormatter* formatter);
// "plainNegativeFormat": the negative format without a leading "[Red]".
std::string QVNumberFormatterPlainNegativeFormat(const ns::NumberFormatter* formatter);
// "negativeInRed": a red foreground among the negative text attributes, or
// a negative format that asks for red.
bool QVNumberFormatterNegativeInRed(const ns::NumberFormatter* formatter);
// "setNegativeInRed:": sets the red foreground, or removes the foreground
// colour (and a red marker of the negative format) keeping every other attribute.
void QVNumberFormatterSetNegativeInRed(ns::NumberFormatter* formatter, bool red);
// "isEqualToNumberFormatter:": formats, strings for zero and nil, red,
// thousand-separator and localised flags.
bool QVNumberFormatterIsEqualToNumberFormatter(const ns::NumberFormatter* formatter, const ns::NumberFormatter* other);
// "indexOfEquivalentNumberFormatter:": the last index of an equal formatter;
// ns::NotFound when there is none.
std::size_t QVIndexOfEquivalentNumberFormatter(const std::vector<ns::Ref<ns::NumberFormatter>>& formatters,
                                               const ns::NumberFormatter* formatter);
