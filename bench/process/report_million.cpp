// A report over many records, as a whole process, for
// bench/report_million_bench.py: the records made in memory (the same ones
// bench/report_million_reference.py makes), sorted and cut by region and
// city, each city's amounts totalled in decimal; the line of each city read
// through its page set's tokens as printing reads them, one line a city.
// Prints the seconds spent making the records and running the report, the
// number of lines, and the peak resident MiB once the records were made.
// The records come the way the mode says:
//   table         added to a record table, as a reader of many records of one shape adds them;
//   dictionaries  one dictionary each, given to the group as a plug-in or a script gives them;
//   document      the group and its records opened from a saved document
//                 (made by `--save`); making the records is opening it.
//
//     report_million RECORDS LINES_FILE [table | dictionaries | document PACKAGE]
//     report_million RECORDS --save PACKAGE
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/tokens/ZNRReportGroupStateMergeToken.h"

#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/resource.h>

using namespace ns;
using State = ZNRReportGroupStateMergeToken;

namespace {

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Record {
    Ref<String> region, city;
    Ref<Number> amount;
};

// Record i of the data set; the reference script spells the same formulas.
Record recordAt(std::size_t i) {
    std::size_t mixed = (i * 7919 + 13) % 1000003;
    return {String::with("Region " + std::to_string(mixed % 17)), String::with("City " + std::to_string(mixed % 401)),
            Number::withDouble(static_cast<double>(mixed % 100000) / 100)};
}

// The group of the records, given as the mode says, with its breaks and total.
Ref<ZNRInMemoryReportGroup> salesGroup(std::size_t count, std::string_view mode) {
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    if (mode == "table") {
        // Keys once for all records, texts that repeat once, amounts unboxed.
        auto table = ZNRRecordTable::tableWithKeys({"region", "city", "amount"});
        for (std::size_t i = 0; i < count; ++i) {
            Record record = recordAt(i);
            table->addRecord({record.region.get(), record.city.get(), record.amount.get()});
        }
        group->setRecordTable(*table);
    } else {
        std::vector<Ref<Object>> records;
        records.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Record record = recordAt(i);
            auto dictionary = make<MutableDictionary>();
            dictionary->setObjectForKey(record.region.get(), "region");
            dictionary->setObjectForKey(record.city.get(), "city");
            dictionary->setObjectForKey(record.amount.get(), "amount");
            records.push_back(std::move(dictionary));
        }
        group->setObjectArray(std::move(records));
    }
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("region").get());
    group->breakItems().add(ZNRReportGroupBreakItem::breakItem("city").get());
    group->totalItems().add(ZNRReportGroupTotalItem::totalItem("sum", "amount").get());
    return group;
}

int usage() {
    std::fprintf(stderr, "usage: report_million RECORDS LINES_FILE [table | dictionaries | document PACKAGE]\n"
                         "       report_million RECORDS --save PACKAGE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::size_t count = std::strtoul(argv[1], nullptr, 10);
    std::string_view mode = argc > 3 ? argv[3] : "table";
    std::string error;
    if (std::string_view(argv[2]) == "--save") {
        if (argc != 4) return usage();
        auto document = make<ZNRDocument>();
        ZNRDocumentAddReportGroup(document.get(), salesGroup(count, "dictionaries").get());
        if (!ZNRDocumentPackage::write(document.get(), argv[3], &error)) {
            std::fprintf(stderr, "cannot save %s: %s\n", argv[3], error.c_str());
            return 1;
        }
        return 0;
    }
    bool known = mode == "document" ? argc == 5 : argc <= 4 && (mode == "table" || mode == "dictionaries");
    if (!known) return usage();
    auto start = std::chrono::steady_clock::now();
    Ref<ZNRDocument> document;
    Ref<ZNRBaseReportGroup> group;
    if (mode == "document") {
        document = make<ZNRDocument>();
        if (!ZNRDocumentPackage::read(document.get(), argv[4], &error)) {
            std::fprintf(stderr, "cannot open %s: %s\n", argv[4], error.c_str());
            return 1;
        }
        group = Ref<ZNRBaseReportGroup>(ZNRDocumentMasterReportGroup(document.get()));
        if (!group) {
            std::fprintf(stderr, "%s has no report group\n", argv[4]);
            return 1;
        }
    } else {
        group = Ref<ZNRBaseReportGroup>(salesGroup(count, mode).get());
    }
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
