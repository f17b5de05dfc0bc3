// The pane, built in code: the member list, the position control and the
// number field of the shown member, "Move to visible", and the condition:
// the toggle, the left token well, the comparison and the right well.
#include "QVConditionalGroupInspector.h"

#include "QVConditionalGroupInspectorPlugin.h"

#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QVKApplication/tables/KLTDragInsertionTableView.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVInspectorMergeTokenTextView.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TextField.h"
#include "appkit/Window.h"

using namespace ns;

namespace {

constexpr Size conditionalPaneSize{250, 392};

std::string conditionalPaneText(std::string_view key) { return QVConditionalGroupInspectorString(key); }

void buildConditionalGroupPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, conditionalPaneSize});
    Ref<KLTAccessoryScrollView> scroll =
        QVGroupMembersInspector::makeMemberTableScrollView(Rect{{8, 216}, {234, 168}}, conditionalPaneText);

    Ref<TextField> shownLabel = QVMakePaneLabel(Rect{{8, 186}, {50, 18}}, QVConditionalGroupInspectorString("Shown"));
    Ref<SegmentedControl> position = make<SegmentedControl>(Rect{{62, 182}, {120, 24}});
    Ref<TextField> number = make<TextField>(Rect{{190, 184}, {52, 22}});
    Ref<Button> visible = make<Button>(Rect{{80, 150}, {162, 26}});
    visible->setTitle(QVConditionalGroupInspectorString("Move to visible"));

    // The condition reads from the top down: its left token, the comparison,
    // its right token; each well is as wide as the pane, two lines high, so
    // a token's whole name shows.
    Ref<Button> toggle = make<Button>(Rect{{8, 122}, {234, 22}});
    toggle->setButtonType(SwitchButton);
    toggle->setTitle(QVConditionalGroupInspectorString("Add Condition"));
    Ref<QVInspectorMergeTokenTextView> left = QVInspectorMergeTokenTextView::withFrame(Rect{{8, 82}, {234, 36}});
    Ref<PopUpButton> comparison = PopUpButton::withFrame(Rect{{8, 48}, {160, 26}}, false);
    Ref<QVInspectorMergeTokenTextView> right = QVInspectorMergeTokenTextView::withFrame(Rect{{8, 8}, {234, 36}});

    // A well draws nothing until a token is dropped on it: a white field
    // with a border behind each shows where the tokens go.
    for (View* well : {static_cast<View*>(left.get()), static_cast<View*>(right.get())}) {
        Ref<Box> place = make<Box>(InsetRect(well->frame(), -1, -1));
        place->setBoxType(BoxCustom);
        place->setTitlePosition(NoTitle);
        place->setBorderType(LineBorder);
        place->setBorderWidth(1);
        place->setBorderColor(Color::controlShadowColor().get());
        place->setFillColor(Color::textBackgroundColor().get());
        pane->addSubview(place.get());
    }
    for (View* view : {static_cast<View*>(scroll.get()), static_cast<View*>(shownLabel.get()),
                       static_cast<View*>(position.get()), static_cast<View*>(number.get()),
                       static_cast<View*>(visible.get()), static_cast<View*>(toggle.get()),
                       static_cast<View*>(left.get()), static_cast<View*>(comparison.get()),
                       static_cast<View*>(right.get())})
        pane->addSubview(view);
    nib.outlet(&QVConditionalGroupInspector::setMemberTableView,
               dynamicCast<KLTDragInsertionTableView>(scroll->documentView()));
    nib.outlet(&QVConditionalGroupInspector::setDisplayedGraphicPositionControl, position.get());
    nib.outlet(&QVConditionalGroupInspector::setDisplayedGraphicIndexField, number.get());
    nib.outlet(&QVConditionalGroupInspector::setMakeVisibleButton, visible.get());
    nib.outlet(&QVConditionalGroupInspector::setConditionActionButton, toggle.get());
    nib.outlet(&QVConditionalGroupInspector::setConditionLeftTokenTextView, left.get());
    nib.outlet(&QVConditionalGroupInspector::setConditionPopUp, comparison.get());
    nib.outlet(&QVConditionalGroupInspector::setConditionRightTokenTextView, right.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVConditionalGroupInspector::QVConditionalGroupInspector()
    : QVGroupMembersInspector(QVImmediateSelectionPane("Attribute Inspector", 22),
                              QVGroupMemberList::RowOrder::MemberOrder, conditionalPaneText) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildConditionalGroupPane);
}
