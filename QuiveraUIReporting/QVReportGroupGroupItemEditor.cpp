#include "QuiveraUIReporting/QVReportGroupGroupItemEditor.h"

#include "QuiveraUIReporting/QVReportGroupBreakItemEditor.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "appkit/Button.h"

NS_DEFINE_CLASS(QVReportGroupGroupItemEditor)

using namespace ns;

namespace {

ZNRReportGroupList<ZNRReportGroupBreakItem>& groupItemsOf(ZNRBaseReportGroup& group) {
    return group.groupItems();
}

const QVReportGroupItemList groupItemList{
    "comparisonName",
    [](ZNRBaseReportGroup& group) { return groupItemsOf(group).count(); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return groupItemsOf(group).at(row)->mergeToken()->longDisplayName(); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return groupItemsOf(group).at(row)->comparisonName(); },
    [](ZNRBaseReportGroup& group, std::size_t row, const std::string& chosen) -> Ref<Object> {
        ZNRReportGroupBreakItem* item = groupItemsOf(group).at(row);
        // The same condition again is no change and leaves no undo step.
        if (chosen == item->comparisonName() || !ZNRReportGroupComparison::comparisonForName(chosen)) return nullptr;
        return ZNRReportGroupBreakItem::breakItemWithMergeToken(item->mergeToken(), chosen);
    },
    [](ZNRMergeToken* token) -> Ref<Object> { return ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(token); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return groupItemsOf(group).at(row)->valueClassName(); },
    [](ZNRBaseReportGroup& group, Object* item, std::size_t index) {
        groupItemsOf(group).insert(dynamicCast<ZNRReportGroupBreakItem>(item), index);
    },
    [](ZNRBaseReportGroup& group, std::size_t index, Object* item) {
        groupItemsOf(group).replace(index, dynamicCast<ZNRReportGroupBreakItem>(item));
    },
    [](ZNRBaseReportGroup& group, std::size_t from, std::size_t to) { groupItemsOf(group).move(from, to); },
    [](ZNRBaseReportGroup& group, std::size_t index) { groupItemsOf(group).remove(index); },
    "add group item",
    "set group item condition",
    "reorder group item",
    "remove group item",
};

} // namespace

void QVReportGroupGroupItemEditor::describeClass(ClassBuilder<QVReportGroupGroupItemEditor>& b) {
    using T = QVReportGroupGroupItemEditor;
    NS_METHODS(b, awakeFromNib, removeGroupItemAtIndex, removeGroupItem, popUpButtonCellWillPopUp, droppedRow,
               Meta::displayOrder)
        .property("breakControlTableView", &T::breakControlTableView, &T::setBreakControlTableView)
        .property("breakControlDeleteButton", &T::breakControlDeleteButton, &T::setBreakControlDeleteButton);
    QVDescribeReportGroupItemTable(b);
}

QVReportGroupGroupItemEditor::QVReportGroupGroupItemEditor() : table_(*this, groupItemList) {}

void QVReportGroupGroupItemEditor::initWithInspector(QVInspector* inspector) {
    QVReportGroupEditor::initWithInspector(inspector);
    QVRegisterBreakItemEditorNib();
    loadNib("QVReportGroupBreakItemEditor");
}

std::string QVReportGroupGroupItemEditor::reportGroupEditorDisplayName() const {
    return inspectorsString(reportGroupEditorName());
}

void QVReportGroupGroupItemEditor::awakeFromNib() {
    table_.awakeFromNib(ZNRReportGroupComparison::comparisonNames(), true, false, "removeGroupItem:", inspectorsString("Group by..."));
    if (ns::Button* button = table_.removeButton()) button->setEnabled(false);
}
