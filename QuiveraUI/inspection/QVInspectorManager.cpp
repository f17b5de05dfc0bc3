#include "QuiveraUI/inspection/QVInspectorManager.h"

#include "QuiveraUI/inspection/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"

NS_DEFINE_CLASS(QVInspectorManager)

using namespace ns;

namespace {
Ref<QVInspectorManager>& shared() {
    static Ref<QVInspectorManager> manager;
    return manager;
}
[[maybe_unused]] const bool resetRegistered = [] {
    addProcessReset([] { shared() = nullptr; });
    return true;
}();
} // namespace

void QVInspectorManager::describeClass(ClassBuilder<QVInspectorManager>& b) {
    NS_METHODS(b, sharedInspectorManager, inspectorPanel, showInspectorPanel, inspectorWasUsed);
    b.method("orderFrontInspectorPanelAndMakeKey:", &QVInspectorManager::orderFrontInspectorPanelAndMakeKey);
}

QVInspectorManager* QVInspectorManager::sharedInspectorManager() {
    if (!shared()) shared() = make<QVInspectorManager>();
    return shared().get();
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
