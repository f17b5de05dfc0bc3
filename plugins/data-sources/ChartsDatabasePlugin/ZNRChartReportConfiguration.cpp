/*
 * Binds a chart to a named report group, with the user choosing two tokens in between.
 * configureReportingForReportGroup drives the work: it finds the group, runs the chooser, finds
 * the chart's data source, then writes tokens, data type and merge data source in one undo group.
 * The checks that can abandon the binding come before that group opens, so giving up leaves no
 * empty undo step. The class object is the chooser's delegate, so its validity test is registered
 * as a class method.
 */
#include "ZNRChartReportConfiguration.h"

#include "GraphoryDatabasePlugin.h"
#include "QVDragHandlerChartsDatabaseEntity.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(ZNRChartReportConfiguration)

#include <algorithm>

using namespace ns;

void ZNRChartReportConfiguration::describeClass(ClassBuilder<ZNRChartReportConfiguration>& b) {
    using T = ZNRChartReportConfiguration;
    b.classMethod("configureReportingForReportGroup:chart:", &T::configureReportingForReportGroup)
        .classMethod("selectedChartMergeTokensForReportGroup:", &T::selectedChartMergeTokensForReportGroup)
        .classMethod("chooserControllerHasValidSelection:", &T::chooserControllerHasValidSelection);
}

bool ZNRChartReportConfiguration::chooserControllerHasValidSelection(QVTokenChooserController* chooser) {
    return chooser && chooser->numberOfMergeTokens() == 2;
}

std::vector<Ref<ZNRMergeToken>> ZNRChartReportConfiguration::selectedChartMergeTokensForReportGroup(
    ZNRBaseReportGroup* group) {
    Ref<QVTokenChooserController> chooser = QVTokenChooserController::chooserControllerForReportGroup(group);
    chooser->setAnnotation(GraphoryString(
        "Token Chooser instructions",
        "1. Remove the attributes you don't need\n2. Add attributes from the Merge Panel\n3. Drag into the required order"));
    chooser->setDelegate(classObject());
    // Cancel gives an empty list, which the caller's size check treats as nothing to bind.
    if (!chooser->chooseMergeTokens()) return {};
    return chooser->mergeTokens();
}

ZNR2DChartDataSource* ZNRChartReportConfiguration::boundDataSourceOfChart(ZNRChart* chart) {
    if (!chart) return nullptr;
    const auto& classes = QVDragHandlerChartsDatabaseEntity::engineClasses();
    // Starts as the chart itself; for a 2D graph it is replaced by what "dataSources" returns, so
    // the final "dataSource" request is the same for both kinds.
    Ref<Object> holder(chart);
    if (classes.graph2D && chart->isKindOfClass(classes.graph2D)) {
        if (!chart->respondsToSelector("dataSources")) return nullptr;
        holder = chart->performSelector("dataSources");
    }
    if (!holder || !holder->respondsToSelector("dataSource")) return nullptr;
    // An object of another class gives nil. The pointer is not owned by the caller, who must keep
    // the chart alive while using it.
    return dynamicCast<ZNR2DChartDataSource>(holder->performSelector("dataSource").get());
}

void ZNRChartReportConfiguration::configureReportingForReportGroup(const std::string& groupName, ZNRChart* chart) {
    ZNRDocument* document = chart ? chart->document() : nullptr;
    if (!document) return;
    // Held: the chooser runs the event loop, in which the document may let either go.
    Ref<ZNRBaseReportGroup> group(ZNRDocumentReportGroupWithName(document, groupName));
    if (!group) return;
    Ref<ZNRChart> heldChart(chart);
    std::vector<Ref<ZNRMergeToken>> tokens = selectedChartMergeTokensForReportGroup(group.get());
    // The document is asked for again because the chart may have been taken out of it while the
    // chooser was open.
    if (tokens.size() < 2 || !chart->document()) return;
    // Held by the chart, which stays alive here.
    ZNR2DChartDataSource* source = boundDataSourceOfChart(chart);
    if (!source) return;
    ZNRMergeToken* first = tokens[0].get();
    ZNRMergeToken* second = tokens[1].get();
    Class* sourceClass = QVDragHandlerChartsDatabaseEntity::engineClasses().chartDataSource;
    // Only the first token is examined. With a numeric amount, (amount, city) gives X = city and Y
    // = amount, while (city, amount) keeps its order. Two numeric tokens are swapped as well, and
    // without a data source class the order is kept.
    const bool firstIsNumeric =
        sourceClass && metaclassCast<ZNR2DChartDataSource>(sourceClass)->classNameIsNumeric(first->valueClassName());

    UndoManager* undo = chart->undoManager();
    if (undo) undo->beginUndoGrouping();
    // Both tokens are set before the loop below, since the allowed data types depend on them.
    source->setXMergeToken(firstIsNumeric ? second : first);
    source->setYMergeToken(firstIsNumeric ? first : second);
    // Down to the nearest type the tokens allow; when not even the lowest is,
    // the chart keeps its type. A chart that counted records is given values
    // to plot when a number was chosen: counting would draw each of a group's
    // records as an equal bar, whatever its number.
    for (int type = std::max<int>(source->chartDataType(), ZNRChartDataTypeSum); type >= ZNRChartDataTypeCount; --type)
        if (source->isAllowedDataType(type)) {
            source->setChartDataType(type);
            break;
        }
    chart->setMergeDataSource(group.get());
    // A chart without an undo manager is still bound, just without an undo step. No path returns
    // between the begin and this end, so the grouping stays balanced.
    if (undo) {
        KLTSetActionNameWithFormat(undo, GraphoryString("bind %@ to %@ report group"), chart->localizedNameForUndo(),
                                   groupName);
        undo->endUndoGrouping();
    }
}
