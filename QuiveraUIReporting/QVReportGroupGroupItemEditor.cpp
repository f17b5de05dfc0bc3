/*
 * Applies the shared break-list editor to a group's `groupItems`, with undo names of its own.
 */
#include "QuiveraUIReporting/QVReportGroupGroupItemEditor.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

NS_DEFINE_CLASS(QVReportGroupGroupItemEditor)

using namespace ns;

namespace {

// The item table keeps only a reference to its list description, so this one has to outlive the
// editors.
const QVReportGroupItemList groupItemList = QVReportGroupBreakListEditor::itemList<&ZNRBaseReportGroup::groupItems>(
    "add group item", "set group item condition", "reorder group item", "remove group item");

} // namespace

void QVReportGroupGroupItemEditor::describeClass(ClassBuilder<QVReportGroupGroupItemEditor>& b) {
    NS_METHODS(b, removeGroupItemAtIndex, removeGroupItem);
}

QVReportGroupGroupItemEditor::QVReportGroupGroupItemEditor()
    : QVReportGroupBreakListEditor(groupItemList, "removeGroupItem:", "Group by...") {}
