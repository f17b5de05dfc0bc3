#pragma once
// The one inspector manager of the process: it owns the inspector panel and
// brings it up to date from the shared document controller's current document.
#include "QuiveraUI/Support/QVPanelManager.h"

#include <string>
#include <vector>

class QVInspectorPanel;

class NS_EXPORT QVInspectorManager : public QVPanelManager {
    NS_OBJECT(QVInspectorManager, QVPanelManager)
    static void describeClass(ns::ClassBuilder<QVInspectorManager>& b);

    static QVInspectorManager* sharedInspectorManager();

    // Made on first request, with the manager as its delegate.
    QVInspectorPanel* inspectorPanel();
    void showInspectorPanel(ns::Object* sender);
    void orderFrontInspectorPanelAndMakeKey(bool makeKey);
    void inspectorWasUsed(ns::Object* inspector);
    // Inspectors answer `inspectorName`; a later registration of a name wins.
    void registerInspector(ns::Object* inspector);
    // Raises an internal inconsistency when no registered inspector has the name.
    ns::Object* inspectorNamed(const std::string& name) const;
    // Returns at once; 0.01 s later the named inspector becomes the panel's
    // preferred one and the panel shows the current document. A name that no
    // inspector has is logged then, and nothing is selected.
    void selectInspectorNamed(const std::string& name);
    // Shows the current document in the panel.
    void updateInspectorPanel();

protected:
    QVInspectorManager() = default;

private:
    void selectInspectorNow(ns::Object* name);

    ns::Ref<QVInspectorPanel> panel_;
    std::vector<ns::Ref<ns::Object>> inspectors_;
};
