#pragma once
// A token source that follows a report group (the database page): the token
// manager offers the last valid one as the report-group source, and the
// model inspector and the token chooser set the group it shows.
#include "foundation/runtime/Export.h"

class QVMergeTokenSource;
class ZNRBaseReportGroup;

class NS_EXPORT QVReportGroupTokenSource {
public:
    // `source` as a report-group source, else nil.
    static QVReportGroupTokenSource* of(QVMergeTokenSource* source);

    // The group set on the source, or nil while it follows the selection.
    virtual ZNRBaseReportGroup* staticReportGroup() const = 0;
    // Shows `group` until another document is selected; nil follows the selection again.
    virtual void setReportGroup(ZNRBaseReportGroup* group) = 0;

protected:
    virtual ~QVReportGroupTokenSource();
};
