#include "QuiveraUI/inspection/QVMergeTokenManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Panel.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"

NS_DEFINE_CLASS(QVMergeTokenManager)

using namespace ns;

namespace {
Ref<QVMergeTokenManager>& shared() {
    static Ref<QVMergeTokenManager> manager;
    return manager;
}
[[maybe_unused]] const bool resetRegistered = [] {
    addProcessReset([] { shared() = nullptr; });
    return true;
}();
} // namespace

void QVMergeTokenManager::describeClass(ClassBuilder<QVMergeTokenManager>& b) {
    NS_METHODS(b, sharedMergeTokenManager, mergeTokenPanel, showMergeTokenPanel);
}

QVMergeTokenManager* QVMergeTokenManager::sharedMergeTokenManager() {
    if (!shared()) shared() = make<QVMergeTokenManager>();
    return shared().get();
}

Panel* QVMergeTokenManager::mergeTokenPanel() {
    if (!panel_) {
        panel_ = Panel::withContentRect(Rect{{0, 0}, {240, 320}}, TitledWindowMask | ClosableWindowMask | UtilityWindowMask);
        panel_->setTitle("Merge Tokens");
        panel_->setFloatingPanel(true);
        panel_->setBecomesKeyOnlyIfNeeded(true);
    }
    return panel_.get();
}

void QVMergeTokenManager::showMergeTokenPanel(Object*) {
    Panel* panel = mergeTokenPanel();
    currentDocument_ = ZNRDocumentController::sharedDocumentController()->currentDocument();
    panel->orderFront(nullptr);
}
