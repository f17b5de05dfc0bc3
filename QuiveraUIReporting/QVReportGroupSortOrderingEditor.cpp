/*
 * Edits the sort orderings of the selected report group by describing them to a general item table
 * as a set of callbacks. The table member does the row work, while the editor supplies the nib,
 * the outlets and the names of the orders. initWithInspector registers and loads the nib,
 * awakeFromNib then fills in the table's settings, and revert brings the controls up to date with
 * the group. The callbacks hold no state and get the group passed in on each call.
 */
#include "QuiveraUIReporting/QVReportGroupSortOrderingEditor.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QVKFoundation/KLTSortOrdering.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "appkit/Button.h"
#include "appkit/TextField.h"
#include "foundation/values/Array.h"

NS_DEFINE_CLASS(QVReportGroupSortOrderingEditor)

using namespace ns;

namespace {

// The entries are matched to the members of QVReportGroupItemList by position, so their order
// matters.
const QVReportGroupItemList sortOrderingList{
    "selector",
    [](ZNRBaseReportGroup& group) { return group.sortOrderings().count(); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return group.sortOrderings().at(row)->key(); },
    [](ZNRBaseReportGroup& group, std::size_t row) { return group.sortOrderings().at(row)->SQLString(); },
    [](ZNRBaseReportGroup& group, std::size_t row, const std::string& chosen) -> Ref<Object> {
        SEL selector = KLTSortOrdering::selectorForKey(chosen);
        // An order name without a selector gives no new item. Otherwise the row's key is kept and
        // just the selector changes, by way of a new ordering object.
        if (selector.isNull()) return nullptr;
        return KLTSortOrdering::sortOrderingWithKey(group.sortOrderings().at(row)->key(), selector);
    },
    [](ZNRMergeToken* token) -> Ref<Object> {
        return KLTSortOrdering::sortOrderingWithKey(token->keyPath(), "compareAscending:");
    },
    nullptr,
    [](ZNRBaseReportGroup& group, Object* item, std::size_t index) {
        group.sortOrderings().insert(dynamicCast<KLTSortOrdering>(item), index);
    },
    [](ZNRBaseReportGroup& group, std::size_t index, Object* item) {
        group.sortOrderings().replace(index, dynamicCast<KLTSortOrdering>(item));
    },
    [](ZNRBaseReportGroup& group, std::size_t from, std::size_t to) { group.sortOrderings().move(from, to); },
    [](ZNRBaseReportGroup& group, std::size_t index) { group.sortOrderings().remove(index); },
    "add sort ordering",
    "set sort ordering order",
    "reorder sort ordering",
    "remove sort ordering",
};

std::vector<std::string> sortOrderingOrderNames() {
    std::vector<std::string> names;
    Ref<Array> values = KLTSortOrdering::SQLStringValues();
    // A null list of values ends the loop at once, leaving no names.
    for (std::size_t i = 0; values && i < values->count(); ++i) names.push_back(values->objectAtIndex(i)->description());
    return names;
}

} // namespace

void QVReportGroupSortOrderingEditor::describeClass(ClassBuilder<QVReportGroupSortOrderingEditor>& b) {
    using T = QVReportGroupSortOrderingEditor;
    NS_METHODS(b, awakeFromNib, updateRemoveButtonStatus, removeSortOrderingAtIndex, removeSortOrdering, droppedRow,
               Meta::displayOrder)
        NS_PROPERTIES((tableView, setTableView), (removeButton, setRemoveButton),
                      (formatField, setFormatField));
    QVDescribeReportGroupItemTable(b);
    // The remove button follows the selection through updateRemoveButtonStatus.
    b.method("tableViewSelectionDidChange:", +[](T* self, Object*) { self->updateRemoveButtonStatus(); });
}

QVReportGroupSortOrderingEditor::QVReportGroupSortOrderingEditor() : table_(*this, sortOrderingList) {}

void QVReportGroupSortOrderingEditor::initWithInspector(QVInspector* inspector) {
    QVReportGroupEditor::initWithInspector(inspector);
    // The registration comes before loadNib and uses the same name. The outlet names are those of
    // the properties set up in describeClass, and "selector" is the same string that opens
    // sortOrderingList.
    QVRegisterPaneNib("QVReportGroupSortOrderingEditor", classObject(), [](NibBuilder& nib) {
        QVBuildReportGroupItemTableNib(nib, "selector", {"tableView", "removeButton", "formatField"});
    });
    loadNib("QVReportGroupSortOrderingEditor");
}

std::string QVReportGroupSortOrderingEditor::reportGroupEditorDisplayName() const {
    return inspectorsString(reportGroupEditorName());
}

void QVReportGroupSortOrderingEditor::awakeFromNib() {
    // The action string is the selector of removeSortOrdering, so renaming that method means
    // changing it here too.
    table_.awakeFromNib(sortOrderingOrderNames(), false, true, "removeSortOrdering:", std::string());
}

void QVReportGroupSortOrderingEditor::revert() {
    // Reloading comes first, so the button is judged by the rows the table has now.
    table_.reload();
    updateRemoveButtonStatus();
    if (formatField_) {
        formatField_->setEnabled(selectedReportGroup() != nullptr);
        formatField_->setStringValue("");
    }
}
