// The same trees as computed by Python's decimal module at 38 digits
// (tests/fixtures/expression/make_arithmetic_fixture.py).
#include "ExpressionTestSupport.h"

#include "foundation/decimal/DecimalNumberHandler.h"

#include <fstream>
#include <sstream>
#include <vector>

using namespace expressiontest;
using ns::Ref;

namespace {

// Builds a binary node from the operation text of a fixture row. An unknown text is recorded with
// ADD_FAILURE, because the fatal ASSERT macros cannot be used in a function that returns a value.
Ref<KLTExpression> binaryNamed(const std::string& op, const Ref<KLTExpression>& left,
                               const Ref<KLTExpression>& right) {
    if (op == "+") return binary<KLTBinaryAddOperation>(left, right);
    if (op == "-") return binary<KLTBinarySubtractOperation>(left, right);
    if (op == "*") return binary<KLTBinaryMultiplyOperation>(left, right);
    if (op == "/") return binary<KLTBinaryDivideOperation>(left, right);
    if (op == "^") return binary<KLTBinaryPowerOperation>(left, right);
    if (op == "scale") return binary<KLTBinaryScaleOperation>(left, right);
    ADD_FAILURE() << "unknown operation " << op;
    return nullptr;
}

Ref<KLTExpression> unaryNamed(const std::string& op, const Ref<KLTExpression>& operand) {
    // "none" adds no node at all, so the binary node stays the root of the tree.
    if (op == "none") return operand;
    if (op == "negate") return unary<KLTUnaryNegateOperation>(operand);
    if (op == "squared") return unary<KLTUnarySquaredOperation>(operand);
    if (op == "percent") return unary<KLTUnaryPercentOperation>(operand);
    ADD_FAILURE() << "unknown operation " << op;
    return nullptr;
}

std::vector<std::vector<std::string>> fixtureLines() {
    // The path is relative, so the test must run from the directory that holds fixtures. If the
    // file cannot be opened, the loop reads nothing and the result is empty.
    std::ifstream file("fixtures/expression/arithmetic.tsv");
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> fields;
        std::istringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// ASSERT_TRUE returns from this helper only, so a result that is not a decimal fails its own row
// and the caller goes on to the next.
void expectSameDecimal(const Ref<ns::Object>& value, const std::string& expected, const std::string& what) {
    auto number = ns::dynamicCast<ns::DecimalNumber>(value);
    ASSERT_TRUE(number) << what;
    EXPECT_EQ(number->compare(decimal(expected.c_str()).get()), ns::ComparisonResult::Same)
        << what << ": " << number->stringValue() << " instead of " << expected;
}

} // namespace

TEST(KLTExpressionArithmetic, AgreesWithAnIndependentDecimalImplementation) {
    const auto lines = fixtureLines();
    // Keeps a missing or truncated fixture from passing by running few rows or none.
    ASSERT_GT(lines.size(), 250u);
    auto bankers = ns::make<ns::DecimalNumberHandler>(ns::RoundBankers, 6, false, true, true, true);
    auto context = ns::make<ns::MutableDictionary>();
    context->setObjectForKey(bankers.get(), KLTExpressionContextDecimalBehaviorKey);
    for (const auto& f : lines) {
        ASSERT_EQ(f.size(), 10u);
        // The middle operation joins the two pairs: a row starting "+", "*", "-", "negate" becomes
        // negate((a + b) * (c - d)).
        Ref<KLTExpression> tree =
            unaryNamed(f[3], binaryNamed(f[1], binaryNamed(f[0], keyPath("a"), keyPath("b")),
                                         binaryNamed(f[2], keyPath("c"), keyPath("d"))));
        auto object =
            record({{"a", f[4].c_str()}, {"b", f[5].c_str()}, {"c", f[6].c_str()}, {"d", f[7].c_str()}});
        const std::string what =
            tree->description() + " with a=" + f[4] + " b=" + f[5] + " c=" + f[6] + " d=" + f[7];
        expectSameDecimal(evaluate(tree, object.get()), f[8], what);
        // "-" marks a row with no expected value under the rounding context. Otherwise the same
        // tree is evaluated again, with the handler passed through the context dictionary.
        if (f[9] != "-")
            expectSameDecimal(evaluate(tree, object.get(), context.get()), f[9],
                              what + " (bankers, 6 places)");
    }
}
