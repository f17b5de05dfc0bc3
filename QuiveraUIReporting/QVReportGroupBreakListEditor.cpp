/*
 * Edits a report group's list of break items in a table, for whichever list a subclass chooses.
 * itemList turns a pointer to the list's accessor into a set of callbacks, which the constructor
 * hands to table_; the table reads and changes the group through them. initWithInspector registers
 * and loads the nib, and awakeFromNib then sets up the table with the comparison names.
 */
#include "QuiveraUIReporting/QVReportGroupBreakListEditor.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVPopUpButtonCell.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRReportGroupBreakItem.h"
#include "appkit/Button.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/View.h"

NS_DEFINE_CLASS(QVReportGroupBreakListEditor)

using namespace ns;

void QVReportGroupBreakListEditor::describeClass(ClassBuilder<QVReportGroupBreakListEditor>& b) {
    // The two property names are the outlet names that initWithInspector gives the nib builder, so
    // they must change together.
    NS_METHODS(b, awakeFromNib, popUpButtonCellWillPopUp, droppedRow, Meta::displayOrder)
        NS_PROPERTIES((breakControlTableView, setBreakControlTableView),
                      (breakControlDeleteButton, setBreakControlDeleteButton));
    QVDescribeReportGroupItemTable(b);
}

// The accessor is a template argument, so the lambdas can use it without capturing anything.
template <QVReportGroupBreakListEditor::Items items>
QVReportGroupItemList QVReportGroupBreakListEditor::itemList(const char* add, const char* change, const char* reorder,
                                                             const char* remove) {
    // The entries are matched to the members of QVReportGroupItemList by position, so their order
    // must follow that type.
    return {
        "comparisonName",
        [](ZNRBaseReportGroup& group) { return (group.*items)().count(); },
        [](ZNRBaseReportGroup& group, std::size_t row) { return (group.*items)().at(row)->mergeToken()->longDisplayName(); },
        [](ZNRBaseReportGroup& group, std::size_t row) { return (group.*items)().at(row)->comparisonName(); },
        [](ZNRBaseReportGroup& group, std::size_t row, const std::string& chosen) -> Ref<Object> {
            // A nil result means there is nothing to replace. If the item's condition is "A",
            // choosing "A" or an unknown name gives nil, while a known "B" gives a new item.
            ZNRReportGroupBreakItem* item = (group.*items)().at(row);
            // The same condition again is no change and leaves no undo step.
            if (chosen == item->comparisonName() || !ZNRReportGroupComparison::comparisonForName(chosen)) return nullptr;
            // Builds a new item around the same merge token and leaves the old one unaltered; the
            // replace callback below is what puts an item into the list.
            return ZNRReportGroupBreakItem::breakItemWithMergeToken(item->mergeToken(), chosen);
        },
        [](ZNRMergeToken* token) -> Ref<Object> { return ZNRReportGroupBreakItem::reportGroupBreakItemWithMergeToken(token); },
        [](ZNRBaseReportGroup& group, std::size_t row) { return (group.*items)().at(row)->valueClassName(); },
        [](ZNRBaseReportGroup& group, Object* item, std::size_t index) {
            (group.*items)().insert(dynamicCast<ZNRReportGroupBreakItem>(item), index);
        },
        [](ZNRBaseReportGroup& group, std::size_t index, Object* item) {
            (group.*items)().replace(index, dynamicCast<ZNRReportGroupBreakItem>(item));
        },
        [](ZNRBaseReportGroup& group, std::size_t from, std::size_t to) { (group.*items)().move(from, to); },
        [](ZNRBaseReportGroup& group, std::size_t index) { (group.*items)().remove(index); },
        add,
        change,
        reorder,
        remove,
    };
}

// The template's body is in this file, so other files can link only against the lists instantiated
// here. An editor for a further list needs its own line.
template QVReportGroupItemList QVReportGroupBreakListEditor::itemList<&ZNRBaseReportGroup::breakItems>(
    const char*, const char*, const char*, const char*);
template QVReportGroupItemList QVReportGroupBreakListEditor::itemList<&ZNRBaseReportGroup::groupItems>(
    const char*, const char*, const char*, const char*);

QVReportGroupBreakListEditor::QVReportGroupBreakListEditor(const QVReportGroupItemList& list, SEL removeAction,
                                                           const char* keyColumnHeader)
    : table_(*this, list), removeAction_(removeAction), keyColumnHeader_(keyColumnHeader) {}

QVReportGroupBreakListEditor::~QVReportGroupBreakListEditor() = default;

// The base class is set up first, and the nib must be registered before loadNib asks for it under
// the same name. That name is fixed, so every subclass uses this one layout.
void QVReportGroupBreakListEditor::initWithInspector(QVInspector* inspector) {
    QVReportGroupEditor::initWithInspector(inspector);
    QVRegisterPaneNib("QVReportGroupBreakItemEditor", classObject(), [](NibBuilder& nib) {
        QVBuildReportGroupItemTableNib(nib, "comparisonName",
                                       {"breakControlTableView", "breakControlDeleteButton", nullptr});
    });
    loadNib("QVReportGroupBreakItemEditor");
}

// The editor's name serves as the key into the inspectors' string table.
std::string QVReportGroupBreakListEditor::reportGroupEditorDisplayName() const {
    return inspectorsString(reportGroupEditorName());
}

// Relies on the outlets being connected. The column title is translated here, and a null
// keyColumnHeader_ gives an empty one.
void QVReportGroupBreakListEditor::awakeFromNib() {
    table_.awakeFromNib(ZNRReportGroupComparison::comparisonNames(), true, false, removeAction_,
                        keyColumnHeader_ ? inspectorsString(keyColumnHeader_) : std::string());
    // The remove button starts out disabled, and a table without one is accepted.
    if (ns::Button* button = table_.removeButton()) button->setEnabled(false);
}
