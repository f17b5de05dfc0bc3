/*
 * Finds the host side of an inspector with a run-time cast, which gives nil for a nil inspector
 * too.
 */
#include "QuiveraUIReporting/QVReportGroupEditorHost.h"

#include "QuiveraUI/inspection/inspectors/QVInspector.h"

QVReportGroupEditorHost::~QVReportGroupEditorHost() = default;

QVReportGroupEditorHost* QVReportGroupEditorHost::of(QVInspector* inspector) {
    return dynamic_cast<QVReportGroupEditorHost*>(inspector);
}
