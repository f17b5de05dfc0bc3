#pragma once
// The inspector panel: a row of buttons, one per valid inspector sorted by
// display order, above a box that holds the attached inspector's view, an
// information line and the OK and Revert buttons. One inspector is attached
// at a time: the one last chosen for the kind of graphic inspected (or for
// graphics at all, or for the page with nothing selected), else the most
// recently used preferred one present (the panel keeps at most three, newest
// first), else the one attached last, else the first; the empty inspector
// when none is valid. The panel fits each pane, keeping its top edge; a
// person may widen it to see more buttons, and no pane narrows it again. It
// sits at the normal window level and takes the keyboard only when a view
// needs it.
#include "QuiveraUI/inspection/QVPaneChooserPanel.h"
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "appkit/Box.h"
#include "appkit/ButtonCell.h"
#include "appkit/ScrollView.h"
#include "appkit/TextField.h"
#include "foundation/runtime/Outlet.h"

#include <map>
#include <string>
#include <vector>

class QVInspectorContentView;
class QVNoneInspector;
class ZNRMergeTokenTextView;

extern NS_EXPORT const char* const QVInspectorPanelDidAttachInspectorNotification;

class NS_EXPORT QVInspectorPanel : public QVPaneChooserPanel {
    NS_OBJECT(QVInspectorPanel, QVPaneChooserPanel)
    static void describeClass(ns::ClassBuilder<QVInspectorPanel>& b);

    static constexpr std::size_t MaximumPreferredInspectors = 3;

    // A new panel with its nib loaded.
    static ns::Ref<QVInspectorPanel> inspectorPanel();

    // ---- Outlets of the nib.
    QVInspectorContentView* panelContentView() const { return panelContentView_.get(); }
    void setPanelContentView(QVInspectorContentView* view);
    NS_OUTLET(ns::ScrollView, modeScrollView, setModeScrollView)
    NS_OUTLET(ns::Matrix, actionMatrix, setActionMatrix)
    NS_OUTLET(ns::ButtonCell, okButton, setOkButton)
    NS_OUTLET(ns::ButtonCell, revertButton, setRevertButton)
    NS_OUTLET(ns::Box, inspectorBox, setInspectorBox)
    NS_OUTLET(ns::TextField, informationField, setInformationField)
    void awakeFromNib();

    // ---- The information line and notifications.
    void setInformation(ns::String* information);
    void setPostsInspectorAttachmentNotifications(bool flag);
    bool postsInspectorAttachmentNotifications() const { return postsAttachmentNotifications_; }

    // ---- Keys, editing and frames.
    void doCommandBySelector(ns::SEL selector) override;
    void ok(ns::Object*) {}
    void revert(ns::Object*) {}
    void performClick(ns::Object*) {}
    ns::Window* actualWindow() const;
    ns::Rect actualPanelFrame() const;
    void endEditing();
    void resignKeyWindow() override;
    void tile() {}
    ns::TimeInterval animationResizeTime(ns::Rect) const override { return 0.1; }
    // Keeps a width a person gave the panel and the chosen button in view.
    void didResize();

    // ---- The inspectors.
    ns::View* inspectorView() const;
    void attachInspector(QVInspector* inspector);
    void detachInspector();
    void removeAllInspectors();
    void setMatrixInspectorCount(unsigned count);
    // The selection matrix's action.
    void chooseInspector(ns::Object* sender);
    void selectInspector(QVInspector* inspector);
    QVInspector* selectedInspector() const { return selectedInspector_.get(); }
    QVInspector* lastInspector() const { return lastInspector_.get(); }
    QVNoneInspector* noneInspector() const { return noneInspector_.get(); }
    void setPreferredInspector(QVInspector* inspector);
    const std::vector<ns::Ref<QVInspector>>& preferredInspectors() const { return preferred_; }
    // The first preferred inspector that has a button now, or nil.
    QVInspector* preferredInspector() const;
    // What the next lists are valid for: `kind` names the inspected graphics'
    // class ("" for none), `group` whether graphics are inspected at all. A
    // preferred inspector is remembered for both, and shown again for them.
    // `pagePanes` are those also offered with nothing selected: the rest of
    // a list are the inspected graphics' own panes.
    void setInspectedKind(std::string kind, std::string group, std::vector<ns::Ref<QVInspector>> pagePanes = {});
    void inspectorWillRevert(QVInspector* inspector);
    void inspectorDidRevert(QVInspector*) {}
    void willSetInspectors() {}
    void setToolTips();
    void scrollSelectedInspectorToVisible();
    // The inspectors of the buttons, in order.
    std::vector<ns::Ref<QVInspector>> inspectors() const;
    // Sorts by display order; rebuilds the buttons only when the sorted list changed.
    void setInspectors(std::vector<ns::Ref<QVInspector>> inspectors);
    void rebuildInspectors(const std::vector<ns::Ref<QVInspector>>& inspectors);
    // The one of `listed` that a rebuild attaches.
    QVInspector* inspectorToShow(const std::vector<ns::Ref<QVInspector>>& listed) const;
    void updateSelectedInspector();
    ZNRMergeTokenTextView* sharedMergeTokenFieldEditor();

protected:
    QVInspectorPanel() = default;
    ~QVInspectorPanel() override;
    // Undo goes to the attached inspector's document.
    ZNRDocument* attachedPaneDocument() const override;

private:
    ns::Ref<QVInspectorContentView> panelContentView_;
    ns::Ref<ns::ScrollView> modeScrollView_;
    ns::Ref<ns::Matrix> actionMatrix_;
    ns::Ref<ns::ButtonCell> okButton_, revertButton_;
    ns::Ref<ns::Box> inspectorBox_;
    ns::Ref<ns::TextField> informationField_;
    ns::Ref<QVNoneInspector> noneInspector_;
    ns::Ref<QVInspector> selectedInspector_, lastInspector_;
    std::vector<ns::Ref<QVInspector>> preferred_;
    std::map<std::string, ns::Ref<QVInspector>> chosenForKind_;
    std::string inspectedKind_, inspectedGroup_;
    std::vector<ns::Ref<QVInspector>> pagePanes_;
    ns::Size selectedInspectorOriginalSize_{};
    // The width the last pane fitted the panel to, and the width a person
    // last gave it (0: none), below which no pane narrows it.
    float fittedWidth_ = 0, widthGivenByPerson_ = 0;
    ns::Ref<ZNRMergeTokenTextView> mergeTokenFieldEditor_;
    bool animatePanel_ = false;
    bool postsAttachmentNotifications_ = false;
};
