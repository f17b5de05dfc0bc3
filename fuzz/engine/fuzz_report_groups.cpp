// A document's report groups as it saves them: a keyed archive holding the
// list of the groups' property lists (class, names, master flag, fetch limit,
// the sort, break, group and total items with their archived tokens, an
// in-memory group's records). Any bytes give groups, nothing or an
// ns::Exception; a group read fetches, sorts and totals its records, names
// its tokens, and is saved again into a list that reads back to the same list.
//
// The groups of the data-source bundles come from the built bundles, loaded as the program loads them.
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupPropertyList.h"
#include "QuiveraEngineReporting/ZNRReportGroupTotalItem.h"

#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include "../EngineDataBundles.h"
#include "../FuzzFiles.h"

#include <cstdlib>
#include <span>
#include <vector>

namespace {

void exercise(ZNRBaseReportGroup* group) {
    (void)group->description();
    (void)group->standardMergeTokens();
    std::vector<ns::Ref<ns::Object>> records;
    try {
        records = group->fetchRecords();
        group->sortObjects(records);
        for (std::size_t i = 0; i < records.size() && i < 8; ++i) (void)group->itemsForRecord(records[i].get());
    } catch (const ns::Exception&) {
        // A record the sort or a key path cannot read is the group's to report.
    }
    for (std::size_t i = 0; i < group->numberOfTotalItems(); ++i)
        (void)group->totalItemForKeyPath(group->totalItems().at(i)->keyPath());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool loaded = (ns::setLogSink([](const std::string&) {}), fuzzbundles::loadDataSourceBundles(), true);
    (void)loaded;
    ns::Ref<ns::Object> saved;
    try {
        saved = ns::KeyedUnarchiver::unarchiveObjectWithData(std::span(bytes, size));
    } catch (const ns::Exception&) {
        return 0;
    }
    std::vector<ns::Ref<ns::Object>> lists;
    if (auto* array = ns::dynamicCast<ns::Array>(saved.get()))
        lists.assign(array->items().begin(), array->items().end());
    else if (saved)
        lists.push_back(saved);
    for (const auto& list : lists) {
        ns::Ref<ZNRBaseReportGroup> group = ZNRReportGroupWithPropertyList(list.get());
        if (!group) continue;
        exercise(group.get());
        ns::Ref<ns::Dictionary> written = ZNRReportGroupPropertyList(group.get());
        ns::Ref<ZNRBaseReportGroup> again = ZNRReportGroupWithPropertyList(written.get());
        if (!again) std::abort();
        ns::Ref<ns::Dictionary> rewritten = ZNRReportGroupPropertyList(again.get());
        // NaN is the one value not equal to itself.
        if (!rewritten->isEqual(written.get()) && written->description().find("nan") == std::string::npos) std::abort();
    }
    return 0;
}
