// Decimal arithmetic as expressions and report sums use it: typical money
// values, and full 38-digit operands where the wide intermediates do the most work.
#include "foundation/values/Array.h"
#include "foundation/decimal/Decimal.h"
#include "foundation/decimal/DecimalNumber.h"

#include <benchmark/benchmark.h>

namespace {

ns::Decimal dec(const char* text) { return ns::DecimalFromString(text).value(); }

struct Operands {
    ns::Decimal left, right;
};

const Operands money{dec("1234.56"), dec("78.9")};
const Operands wide{dec("12345678901234567890123456789012345678"), dec("0.98765432109876543210987654321098765432")};

using Operation = ns::CalculationError (*)(ns::Decimal&, const ns::Decimal&, const ns::Decimal&, ns::RoundingMode, int);

void run(benchmark::State& state, Operation operation, const Operands& operands) {
    ns::Decimal result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(result, operands.left, operands.right, ns::RoundPlain, ns::DecimalNoScale));
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK_CAPTURE(run, add_money, &ns::DecimalAdd, money);
BENCHMARK_CAPTURE(run, add_wide, &ns::DecimalAdd, wide);
BENCHMARK_CAPTURE(run, multiply_money, &ns::DecimalMultiply, money);
BENCHMARK_CAPTURE(run, multiply_wide, &ns::DecimalMultiply, wide);
BENCHMARK_CAPTURE(run, divide_money, &ns::DecimalDivide, money);
BENCHMARK_CAPTURE(run, divide_wide, &ns::DecimalDivide, wide);

// The object form, as an expression node evaluates it: operation, behaviour
// lookup and a new number per result.
void decimalNumberDivide(benchmark::State& state) {
    const ns::Ref<ns::DecimalNumber> left = ns::DecimalNumber::decimalNumberWithString("1234.56");
    const ns::Ref<ns::DecimalNumber> right = ns::DecimalNumber::decimalNumberWithString("78.9");
    for (auto _ : state) benchmark::DoNotOptimize(left->decimalNumberByDividingBy(right.get()));
}
BENCHMARK(decimalNumberDivide);

void sumOfThousandValues(benchmark::State& state) {
    auto values = ns::make<ns::MutableArray>();
    for (int i = 0; i < 1000; ++i) values->addObject(ns::Number::withDouble(i * 0.25));
    for (auto _ : state) benchmark::DoNotOptimize(values->valueForKeyPath("@sum"));
}
BENCHMARK(sumOfThousandValues);

}  // namespace

BENCHMARK_MAIN();
