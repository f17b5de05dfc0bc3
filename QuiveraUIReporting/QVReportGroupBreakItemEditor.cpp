/*
 * Binds the shared break-list editor to a report group's breakItems, with its own action texts and
 * remove action.
 */
#include "QuiveraUIReporting/QVReportGroupBreakItemEditor.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

NS_DEFINE_CLASS(QVReportGroupBreakItemEditor)

using namespace ns;

namespace {

const QVReportGroupItemList breakItemList = QVReportGroupBreakListEditor::itemList<&ZNRBaseReportGroup::breakItems>(
    "add break item", "set break item condition", "reorder break item", "remove break item");

} // namespace

void QVReportGroupBreakItemEditor::describeClass(ClassBuilder<QVReportGroupBreakItemEditor>& b) {
    NS_METHODS(b, removeBreakItemAtIndex, removeBreakItem);
}

// The selector must match removeBreakItem as registered above; the null header becomes an empty
// column title.
QVReportGroupBreakItemEditor::QVReportGroupBreakItemEditor()
    : QVReportGroupBreakListEditor(breakItemList, "removeBreakItem:", nullptr) {}
