#pragma once
// What a report-group token page last loaded for: the document (kept by the
// page itself) and the report group, held weakly so that a page left on the
// palette never keeps a closed document's group. A page reloads its browsers
// only when either has changed since.
#include "foundation/runtime/Weak.h"

class QVMergeTokenSource;
class ZNRBaseReportGroup;

class QVLastReportGroup {
public:
    // On detaching: the next load counts as a change.
    void forget() { group_ = nullptr; }
    // Whether `current` differs from the group seen last; remembers it.
    bool update(ZNRBaseReportGroup* current);
    // After the page's base revert: whether its document or its group changed
    // since it last loaded. Both are asked, so each remembers what it saw.
    bool pageNeedsReload(QVMergeTokenSource& page, ZNRBaseReportGroup* current);

private:
    ns::Weak<ZNRBaseReportGroup> group_;
};
