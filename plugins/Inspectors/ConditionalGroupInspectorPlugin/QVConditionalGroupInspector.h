#pragma once
// The pane of a conditional group: its members in their own order (the
// displayed one selected), the displayed member chosen by a click, by the
// position control or by the number field, and that member's printing
// condition: a toggle that adds or removes it, the left and right token
// wells that take tokens from the merge-token palette, and the comparison
// pop-up. It takes the place of the group pane whenever it is valid.
#include "QuiveraUI/inspection/inspectors/QVGroupMembersInspector.h"

namespace ns {
class Array;
class Button;
class Dictionary;
class PopUpButton;
class SegmentedControl;
class TextField;
} // namespace ns
class QVInspectorMergeTokenTextView;
class ZNRConditionalGroup;
class ZNRGraphic;
class ZNRMergeToken;
class ZNRPrintingCondition;

class QVConditionalGroupInspector : public QVGroupMembersInspector {
    NS_OBJECT(QVConditionalGroupInspector, QVGroupMembersInspector)
    static void describeClass(ns::ClassBuilder<QVConditionalGroupInspector>& b);

    QV_INSPECTOR_PANE
    std::vector<ns::Class*> inspectorsClassesSuperceeded() const override;
    // The inspected group when it is a conditional one.
    ZNRConditionalGroup* conditionalGroup() const;
    void configureConditionPopUp();
    // Fills the pop-up from the comparison names and their titles; raises
    // NSInternalInconsistencyException when their counts differ.
    void configureConditionPopUpWithTypesDescriptions(ns::Array* types, ns::Dictionary* descriptions);
    void revertDisplayedCondition();

    // Choosing the displayed member and editing its condition.
    void setDisplayedGraphicIndexTo(long index);
    void setDisplayedGraphicIndex(ns::Object* sender);
    void setDisplayedGraphicByPosition(ns::Object* sender);
    void addOrRemoveCondition(ns::Object* sender);
    void mergeTokenTextViewDidReceiveMergeToken(ns::Object* sender);
    void setComparisonSelector(ns::Object* sender);

    // A row clicked shows its member.
    void tableViewSelectionDidChange(ns::Notification* notification) override;

    // Outlets.
    QVInspectorMergeTokenTextView* conditionLeftTokenTextView() const { return leftTokenView_.get(); }
    void setConditionLeftTokenTextView(QVInspectorMergeTokenTextView* view);
    QVInspectorMergeTokenTextView* conditionRightTokenTextView() const { return rightTokenView_.get(); }
    void setConditionRightTokenTextView(QVInspectorMergeTokenTextView* view);
    ns::PopUpButton* conditionPopUp() const { return conditionPopUp_.get(); }
    void setConditionPopUp(ns::PopUpButton* popUp);
    ns::Button* conditionActionButton() const { return conditionActionButton_.get(); }
    void setConditionActionButton(ns::Button* button);
    ns::SegmentedControl* displayedGraphicPositionControl() const { return positionControl_.get(); }
    void setDisplayedGraphicPositionControl(ns::SegmentedControl* control);
    ns::TextField* displayedGraphicIndexField() const { return indexField_.get(); }
    void setDisplayedGraphicIndexField(ns::TextField* field);

protected:
    QVConditionalGroupInspector();

private:
    // Gives the shown member the condition (nil: none) and names the step from `undoKey`, then ok:.
    void setDisplayedCondition(ZNRPrintingCondition* condition, const char* undoKey);
    // Names the step just recorded on the group from the pane's table, with the member's name.
    void nameConditionalUndo(const char* key, ZNRGraphic* member) const;
    // A condition of the engine's class, found by name; nil without it.
    static ns::Ref<ZNRPrintingCondition> makeCondition(ZNRMergeToken* left, ZNRMergeToken* right,
                                                       const std::string& comparison);
    void revertPositionControls();

    ns::Ref<QVInspectorMergeTokenTextView> leftTokenView_, rightTokenView_;
    ns::Ref<ns::PopUpButton> conditionPopUp_;
    ns::Ref<ns::Button> conditionActionButton_;
    ns::Ref<ns::SegmentedControl> positionControl_;
    ns::Ref<ns::TextField> indexField_;
    bool isReloading_ = false;
};
