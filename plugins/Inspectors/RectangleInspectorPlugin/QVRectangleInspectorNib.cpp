// The pane, built in code: the radius slider between its limits, the radius
// field with the maximum switch, and the corner-type and text-bounds rows.
#include "QVRectangleInspector.h"

#include "QVRectangleInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVChoiceButtonCell.h"

#include "appkit/Button.h"
#include "appkit/Font.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/ButtonCell.h"
#include "appkit/Matrix.h"
#include "appkit/Slider.h"
#include "appkit/TextField.h"

#include <initializer_list>

using namespace ns;

namespace {

// One row of toggle cells tagged 0, 1, ... in order, at most one on.
Ref<Matrix> rectangleChoiceRow(Point origin, Size cellSize, std::initializer_list<const char*> titles) {
    // The matrix starts out the size of a single cell; the set-up call below is given the real
    // number of columns.
    Ref<Matrix> row = make<Matrix>(Rect{origin, cellSize});
    Ref<ButtonCell> prototype = QVChoiceButtonCell::choiceCell("");
    // The small control font keeps four titles whole across the pane.
    prototype->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    // One row with a column for each title and 2 between cells. Four cells 46 wide take 4 * 46 + 3
    // * 2 = 190, and three cells 62 wide take 3 * 62 + 2 * 2 = 190, so both rows run from x 68 to
    // 258 in the 260-wide pane.
    QVSetUpRadioMatrix(row.get(), prototype.get(), cellSize, {2, 0}, 1, long(titles.size()), true);
    long tag = 0;
    for (const char* title : titles) {
        if (auto* cell = dynamicCast<ButtonCell>(row->cellAtRow(0, tag))) {
            cell->setTitle(QVRectangleInspectorString(title));
            // The inspector hands this tag to the rectangle as the corner type or text bounds
            // mode, so the order of the titles carries meaning and is not just layout.
            cell->setTag(tag);
        }
        // Advances even when a cell was skipped, so that the tag stays equal to the column.
        ++tag;
    }
    // The row starts with no choice lit; revert selects one once there is a rectangle to show.
    row->selectCellAtRow(-1, -1);
    return row;
}

void buildRectanglePane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 196}});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };

    add(QVMakePaneLabel(Rect{{8, 172}, {244, 18}}, QVRectangleInspectorString("Corner radius"), TextAlignment::Left));
    Ref<Slider> slider = make<Slider>(Rect{{8, 150}, {244, 20}});
    // Both limit labels start empty because their texts depend on the rectangle; revert fills in 0
    // and the maximum radius as scaled measurements.
    Ref<TextField> minimum = QVMakePaneLabel(Rect{{8, 132}, {100, 16}}, "", TextAlignment::Left);
    Ref<TextField> maximum = QVMakePaneLabel(Rect{{152, 132}, {100, 16}}, "", TextAlignment::Right);
    add(QVMakePaneLabel(Rect{{8, 102}, {56, 20}}, QVRectangleInspectorString("Radius:"), TextAlignment::Left));
    Ref<TextField> current = make<TextField>(Rect{{66, 100}, {80, 22}});
    Ref<Button> maxSwitch = make<Button>(Rect{{154, 100}, {100, 22}});
    // A switch has an on and an off state, which setHasMaxCornerRadius reads to tell the two cases
    // apart.
    maxSwitch->setButtonType(SwitchButton);
    maxSwitch->setTitle(QVRectangleInspectorString("Maximum"));

    add(QVMakePaneLabel(Rect{{8, 72}, {60, 18}}, QVRectangleInspectorString("Corners:"), TextAlignment::Left));
    // By position, "Round" gets tag 0, "Bevel" 1, "Inset" 2 and "Notch" 3. A title inserted in the
    // middle would shift the types after it.
    Ref<Matrix> corners =
        rectangleChoiceRow({68, 68}, {46, 24}, {"Round", "Bevel", "Inset", "Notch"});
    add(QVMakePaneLabel(Rect{{8, 34}, {60, 18}}, QVRectangleInspectorString("Text:"), TextAlignment::Left));
    Ref<Matrix> textBounds = rectangleChoiceRow({68, 30}, {62, 24}, {"Whole", "Clear", "Inside"});
    for (const Ref<View>& view :
         std::initializer_list<Ref<View>>{slider, minimum, maximum, current, maxSwitch, corners, textBounds})
        add(view);

    // The fixed labels get no outlet; only the views that the inspector reads or updates later are
    // named here.
    nib.outlet(&QVRectangleInspector::setRadiusSlider, slider.get());
    nib.outlet(&QVRectangleInspector::setRadiusMinField, minimum.get());
    nib.outlet(&QVRectangleInspector::setRadiusMaxField, maximum.get());
    nib.outlet(&QVRectangleInspector::setRadiusCurField, current.get());
    nib.outlet(&QVRectangleInspector::setRadiusMaxSwitch, maxSwitch.get());
    nib.outlet(&QVRectangleInspector::setCornerTypeMatrix, corners.get());
    nib.outlet(&QVRectangleInspector::setTextBoundsMatrix, textBounds.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

// Shared with the conditional group's pane: choosing by name does not tell them apart.
QVRectangleInspector::QVRectangleInspector()
    : QVInspector(QVImmediateSelectionPane("Attribute Inspector", 31)) {
    // Registered under the class's own name, which keeps this builder apart from that of another
    // pane with the same display name.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildRectanglePane);
}
