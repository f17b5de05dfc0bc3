#pragma once

// The inspector panel's pane chosen as a person chooses it: what the pane
// benchmarks share.

#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorManager.h"
#include "QuiveraUI/inspection/inspectors/QVInspectorPanel.h"

#include "appkit/Matrix.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The panel brought up to `document`'s selection and its pane named `name`
// chosen by its button; the benchmark ends when the panel offers no such pane.
inline QVInspector* chooseInspectorPane(ZNRDocument* document, const std::string& name) {
    QVInspectorManager* manager = QVInspectorManager::sharedInspectorManager();
    manager->updateInspectorPanelFromDocument(document);
    QVInspectorPanel* panel = manager->inspectorPanel();
    std::vector<ns::Ref<QVInspector>> listed = panel->inspectors();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i]->inspectorName() != name) continue;
        panel->modeMatrix()->selectCellAtRow(0, long(i));
        panel->chooseInspector(panel->modeMatrix());
        return panel->selectedInspector();
    }
    std::fprintf(stderr, "the %s is not offered\n", name.c_str());
    std::exit(1);
}
