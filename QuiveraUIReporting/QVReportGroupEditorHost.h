#pragma once
// What a report-group editor asks of the inspector that hosts it besides the
// inspector's own `ok:` and `controlTextDidEndEditing:`: the group to edit.
// The model inspector and the report-group binding pane are hosts.
#include "foundation/runtime/Export.h"

class QVInspector;
class ZNRBaseReportGroup;

class NS_EXPORT QVReportGroupEditorHost {
public:
    // `inspector` as an editors' host, else nil.
    static QVReportGroupEditorHost* of(QVInspector* inspector);

    // The group the editors edit, or nil; the host keeps it.
    virtual ZNRBaseReportGroup* selectedReportGroup() const = 0;

protected:
    virtual ~QVReportGroupEditorHost();
};
