#pragma once
// The one merge-token manager of the process: it owns the merge-token panel
// and brings it up to date from the shared document controller's current document.
#include "QuiveraUI/Support/QVPanelManager.h"

#include "foundation/runtime/Weak.h"

namespace ns {
class Panel;
}

class NS_EXPORT QVMergeTokenManager : public QVPanelManager {
    NS_OBJECT(QVMergeTokenManager, QVPanelManager)
    static void describeClass(ns::ClassBuilder<QVMergeTokenManager>& b);

    static QVMergeTokenManager* sharedMergeTokenManager();

    // Made on first request.
    ns::Panel* mergeTokenPanel();
    void showMergeTokenPanel(ns::Object* sender);
    // The document for which the panel was last brought up to date.
    ns::Object* currentDocument() const { return currentDocument_.get(); }

protected:
    QVMergeTokenManager() = default;

private:
    ns::Ref<ns::Panel> panel_;
    ns::Weak<ns::Object> currentDocument_;
};
