#pragma once
// The one merge-token manager of the process: the registry of token sources
// (one instance of every loaded QVMergeTokenSource subclass whose display
// order is at least 0, found once when the manager is made) and the owner of
// the merge-token palette. While the palette is visible it follows the
// selected document through the engine's notifications and gives the palette
// the sources valid for it.
#include "QuiveraUI/Support/QVPanelManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ns {
class Notification;
class Window;
} // namespace ns
class QVMergeTokenPanel;

class NS_EXPORT QVMergeTokenManager : public QVPanelManager {
    NS_OBJECT(QVMergeTokenManager, QVPanelManager)
    static void describeClass(ns::ClassBuilder<QVMergeTokenManager>& b);

    static constexpr std::size_t NotFound = 2147483647;

    static QVMergeTokenManager* sharedMergeTokenManager();

    // ---- The registry.
    // A source whose class raises while it is made is logged and left out.
    void discoverMergeTokenSources();
    void addMergeTokenSource(QVMergeTokenSource* source);
    // The registered sources in registration order (the list itself).
    std::vector<ns::Ref<QVMergeTokenSource>>& mergeTokenSources() { return sources_; }
    unsigned numberOfMergeTokenSources() const { return static_cast<unsigned>(sources_.size()); }
    // Searched from the last registered to the first.
    std::size_t indexOfMergeTokenSourceWithName(const std::string& name) const;
    QVMergeTokenSource* mergeTokenSourceWithName(const std::string& name) const;
    // Makes the document current; the sources valid for it, in registration order.
    std::vector<ns::Ref<QVMergeTokenSource>> validMergeTokenSourcesForDocument(ZNRDocument* document);
    // The last valid source that is a QVReportGroupTokenSource, or nil.
    QVMergeTokenSource* validReportGroupMergeTokenSourceForDocument(ZNRDocument* document);

    // ---- The palette.
    QVMergeTokenPanel* mergeTokenPanel();
    bool mergeTokenPanelIsVisible() const;
    // Shows the source now when the palette has a button for it; otherwise at the next rebuild.
    void selectMergeTokenSource(QVMergeTokenSource* source);
    void showMergeTokenPanel(ns::Object* sender);
    void updateMergeTokenPanelFromDocument(ZNRDocument* document);

    // ---- The context the sources see.
    ns::Window* currentDocumentWindow() const;
    ZNRDocument* currentDocument() const { return currentDocument_.get(); }

    // ---- The engine's notifications.
    void documentDidBecomeSelected(ns::Notification* notification);
    void documentDidChangeSelection(ns::Notification* notification);
    void documentDidUpdateChangeCount(ns::Notification* notification);

protected:
    QVMergeTokenManager();
    ~QVMergeTokenManager() override;

private:
    ns::Ref<QVMergeTokenPanel> panel_;
    std::vector<ns::Ref<QVMergeTokenSource>> sources_;
    ns::Ref<ZNRDocument> currentDocument_;
};
