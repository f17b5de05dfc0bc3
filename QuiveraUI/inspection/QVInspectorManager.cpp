#include "QuiveraUI/inspection/QVInspectorManager.h"

#include "QuiveraUI/inspection/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

NS_DEFINE_CLASS(QVInspectorManager)

using namespace ns;

void QVInspectorManager::describeClass(ClassBuilder<QVInspectorManager>& b) {
    NS_METHODS(b, sharedInspectorManager, inspectorPanel, showInspectorPanel, inspectorWasUsed);
    b.method("orderFrontInspectorPanelAndMakeKey:", &QVInspectorManager::orderFrontInspectorPanelAndMakeKey);
}

QVInspectorManager* QVInspectorManager::sharedInspectorManager() {
    static SharedInstance<QVInspectorManager> shared;
    return shared.get();
}

QVInspectorPanel* QVInspectorManager::inspectorPanel() {
    if (!panel_) {
        panel_ = make<QVInspectorPanel>();
        panel_->setDelegate(this);
    }
    return panel_.get();
}

void QVInspectorManager::updateInspectorPanel() {
    inspectorPanel()->updateFromDocument(ZNRDocumentController::sharedDocumentController()->currentDocument());
}

void QVInspectorManager::showInspectorPanel(Object*) {
    orderFrontInspectorPanelAndMakeKey(false);
}

void QVInspectorManager::orderFrontInspectorPanelAndMakeKey(bool makeKey) {
    updateInspectorPanel();
    if (makeKey)
        inspectorPanel()->makeKeyAndOrderFront(nullptr);
    else
        inspectorPanel()->orderFront(nullptr);
}

void QVInspectorManager::inspectorWasUsed(Object* inspector) {
    if (panel_) panel_->setPreferredInspector(inspector);
}
