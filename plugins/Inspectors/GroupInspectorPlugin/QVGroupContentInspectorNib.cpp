// The pane, built in code: the member list with its kind and description
// columns, and the "Move to visible" button below it.
#include "QVGroupContentInspector.h"

#include "QVGroupInspectorPlugin.h"

#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Button.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/Window.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

constexpr Size groupPaneSize{250, 260};

void buildGroupContentPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, groupPaneSize});
    Ref<KLTAccessoryScrollView> scroll = make<KLTAccessoryScrollView>(Rect{{8, 44}, {234, 208}});
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    Ref<KLTDragInsertionTableView> table = make<KLTDragInsertionTableView>(Rect{{0, 0}, scroll->contentSize()});
    table->setRowHeight(18);
    const struct {
        const char* identifier;
        const char* title;
        float width;
    } columns[] = {{"className", "Kind", 70}, {"description", "Description", 120}};
    for (const auto& c : columns) {
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(c.identifier).get());
        column->headerCell()->setStringValue(QVGroupInspectorString(c.title));
        column->setWidth(c.width);
        column->setEditable(false);
        table->addTableColumn(column.get());
    }
    scroll->setDocumentView(table.get());
    Ref<Button> button = make<Button>(Rect{{80, 10}, {162, 26}});
    button->setTitle(QVGroupInspectorString("Move to visible"));
    pane->addSubview(scroll.get());
    pane->addSubview(button.get());
    nib.outlet(&QVGroupContentInspector::setTableView, table.get());
    nib.outlet(&QVGroupContentInspector::setMakeVisibleButton, button.get());

    Ref<Window> window = Window::withContentRect(Rect{{0, 0}, groupPaneSize}, TitledWindowMask);
    window->setReleasedWhenClosed(false);
    window->contentView()->addSubview(pane.get());
    nib.outlet(&QVInspector::setWindow, nib.add(window));
}

} // namespace

QVGroupContentInspector::QVGroupContentInspector()
    : members_(QVGroupMemberList::RowOrder::FrontFirst,
               [](std::string_view key) { return QVGroupInspectorString(key); }) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildGroupContentPane);
}
