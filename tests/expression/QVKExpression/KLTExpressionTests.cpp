#include "ExpressionTestSupport.h"

#include "QVKExpression/Object+KLTEffectiveClass.h"
#include "QVKExpression/CalendarDate+KLTMoreAdditions.h"
#include "QVKExpression/KLTPlatformAdditions.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/decimal/DecimalNumberHandler.h"
#include "foundation/values/Geometry.h"

using namespace expressiontest;
using ns::Ref;

TEST(KLTExpression, FactoriesOfAbsentNodeKindsGiveNil) {
    EXPECT_EQ(KLTExpression::expressionForEvaluatedObject(), nullptr);
    EXPECT_EQ(KLTExpression::expressionForVariable("x"), nullptr);
    EXPECT_EQ(KLTExpression::expressionForFunction("sum:", nullptr), nullptr);
    EXPECT_TRUE(ns::dynamicCast<KLTConstantValueExpression>(constant("1")));
    EXPECT_EQ(keyPath("a.b")->keyPath(), "a.b");
}

TEST(KLTExpression, ExportedConstantsAndTheContextsBehaviour) {
    EXPECT_STREQ(KLTExpressionPasteboardType, "KLTExpression Pasteboard Type");
    EXPECT_STREQ(KLTExpressionContextDecimalBehaviorKey, "KLTExpressionContextDecimalBehaviorKey");
    EXPECT_EQ(KLTExpressionDecimalBehavior(nullptr), ns::DecimalNumberHandler::defaultDecimalNumberHandler());
    auto handler = ns::make<ns::DecimalNumberHandler>(ns::RoundUp, 2, false, false, false, false);
    auto context = ns::make<ns::MutableDictionary>();
    context->setObjectForKey(handler.get(), KLTExpressionContextDecimalBehaviorKey);
    EXPECT_EQ(KLTExpressionDecimalBehavior(context.get()), handler.get());
}

TEST(KLTExpression, BaseInstanceRaisesTheClassErrorForWhatOnlySubclassesAnswer) {
    Ref<KLTExpression> base = ns::metaclassCast<KLTExpression>(KLTExpression::classObject())->expression();
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->isMemberOfClass(KLTExpression::classObject()));
    EXPECT_EQ(base->description(), "KLTExpression");
    EXPECT_EQ(base->rootExpressionDescription(), "KLTExpression");
    const std::string prefix =
        ns::format("%p KLTExpression does not have a ", static_cast<const void*>(base.get()));
    for (auto [selector, call] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"expressionValueWithObject:context:",
              [&] { base->expressionValueWithObject(nullptr, nullptr); }},
             {"constantValue", [&] { base->constantValue(); }},
             {"keyPath", [&] { base->keyPath(); }},
             {"function", [&] { base->function(); }},
             {"variable", [&] { base->variable(); }},
             {"operand", [&] { base->operand(); }},
             {"arguments", [&] { base->arguments(); }},
         })
        EXPECT_EQ(reasonOf(call, "NSInternalInconsistencyException"), prefix + selector);
}

TEST(KLTExpression, ClassDisplayNamesAndVersions) {
    struct Case {
        ns::Class* cls;
        const char* displayName;
        int version;
    };
    for (const Case& c : {
             Case{KLTExpression::classObject(), "KLTExpression", 1},
             Case{KLTConstantValueExpression::classObject(), "Constant", 1},
             Case{KLTKeyPathValueExpression::classObject(), "Key Path", 1},
             Case{KLTBinaryOperationExpression::classObject(), "Decimal", 1},
             Case{KLTUnaryOperationExpression::classObject(), "Unary", 1},
             Case{KLTArrayOperationExpression::classObject(), "Array", 1},
             Case{KLTDateOperationExpression::classObject(), "Date", 2},
             Case{KLTStringConcatenationExpression::classObject(), "String", 1},
             Case{KLTNamedConstantExpression::classObject(), "Number", 1},
         }) {
        EXPECT_EQ(ns::metaclassCast<KLTExpression>(c.cls)->displayName(), c.displayName);
        EXPECT_EQ(c.cls->version(), c.version) << c.cls->name();
    }
    EXPECT_EQ(KLTBinaryAddOperation::classObject()->version(), 0);
}

