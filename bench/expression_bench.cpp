// Evaluation of a 15-node expression tree (binary, unary, array and date nodes
// over key paths) against dictionaries, and the same tree computed with
// Python's decimal module at 38 digits (expression_bench.py) in the same run.
// After the benchmarks, main evaluates 1,000,000 times over 10,000 distinct
// records on each side and prints both rates, their ratio (of wall time and
// of processor time) and whether the sums of all values agree.
#include "QVKExpression/KLTArrayOperationExpression.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTConstantValueExpression.h"
#include "QVKExpression/KLTDateOperationExpression.h"
#include "QVKExpression/KLTKeyPathValueExpression.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "foundation/time/Date.h"
#include "foundation/decimal/DecimalNumber.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using ns::Ref;

// Both sides do this many evaluations: timedRun loops on it and the Python script receives it as
// its first argument. The heading printed by compareWithPython spells the number out, so the two
// change together.
constexpr int evaluations = 1000000;
// With 1,000,000 evaluations each record comes round 100 times.
constexpr int distinctRecords = 10000;

Ref<KLTExpression> path(const char* key) {
    return KLTExpression::expressionForKeyPath(key);
}

// The operation is chosen at compile time, while the operands are any expressions, so calls nest
// to form a tree.
template <class Operation>
Ref<KLTExpression> binary(const Ref<KLTExpression>& left, const Ref<KLTExpression>& right) {
    return ns::make<KLTBinaryOperationExpression>(left.get(), KLTSharedOperation<Operation>(), right.get());
}

template <class Operation> Ref<KLTExpression> unary(const Ref<KLTExpression>& operand) {
    return ns::make<KLTUnaryOperationExpression>(operand.get(), KLTSharedOperation<Operation>());
}

// price X quantity + sum(-discount, tax / 100, daysBetween(start, end), rate^ 2): 15 nodes.
Ref<KLTExpression> benchmarkTree() {
    // Seven key paths, one constant and seven operations make the 15 nodes. The four terms
    // gathered here become the operands of a single sum node.
    auto terms = ns::make<ns::MutableArray>();
    terms->addObject(unary<KLTUnaryNegateOperation>(path("discount")).get());
    terms->addObject(binary<KLTBinaryDivideOperation>(path("tax"), KLTExpression::expressionForConstantValue(
                                                                       ns::DecimalNumber::withInt(100).get()))
                         .get());
    terms->addObject(ns::make<KLTDateOperationExpression>(path("start").get(),
                                                          KLTSharedOperation<KLTDateDaysBetweenOperation>(),
                                                          path("end").get())
                         .get());
    terms->addObject(unary<KLTUnarySquaredOperation>(path("rate")).get());
    Ref<KLTExpression> sum =
        ns::make<KLTArrayOperationExpression>(terms.get(), KLTSharedOperation<KLTArraySumOperation>());
    return binary<KLTBinaryAddOperation>(binary<KLTBinaryMultiplyOperation>(path("price"), path("quantity")),
                                         sum);
}

Ref<ns::DecimalNumber> decimal(unsigned long long mantissa, short exponent) {
    // The value is mantissa times ten to the exponent, so 775 with -2 is exactly 7.75, with no
    // binary rounding to upset the comparison of sums. The last argument keeps it positive; the
    // discount turns negative only in the tree.
    return ns::DecimalNumber::decimalNumberWithMantissa(mantissa, exponent, false);
}

// The same values as expression_bench.py makes.
Ref<ns::Dictionary> record(int i) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    // For record 7 this is 7 * 100 + 25 * 3 = 775, a price of 7.75; with a quantity of 8 the
    // product is 62.
    dictionary->setObjectForKey(
        decimal(static_cast<unsigned long long>((i % 997) * 100 + 25 * (i % 4)), -2).get(), "price");
    dictionary->setObjectForKey(decimal(static_cast<unsigned long long>(i % 13 + 1), 0).get(), "quantity");
    dictionary->setObjectForKey(decimal(static_cast<unsigned long long>(i % 50), -1).get(), "discount");
    dictionary->setObjectForKey(decimal(static_cast<unsigned long long>(i % 21), 0).get(), "tax");
    dictionary->setObjectForKey(decimal(static_cast<unsigned long long>((i % 7) * 25), -2).get(), "rate");
    // Midnight of one of 365 successive days, in seconds from the reference date.
    const double start = 86400.0 * (i % 365);
    dictionary->setObjectForKey(ns::Date::dateWithTimeIntervalSinceReferenceDate(start).get(), "start");
    // The end is 0 to 29 days and 0 to 23 hours after the start, never before it. Record 7 ends 7
    // days and 7 hours later, so the day count also meets spans that are not whole days.
    dictionary->setObjectForKey(
        ns::Date::dateWithTimeIntervalSinceReferenceDate(start + 86400.0 * (i % 30) + 3600.0 * (i % 24))
            .get(),
        "end");
    return dictionary;
}

