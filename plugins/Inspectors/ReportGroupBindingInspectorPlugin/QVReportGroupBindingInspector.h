#pragma once
// The pane that binds the one selected graphic (a table or matrix: a
// report-group client) to one of the document's report groups, shows the
// group it inherits from an enclosing graphic when it is bound to none
// itself, switches iterating by group, and hosts the group-item, break-item
// and total-item editors of the group it is bound to, one above the other in
// a split view.
//
// The editors edit only a group the graphic is bound to itself and that the
// document still holds: an inherited group, or one removed from the document
// since, is edited nowhere here. While another pane is shown the inspector
// keeps no report group.
#include "QuiveraUI/inspection/inspectors/QVInspector.h"
#include "QuiveraUIReporting/QVReportGroupEditorHost.h"
#include "appkit/Button.h"
#include "appkit/PopUpButton.h"
#include "appkit/SplitView.h"
#include "appkit/View.h"
#include "foundation/runtime/Outlet.h"

#include <string>
#include <vector>

namespace ns {
class Box;
} // namespace ns
class QVReportGroupEditor;
class ZNRBaseReportGroup;

class QVReportGroupBindingInspector : public QVInspector, public QVReportGroupEditorHost {
    NS_OBJECT(QVReportGroupBindingInspector, QVInspector)
    static void describeClass(ns::ClassBuilder<QVReportGroupBindingInspector>& b);

    QV_INSPECTOR_PANE
    // The last graphic of the current selection.
    ns::Object* object() const override;
    // The base's, then the switch follows the group: an editor may have
    // given it its first group item or taken its last.
    void ok(ns::Object* sender) override;
    void didDetach() override;

    // ---- What the hosted editors ask (with `ok:` and `controlTextDidEndEditing:`).
    // The group the graphic is bound to itself, when the document holds it; else nil.
    ZNRBaseReportGroup* selectedReportGroup() const override;

    ZNRBaseReportGroup* effectiveReportGroup() const;
    // The document's groups listed in the pop-up.
    long numberOfReportGroups() const { return static_cast<long>(reportGroups_.size()); }
    void addEditor(QVReportGroupEditor* editor);
    void addEditorOfClass(ns::Class* cls);
    // A box in the split view around `view`, answered.
    ns::Box* boxViewWithinSplitView(ns::View* view);
    void revertEditors();
    // The group's name indented two spaces per component of its key path (at most five).
    std::string displayTitleForReportGroup(ZNRBaseReportGroup* group) const;
    void revertReportGroupPopUp();

    // ---- Actions.
    void selectReportGroupFromPopUp(ns::Object* sender);
    void unbindReportGroup(ns::Object* sender);
    void iterateByGroup(ns::Object* sender);

    // ---- Split-view delegate: every pane keeps 70 points and none collapses.
    float splitViewConstrainMinCoordinate(ns::SplitView* splitView, float proposed, long index);
    float splitViewConstrainMaxCoordinate(ns::SplitView* splitView, float proposed, long index);
    bool splitViewCanCollapseSubview(ns::SplitView* splitView, ns::View* subview);

    const std::vector<ns::Ref<QVReportGroupEditor>>& editors() const { return editors_; }
    const std::vector<ns::Ref<ZNRBaseReportGroup>>& reportGroups() const { return reportGroups_; }

    // ---- Outlets of the nib.
    NS_OUTLET(ns::SplitView, splitView, setSplitView)
    NS_OUTLET(ns::View, view, setView)
    NS_OUTLET(ns::PopUpButton, reportGroupPopUp, setReportGroupPopUp)
    NS_OUTLET(ns::Button, iterateByGroupSwitch, setIterateByGroupSwitch)

protected:
    QVReportGroupBindingInspector();

private:
    // The inspected graphic when it is a report-group client; else nil.
    ns::Object* client() const;
    ZNRBaseReportGroup* ownReportGroup() const;
    bool lists(const ZNRBaseReportGroup* group) const;
    void revertIterateByGroupSwitch();
    void nameAction(ns::Object* graphic, const char* name);

    ns::Ref<ns::SplitView> splitView_;
    ns::Ref<ns::View> view_;
    ns::Ref<ns::PopUpButton> reportGroupPopUp_;
    ns::Ref<ns::Button> iterateByGroupSwitch_;
    std::vector<ns::Ref<ZNRBaseReportGroup>> reportGroups_;
    std::vector<ns::Ref<QVReportGroupEditor>> editors_;
};
