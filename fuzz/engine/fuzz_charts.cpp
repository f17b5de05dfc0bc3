// A chart as documents and the pasteboard carry it: a 2D graph with its
// series, or a pie chart, each data source with its two tokens and data type,
// and the name of the report group it plots (its report configuration). Any
// bytes give an object or an ns::Exception; a chart read is placed on a page
// of a document holding a group of that name, plots the group's records on the
// screen and in print, copies, and archives again into an archive that reads
// back as a chart of the same class plotting the same group.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/charts/ZNRChart.h"

#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/GraphicsContext.h"
#include "foundation/archives/KeyedArchiver.h"
#include "foundation/archives/KeyedUnarchiver.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/runtime/Exception.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include "../FuzzFiles.h"

#include <cstdlib>
#include <span>

namespace {

ns::Ref<ns::Object> sale(const char* region, const char* amount, int units, int day) {
    auto record = ns::make<ns::MutableDictionary>();
    record->setObjectForKey(ns::String::with(region).get(), "region");
    record->setObjectForKey(ns::DecimalNumber::decimalNumberWithString(amount).get(), "amount");
    record->setObjectForKey(ns::Number::withInt(units).get(), "units");
    record->setObjectForKey(ns::CalendarDate::dateWithYear(2024, 1, day, 0, 0, 0, nullptr).get(), "day");
    return record;
}

// Named "Sales" (entity "Sale"), as the seeds' charts name their group.
ns::Ref<ZNRDocument> salesDocument() {
    auto document = ns::make<ZNRDocument>();
    auto group = ZNRInMemoryReportGroup::reportGroup("Sales", "Sale");
    group->setIsMaster(true);
    group->setObjectArray({sale("North", "10.50", 3, 1), sale("South", "-4", 1, 2), sale("North", "0.25", 5, 3),
                           sale("", "1e30", 0, 31)});
    ZNRDocumentAddReportGroup(document.get(), group.get());
    document->selectedPage()->setSize({200, 100});
    return document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = (ns::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    ns::Ref<ZNRChart> chart;
    try {
        chart = ns::dynamicCast<ZNRChart>(ns::KeyedUnarchiver::unarchiveObjectWithData(std::span(bytes, size)));
    } catch (const ns::Exception&) {
        return 0;
    }
    if (!chart) return 0;
    ns::Ref<ZNRDocument> document = salesDocument();
    document->selectedPage()->addGraphic(chart.get());
    (void)chart->records();
    for (bool onScreen : {true, false}) (void)chart->seriesToDraw(onScreen);
    auto context = ns::GraphicsContext::contextWithPixelSize(32, 32);
    ns::GraphicsContext::setCurrentContext(context.get());
    chart->draw();
    ns::GraphicsContext::setCurrentContext(nullptr);
    (void)chart->copy();
    auto again = ns::dynamicCast<ZNRChart>(
        ns::KeyedUnarchiver::unarchiveObjectWithData(ns::KeyedArchiver::archivedDataWithRootObject(chart.get()).get()));
    if (!again || again->isa() != chart->isa() || again->mergeDataSourceName() != chart->mergeDataSourceName())
        std::abort();
    return 0;
}
