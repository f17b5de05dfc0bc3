// Writes the seeds of fuzz_report_groups, fuzz_charts and
// fuzz_data_source_resources: an in-memory group
// with records and every kind of item, the same list naming each data-source
// group class, a related group, a group whose records nest deeper than a
// document keeps, and charts of each kind and data type bound to the group
// the chart target's document holds ("Sales"), one bound to a group it lacks,
// and a resource of each data-source kind, keyed and sequential, referenced
// and local. Built by hand against a tests build and run from the source
// folder by fuzz/corpus/make_corpus.sh, which names the data-source bundles.
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "QuiveraEngineReporting/ZNRReportGroupPropertyList.h"
#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"
#include "QuiveraEngineReporting/charts/ZNR2DChartDataSource.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "QuiveraEngineReporting/charts/ZNRChartDataSources.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "QVKFoundation/KLTSortOrdering.h"

#include "QuiveraEngine/resources/ZNRResource.h"

#include "foundation/archives/Archiver.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/files/Bundle.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Writes one seed into the folder of the given target, replacing a file of the same name. With
// keyed false the object goes through the sequential archiver, so a reader of both formats gets a
// seed for each.
void write(const std::string& target, const std::string& name, ns::Object* root, bool keyed = true) {
    const std::string folder = "fuzz/corpus/" + target;
    std::filesystem::create_directories(folder);
    auto data = keyed ? ns::KeyedArchiver::archivedDataWithRootObject(root) : ns::Archiver::archivedDataWithRootObject(root);
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data->bytes()), static_cast<std::streamsize>(data->length()));
}

// The entity is fixed to "Sale", and the key paths passed in this file are the keys that sale()
// puts into its records.
ns::Ref<ZNRMergeToken> token(const char* keyPath, const char* valueClass) {
    return ZNRDatabaseMergeToken::databaseMergeToken("Sale", keyPath, valueClass);
}

// The amount is given as text so that it becomes an exact decimal: "0.25" or "1e30" does not pass
// through a binary floating-point number.
ns::Ref<ns::Object> sale(const char* region, const char* amount, int units) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(region).get(), "region");
    record->setObjectForKey(ns::DecimalNumber::decimalNumberWithString(amount).get(), "amount");
    record->setObjectForKey(ns::Number::withInt(units).get(), "units");
    return record;
}

// Works on a mutable copy, so the caller's list keeps its own class entry and can be reused for
// the next name.
ns::Ref<ns::Dictionary> withClass(ns::Dictionary* list, const char* className) {
    auto copy = ns::dynamicCast<ns::MutableDictionary>(list->mutableCopy());
    copy->setObjectForKey(ns::String::with(className).get(), "class");
    return copy;
}

// Builds one full group, turns it into a property list, and derives the later seeds by copying
// that list and changing one entry.
void writeGroups() {
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    // Smaller than the four records added next, so the seed has more records than its own limit.
    group->setFetchLimit(3);
    // The records cover a repeated region, an empty region, a negative amount, a very large one
    // and zero units.
    group->setObjectArray({sale("North", "10.50", 3), sale("South", "-4", 1), sale("North", "0.25", 5), sale("", "1e30", 0)});
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("region", ns::SEL("caseInsensitiveCompare:")).get());
    // The two "North" records tie on region, so this second ordering decides between 10.50 and
    // 0.25.
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("amount", ns::SEL("compare:"), false).get());
    auto region = token("region", ZNRValueClassNameString);
    group->breakItems().add(ZNRReportGroupBreakItem::breakItemWithMergeToken(region.get(), "Same First Letter").get());
    group->groupItems().add(ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(region.get()).get());
    for (const char* operation : {"sum", "average", "count", "minimum", "maximum"})
        group->totalItems().add(
            ZNRReportGroupTotalItem::totalItemWithMergeToken(operation, token("amount", ZNRValueClassNameDecimalNumber).get())
                .get());
    auto list = ZNRReportGroupPropertyList(group.get());
    write("fuzz_report_groups", "in-memory", ns::Array::with(std::vector<ns::Ref<ns::Object>>{ns::Ref<ns::Object>(list.get())}).get());

    auto related = ZNRBaseReportGroup::reportGroup("Lines", "Line", "orders.lines");
    auto relatedList = ZNRReportGroupPropertyList(related.get());
    std::vector<ns::Ref<ns::Object>> lists{ns::Ref<ns::Object>(list.get()), ns::Ref<ns::Object>(relatedList.get())};
    // The class names are stored as plain strings, so none of these classes has to be loaded yet;
    // writeResources loads the bundles later.
    for (const char* className : {"ZNREOModelReportGroup", "ZNRiPhotoReportGroup", "ZNRAddressBookReportGroup",
                                  "ZNRiTunesReportGroup", "ZNRDataResourceReportGroup", "ZNRBaseReportGroup"})
        lists.push_back(withClass(list.get(), className));
    // A second master, a repeated name and a class that is no group.
    lists.push_back(ns::Ref<ns::Object>(list.get()));
    // With this entry the seed holds ten lists: the first two, six renamed copies, the repeated
    // master and this one.
    lists.push_back(withClass(relatedList.get(), "NSString"));
    write("fuzz_report_groups", "every-class", ns::Array::with(lists).get());

    // Records nested deeper than a document keeps.
    ns::Ref<ns::Object> deep = ns::String::with("bottom");
    // Each turn wraps the previous value in a one-element array, so the string ends up under 80
    // arrays, and the records array adds one more.
    for (int i = 0; i < 80; ++i) deep = ns::Ref<ns::Object>(ns::Array::with(std::vector<ns::Ref<ns::Object>>{deep}).get());
    auto deepList = ns::dynamicCast<ns::MutableDictionary>(list->mutableCopy());
    deepList->setObjectForKey(ns::Array::with(std::vector<ns::Ref<ns::Object>>{deep}).get(), "records");
    // Written as a bare dictionary, while the two seeds before it are arrays of lists.
    write("fuzz_report_groups", "deep-records", deepList.get());
}

