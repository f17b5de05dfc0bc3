// The expression interface is reached by name (editing menus, table columns,
// bindings, archives), so every public operation must be in the tables.
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTConstantValueExpression.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Exception.h"
#include "foundation/time/CalendarDate.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    const char* className;
    const char* selector;
    bool classSide = false;
};

const Entry kExpressionInterface[] = {
    {"KLTExpression", "expressionForConstantValue:", true},
    {"KLTExpression", "expressionForEvaluatedObject", true},
    {"KLTExpression", "expressionForVariable:", true},
    {"KLTExpression", "expressionForKeyPath:", true},
    {"KLTExpression", "expressionForFunction:arguments:", true},
    {"KLTExpression", "expression", true},
    {"KLTExpression", "displayName", true},
    {"KLTExpression", "constantValue"},
    {"KLTExpression", "keyPath"},
    {"KLTExpression", "function"},
    {"KLTExpression", "variable"},
    {"KLTExpression", "operand"},
    {"KLTExpression", "arguments"},
    {"KLTExpression", "describeWithDictionary:"},
    {"KLTExpression", "expressionValueWithObject:context:"},
    {"KLTExpression", "displayName"},
    {"KLTExpression", "toolTip"},
    {"KLTExpression", "rootExpressionDescription"},
    {"KLTExpression", "expressionDescription"},
    {"KLTExpression", "expressionDescriptionNeedsParenthesis"},
    {"KLTExpression", "predicateFormat"},
    {"KLTExpression", "expressionValueClass"},
    {"KLTExpression", "setExpressionValueClass:"},
    {"KLTExpression", "canSetExpressionValueClass"},
    {"KLTExpression", "expressionDefinition"},
    {"KLTExpression", "setExpressionDefinition:"},
    {"KLTExpression", "canSetExpressionDefinition"},
    {"KLTExpression", "numberOfSupportedOperations"},
    {"KLTExpression", "supportedOperations"},
    {"KLTExpression", "setSelectedOperation:"},
    {"KLTExpression", "selectedOperation"},
    {"KLTExpression", "numberOfTerms"},
    {"KLTExpression", "minimumNumberOfTerms"},
    {"KLTExpression", "maximumNumberOfTerms"},
    {"KLTExpression", "termAtIndex:"},
    {"KLTExpression", "indexOfTerm:"},
    {"KLTExpression", "insertTerm:atIndex:"},
    {"KLTExpression", "replaceTermAtIndex:withTerm:"},
    {"KLTExpression", "removeTermAtIndex:"},
    {"KLTConstantValueExpression", "setConstantValue:"},
    {"KLTConstantValueExpression", "setConstantValueString:"},
    {"KLTKeyPathValueExpression", "setKeyPath:"},
    {"KLTBinaryOperationExpression", "binaryOperationWithLeftExpression:operation:rightExpression:", true},
    {"KLTBinaryOperationExpression", "leftExpression"},
    {"KLTBinaryOperationExpression", "setLeftExpression:"},
    {"KLTBinaryOperationExpression", "rightExpression"},
    {"KLTBinaryOperationExpression", "setRightExpression:"},
    {"KLTBinaryOperationExpression", "operatorDescription"},
    {"KLTUnaryOperationExpression", "unaryOperationWithSubexpression:operation:", true},
    {"KLTUnaryOperationExpression", "subexpression"},
    {"KLTUnaryOperationExpression", "setSubexpression:"},
    {"KLTUnaryOperationExpression", "operatorDescription"},
    {"KLTArrayOperationExpression", "arrayOperationWithSubexpressions:operation:", true},
    {"KLTArrayOperationExpression", "subexpressions"},
    {"KLTArrayOperationExpression", "setSubexpressions:"},
    {"KLTArrayOperationExpression", "operatorDescription"},
    {"KLTDateOperationExpression", "dateOperationWithLeftDateExpression:operation:rightDateExpression:", true},
    {"KLTDateOperationExpression", "leftExpression"},
    {"KLTDateOperationExpression", "setLeftExpression:"},
    {"KLTDateOperationExpression", "rightExpression"},
    {"KLTDateOperationExpression", "setRightExpression:"},
    {"KLTDateOperationExpression", "operatorDescription"},
    {"KLTStringConcatenationExpression", "concatenatedStringsWithLeftExpression:rightExpression:", true},
    {"KLTStringConcatenationExpression", "leftExpression"},
    {"KLTStringConcatenationExpression", "setLeftExpression:"},
    {"KLTStringConcatenationExpression", "rightExpression"},
    {"KLTStringConcatenationExpression", "setRightExpression:"},
    {"KLTNamedConstantExpression", "namedConstantWithOperation:", true},
    {"KLTNamedConstantExpression", "operatorDescription"},
    {"KLTExpressionOperation", "expressionOperationClasses", true},
    {"KLTExpressionOperation", "expressionOperationInstances", true},
    {"KLTExpressionOperation", "expressionOperations", true},
    {"KLTExpressionOperation", "operation", true},
    {"KLTExpressionOperation", "displayOrder"},
    {"KLTExpressionOperation", "displayOrderValue"},
    {"KLTExpressionOperation", "displayName"},
    {"KLTExpressionOperation", "toolTip"},
    {"KLTExpressionOperation", "operatorDescription"},
    {"KLTExpressionOperation", "expressionDescriptionNeedsParenthesis"},
    {"KLTExpressionOperation", "raiseNotImplementedForSelector:"},
    {"KLTExpressionOperation", "compareDisplayOrder:"},
    {"KLTExpressionOperation", "expression:valueWithObject:context:"},
    {"KLTExpressionOperation", "descriptionWithExpression:"},
    {"KLTBinaryOperation", "evaluateUsingLeftValue:rightValue:withBehavior:context:"},
    {"KLTBinaryOperation", "evaluateUsingLeftDoubleValue:rightDoubleValue:"},
    {"KLTBinaryOperation", "evaluateUsingLeftDoubleValue:rightDoubleValue:withBehavior:context:"},
    {"KLTUnaryOperation", "evaluateUsingValue:withBehavior:context:"},
    {"KLTUnaryOperation", "evaluateUsingDoubleValue:"},
    {"KLTUnaryOperation", "evaluateUsingDoubleValue:withBehavior:context:"},
    {"KLTArrayOperation", "expressionValueClass"},
    {"KLTArrayOperation", "expressionValueClassForSubexpressions:"},
    {"KLTArrayOperation", "expressionValueClassFromSubexpressions:"},
    {"KLTArrayOperation", "evaluateUsingValues:withBehavior:context:"},
    {"KLTDateOperation", "expressionValueClass"},
    {"KLTDateOperation", "evaluateUsingLeftValue:rightValue:withBehavior:context:"},
    // What the framework adds to platform classes.
    {"NSObject", "effectiveClass", true},
    {"NSCalendarDate", "dateAtMidnightWithYear:month:day:", true},
    {"NSCalendarDate", "dateAtMidnightWithYear:month:day:timeZone:", true},
    {"NSDecimalNumber", "decimalNumberByTakingFloor"},
    {"NSDecimalNumber", "decimalNumberByTakingCeiling"},
    {"NSDecimalNumber", "decimalNumberByTakingAbsolute"},
    {"NSDecimalNumber", "decimalNumberByTakingSign"},
};