// The editing interface of each class's default tree, as the user interface sees it.
TEST(KLTExpression, DefaultTreesAnswerTheEditingInterface) {
    struct Case {
        ns::Class* cls;
        const char* description;
        unsigned terms, minimum, maximum, operations;
        ns::Class* valueClass;
        bool definitionSettable, valueClassSettable;
    };
    ns::Class* decimalClass = ns::DecimalNumber::classObject();
    for (const Case& c : {
             Case{KLTConstantValueExpression::classObject(), "0", 0, 0, 0, 0, decimalClass, true, true},
             Case{KLTKeyPathValueExpression::classObject(), "description", 0, 0, 0, 0, decimalClass, true,
                  false},
             Case{KLTBinaryOperationExpression::classObject(), "0 + 0", 2, 2, 2, 6, decimalClass, false,
                  false},
             Case{KLTUnaryOperationExpression::classObject(), "-1", 1, 1, 1, 11, decimalClass, false, false},
             Case{KLTArrayOperationExpression::classObject(), "sum(0, 0, 0)", 3, 1, 2147483647, 5,
                  decimalClass, false, false},
             Case{KLTStringConcatenationExpression::classObject(), "concat('', '')", 2, 2, 2, 0,
                  ns::String::classObject(), false, false},
             Case{KLTNamedConstantExpression::classObject(), "zero", 0, 0, 0, 3, decimalClass, false, false},
         }) {
        Ref<KLTExpression> tree = ns::metaclassCast<KLTExpression>(c.cls)->expression();
        SCOPED_TRACE(c.cls->name());
        EXPECT_EQ(tree->rootExpressionDescription(), c.description);
        EXPECT_EQ(tree->numberOfTerms(), c.terms);
        EXPECT_EQ(tree->minimumNumberOfTerms(), c.minimum);
        EXPECT_EQ(tree->maximumNumberOfTerms(), c.maximum);
        EXPECT_EQ(tree->numberOfSupportedOperations(), c.operations);
        EXPECT_EQ(tree->supportedOperations()->count(), c.operations);
        EXPECT_EQ(tree->expressionValueClass(), c.valueClass);
        EXPECT_EQ(tree->canSetExpressionDefinition(), c.definitionSettable);
        EXPECT_EQ(tree->canSetExpressionValueClass(), c.valueClassSettable);
        EXPECT_EQ(tree->predicateFormat(), tree->expressionDescription());
    }
}

TEST(KLTExpression, LeavesRaiseTheTermErrorWithAnEmptyRange) {
    Ref<KLTExpression> leaf = constant("1");
    EXPECT_EQ(reasonOf([&] { leaf->termAtIndex(0); }, "NSInternalInconsistencyException"),
              "termAtIndex: index 0 out of range , count = 0");
    EXPECT_EQ(reasonOf([&] { leaf->insertTerm(constant("2").get(), 0); }, "NSInternalInconsistencyException"),
              "insertTerm:atIndex: index 0 out of range , count = 0");
    EXPECT_EQ(reasonOf([&] { leaf->removeTermAtIndex(3); }, "NSInternalInconsistencyException"),
              "removeTermAtIndex: index 3 out of range , count = 0");
    EXPECT_EQ(leaf->indexOfTerm(leaf.get()), ns::NotFound);
    EXPECT_EQ(leaf->selectedOperation(), nullptr);
    EXPECT_FALSE(leaf->toolTip());
}

TEST(KLTConstantValueExpression, DefaultIsTheDecimalZero) {
    auto zero = ns::make<KLTConstantValueExpression>();
    Ref<ns::Object> value = evaluate(zero);
    EXPECT_TRUE(ns::dynamicCast<ns::DecimalNumber>(value));
    EXPECT_EQ(value->description(), "0");
    EXPECT_EQ(zero->expressionDescription(), "0");
    EXPECT_EQ(zero->displayName(), "Constant");
}