// Built on the first call and shared from then on by evaluateTree and timedRun. Both fetch it
// before their timing starts, which keeps the building out of the measurements.
const std::vector<Ref<ns::Dictionary>>& records() {
    static const std::vector<Ref<ns::Dictionary>> all = [] {
        std::vector<Ref<ns::Dictionary>> made;
        for (int i = 0; i < distinctRecords; ++i)
            made.push_back(record(i));
        return made;
    }();
    return all;
}

void evaluateTree(benchmark::State& state) {
    const Ref<KLTExpression> tree = benchmarkTree();
    const auto& all = records();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree->expressionValueWithObject(all[next].get(), nullptr));
        next = (next + 1) % all.size();
    }
    // One item is one evaluation, so the reported items per second can be set beside the rate from
    // timedRun.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(evaluateTree);

// The cost of a single key path lookup, of which the tree makes seven per evaluation.
void keyPathLeaf(benchmark::State& state) {
    const Ref<KLTExpression> leaf = path("price");
    const Ref<ns::Dictionary> one = record(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->expressionValueWithObject(one.get(), nullptr));
}
BENCHMARK(keyPathLeaf);

// compareWithPython unpacks this by position, so the order of the fields matters.
struct Run {
    double rate;     // evaluations per second of wall time
    double cpuRate;  // evaluations per second of this thread's processor time
    Ref<ns::DecimalNumber> total;
};

// Only the difference between two readings taken on the same thread means anything.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One million evaluations, each value added to a running total as Python's
// loop adds it (38 digits, halves away from zero) and then let go. Processor
// time beside wall time: on a shared machine it leaves out the time spent waiting for a core.
Run timedRun() {
    const Ref<KLTExpression> tree = benchmarkTree();
    const auto& all = records();
    ns::Decimal total;
    const double beginCpu = threadSeconds();
    const auto begin = std::chrono::steady_clock::now();
    for (int n = 0; n < evaluations; ++n) {
        const Ref<ns::Object> value = tree->expressionValueWithObject(all[static_cast<std::size_t>(n % distinctRecords)].get(), nullptr);
        // The cast is unchecked: the root of the tree has to yield a decimal number for every
        // record.
        ns::DecimalAdd(total, total, static_cast<ns::DecimalNumber*>(value.get())->decimalValue(), ns::RoundPlain);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    const double cpuSeconds = threadSeconds() - beginCpu;
    return {evaluations / seconds.count(), evaluations / cpuSeconds, ns::DecimalNumber::decimalNumberWithDecimal(total)};
}

void compareWithPython() {
    const auto [rate, cpuRate, total] = timedRun();
    const auto script = std::filesystem::path(QUIVERA_SOURCE_DIR) / "bench/expression_bench.py";
    const std::string command = std::string(QUIVERA_PYTHON) + " '" + script.string() + "' " + std::to_string(evaluations) + " " +
                                std::to_string(distinctRecords);
    double pythonRate = 0;
    double pythonCpuRate = 0;
    // Room for the 127 characters the scan allows and the terminator. The sum is read as text
    // because a double could not hold 38 digits.
    char pythonTotal[128] = {};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // The script prints its wall rate, its sum and its processor rate, in that order. If any
        // is missing the rate goes back to 0, the same mark a failed popen leaves.
        if (std::fscanf(pipe, "%lf %127s %lf", &pythonRate, pythonTotal, &pythonCpuRate) != 3) pythonRate = 0;
        pclose(pipe);
    }
    std::cout << "\n1,000,000 evaluations of the 15-node tree over " << distinctRecords << " records\n"
              << "  QVKExpression:         " << static_cast<long long>(rate) << " evaluations/s\n";
    // Leaving here also keeps the ratios below from dividing by zero.
    if (pythonRate <= 0) {
        std::cout << "  Python decimal:        (python3 did not run)\n";
        return;
    }
    Ref<ns::DecimalNumber> expected = ns::DecimalNumber::decimalNumberWithString(pythonTotal);
    // A sum that could not be parsed counts as disagreement.
    const bool agree = expected && total->compare(expected.get()) == ns::ComparisonResult::Same;
    std::cout << "  Python decimal (38):   " << static_cast<long long>(pythonRate) << " evaluations/s\n"
              << "  ratio:                 " << rate / pythonRate << "x\n"
              << "  ratio of CPU time:     " << cpuRate / pythonCpuRate << "x (" << static_cast<long long>(cpuRate)
              << " and " << static_cast<long long>(pythonCpuRate) << " evaluations per CPU second)\n"
              << "  sums agree:            " << (agree ? "yes" : "NO") << " (" << total->stringValue()
              << ")\n";
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs whichever benchmarks were selected, and after they have finished, so neither disturbs
    // the other's timing.
    compareWithPython();
    return 0;
}
