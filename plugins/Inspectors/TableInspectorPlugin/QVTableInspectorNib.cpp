// The table pane, built in code: a "Table" tab with the five measures, the
// column buttons and the report switches, and a "Styles" tab with the style
// chooser, its Add/Remove button, the rounded-rows switch and the style editor.
#include "QVTableInspector.h"

#include "QVTableInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/style-editor/QVStyleChooserPopUpButton.h"

#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "appkit/TextField.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// Creates the views and hands them to the inspector through its outlet setters. Only the column
// buttons get their actions here; the other controls are wired by the inspector in awakeFromNib
// and revertStyleEditor, so a control added here needs an outlet and a matching line there.
void buildTablePane(NibBuilder& nib) {
    const Size paneSize{270, 290};
    Ref<TabView> tabs = make<TabView>(Rect{{0, 0}, paneSize});

    Ref<View> measures = make<View>(Rect{{0, 0}, {266, 264}});
    // Each label is paired with the setter of its outlet, so the order here decides only the
    // position on the pane.
    const std::pair<const char*, void (QVTableInspector::*)(TextField*)> rows[] = {
        {"Header height:", &QVTableInspector::setHeaderHeightField},
        {"Row height:", &QVTableInspector::setRowHeightField},
        {"Row spacing:", &QVTableInspector::setRowSpacingField},
        {"Alternative spacing:", &QVTableInspector::setAlternativeRowSpacingField},
        {"Column spacing:", &QVTableInspector::setColumnSpacingField},
    };
    // Coordinates grow upwards, so the rows run down from the top by subtracting 28. The five
    // fields start at 232, 204, 176, 148 and 120, which leaves the last one just above the column
    // buttons, whose top edge is at 86 + 26 = 112. A sixth row would start at 92 and overlap them.
    float y = 232;
    for (const auto& [title, outlet] : rows) {
        measures->addSubview(QVMakePaneLabel(Rect{{4, y + 2}, {142, 20}}, QVTableInspectorString(title)).get());
        Ref<TextField> field = make<TextField>(Rect{{152, y}, {100, 22}});
        measures->addSubview(field.get());
        nib.outlet(outlet, field.get());
        y -= 28;
    }
    Ref<Button> add = QVMakePanePushButton(Rect{{8, 86}, {120, 26}}, QVTableInspectorString("Add Column"));
    Ref<Button> remove = QVMakePanePushButton(Rect{{134, 86}, {124, 26}}, QVTableInspectorString("Remove Column"));
    measures->addSubview(add.get());
    measures->addSubview(remove.get());
    nib.action(add.get(), NS_ACTION(QVTableInspector::addColumn));
    nib.action(remove.get(), NS_ACTION(QVTableInspector::removeColumn));
    nib.outlet(&QVTableInspector::setAddColumnButton, add.get());
    nib.outlet(&QVTableInspector::setRemoveColumnButton, remove.get());
    Ref<Button> onBreak = QVMakePaneSwitch(Rect{{8, 56}, {250, 22}}, QVTableInspectorString("Alternative row at each break"));
    Ref<Button> atEnd = QVMakePaneSwitch(Rect{{8, 32}, {250, 22}}, QVTableInspectorString("Alternative row at end of data"));
    // Indented by 18 from the switch above it, on which it depends: the inspector enables it only
    // while that one is on.
    Ref<Button> toBottom = QVMakePaneSwitch(Rect{{26, 8}, {232, 22}}, QVTableInspectorString("Move it to the bottom"));
    for (Button* button : {onBreak.get(), atEnd.get(), toBottom.get()}) measures->addSubview(button);
    nib.outlet(&QVTableInspector::setBreakAlternativeSwitch, onBreak.get());
    nib.outlet(&QVTableInspector::setEndOfDataAlternativeSwitch, atEnd.get());
    nib.outlet(&QVTableInspector::setEndOfDataBottomSwitch, toBottom.get());

    Ref<View> styles = make<View>(Rect{{0, 0}, {266, 264}});
    Ref<QVStyleChooserPopUpButton> chooser = QVStyleChooserPopUpButton::withFrame(Rect{{8, 232}, {160, 26}}, false);
    // The chooser is created in code rather than loaded from a nib, so its awakeFromNib is called
    // by hand.
    chooser->awakeFromNib();
    Ref<Button> action = QVMakePanePushButton(Rect{{174, 232}, {84, 26}}, QVTableInspectorString("Add"));
    Ref<Button> rounded = QVMakePaneSwitch(Rect{{8, 206}, {250, 22}}, QVTableInspectorString("Rounded row fills"));
    // The box reaches from 50 up to 202, just below the rounded-rows switch at 206. It has no
    // title or border and serves purely as the place for the style editor.
    Ref<Box> editorBox = make<Box>(Rect{{8, 50}, {250, 152}});
    editorBox->setTitlePosition(NoTitle);
    editorBox->setBorderType(NoBorder);
    for (View* view : std::initializer_list<View*>{chooser.get(), action.get(), rounded.get(), editorBox.get()})
        styles->addSubview(view);
    nib.outlet(&QVTableInspector::setStyleChooserPopUp, chooser.get());
    nib.outlet(&QVTableInspector::setStyleActionButton, action.get());
    nib.outlet(&QVTableInspector::setRoundedRowFillSwitch, rounded.get());
    nib.outlet(&QVTableInspector::setStyleEditorBox, editorBox.get());

    nib.outlet(&QVTableInspector::setTabView, tabs.get());
    QVBuildTabbedTablePane(nib, tabs.get(), {{"Table", measures}, {"Styles", styles}}, paneSize);
}

} // namespace

// The builder is registered under the class's own name while the inspector is being constructed,
// so it is in place before the pane's views are needed.
QVTableInspector::QVTableInspector() : QVStyleEditingInspector(QVImmediatePane("Table Inspector", 50)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildTablePane);
}
