#pragma once
// The pane of a group's members: the member list (front member on top), a
// double click selecting a member inside the group, rows reordered or
// dragged out, and the button that moves members lying outside the group's
// bounds back into view.
#include "QuiveraUI/inspection/inspectors/QVGroupMembersInspector.h"

class QVGroupContentInspector : public QVGroupMembersInspector {
    NS_OBJECT(QVGroupContentInspector, QVGroupMembersInspector)
    static void describeClass(ns::ClassBuilder<QVGroupContentInspector>& b);

    std::string inspectorDisplayName() override;
    bool informationDescribesSelection() const override { return !currentSelection().empty(); }
    std::string informationForInspectorWindow() override;
    bool isValidInspectorForDocumentPageSelection(ZNRDocument* document, ZNRPage* page,
                                                  const QVInspectorSelection& selection) override;
    void revert(ns::Object* sender) override;

    int numberOfGraphics() const { return members_.numberOfGraphics(); }
    int graphicIndexForRow(int row) const { return members_.graphicIndexForRow(row); }
    int graphicInsertionIndexForRow(int row) const { return members_.graphicInsertionIndexForRow(row); }
    int rowForGraphicIndex(int index) const { return members_.rowForGraphicIndex(index); }
    bool isInvisibleAtIndex(int index) const { return members_.isInvisibleAtIndex(index); }
    void getNumberInvisible() { members_.getNumberInvisible(); }

protected:
    QVGroupContentInspector();
};
