/*
 * Makes the merge-token panel on demand and shows it, noting the current document each time. The
 * panel is owned here, while the document is held weakly, so remembering it does not keep it
 * alive.
 */
#include "QuiveraUI/inspection/QVMergeTokenManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Panel.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/SharedInstance.h"

NS_DEFINE_CLASS(QVMergeTokenManager)

using namespace ns;

void QVMergeTokenManager::describeClass(ClassBuilder<QVMergeTokenManager>& b) {
    NS_METHODS(b, sharedMergeTokenManager, mergeTokenPanel, showMergeTokenPanel);
}

QVMergeTokenManager* QVMergeTokenManager::sharedMergeTokenManager() {
    static SharedInstance<QVMergeTokenManager> shared;
    return shared.get();
}

Panel* QVMergeTokenManager::mergeTokenPanel() {
    if (!panel_) {
        panel_ = Panel::withContentRect(Rect{{0, 0}, {240, 320}}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask);
        panel_->setTitle("Merge Tokens");
        panel_->setFloatingPanel(true);
        // The panel takes the keyboard just when a view in it needs it, so clicking elsewhere in
        // it leaves the document window key.
        panel_->setBecomesKeyOnlyIfNeeded(true);
    }
    return panel_.get();
}

void QVMergeTokenManager::showMergeTokenPanel(Object*) {
    Panel* panel = mergeTokenPanel();
    // Taken afresh at each showing; a change of current document while the panel is up is not
    // followed here.
    currentDocument_ = ZNRDocumentController::sharedDocumentController()->currentDocument();
    panel->orderFront(nullptr);
}
