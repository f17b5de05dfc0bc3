/*
 * Keeps the registered inspectors and a panel made on demand, and passes the current document to
 * that panel. Showing the panel updates it first and then orders it front. Selecting by name runs
 * in two steps: the request is posted to the run loop, and the deferred step looks up the name,
 * marks the inspector as preferred and updates the panel.
 */
#include "QuiveraUI/inspection/QVInspectorManager.h"

#include "QuiveraUI/inspection/QVInspectorPanel.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runtime/SharedInstance.h"
#include "foundation/text/String.h"

NS_DEFINE_CLASS(QVInspectorManager)

using namespace ns;

void QVInspectorManager::describeClass(ClassBuilder<QVInspectorManager>& b) {
    NS_METHODS(b, sharedInspectorManager, inspectorPanel, showInspectorPanel, inspectorWasUsed,
               registerInspector, inspectorNamed, selectInspectorNamed, selectInspectorNow);
    // Registered by hand because its argument is a plain bool and the selector is spelled out in
    // full.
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

// Goes through inspectorPanel(), so an update makes the panel if there is none yet.
void QVInspectorManager::updateInspectorPanel() {
    inspectorPanel()->updateFromDocument(
        ZNRDocumentController::sharedDocumentController()->currentDocument());
}

void QVInspectorManager::showInspectorPanel(Object*) {
    orderFrontInspectorPanelAndMakeKey(false);
}

// The document is set before the panel comes forward, so it does not appear with the one from its
// last showing.
void QVInspectorManager::orderFrontInspectorPanelAndMakeKey(bool makeKey) {
    updateInspectorPanel();
    if (makeKey)
        inspectorPanel()->makeKeyAndOrderFront(nullptr);
    else
        inspectorPanel()->orderFront(nullptr);
}

void QVInspectorManager::inspectorWasUsed(Object* inspector) {
    // Tests the field rather than calling inspectorPanel(): noting a use must not create the
    // panel, and a use before the panel exists is dropped.
    if (panel_) panel_->setPreferredInspector(inspector);
}

// Null is ignored. Nothing is replaced: a second inspector of the same name is added behind the
// first and hides it from lookups.
void QVInspectorManager::registerInspector(Object* inspector) {
    if (inspector) inspectors_.emplace_back(inspector);
}

Object* QVInspectorManager::inspectorNamed(const std::string& name) const {
    static const SEL inspectorName("inspectorName");
    // Searched from the newest back: after A and then B register as "Text", B is returned. Objects
    // that do not answer the selector are passed over.
    for (auto it = inspectors_.rbegin(); it != inspectors_.rend(); ++it) {
        if (!(*it)->respondsToSelector(inspectorName)) continue;
        if (fromObject<std::string>((*it)->performSelector(inspectorName).get()) == name) return it->get();
    }
    raise(NSInternalInconsistencyException, "Can't find %@ '%@'", "inspectorNamed:", name);
}

void QVInspectorManager::selectInspectorNamed(const std::string& name) {
    // The name travels as a string object because the deferred call is made by selector, which is
    // why selectInspectorNow is registered in describeClass.
    ns::performSelector(this, SEL("selectInspectorNow:"), String::with(name).get(), 0.01);
}

void QVInspectorManager::selectInspectorNow(Object* name) {
    // A deferred call has no caller to hand an exception to: an unknown name is logged.
    try {
        // The lookup comes first: when it raises, neither the preference nor the document shown
        // has changed.
        Object* inspector = inspectorNamed(fromObject<std::string>(name));
        inspectorPanel()->setPreferredInspector(inspector);
        updateInspectorPanel();
    } catch (const Exception& exception) {
        Log("%@: %@", exception.name(), exception.reason());
    }
}
