#include "QuiveraUIReporting/QVReportGroupBreakItemEditor.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "appkit/Button.h"

NS_DEFINE_CLASS(QVReportGroupBreakItemEditor)

using namespace ns;

namespace {

ZNRReportGroupList<ZNRReportGroupBreakItem>& breakItemsOf(ZNRBaseReportGroup& group) {
    return group.breakItems();
}

const QVReportGroupItemList breakItemList{
    "comparisonName",
    [](ZNRBaseReportGroup& group) { return breakItemsOf(group).count(); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return breakItemsOf(group).at(row)->mergeToken()->longDisplayName(); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return breakItemsOf(group).at(row)->comparisonName(); },
    [](ZNRBaseReportGroup& group, std::size_t row, const std::string& chosen) -> Ref<Object> {
        ZNRReportGroupBreakItem* item = breakItemsOf(group).at(row);
        // The same condition again is no change and leaves no undo step.
        if (chosen == item->comparisonName() || !ZNRReportGroupComparison::comparisonForName(chosen)) return nullptr;
        return ZNRReportGroupBreakItem::breakItemWithMergeToken(item->mergeToken(), chosen);
    },
    [](ZNRMergeToken* token) -> Ref<Object> { return ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(token); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return breakItemsOf(group).at(row)->valueClassName(); },
    [](ZNRBaseReportGroup& group, Object* item, std::size_t index) {
        breakItemsOf(group).insert(dynamicCast<ZNRReportGroupBreakItem>(item), index);
    },
    [](ZNRBaseReportGroup& group, std::size_t index, Object* item) {
        breakItemsOf(group).replace(index, dynamicCast<ZNRReportGroupBreakItem>(item));
    },
    [](ZNRBaseReportGroup& group, std::size_t from, std::size_t to) { breakItemsOf(group).move(from, to); },
    [](ZNRBaseReportGroup& group, std::size_t index) { breakItemsOf(group).remove(index); },
    "add break item",
    "set break item condition",
    "reorder break item",
    "remove break item",
};

} // namespace

void QVReportGroupBreakItemEditor::describeClass(ClassBuilder<QVReportGroupBreakItemEditor>& b) {
    using T = QVReportGroupBreakItemEditor;
    NS_METHODS(b, awakeFromNib, removeBreakItemAtIndex, removeBreakItem, popUpButtonCellWillPopUp, droppedRow,
               Meta::displayOrder)
        .property("breakControlTableView", &T::breakControlTableView, &T::setBreakControlTableView)
        .property("breakControlDeleteButton", &T::breakControlDeleteButton, &T::setBreakControlDeleteButton);
    QVDescribeReportGroupItemTable(b);
}

QVReportGroupBreakItemEditor::QVReportGroupBreakItemEditor() : table_(*this, breakItemList) {}

void QVReportGroupBreakItemEditor::initWithInspector(QVInspector* inspector) {
    QVReportGroupEditor::initWithInspector(inspector);
    QVRegisterBreakItemEditorNib();
    loadNib("QVReportGroupBreakItemEditor");
}

std::string QVReportGroupBreakItemEditor::reportGroupEditorDisplayName() const {
    return inspectorsString(reportGroupEditorName());
}

void QVReportGroupBreakItemEditor::awakeFromNib() {
    table_.awakeFromNib(ZNRReportGroupComparison::comparisonNames(), true, false, "removeBreakItem:", std::string());
    if (ns::Button* button = table_.removeButton()) button->setEnabled(false);
}

void QVRegisterBreakItemEditorNib() {
    QVRegisterPaneNib("QVReportGroupBreakItemEditor", QVReportGroupBreakItemEditor::classObject(), [](NibBuilder& nib) {
        QVBuildReportGroupItemTableNib(nib, "comparisonName",
                                       {"breakControlTableView", "breakControlDeleteButton", nullptr});
    });
}
