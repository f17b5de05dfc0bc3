/*
 * Finds the report group the merge-token pages work on by going from the document to its selected
 * page and on to the data source bound to a graphic there.
 */
#include "QuiveraUIReporting/QVReportGroupSelection.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/pages/ZNRPage.h"

ZNRBaseReportGroup* QVLiveReportGroup(ns::Object* object) {
    auto* group = ns::dynamicCast<ZNRBaseReportGroup>(object);
    return group && group->document() ? group : nullptr;
}

ZNRBaseReportGroup* QVReportGroupForSelectedGraphic(ZNRDocument* document) {
    if (!document) return nullptr;
    ZNRBaseReportGroup* master = ZNRDocumentMasterReportGroup(document);
    ZNRPage* page = document->selectedPage();
    if (!page) return master;
    ZNRGraphic* graphic = page->selectedGraphic();
    if (!graphic) graphic = page->keyGraphic();
    if (!graphic || graphic == page->rootGraphic()) return master;
    // A bound source settles the answer: when it is no live report group the result is nil, not
    // the master group.
    if (ns::Object* bound = graphic->effectiveMergeDataSource()) return QVLiveReportGroup(bound);
    return master;
}
