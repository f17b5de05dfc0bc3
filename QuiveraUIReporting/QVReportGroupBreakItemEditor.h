/*
 * Gives the shared break-list editor a name and two removal methods, which pass straight to its
 * item table.
 */
#pragma once
// The editor of a report group's break items (see QVReportGroupBreakListEditor).
#include "QuiveraUIReporting/QVReportGroupBreakListEditor.h"

class NS_EXPORT QVReportGroupBreakItemEditor : public QVReportGroupBreakListEditor {
    NS_OBJECT(QVReportGroupBreakItemEditor, QVReportGroupBreakListEditor)
    static void describeClass(ns::ClassBuilder<QVReportGroupBreakItemEditor>& b);

    // Also the key under which the base class looks up the displayed name.
    std::string reportGroupEditorName() const override { return "Break Items"; }
    void removeBreakItemAtIndex(long index) { itemTable().removeItemAtIndex(index); }
    void removeBreakItem(ns::Object*) { itemTable().removeSelectedItem(); }

protected:
    QVReportGroupBreakItemEditor();
};
