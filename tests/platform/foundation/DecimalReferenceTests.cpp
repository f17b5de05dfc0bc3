// Checks the decimal arithmetic against results that Python's decimal module
// computed with the same precision, range and rounding
// (tests/fixtures/decimal/make_reference.py writes the fixture).
#include "foundation/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ns::CalculationError;
using ns::Decimal;

struct ReferenceCase {
    int line = 0;
    std::string op;
    ns::RoundingMode mode = ns::RoundPlain;
    int scale = ns::DecimalNoScale;
    std::string left, right, expected, error;
};

std::vector<ReferenceCase> referenceCases(const std::string& op) {
    const char* source = std::getenv("QUIVERA_SOURCE_DIR");
    const std::string path = std::string(source ? source : "..") + "/tests/fixtures/decimal/reference.txt";
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::vector<ReferenceCase> cases;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        ReferenceCase c;
        std::string scale;
        int mode = 0;
        fields >> c.op >> mode >> scale >> c.left >> c.right >> c.expected >> c.error;
        if (c.op != op) continue;
        c.line = line;
        c.mode = static_cast<ns::RoundingMode>(mode);
        if (scale != "-") c.scale = std::stoi(scale);
        cases.push_back(c);
    }
    return cases;
}

std::string errorName(CalculationError error) {
    switch (error) {
        case CalculationError::NoError: return "NoError";
        case CalculationError::LossOfPrecision: return "LossOfPrecision";
        case CalculationError::Underflow: return "Underflow";
        case CalculationError::Overflow: return "Overflow";
        case CalculationError::DivideByZero: return "DivideByZero";
    }
    return "?";
}

Decimal operand(const std::string& text) {
    const auto value = ns::DecimalFromString(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal{});
}

struct Outcome {
    std::string value;
    std::string error = "NoError";
};

Outcome run(const ReferenceCase& c) {
    Decimal result;
    CalculationError error = CalculationError::NoError;
    if (c.op == "add") error = ns::DecimalAdd(result, operand(c.left), operand(c.right), c.mode, c.scale);
    if (c.op == "subtract") error = ns::DecimalSubtract(result, operand(c.left), operand(c.right), c.mode, c.scale);
    if (c.op == "multiply") error = ns::DecimalMultiply(result, operand(c.left), operand(c.right), c.mode, c.scale);
    if (c.op == "divide") error = ns::DecimalDivide(result, operand(c.left), operand(c.right), c.mode, c.scale);
    if (c.op == "power") error = ns::DecimalPower(result, operand(c.left), std::stoull(c.right), c.mode, c.scale);
    if (c.op == "pow10") error = ns::DecimalMultiplyByPowerOf10(result, operand(c.left), std::stoi(c.right), c.mode);
    if (c.op == "round") error = ns::DecimalRound(result, operand(c.left), c.scale, c.mode);
    if (c.op == "parse") result = operand(c.left);
    if (c.op == "fromdouble") result = ns::DecimalFromDouble(std::strtod(c.left.c_str(), nullptr));
    if (c.op == "todouble") {
        const double value = ns::DecimalToDouble(operand(c.left));
        const bool same = value == std::strtod(c.expected.c_str(), nullptr);
        return Outcome{same ? c.expected : std::to_string(value)};
    }
    return Outcome{ns::DecimalString(result), errorName(error)};
}

class DecimalReference : public testing::TestWithParam<const char*> {};

TEST_P(DecimalReference, MatchesPythonDecimal) {
    const auto cases = referenceCases(GetParam());
    ASSERT_FALSE(cases.empty());
    for (const ReferenceCase& c : cases) {
        const Outcome outcome = run(c);
        EXPECT_EQ(outcome.value, c.expected) << "reference.txt line " << c.line << ": " << c.op << " " << c.left
                                             << " " << c.right << " mode " << c.mode << " scale " << c.scale;
        EXPECT_EQ(outcome.error, c.error) << "reference.txt line " << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, DecimalReference,
                         testing::Values("add", "subtract", "multiply", "divide", "power", "pow10", "round", "parse",
                                         "fromdouble", "todouble"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