TEST(KLTExpressionSelectors, TheWholeInterfaceIsInTheTables) {
    for (const Entry& entry : kExpressionInterface) {
        ns::Class* cls = ns::Class::named(entry.className);
        ASSERT_TRUE(cls) << entry.className;
        const bool found = entry.classSide ? cls->respondsToSelector(entry.selector)
                                           : cls->instancesRespondToSelector(entry.selector);
        EXPECT_TRUE(found) << (entry.classSide ? "+[" : "-[") << entry.className << " " << entry.selector << "]";
    }
}

TEST(KLTExpressionSelectors, CallsByNameReachTheTypedMembers) {
    ns::Class* binary = ns::Class::named("KLTBinaryOperationExpression");
    ns::Ref<ns::Object> node = binary->performSelector("expression");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->performSelector("displayName")->description(), "Decimal +");
    EXPECT_EQ(ns::fromObject<int>(node->performSelector("numberOfTerms").get()), 2);

    auto seven = ns::Class::named("KLTExpression")->performSelector("expressionForConstantValue:",
                                                                    ns::DecimalNumber::decimalNumberWithString("7"));
    node->performSelector("replaceTermAtIndex:withTerm:", ns::Number::withInt(1), seven);
    EXPECT_EQ(node->valueForKeyPath("rightExpression.constantValue")->description(), "7");
    EXPECT_EQ(node->performSelector("expressionValueWithObject:context:", nullptr, nullptr)->description(), "7");
    EXPECT_THROW(node->performSelector("termAtIndex:", ns::Number::withInt(2)), ns::Exception);

    EXPECT_EQ(ns::MutableString::classObject()->performSelector("effectiveClass").get(), ns::String::classObject());
    EXPECT_EQ(ns::DecimalNumber::decimalNumberWithString("-2.5")->performSelector("decimalNumberByTakingFloor")->description(),
              "-3");
    // A three-argument operation refuses a call with two.
    EXPECT_THROW(ns::CalendarDate::classObject()->performSelector("dateAtMidnightWithYear:month:day:",
                                                                  ns::Number::withInt(2024), ns::Number::withInt(3)),
                 ns::Exception);
}

} // namespace
