/*
 * Turns literals into expression trees and runs them, so that a test can set a tree beside its
 * expected text. The leaf builders wrap decimals, strings and key paths, and the templates join
 * such leaves under the shared instance of the operation class given as template argument. A
 * finished tree goes through evaluate with an optional record and context, and valueText flattens
 * the result for comparison. Calls that should raise go through reasonOf instead.
 */
#pragma once
// Small builders that keep the expression tests to the point.
#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKExpression/KLTNamedConstantExpression.h"
#include "QVKExpression/KLTStringConcatenationExpression.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/values/Dictionary.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace expressiontest {

inline ns::Ref<ns::DecimalNumber> decimal(const char* text) {
    return ns::DecimalNumber::decimalNumberWithString(text);
}

inline ns::Ref<KLTExpression> constant(const char* decimalText) {
    return KLTExpression::expressionForConstantValue(decimal(decimalText).get());
}
// A bare nullptr fits both overloads, so a constant that holds nil is written with
// static_cast<ns::Object*>(nullptr). A string literal picks the other overload and is parsed as a
// decimal; use text() for a string value.
inline ns::Ref<KLTExpression> constant(ns::Object* value) {
    return KLTExpression::expressionForConstantValue(value);
}
inline ns::Ref<KLTExpression> text(const char* value) {
    return constant(ns::String::with(value).get());
}
inline ns::Ref<KLTExpression> keyPath(const char* path) {
    return KLTExpression::expressionForKeyPath(path);
}

template <class Operation>
ns::Ref<KLTExpression> binary(const ns::Ref<KLTExpression>& left, const ns::Ref<KLTExpression>& right) {
    return ns::make<KLTBinaryOperationExpression>(left.get(), KLTSharedOperation<Operation>(), right.get());
}
template <class Operation> ns::Ref<KLTExpression> unary(const ns::Ref<KLTExpression>& operand) {
    return ns::make<KLTUnaryOperationExpression>(operand.get(), KLTSharedOperation<Operation>());
}
template <class Operation>
ns::Ref<KLTExpression> arrayOf(std::initializer_list<ns::Ref<KLTExpression>> terms) {
    auto list = ns::make<ns::MutableArray>();
    for (const auto& term : terms)
        list->addObject(term.get());
    return ns::make<KLTArrayOperationExpression>(list.get(), KLTSharedOperation<Operation>());
}

// A dictionary of decimal numbers from "key", "text" pairs.
inline ns::Ref<ns::MutableDictionary>
record(std::initializer_list<std::pair<const char*, const char*>> entries) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries)
        dictionary->setObjectForKey(decimal(value).get(), key);
    return dictionary;
}

inline ns::Ref<ns::Object> evaluate(const ns::Ref<KLTExpression>& expression, ns::Object* object = nullptr,
                                    const ns::Dictionary* context = nullptr) {
    return expression->expressionValueWithObject(object, context);
}

// The value's description, or "nil".
inline std::string valueText(const ns::Ref<ns::Object>& value) {
    // A string value "nil" would read the same as no value, so tests that must tell them apart
    // compare evaluate() with nullptr.
    return value ? value->description() : "nil";
}

// The reason of the ns::Exception that `call` raises, with its name checked.
inline std::string reasonOf(const std::function<void()>& call, const std::string& name) {
    try {
        call();
    } catch (const ns::Exception& e) {
        // A wrong name is recorded as a failure, yet the reason is still returned for the caller's
        // own comparison.
        EXPECT_EQ(e.name(), name) << e.reason();
        return e.reason();
    }
    // Reached when the call returned normally. The empty string lets the test go on after the
    // recorded failure; exceptions of other types are not caught here and reach gtest.
    ADD_FAILURE() << "no exception";
    return {};
}

} // namespace expressiontest
