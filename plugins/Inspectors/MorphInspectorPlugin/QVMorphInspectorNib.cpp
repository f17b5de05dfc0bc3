// The pane, built in code: a scrolled table whose one column, "className",
// shows the family's names; the inspector adds the picture column when the
// nib is loaded. The arrow keys move its selection.
#include "QVMorphInspector.h"

#include "QVMorphInspectorPlugin.h"

#include "QVKApplication/tables/KLTKeyDownTableView.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

void buildMorphPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 190}});
    Ref<ScrollView> scroll = make<ScrollView>(Rect{{10, 10}, {240, 170}});
    scroll->setHasVerticalScroller(true);
    Ref<KLTKeyDownTableView> table = make<KLTKeyDownTableView>(Rect{{0, 0}, {222, 170}});
    table->setAllowsEmptySelection(true);
    table->setAllowsMultipleSelection(false);
    table->setAllowsColumnReordering(false);
    Ref<TableColumn> names = TableColumn::withIdentifier(String::with("className").get());
    names->headerCell()->setStringValue(QVMorphInspectorString("Kind"));
    names->setWidth(186);
    names->setEditable(false);
    table->addTableColumn(names.get());
    scroll->setDocumentView(table.get());
    pane->addSubview(scroll.get());

    nib.outlet(&QVMorphInspector::setScrollView, scroll.get());
    nib.outlet(&QVMorphInspector::setTableView, table.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVMorphInspector::QVMorphInspector() : QVInspector(QVImmediateSelectionPane("Morph Inspector", 23.6f)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildMorphPane);
}
