// The pane, built in code: the member list with its kind and description
// columns, and the "Move to visible" button below it.
#include "QVGroupContentInspector.h"

#include "QVGroupInspectorPlugin.h"

#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Button.h"
#include "appkit/Window.h"

using namespace ns;

namespace {

// The list at 8, 44 with size 234 by 208 ends at 242 and 252, which leaves a margin of 8 at the
// right and at the top of this size.
constexpr Size groupPaneSize{250, 260};

// A plain function with one signature, so that it can be passed as the text lookup both to the
// table's maker and to the base class constructor.
std::string groupPaneText(std::string_view key) { return QVGroupInspectorString(key); }

void buildGroupContentPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, groupPaneSize});
    Ref<KLTAccessoryScrollView> scroll =
        QVGroupMembersInspector::makeMemberTableScrollView(Rect{{8, 44}, {234, 208}}, groupPaneText);
    Ref<Button> button = make<Button>(Rect{{80, 10}, {162, 26}});
    button->setTitle(QVGroupInspectorString("Move to visible"));
    pane->addSubview(scroll.get());
    pane->addSubview(button.get());
    // The maker returns just the scroll view, so the table is recovered from its document view and
    // cast to the type the outlet takes.
    nib.outlet(&QVGroupContentInspector::setMemberTableView,
               dynamicCast<KLTDragInsertionTableView>(scroll->documentView()));
    nib.outlet(&QVGroupContentInspector::setMakeVisibleButton, button.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

// FrontFirst sets the row order that the member list uses when it converts between rows and
// graphic indexes.
QVGroupContentInspector::QVGroupContentInspector()
    : QVGroupMembersInspector(QVImmediatePane("Group Inspector", 22), QVGroupMemberList::RowOrder::FrontFirst,
                              groupPaneText) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildGroupContentPane);
}