TEST(KLTConstantValueExpression, StoresItsOwnCopyAndAnswersItUncopied) {
    auto text = ns::make<ns::MutableString>("abc");
    auto leaf = ns::make<KLTConstantValueExpression>(text.get());
    text->appendString("def");
    EXPECT_EQ(leaf->constantValue()->description(), "abc");
    EXPECT_EQ(evaluate(leaf).get(), leaf->constantValue().get());
    leaf->setConstantValue(nullptr);
    EXPECT_EQ(leaf->constantValue(), nullptr);
    EXPECT_EQ(leaf->expressionValueClass(), ns::DecimalNumber::classObject());
    // No value has no text to edit; inside a tree it still reads as formatting nil does.
    EXPECT_EQ(leaf->expressionDefinition(), "");
    EXPECT_EQ(leaf->expressionDescription(), "(null)");
}

TEST(KLTConstantValueExpression, DefinitionsParseIntoTheValueClassOrLeaveTheValue) {
    struct Case {
        Ref<ns::Object> start;
        const char* definition;
        const char* expected;
    };
    for (const Case& c : {
             Case{decimal("1"), "12.5", "12.5"},
             Case{decimal("1"), "abc", "1"},
             Case{nullptr, "7", "7"},
             Case{ns::String::with("x"), "anything at all", "anything at all"},
         }) {
        auto leaf = ns::make<KLTConstantValueExpression>(c.start.get());
        leaf->setExpressionDefinition(c.definition);
        EXPECT_EQ(valueText(leaf->constantValue()), c.expected) << c.definition;
        EXPECT_EQ(leaf->expressionDefinition(), c.expected);
    }
}

TEST(KLTConstantValueExpression, ChangingTheValueClassConvertsThroughTheText) {
    auto leaf = ns::make<KLTConstantValueExpression>(decimal("12.5").get());
    leaf->setExpressionValueClass(ns::String::classObject());
    EXPECT_TRUE(ns::dynamicCast<ns::String>(leaf->constantValue()));
    EXPECT_EQ(leaf->constantValue()->description(), "12.5");
    EXPECT_EQ(leaf->expressionValueClass(), ns::String::classObject());

    leaf->setConstantValue(ns::String::with("abc").get());
    leaf->setExpressionValueClass(ns::DecimalNumber::classObject());
    EXPECT_TRUE(ns::dynamicCast<ns::DecimalNumber>(leaf->constantValue()));
    EXPECT_EQ(leaf->constantValue()->description(), "0"); // unparsable: the class's default value

    leaf->setExpressionValueClass(ns::CalendarDate::classObject());
    EXPECT_TRUE(ns::dynamicCast<ns::CalendarDate>(leaf->constantValue()));
    EXPECT_EQ(leaf->expressionValueClass(), ns::CalendarDate::classObject());

    // Without a value there is no text to convert: the class's default value.
    leaf->setConstantValue(nullptr);
    leaf->setExpressionValueClass(ns::String::classObject());
    EXPECT_EQ(valueText(leaf->constantValue()), "");
}

TEST(KLTConstantValueExpression, CopyHoldsAnEqualValueInAnotherObject) {
    auto leaf = ns::make<KLTConstantValueExpression>(ns::make<ns::MutableString>("abc").get());
    auto copy = ns::dynamicCast<KLTConstantValueExpression>(leaf->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), leaf.get());
    EXPECT_TRUE(copy->constantValue()->isEqual(leaf->constantValue().get()));
}

TEST(KLTKeyPathValueExpression, ResolvesOnTheObjectAndGivesNilWithout) {
    auto nested = ns::make<ns::MutableDictionary>();
    nested->setObjectForKey(record({{"price", "9.5"}}).get(), "item");
    EXPECT_EQ(valueText(evaluate(keyPath("item.price"), nested.get())), "9.5");
    EXPECT_EQ(evaluate(keyPath("item.price"), nullptr), nullptr);
    EXPECT_EQ(evaluate(keyPath("missing"), nested.get()), nullptr);

    auto leaf = ns::make<KLTKeyPathValueExpression>();
    EXPECT_EQ(leaf->keyPath(), "description");
    leaf->setExpressionDefinition("item");
    EXPECT_EQ(leaf->expressionDescription(), "item");
    EXPECT_EQ(leaf->rootExpressionDescription(), "item");
    auto copy = ns::dynamicCast<KLTKeyPathValueExpression>(leaf->copy());
    EXPECT_EQ(copy->keyPath(), "item");
}

