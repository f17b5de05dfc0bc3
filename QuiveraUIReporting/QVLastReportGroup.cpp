/*
 * Remembers the report group last seen and reports a change once, because update stores the new
 * group before answering.
 */
#include "QuiveraUIReporting/QVLastReportGroup.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

bool QVLastReportGroup::update(ZNRBaseReportGroup* current) {
    if (current == group_.get()) return false;
    group_ = current;
    return true;
}

bool QVLastReportGroup::pageNeedsReload(QVMergeTokenSource& page, ZNRBaseReportGroup* current) {
    bool documentChanged = page.updateLastDocument();
    // Asked outside the || below, which would skip it after a document change.
    bool groupChanged = update(current);
    return documentChanged || groupChanged;
}
