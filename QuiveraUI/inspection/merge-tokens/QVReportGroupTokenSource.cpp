/*
 * Reaches a source's report-group side by a run-time cast, since neither type derives from the
 * other.
 */
#include "QuiveraUI/inspection/merge-tokens/QVReportGroupTokenSource.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

QVReportGroupTokenSource::~QVReportGroupTokenSource() = default;

QVReportGroupTokenSource* QVReportGroupTokenSource::of(QVMergeTokenSource* source) {
    return dynamic_cast<QVReportGroupTokenSource*>(source);
}
