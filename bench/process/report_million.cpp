// A report over many records, as a whole process, for
// bench/report_million_bench.py: the records made in memory (the same ones
// bench/report_million_reference.py makes), sorted and cut by region and
// city, each city's amounts totalled in decimal; the line of each city read
// through its page set's tokens as printing reads them, one line a city.
// Prints the seconds spent making the records and running the report, the
// number of lines, and the peak resident MiB once the records were made.
//
//     report_million RECORDS LINES_FILE
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

using namespace ns;
using State = ZNRReportGroupStateMergeToken;

namespace {

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Record i of the data set, added to `table`; the reference script spells
// the same formulas. Held as a reader of many records of one shape holds
// them: keys once for all records, texts that repeat once, amounts unboxed.
void addRecord(ZNRRecordTable& table, std::size_t i) {
    std::size_t mixed = (i * 7919 + 13) % 1000003;
    auto region = String::with("Region " + std::to_string(mixed % 17));
    auto city = String::with("City " + std::to_string(mixed % 401));
    auto amount = Number::withDouble(static_cast<double>(mixed % 100000) / 100);
    table.addRecord({region.get(), city.get(), amount.get()});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: report_million RECORDS LINES_FILE\n");
        return 2;
    }
    std::size_t count = std::strtoul(argv[1], nullptr, 10);
    auto start = std::chrono::steady_clock::now();
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    {
        auto table = ZNRRecordTable::tableWithKeys({"region", "city", "amount"});
        for (std::size_t i = 0; i < count; ++i)
            addRecord(*table, i);
        group->setRecordTable(*table);
    }
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("city").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    double made = secondsSince(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double madePeak = static_cast<double>(usage.ru_maxrss) / 1024;

    auto token = [](std::string key, const char* valueClass) {
        return State::stateToken("Sales", std::move(key), valueClass, "x");
    };
    auto region = token(State::breakKey("Sales", "region"), ZNRValueClassNameString);
    auto city = token(State::breakKey("Sales", "city"), ZNRValueClassNameString);
    auto isLast = token(State::breakStateKey("Sales", "city", "isLast"), ZNRValueClassNameNumber);
    auto total = token(State::breakTotalKey("Sales", "city", "sum", "amount", true), ZNRValueClassNameNumber);

    FILE* lines = std::fopen(argv[2], "w");
    if (!lines) {
        std::perror(argv[2]);
        return 1;
    }
    start = std::chrono::steady_clock::now();
    auto run = ZNRReportRun::reportRun(nullptr, group.get());
    std::size_t printed = 0;
    run->enumeratePageSets([&](const ZNRMergePageSet& set) {
        if (set.stringForMergeToken(isLast.get()) == "0")
            return true;
        std::fprintf(lines, "%s\t%s\t%s\n", set.stringForMergeToken(region.get()).c_str(),
                     set.stringForMergeToken(city.get()).c_str(), set.stringForMergeToken(total.get()).c_str());
        ++printed;
        return true;
    });
    double reported = secondsSince(start);
    std::fclose(lines);
    std::printf("%.3f %.3f %zu %.0f\n", made, reported, printed, madePeak);
    // As an application that quits: the system takes the memory back whole.
    std::fflush(stdout);
    std::quick_exit(0);
}
