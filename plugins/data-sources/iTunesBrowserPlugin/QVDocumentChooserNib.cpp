// The nib "DocumentChooser", built in code: a line of advice, the list of
// open documents with their master entity and a check box to print each,
// and Cancel and OK along the foot.
#include "QVDocumentChooser.h"

#include "QViTunesBrowserPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/Button.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TableView.h"
#include "appkit/TextField.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// Lays out the chooser's panel by hand and wires it to its owner, the chooser being constructed.
// Frames are measured from the lower left corner: the buttons sit at 14, the list runs from 56 to
// 226, and the advice starts at 234. The owner serves as panel delegate, table data source, table
// delegate and button target. The outlets are handed over last, once the views are complete.
void buildDocumentChooserNib(NibBuilder& nib) {
    auto* owner = dynamicCast<QVDocumentChooser>(nib.owner());
    Ref<Panel> panel =
        Panel::withContentRect(Rect{{0, 0}, {460, 270}}, unsigned(TitledWindowMask | UtilityWindowMask));
    panel->setTitle(QViTunesBrowserString("Print Merge"));
    // The chooser keeps its own reference to the panel, so closing must not release it as well.
    panel->setReleasedWhenClosed(false);
    // As delegate, the owner gets windowDidUpdate, which keeps the OK button current.
    panel->setDelegate(owner);
    View* content = panel->contentView();

    Ref<TextField> advice = QVMakePaneLabel(Rect{{16, 234}, {428, 20}},
                                            QViTunesBrowserString("Tick the documents to print merged over the "
                                                                  "selection of the iTunes browser:"),
                                            TextAlignment::Left);
    Ref<ScrollView> scroll = make<ScrollView>(Rect{{16, 56}, {428, 170}});
    scroll->setHasVerticalScroller(true);
    Ref<TableView> table = make<TableView>(Rect{{0, 0}, {410, 170}});
    table->setAllowsMultipleSelection(false);
    table->setAllowsEmptySelection(true);
    table->setAllowsColumnReordering(false);
    // The identifiers are what objectValue() and setObjectValue() compare against, so they must
    // change together; the titles are only for display. The widths add up to 400 of the table's
    // 410.
    const struct {
        const char* identifier;
        const char* title;
        float width;
    } columns[] = {{"print", "Print", 40}, {"document", "Document", 240}, {"masterEntity", "Master Entity", 120}};
    for (const auto& c : columns) {
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(c.identifier).get());
        column->headerCell()->setStringValue(QViTunesBrowserString(c.title));
        column->setWidth(c.width);
        // All columns start read-only; configureCheckBoxTable() opens "print" once the nib is
        // loaded.
        column->setEditable(false);
        table->addTableColumn(column.get());
    }
    table->setDataSource(owner);
    table->setDelegate(owner);
    scroll->setDocumentView(table.get());

    // Ends at 444, which leaves the same margin of 16 as the list has; Cancel ends at 350, 10
    // before OK begins.
    Ref<Button> ok = make<Button>(Rect{{360, 14}, {84, 28}});
    ok->setTitle(QViTunesBrowserString("OK"));
    ok->setKeyEquivalent("\r");
    ok->setTarget(owner);
    ok->setAction(NS_ACTION(QVDocumentChooser::okButtonHit).selector());
    Ref<Button> cancel = make<Button>(Rect{{266, 14}, {84, 28}});
    cancel->setTitle(QViTunesBrowserString("Cancel"));
    cancel->setKeyEquivalent("\x1b");
    cancel->setTarget(owner);
    cancel->setAction(NS_ACTION(QVDocumentChooser::cancel).selector());
    for (View* view : {static_cast<View*>(advice.get()), static_cast<View*>(scroll.get()),
                       static_cast<View*>(ok.get()), static_cast<View*>(cancel.get())})
        content->addSubview(view);

    // Fills the owner's documentsTable_ and okButton_, which its constructor uses right after
    // loading.
    nib.outlet(&QVDocumentChooser::setDocumentsTable, table.get());
    nib.outlet(&QVDocumentChooser::setOkButton, ok.get());
    nib.outlet(&QVDocumentChooser::setDocumentChooser, nib.add(panel));
}

} // namespace

// Ties the name to the chooser's class; the name must equal the one the chooser's constructor
// loads.
void QVRegisterDocumentChooserNib() {
    QVRegisterPaneNib("DocumentChooser", QVDocumentChooser::classObject(), buildDocumentChooserNib);
}
