#pragma once
// The one inspector manager of the process: it owns the inspector panel and
// brings it up to date from the shared document controller's current document.
#include "QuiveraUI/Support/QVPanelManager.h"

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
    // Shows the current document in the panel.
    void updateInspectorPanel();

protected:
    QVInspectorManager() = default;

private:
    ns::Ref<QVInspectorPanel> panel_;
};
