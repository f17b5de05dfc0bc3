// The pane, built in code: the report-group pop-up under its label, the
// iterate-by-group switch and, filling the rest, the split view that the
// hosted editors' views go into.
#include "QVReportGroupBindingInspector.h"

#include "QVReportGroupBindingInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUIReporting/QVReportGroupEditor.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"

#include "appkit/Button.h"
#include "appkit/PopUpButton.h"
#include "appkit/SplitView.h"

using namespace ns;

namespace {

// Frames are laid out from the pane's bottom edge, so the list reads downwards as y falls: the
// label spans 536 to 554 of the 560 points, the pop-up 508 to 534, the switch 480 to 502, and the
// split view takes 0 to 474. Changing one height means moving its neighbours by hand.
void buildReportGroupBindingPane(NibBuilder& nib) {
    constexpr Size paneSize{270, 560};
    Ref<View> pane = make<View>(Rect{{0, 0}, paneSize});
    pane->setAutoresizesSubviews(true);

    Ref<TextField> label =
        QVMakePaneLabel(Rect{{4, 536}, {262, 18}}, QVReportGroupBindingString("Report group:"), TextAlignment::Left);
    // The flexible margin below keeps the label at the top as the pane grows; the pop-up and the
    // switch do the same, and only the split view takes up the added height.
    label->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    Ref<PopUpButton> popUp = PopUpButton::withFrame(Rect{{4, 508}, {262, 26}}, false);
    popUp->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    Ref<Button> iterate = make<Button>(Rect{{4, 480}, {262, 22}});
    iterate->setButtonType(SwitchButton);
    iterate->setTitle(QVReportGroupBindingString("Iterate by group"));
    iterate->setAutoresizingMask(ViewWidthSizable | ViewMinYMargin);
    Ref<SplitView> split = make<SplitView>(Rect{{0, 0}, {paneSize.width, 474}});
    // Not vertical means horizontal dividers, which stacks the editors one above the other.
    split->setVertical(false);
    split->setAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    split->setAutoresizesSubviews(true);
    for (View* view : {static_cast<View*>(label.get()), static_cast<View*>(popUp.get()),
                       static_cast<View*>(iterate.get()), static_cast<View*>(split.get())})
        pane->addSubview(view);

    nib.outlet(&QVReportGroupBindingInspector::setView, pane.get());
    nib.outlet(&QVReportGroupBindingInspector::setReportGroupPopUp, popUp.get());
    nib.outlet(&QVReportGroupBindingInspector::setIterateByGroupSwitch, iterate.get());
    nib.outlet(&QVReportGroupBindingInspector::setSplitView, split.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVReportGroupBindingInspector::QVReportGroupBindingInspector()
    : QVInspector(QVImmediateSelectionPane("Report Group Binding Inspector", 22.0f)) {
    // This runs for each inspector made, after the base constructor, so the base must not need the
    // pane's nib while it is being constructed.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildReportGroupBindingPane);
}
