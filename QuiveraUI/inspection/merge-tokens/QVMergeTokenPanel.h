#pragma once
// The merge-token palette: a row of buttons, one per token source valid for
// the current document sorted by display order, above a box that shows the
// chosen source's page, with an Insert button that puts the source's
// selected token into the text being edited in the document window and a
// Find button. With no valid source it shows the none source's page above a
// disabled row. It stays usable while a modal window runs.
#include "QuiveraUI/inspection/QVPaneChooserPanel.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "foundation/runtime/Outlet.h"

#include <vector>

class QVNoneMergeTokenSource;

class NS_EXPORT QVMergeTokenPanel : public QVPaneChooserPanel {
    NS_OBJECT(QVMergeTokenPanel, QVPaneChooserPanel)
    static void describeClass(ns::ClassBuilder<QVMergeTokenPanel>& b);

    // A new palette with its nib loaded.
    static ns::Ref<QVMergeTokenPanel> mergeTokenPanel();

    // ---- Outlets of the nib.
    NS_OUTLET(ns::Button, insertButton, setInsertButton)
    NS_OUTLET(ns::Button, levelButton, setLevelButton)
    NS_OUTLET(ns::Box, mergeTokenSourceBox, setMergeTokenSourceBox)
    NS_OUTLET(ns::Button, findButton, setFindButton)
    void awakeFromNib();

    // ---- Keys and level.
    // Escape ends editing on the page first; everything else goes to the base panel.
    void doCommandBySelector(ns::SEL selector) override;
    void toggleWindowLevel(ns::Object* sender);
    void findAction(ns::Object* sender);

    // ---- The buttons and the attached source.
    void removeAllMergeTokenSources();
    void setMatrixSourcesCount(long count);
    // The matrix's action.
    void chooseMergeTokenSource(ns::Object* sender);
    void setToolTips();
    void rebuildMergeTokenSources(const std::vector<ns::Ref<QVMergeTokenSource>>& sources);
    // The sources of the buttons, in column order.
    std::vector<ns::Ref<QVMergeTokenSource>> mergeTokenSources() const;
    // Sorts by display order; rebuilds the buttons only when the sorted list changed.
    void setMergeTokenSources(std::vector<ns::Ref<QVMergeTokenSource>> sources);
    void setPreferredMergeTokenSource(QVMergeTokenSource* source) { preferred_ = source; }
    QVMergeTokenSource* preferredMergeTokenSource() const { return preferred_.get(); }
    void detachMergeTokenSource();
    void attachMergeTokenSource(QVMergeTokenSource* source);
    void selectMergeTokenSource(QVMergeTokenSource* source);
    // Whether a button shows the source.
    bool hasButtonForMergeTokenSource(QVMergeTokenSource* source) const;
    QVMergeTokenSource* selectedMergeTokenSource() const { return selected_.get(); }
    QVMergeTokenSource* lastMergeTokenSource() const { return last_.get(); }
    QVNoneMergeTokenSource* noneMergeTokenSource() const;
    // The source's revert:, guarded: an exception is logged and goes no further.
    void updateSelectedMergeTokenSource();

    // ---- The window.
    // Enables Insert and Find for the main window's first responder and the source.
    void update() override;
    bool worksWhenModal() const override { return true; }

protected:
    QVMergeTokenPanel() = default;
    ~QVMergeTokenPanel() override;
    // Undo goes to the chosen source's document.
    ZNRDocument* attachedPaneDocument() const override;

private:
    ns::Ref<ns::Button> insertButton_, levelButton_, findButton_;
    ns::Ref<ns::Box> mergeTokenSourceBox_;
    ns::Ref<QVMergeTokenSource> selected_, last_;
    ns::Weak<QVMergeTokenSource> preferred_;
    ns::Ref<QVMergeTokenSource> none_;
    ns::Size selectedOriginalSize_{};
};
