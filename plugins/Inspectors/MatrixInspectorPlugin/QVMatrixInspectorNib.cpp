// The pane, built in code: count and spacing fields for rows and columns,
// the winding rule's two choices and the preview switch.
#include "QVMatrixInspector.h"

#include "QVMatrixInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"

#include "appkit/BezierPath.h"
#include "appkit/Button.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"
#include "appkit/TextField.h"

#include <initializer_list>

using namespace ns;

namespace {

// Lays the pane out as a small grid: counts at x 76 and spacings at x 164, rows at y 118 and
// columns at y 88, with the headings above starting at the same x as their fields.
void buildMatrixPane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 170}});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };

    add(QVMakePaneLabel(Rect{{76, 146}, {80, 18}}, QVMatrixInspectorString("Count"), TextAlignment::Left));
    add(QVMakePaneLabel(Rect{{164, 146}, {80, 18}}, QVMatrixInspectorString("Spacing"), TextAlignment::Left));
    add(QVMakePaneLabel(Rect{{4, 120}, {66, 20}}, QVMatrixInspectorString("Rows:")));
    add(QVMakePaneLabel(Rect{{4, 90}, {66, 20}}, QVMatrixInspectorString("Columns:")));
    Ref<TextField> rows = make<TextField>(Rect{{76, 118}, {80, 22}});
    Ref<TextField> columns = make<TextField>(Rect{{76, 88}, {80, 22}});
    Ref<TextField> rowSpacing = make<TextField>(Rect{{164, 118}, {88, 22}});
    Ref<TextField> columnSpacing = make<TextField>(Rect{{164, 88}, {88, 22}});

    add(QVMakePaneLabel(Rect{{4, 50}, {66, 20}}, QVMatrixInspectorString("Winding:")));
    // The width fits the two cells exactly: 86 + 4 + 86 = 176. Change it together with the cell
    // size and gap given below.
    Ref<Matrix> winding = make<Matrix>(Rect{{76, 48}, {176, 24}});
    Ref<ButtonCell> prototype = ButtonCell::textCell("");
    // Set before the prototype is handed over, since the group makes its cells from it.
    prototype->setButtonType(RadioButton);
    QVSetUpRadioMatrix(winding.get(), prototype.get(), {86, 22}, {4, 0}, 1, 2, true);
    // Each rule's constant becomes its cell's tag. setWinding passes that tag straight to the
    // graphic and revert finds the cell by it, so the tags must stay equal to the engine's values,
    // while the order of the cells is free.
    const std::pair<long, const char*> rules[] = {{NonZeroWindingRule, "Non-zero"}, {EvenOddWindingRule, "Even-odd"}};
    for (long column = 0; column < 2; ++column)
        if (auto* cell = dynamicCast<ButtonCell>(winding->cellAtRow(0, column))) {
            cell->setTag(rules[column].first);
            cell->setTitle(QVMatrixInspectorString(rules[column].second));
        }
    Ref<Button> preview = make<Button>(Rect{{76, 14}, {176, 22}});
    preview->setButtonType(SwitchButton);
    preview->setTitle(QVMatrixInspectorString("Preview cells"));
    // The list's type turns the different controls into Ref<View>, so one loop can add them; its
    // order is the order of the subviews.
    for (const Ref<View>& view :
         std::initializer_list<Ref<View>>{rows, columns, rowSpacing, columnSpacing, winding, preview})
        add(view);

    // awakeFromNib gives these controls their targets and actions through the outlets, so they
    // must be connected before it runs.
    nib.outlet(&QVMatrixInspector::setNumberOfRowsField, rows.get());
    nib.outlet(&QVMatrixInspector::setNumberOfColumnsField, columns.get());
    nib.outlet(&QVMatrixInspector::setRowSpacingField, rowSpacing.get());
    nib.outlet(&QVMatrixInspector::setColumnSpacingField, columnSpacing.get());
    nib.outlet(&QVMatrixInspector::setWindingMatrix, winding.get());
    nib.outlet(&QVMatrixInspector::setPreviewSwitch, preview.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

// The body registers the builder under the class's name and leaves the outlets empty until the
// pane is built.
QVMatrixInspector::QVMatrixInspector() : QVInspector(QVImmediatePane("Matrix Inspector", 30)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildMatrixPane);
}
