/*
 * Small builders that turn literals into decimals, decimal numbers and mutable arrays, so tests
 * can state their inputs inline.
 */
#pragma once

#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Array.h"

#include <initializer_list>

// Values the foundation tests build from literals.
inline ns::Decimal dec(const char* text) { return ns::DecimalFromString(text).value(); }

inline ns::Ref<ns::DecimalNumber> number(const char* text) { return ns::DecimalNumber::decimalNumberWithString(text); }

// Items are added in list order, and an empty list gives an empty array.
inline ns::Ref<ns::MutableArray> arrayOf(std::initializer_list<ns::Ref<ns::Object>> items) {
    auto array = ns::make<ns::MutableArray>();
    for (const auto& item : items) array->addObject(item);
    return array;
}
