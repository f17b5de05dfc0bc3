// Registers the reporting classes when the library loads, superclasses first.
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngineReporting/charts/ZNR2DGraph.h"
#include "QuiveraEngineReporting/charts/ZNRPieChart.h"
#include "QuiveraEngineReporting/ZNRInMemoryReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroup.h"
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QuiveraEngineReporting) {
    ns::registerClass<ZNRReportGroupDataSource>();
    ns::registerClass<ZNRInMemoryDataSource>();
    ns::registerClass<ZNRReportGroupSortOrdering>();
    ns::registerClass<ZNRReportGroupBreakItem>();
    ns::registerClass<ZNRReportGroupGroupItem>();
    ns::registerClass<ZNRReportGroupTotalItem>();
    ns::registerClass<ZNRBaseReportGroup>();
    ns::registerClass<ZNRInMemoryReportGroup>();
    ns::registerClass<ZNRReportGroup>();
    ns::registerClass<ZNRMergePrintParameters>();
    ns::registerClass<ZNRReportRun>();
    ns::registerClass<ZNR2DChartDataSource>();
    ns::registerClass<ZNRChartDataSources>();
    ns::registerClass<ZNRChart>();
    ns::registerClass<ZNR2DGraph>();
    ns::registerClass<ZNRPieChart>();
    ZNRRegisterDocumentReportGroups();
}
