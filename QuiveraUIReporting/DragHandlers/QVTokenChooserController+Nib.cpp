// The chooser's panel: the instructions over the token table, the remove
// button on the left and Cancel and OK on the right (Escape and Return, which
// reach them while the table has the keyboard).
#include "QuiveraUIReporting/DragHandlers/QVTokenChooserController.h"

#include "QuiveraUIReporting/DragHandlers/QVDragHandlersString.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "appkit/Button.h"
#include "appkit/ButtonPanel.h"
#include "appkit/Nib.h"
#include "appkit/Panel.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "appkit/TextField.h"
#include "foundation/text/String.h"

using namespace ns;

// Stores a builder under the same name that nibName() returns, so the two strings must change
// together. The builder makes the views, then wires them to the owner's outlets and actions.
void QVRegisterTokenChooserNib() {
    QVRegisterPaneNib("QVTokenChooserController", QVTokenChooserController::classObject(), [](NibBuilder& nib) {
        constexpr Size size{380, 340};
        Ref<ButtonPanel> panel = ButtonPanel::withContentRect(Rect{{0, 0}, size}, TitledWindowMask | ResizableWindowMask);
        // The chooser holds the panel by reference and still uses it after the modal run and in
        // its destructor, so closing must not release it.
        panel->setReleasedWhenClosed(false);
        panel->setTitle(QVReportingDragHandlersString("Choose Attributes"));
        View* content = panel->contentView();
        content->setAutoresizesSubviews(true);

        // With y counting upwards the label spans 278 to 330 of the 340 points. The flexible
        // margin below it keeps it at the top when the panel is resized.
        Ref<TextField> annotation = TextField::labelWithString("", Rect{{12, size.height - 62}, {size.width - 24, 52}});
        annotation->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
        content->addSubview(annotation.get());

        // Spans 48 to 270, which leaves 8 points below the label. Being sizable both ways, the
        // table takes up whatever height the user adds.
        Ref<ScrollView> scroll = make<ScrollView>(Rect{{12, 48}, {size.width - 24, size.height - 118}});
        scroll->setHasVerticalScroller(true);
        scroll->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
        Ref<KLTDragInsertionTableView> table = make<KLTDragInsertionTableView>(Rect{{0, 0}, scroll->contentSize()});
        table->setAllowsMultipleSelection(true);
        table->setAllowsEmptySelection(true);
        // The controller finds its columns by the identifiers "image" and "attribute", both in
        // initWithMergeTokens and when it supplies cell values. Renaming one here would leave that
        // column blank.
        Ref<TableColumn> image = TableColumn::withIdentifier(String::with("image").get());
        image->headerCell()->setStringValue("");
        image->setWidth(20);
        image->setEditable(false);
        Ref<TableColumn> attribute = TableColumn::withIdentifier(String::with("attribute").get());
        // A starting width of 300, which awakeFromNib refits once the grip column is in.
        attribute->setWidth(size.width - 80);
        attribute->setEditable(false);
        table->addTableColumn(image.get());
        table->addTableColumn(attribute.get());
        scroll->setDocumentView(table.get());
        content->addSubview(scroll.get());

        Ref<Button> remove = make<Button>(Rect{{12, 12}, {130, 24}});
        remove->setTitle(QVReportingDragHandlersString("Remove all"));
        remove->setAutoresizingMask(ViewMaxXMargin | ViewMaxYMargin);
        // Cancel spans 196 to 276 and OK 288 to 368, so there are 12 points between them and 12 to
        // the right edge. Their flexible left margins keep them on the right.
        Ref<Button> cancel = make<Button>(Rect{{size.width - 184, 12}, {80, 24}});
        cancel->setTitle("Cancel");
        cancel->setKeyEquivalent("\x1b");
        cancel->setAutoresizingMask(ViewMinXMargin | ViewMaxYMargin);
        Ref<Button> ok = make<Button>(Rect{{size.width - 92, 12}, {80, 24}});
        ok->setTitle("OK");
        ok->setKeyEquivalent("\r");
        ok->setAutoresizingMask(ViewMinXMargin | ViewMaxYMargin);
        for (Button* button : {remove.get(), cancel.get(), ok.get()}) content->addSubview(button);

        nib.add(panel);
        nib.outlet(&QVTokenChooserController::setWindow, panel.get());
        nib.outlet(&QVTokenChooserController::setAttributeTableView, table.get());
        nib.outlet(&QVTokenChooserController::setAnnotationField, annotation.get());
        nib.outlet(&QVTokenChooserController::setOKButton, ok.get());
        nib.outlet(&QVTokenChooserController::setRemoveButton, remove.get());
        // Makes the controller the window's delegate, through which windowDidUpdate gets called to
        // refresh the buttons as the selection changes.
        nib.outlet(panel.get(), &Window::setDelegate, nib.owner());
        nib.action(ok.get(), NS_ACTION(QVTokenChooserController::OK));
        nib.action(cancel.get(), NS_ACTION(QVTokenChooserController::cancel));
        nib.action(remove.get(), NS_ACTION(QVTokenChooserController::removeAction));
    });
}
