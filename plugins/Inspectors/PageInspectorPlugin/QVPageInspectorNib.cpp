// The pane, built in code: the page field over the four navigation buttons,
// the paper and page size, the background well and orientation, the four
// margins in two columns and the force-type pop-up at the foot.
#include "QVPageInspector.h"

#include "QVPageInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"

#include "QuiveraEngine/pages/ZNRPage.h"
#include "appkit/Button.h"
#include "appkit/Menu.h"
#include "appkit/ButtonCell.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/TextField.h"

#include <initializer_list>

using namespace ns;

namespace {

// Radio cells tagged with the engine's orientations.
Ref<Matrix> pageOrientationMatrix(Point origin) {
    // Two cells 78 wide with no gap take 156, which from x 100 ends at 256, in line with the paper
    // name and the pop-up.
    const Size cellSize{78, 22};
    Ref<Matrix> matrix = make<Matrix>(Rect{origin, cellSize});
    Ref<ButtonCell> prototype = ButtonCell::textCell("");
    prototype->setButtonType(RadioButton);
    // The small control font keeps "Landscape" whole beside the labels.
    prototype->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    QVSetUpRadioMatrix(matrix.get(), prototype.get(), cellSize, {0, 0}, 1, 2, true);
    const std::pair<ZNRPageOrientation, const char*> cells[] = {{ZNRPageOrientation::Portrait, "Portrait"},
                                                                {ZNRPageOrientation::Landscape, "Landscape"}};
    long column = 0;
    for (const auto& [tag, title] : cells) {
        if (auto* cell = dynamicCast<ButtonCell>(matrix->cellAtRow(0, column++))) {
            // revert selects a cell by this tag and setOrientation casts it back to the
            // enumeration, so it has to be the engine's value and not the column.
            cell->setTag(long(tag));
            cell->setTitle(QVPageInspectorString(title));
        }
    }
    return matrix;
}

// Lays out the pane from fixed frames whose y counts upwards, so the row at 288 is the top one and
// the pop-up at 0 the last. Outside the margin block, labels end at x 96 and their controls start
// at 100.
void buildPagePane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, {260, 318}});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };
    auto label = [&](Rect frame, const char* text) { add(QVMakePaneLabel(frame, QVPageInspectorString(text))); };

    label(Rect{{4, 288}, {92, 20}}, "Page:");
    Ref<TextField> pageField = make<TextField>(Rect{{100, 286}, {100, 22}});
    add(pageField);
    // The order here fixes the indexes used for the outlets below: 0 first, 1 previous, 2 next, 3
    // last.
    const char* titles[] = {"First Page", "Previous Page", "Next Page", "Last Page"};
    const char* shortTitles[] = {"First", "Previous", "Next", "Last"};
    Ref<Button> navigation[4];
    for (int i = 0; i < 4; ++i) {
        // A step of 63 for buttons 61 wide leaves gaps of 2: x is 4, 67, 130 and 193, and the last
        // button ends at 254 of the pane's 260.
        navigation[i] = make<Button>(Rect{{4.0f + 63.0f * float(i), 256}, {61, 22}});
        navigation[i]->setTitle(QVPageInspectorString(shortTitles[i]));
        navigation[i]->setToolTip(QVPageInspectorString(titles[i]));
        navigation[i]->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
        add(navigation[i]);
    }

    label(Rect{{4, 224}, {92, 20}}, "Paper:");
    // Left empty for revert to fill with the document's paper name.
    Ref<TextField> paper = QVMakePaneLabel(Rect{{100, 224}, {156, 20}}, "", TextAlignment::Left);
    add(paper);
    label(Rect{{4, 196}, {92, 20}}, "Width:");
    Ref<TextField> width = make<TextField>(Rect{{100, 194}, {80, 22}});
    add(width);
    label(Rect{{4, 168}, {92, 20}}, "Height:");
    Ref<TextField> height = make<TextField>(Rect{{100, 166}, {80, 22}});
    add(height);

    label(Rect{{4, 136}, {92, 20}}, "Background:");
    Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{100, 132}, {44, 26}});
    add(well);
    label(Rect{{4, 106}, {92, 20}}, "Orientation:");
    Ref<Matrix> orientation = pageOrientationMatrix({100, 104});
    add(orientation);

    add(QVMakePaneLabel(Rect{{8, 80}, {244, 18}}, QVPageInspectorString("Margins"), TextAlignment::Left));
    // Two columns share the width: the first field ends at 52 + 72 = 124, the second label runs
    // from 126 to 182 and its field from 184 to 256.
    label(Rect{{4, 54}, {46, 20}}, "Top:");
    Ref<TextField> top = make<TextField>(Rect{{52, 52}, {72, 22}});
    label(Rect{{126, 54}, {56, 20}}, "Bottom:");
    Ref<TextField> bottom = make<TextField>(Rect{{184, 52}, {72, 22}});
    label(Rect{{4, 28}, {46, 20}}, "Left:");
    Ref<TextField> left = make<TextField>(Rect{{52, 26}, {72, 22}});
    label(Rect{{126, 28}, {56, 20}}, "Right:");
    Ref<TextField> right = make<TextField>(Rect{{184, 26}, {72, 22}});
    for (const Ref<TextField>& field : {top, bottom, left, right}) add(field);

    label(Rect{{4, 2}, {92, 20}}, "Print on:");
    // The false makes it a pop-up that shows the chosen item, not a pull-down menu. Its items and
    // tags are added in awakeFromNib.
    Ref<PopUpButton> force = PopUpButton::withFrame(Rect{{100, 0}, {156, 24}}, false);
    add(force);

    // Hands the controls to the inspector, whose outlets keep references after the local ones end
    // with this function. A control left out here would be skipped by revert and show no value.
    nib.outlet(&QVPageInspector::setPageSelectField, pageField.get());
    nib.outlet(&QVPageInspector::setPageSelectFirstCell, navigation[0].get());
    nib.outlet(&QVPageInspector::setPageSelectPrevCell, navigation[1].get());
    nib.outlet(&QVPageInspector::setPageSelectNextCell, navigation[2].get());
    nib.outlet(&QVPageInspector::setPageSelectLastCell, navigation[3].get());
    nib.outlet(&QVPageInspector::setPaperNameField, paper.get());
    nib.outlet(&QVPageInspector::setWidthField, width.get());
    nib.outlet(&QVPageInspector::setHeightField, height.get());
    nib.outlet(&QVPageInspector::setBackgroundColourWell, static_cast<ColorWell*>(well.get()));
    nib.outlet(&QVPageInspector::setOrientationMatrix, orientation.get());
    nib.outlet(&QVPageInspector::setTopMarginField, top.get());
    nib.outlet(&QVPageInspector::setBottomMarginField, bottom.get());
    nib.outlet(&QVPageInspector::setLeftMarginField, left.get());
    nib.outlet(&QVPageInspector::setRightMarginField, right.get());
    nib.outlet(&QVPageInspector::setPageForcePopUp, force.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

// Stands in this file because buildPagePane is local to it. The builder has to be registered
// before the pane is loaded.
QVPageInspector::QVPageInspector() : QVInspector(QVImmediatePane("Page Inspector", 10)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildPagePane);
}