// A leaf tries first the entry where it found its key in the last record: in
// the next record that entry may hold a key that differs in one byte only.
TEST(KLTKeyPathValueExpression, RecordsOfAnotherShapeGiveTheirOwnEntry) {
    for (std::size_t length = 1; length <= 20; ++length) {
        const std::string key(length, 'k');
        Ref<KLTExpression> leaf = keyPath(key.c_str());
        for (std::size_t position = 0; position < length; ++position) {
            std::string neighbour = key;
            neighbour[position] = 'n';
            auto first = ns::make<ns::MutableDictionary>();
            first->setObjectForKey(decimal("1").get(), key);
            auto second = ns::make<ns::MutableDictionary>();
            second->setObjectForKey(decimal("2").get(), neighbour);
            second->setObjectForKey(decimal("3").get(), key);
            EXPECT_EQ(valueText(evaluate(leaf, first.get())), "1");
            EXPECT_EQ(valueText(evaluate(leaf, second.get())), "3") << key << " against " << neighbour;
            EXPECT_EQ(valueText(evaluate(binary<KLTBinaryAddOperation>(leaf, constant("1")), second.get())), "4");
        }
    }
}

// Arithmetic takes a record's values as the decimal conversion takes them,
// whether the record is a plain dictionary or something else with keys.
TEST(KLTKeyPathValueExpression, ArithmeticConvertsEachKindOfValue) {
    auto values = ns::make<ns::MutableDictionary>();
    values->setObjectForKey(decimal("1.5").get(), "decimal");
    values->setObjectForKey(ns::Number::withInt(3).get(), "integer");
    values->setObjectForKey(ns::String::with("4.25").get(), "text");
    values->setObjectForKey(ns::String::with("abc").get(), "letters");
    auto nested = ns::make<ns::MutableDictionary>();
    nested->setObjectForKey(values.get(), "item");
    struct Case {
        const char* path;
        const char* plusOne;
    };
    for (const Case& c : {Case{"decimal", "2.5"}, Case{"integer", "4"}, Case{"text", "5.25"}, Case{"letters", "nil"},
                          Case{"missing", "nil"}, Case{"item.decimal", "nil"}}) {
        EXPECT_EQ(valueText(evaluate(binary<KLTBinaryAddOperation>(keyPath(c.path), constant("1")), values.get())),
                  c.plusOne)
            << c.path;
    }
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryAddOperation>(keyPath("item.integer"), constant("1")), nested.get())),
              "4");
    // An array answers a key with the values of its elements; @sum adds them.
    auto list = ns::make<ns::MutableArray>();
    list->addObject(values.get());
    list->addObject(values.get());
    EXPECT_EQ(valueText(evaluate(binary<KLTBinaryAddOperation>(keyPath("@sum.decimal"), constant("1")), list.get())),
              "4");
}

TEST(KLTExpression, DescriptionsParenthesiseOperandsByTheirKind) {
    Ref<KLTExpression> a = keyPath("a"), b = keyPath("b"), c = keyPath("c");
    Ref<KLTExpression> product = binary<KLTBinaryMultiplyOperation>(a, b);
    Ref<KLTExpression> tree = binary<KLTBinaryAddOperation>(product, c);
    const std::string times = KLTSharedOperation<KLTBinaryMultiplyOperation>()->operatorDescription();
    EXPECT_EQ(tree->rootExpressionDescription(), "(a " + times + " b) + c");
    EXPECT_EQ(tree->expressionDescription(), "((a " + times + " b) + c)");
    EXPECT_EQ(tree->description(), tree->expressionDescription());
    EXPECT_EQ(binary<KLTBinaryAddOperation>(unary<KLTUnaryReciprocalOperation>(keyPath("x")), keyPath("y"))
                  ->rootExpressionDescription(),
              "(1 / x) + y");
    EXPECT_EQ(binary<KLTBinaryAddOperation>(arrayOf<KLTArraySumOperation>({a, b}),
                                            unary<KLTUnaryNegateOperation>(c))
                  ->rootExpressionDescription(),
              "sum(a, b) + -c");
}

