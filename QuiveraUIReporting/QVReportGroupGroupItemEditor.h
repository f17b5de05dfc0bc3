#pragma once
// The editor of a report group's group items (see QVReportGroupBreakListEditor);
// its tokens' column is titled "Group by...".
#include "QuiveraUIReporting/QVReportGroupBreakListEditor.h"

class NS_EXPORT QVReportGroupGroupItemEditor : public QVReportGroupBreakListEditor {
    NS_OBJECT(QVReportGroupGroupItemEditor, QVReportGroupBreakListEditor)
    static void describeClass(ns::ClassBuilder<QVReportGroupGroupItemEditor>& b);

    std::string reportGroupEditorName() const override { return "Group Items"; }
    void removeGroupItemAtIndex(long index) { itemTable().removeItemAtIndex(index); }
    void removeGroupItem(ns::Object*) { itemTable().removeSelectedItem(); }

protected:
    QVReportGroupGroupItemEditor();
};