void writeCharts() {
    for (int type : {ZNRChartDataTypeCount, ZNRChartDataTypeSum, ZNRChartDataTypeXY}) {
        auto graph = ns::make<ZNR2DGraph>();
        graph->setBounds({{0, 0}, {200, 100}});
        // A new, empty group: the archive carries its name, "Sales", but none of the records made
        // in writeGroups.
        graph->setMergeDataSource(ZNRInMemoryReportGroup::reportGroup("Sales", "Sale").get());
        ZNR2DChartDataSource* first = graph->dataSources()->dataSource();
        // An XY chart gets the numeric units as its X value; the count and sum charts get the
        // region text as a category.
        first->setXMergeToken(token(type == ZNRChartDataTypeXY ? "units" : "region",
                                    type == ZNRChartDataTypeXY ? ZNRValueClassNameNumber : ZNRValueClassNameString)
                                  .get());
        first->setYMergeToken(token("amount", ZNRValueClassNameDecimalNumber).get());
        first->setChartDataType(type);
        // The second source uses units for X whatever the type, so the count and sum graphs mix a
        // text X with a numeric one.
        ZNR2DChartDataSource* second = graph->dataSources()->addDataSource();
        second->setXMergeToken(token("units", ZNRValueClassNameNumber).get());
        second->setYMergeToken(token("amount", ZNRValueClassNameDecimalNumber).get());
        second->setChartDataType(type);
        // The name contains the constant's number, so renumbering the types writes new files and
        // leaves the old ones in place.
        write("fuzz_charts", "graph-type-" + std::to_string(type), graph.get());
    }
    auto pie = ns::make<ZNRPieChart>();
    pie->setBounds({{0, 0}, {120, 120}});
    pie->setMergeDataSource(ZNRInMemoryReportGroup::reportGroup("Sales", "Sale").get());
    pie->dataSource()->setXMergeToken(token("region", ZNRValueClassNameString).get());
    pie->dataSource()->setYMergeToken(token("amount", ZNRValueClassNameDecimalNumber).get());
    pie->dataSource()->setChartDataType(ZNRChartDataTypeSum);
    write("fuzz_charts", "pie-sum", pie.get());
    auto unbound = ns::make<ZNRPieChart>();
    unbound->setBounds({{0, 0}, {50, 50}});
    // No tokens are set on this chart's data source, so the seed combines an unknown group with an
    // unconfigured source.
    unbound->setMergeDataSource(ZNRInMemoryReportGroup::reportGroup("Returns", "Sale").get());
    write("fuzz_charts", "pie-unknown-group", unbound.get());
}

// The bundles are loaded first because the resource classes are then looked up by name. A failure
// throws, and main does not catch it, so the run ends with the group and chart seeds already
// written.
void writeResources(int bundles, char** paths) {
    for (int i = 0; i < bundles; ++i) {
        std::string error;
        ns::Bundle* bundle = ns::Bundle::bundleWithPath(paths[i]);
        if (!bundle || !bundle->load(&error)) throw std::runtime_error(std::string(paths[i]) + ": " + error);
    }
    const std::pair<const char*, const char*> kinds[] = {
        {"ZNREOModelResource", "/Library/Models/Rentals.eomodeld"},
        {"ZNRKLTEOModelResource", "~/Products.eomodeld"},
        {"ZNRiPhotoDatabaseResource", "~/Pictures/iPhoto Library/AlbumData.xml"},
        {"ZNRAddressBookResource", "~/Library/Application Support/AddressBook"},
        {"ZNRiTunesLibraryResource", "~/Music/iTunes/iTunes Music Library.xml"}};
    for (const auto& [className, path] : kinds) {
        ns::Class* cls = ns::Class::named(className);
        // Reached when none of the loaded bundles supplies the class, for example when its path
        // was left off the command line.
        if (!cls) throw std::runtime_error(std::string("no class ") + className);
        // A referenced resource gets the path from the table, a local one an empty path. Five
        // kinds, two placements and two archive formats give 20 files.
        for (bool local : {false, true}) {
            auto resource = ns::dynamicCast<ZNRResource>(cls->createInstance());
            resource->initWithResourceNamePathIsLocal(local ? "Local" : "Referenced", local ? "" : path, local);
            const std::string name = std::string(className) + (local ? "-local" : "-referenced");
            write("fuzz_data_source_resources", name + "-keyed", resource.get());
            write("fuzz_data_source_resources", name + "-sequential", resource.get(), false);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    writeGroups();
    writeCharts();
    // Skips the program name. Without arguments the count is 0, no bundle is loaded, and the class
    // lookup decides whether the run goes on.
    writeResources(argc - 1, argv + 1);
    return 0;
}