TEST(KLTExpression, StructuredDescriptionsNameEachLevelsEntries) {
    Ref<KLTExpression> tree = binary<KLTBinaryAddOperation>(keyPath("a"), constant("2"));
    auto description = ns::dynamicCast<ns::Dictionary>(KLTStructuredDescription(tree.get()));
    ASSERT_TRUE(description);
    EXPECT_EQ(description->objectForKey("class")->description(), "KLTBinaryOperationExpression");
    EXPECT_EQ(description->objectForKey("operator")->description(), "+");
    auto left = ns::dynamicCast<ns::Dictionary>(description->objectForKey("leftExpression"));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->objectForKey("keyPath")->description(), "a");
    auto right = ns::dynamicCast<ns::Dictionary>(description->objectForKey("rightExpression"));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->objectForKey("constantValue")->description(), "2");
}

TEST(KLTPlatformAdditions, EffectiveClassesAndMidnightAndPredicateNames) {
    EXPECT_EQ(KLTEffectiveClass(ns::DecimalNumber::classObject()), ns::DecimalNumber::classObject());
    EXPECT_EQ(KLTEffectiveClass(ns::MutableString::classObject()), ns::String::classObject());
    EXPECT_EQ(KLTEffectiveClass(ns::Number::classObject()), ns::Number::classObject());
    EXPECT_EQ(KLTEffectiveClass(ns::CalendarDate::classObject()), ns::CalendarDate::classObject());
    EXPECT_EQ(
        ns::make<KLTConstantValueExpression>(ns::make<ns::MutableString>("x").get())->expressionValueClass(),
        ns::String::classObject());

    auto zone = ns::TimeZone::timeZoneWithName("Europe/Berlin");
    Ref<ns::CalendarDate> midnight = KLTDateAtMidnightInZone(ns::CalendarDate::classObject(), 2024, 3, 31, zone.get());
    EXPECT_EQ(midnight->descriptionWithCalendarFormat("%Y-%m-%d %H:%M:%S %z"), "2024-03-31 00:00:00 +0100");

    Ref<ns::MutableArray> names = KLTGetPredicateFunctionNames();
    for (const auto& name : *names)
        EXPECT_FALSE(name->description().starts_with("_"));
}

// A key-path leaf remembers where it last found its key in a dictionary; the
// answers must not depend on what it read before.
TEST(KLTExpression, KeyPathLeafAnswersEachRecordByItsOwnEntries) {
    auto record = [](std::initializer_list<std::pair<const char*, int>> entries) {
        auto dictionary = ns::make<ns::MutableDictionary>();
        for (auto [key, value] : entries) dictionary->setObjectForKey(ns::Number::withInt(value).get(), key);
        return dictionary;
    };
    Ref<KLTExpression> price = keyPath("price");
    auto valueIn = [&](ns::Object* object) {
        Ref<ns::Object> value = price->expressionValueWithObject(object, nullptr);
        return value ? value->description() : std::string("nil");
    };
    EXPECT_EQ(valueIn(record({{"tax", 1}, {"price", 2}}).get()), "2");
    EXPECT_EQ(valueIn(record({{"price", 3}, {"tax", 4}}).get()), "3");
    // The remembered entry holds another key here.
    EXPECT_EQ(valueIn(record({{"tax", 5}, {"rate", 6}}).get()), "nil");
    EXPECT_EQ(valueIn(record({{"pric", 7}, {"price", 8}}).get()), "8");
    EXPECT_EQ(valueIn(record({{"price", 9}}).get()), "9");
    EXPECT_EQ(valueIn(nullptr), "nil");

    // Dotted paths still go through key-value coding.
    auto outer = ns::make<ns::MutableDictionary>();
    outer->setObjectForKey(record({{"price", 10}}).get(), "item");
    EXPECT_EQ(keyPath("item.price")->expressionValueWithObject(outer.get(), nullptr)->description(), "10");
    auto leaf = ns::make<KLTKeyPathValueExpression>("tax");
    leaf->setKeyPath("price");
    EXPECT_EQ(leaf->expressionValueWithObject(record({{"price", 11}, {"tax", 12}}).get(), nullptr)->description(), "11");
    auto copied = ns::dynamicCast<KLTExpression>(leaf->copy());
    EXPECT_EQ(copied->expressionValueWithObject(record({{"tax", 13}, {"price", 14}}).get(), nullptr)->description(), "14");
}
