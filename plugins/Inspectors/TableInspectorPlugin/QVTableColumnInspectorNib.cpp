// The column pane, built in code: a "Column" tab with the width, the two
// switches, the background pull-down and the style editor, and a "Text" tab
// with the header's and the data cells' font, colour, alignment and
// position, the data cells' kind chosen with a segmented control.
#include "QVTableColumnInspector.h"

#include "QVTableInspectorPlugin.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/KLTMultipleFontView.h"

#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ButtonCell.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TabView.h"
#include "appkit/TabViewItem.h"
#include "appkit/TextField.h"
#include "foundation/text/String.h"

#include <initializer_list>

using namespace ns;

namespace {

// One row of toggle cells, tagged and titled as given.
Ref<Matrix> columnChoiceRow(Point origin, Size cellSize, std::initializer_list<std::pair<long, const char*>> cells) {
    // The matrix starts out one cell large. QVSetUpRadioMatrix is then told the real shape: one
    // row, with as many columns as there are entries in `cells`.
    Ref<Matrix> row = make<Matrix>(Rect{origin, cellSize});
    // The prototype carries what the cells have in common, the button type and the small system
    // font, so the loop below sets only tag and title.
    Ref<ButtonCell> prototype = ButtonCell::textCell("");
    prototype->setButtonType(OnOffButton);
    prototype->setFont(Font::systemFontOfSize(Font::smallSystemFontSize()).get());
    QVSetUpRadioMatrix(row.get(), prototype.get(), cellSize, {1, 0}, 1, long(cells.size()), true);
    long column = 0;
    // Each cell carries its own tag, so a choice can be identified by tag and need not depend on
    // the cell's place in the row.
    for (const auto& [tag, title] : cells) {
        if (auto* cell = dynamicCast<ButtonCell>(row->cellAtRow(0, column))) {
            cell->setTag(tag);
            cell->setTitle(QVTableInspectorString(title));
        }
        // Advances even when the cast above fails, so later titles still land in their own
        // columns.
        ++column;
    }
    // Row and column -1 clear the selection, so a new row shows no choice until one is set from a
    // table.
    row->selectCellAtRow(-1, -1);
    return row;
}

// The controls of one text area, handed back so that the caller can connect the same layout to
// either the header's or the data cells' outlets.
struct ColumnTextArea {
    Ref<TextField> caption;
    Ref<KLTMultipleFontView> fontView;
    Ref<KLTMultipleColorWell> well;
    Ref<Matrix> alignment, position;
};

// A caption, a font view, the colour well beside the alignments, the positions below, from `top` down.
ColumnTextArea columnTextArea(View* into, float top) {
    // Coordinates grow upwards, so each row lies at `top` minus an offset. With `top` 280 the
    // caption spans 262 to 280, the font view 234 to 258 and the positions 177 to 201.
    ColumnTextArea area;
    // Left blank because both areas share this code; the caption is returned so that its text can
    // be set through a title outlet.
    area.caption = QVMakePaneLabel(Rect{{8, top - 18}, {250, 18}}, "", TextAlignment::Left);
    area.fontView = KLTMultipleFontView::withFrame(Rect{{8, top - 46}, {250, 24}});
    area.well = make<KLTMultipleColorWell>(Rect{{8, top - 76}, {44, 26}});
    // Four cells of 49 with gaps of 1 take 199 points from x 58, ending at 257, just inside the
    // font view's right edge at 258.
    area.alignment = columnChoiceRow({58, top - 75}, {49, 24},
                                     {{QVLeftTextAlignment, "Left"},
                                      {QVCenterTextAlignment, "Center"},
                                      {QVJustifiedTextAlignment, "Justify"},
                                      {QVRightTextAlignment, "Right"}});
    // Three cells of 66 with gaps of 1 take 200 points and end at 258, level with the font view.
    area.position = columnChoiceRow({58, top - 103}, {66, 24}, {{0, "Top"}, {1, "Middle"}, {2, "Bottom"}});
    for (View* view : std::initializer_list<View*>{area.caption.get(), area.fontView.get(), area.well.get(),
                                                   area.alignment.get(), area.position.get()})
        into->addSubview(view);
    // This label's text is fixed, so it isn't returned and has no outlet.
    into->addSubview(QVMakePaneLabel(Rect{{4, top - 101}, {50, 18}}, QVTableInspectorString("Place:")).get());
    return area;
}

// Creates the views, adds them to two pages, connects them to the inspector's outlets through
// `nib`, and finally puts the pages into the tab view.
void buildTableColumnPane(NibBuilder& nib) {
    const Size paneSize{270, 310};
    // The page is 26 points lower than the pane, which leaves height for the tabs.
    const Size pageSize{266, 284};
    Ref<TabView> tabs = make<TabView>(Rect{{0, 0}, paneSize});

    Ref<View> column = make<View>(Rect{{0, 0}, pageSize});
    column->addSubview(QVMakePaneLabel(Rect{{4, 256}, {60, 20}}, QVTableInspectorString("Width:")).get());
    Ref<TextField> width = make<TextField>(Rect{{70, 254}, {100, 22}});
    Ref<Button> autoSize = make<Button>(Rect{{8, 226}, {250, 22}});
    autoSize->setButtonType(SwitchButton);
    autoSize->setTitle(QVTableInspectorString("Size to fit the widest value"));
    Ref<Button> dontRepeat = make<Button>(Rect{{8, 202}, {250, 22}});
    dontRepeat->setButtonType(SwitchButton);
    dontRepeat->setTitle(QVTableInspectorString("Hide repeated values"));
    // The `true` makes this a pull-down, whose first item serves as its title. "Background Style"
    // is therefore a label, and commands belong after it.
    Ref<PopUpButton> pullDown = PopUpButton::withFrame(Rect{{8, 170}, {250, 26}}, true);
    pullDown->addItemWithTitle(QVTableInspectorString("Background Style"));
    // An empty frame without title or border, which setStyleEditorBox receives as the place for
    // the style editor.
    Ref<Box> editorBox = make<Box>(Rect{{8, 14}, {250, 152}});
    editorBox->setTitlePosition(NoTitle);
    editorBox->setBorderType(NoBorder);
    for (View* view : std::initializer_list<View*>{width.get(), autoSize.get(), dontRepeat.get(), pullDown.get(),
                                                   editorBox.get()})
        column->addSubview(view);
    nib.outlet(&QVTableColumnInspector::setWidthField, width.get());
    nib.outlet(&QVTableColumnInspector::setAutoSizingSwitch, autoSize.get());
    nib.outlet(&QVTableColumnInspector::setDontRepeatSameValueSwitch, dontRepeat.get());
    nib.outlet(&QVTableColumnInspector::setStyleChooserPullDown, pullDown.get());
    nib.outlet(&QVTableColumnInspector::setStyleEditorBox, editorBox.get());

    Ref<View> text = make<View>(Rect{{0, 0}, pageSize});
    ColumnTextArea header = columnTextArea(text.get(), 280);
    // Spans 144 to 168, between the header area's lowest row at 177 and the top of the data area
    // at 140.
    Ref<SegmentedControl> kinds = make<SegmentedControl>(Rect{{8, 144}, {250, 24}});
    kinds->setSegmentCount(4);
    // The order must match segmentForDataCellType and dataCellTypeForSegment: 0 primary, 1 break,
    // 2 end, 3 all three. Reordering the labels alone would make edits reach a different kind of
    // cell than the one shown.
    const char* kindLabels[] = {"Rows", "Breaks", "End", "All"};
    for (long segment = 0; segment < 4; ++segment)
        kinds->setLabelForSegment(QVTableInspectorString(kindLabels[segment]), segment);
    text->addSubview(kinds.get());
    ColumnTextArea data = columnTextArea(text.get(), 140);
    // `header` and `data` have the same type, so exchanging them here would still compile but
    // would make the header's controls act on data cells.
    nib.outlet(&QVTableColumnInspector::setHeaderViewTitle, header.caption.get());
    nib.outlet(&QVTableColumnInspector::setHeaderFontView, header.fontView.get());
    nib.outlet(&QVTableColumnInspector::setHeaderTextColourWell, header.well.get());
    nib.outlet(&QVTableColumnInspector::setHeaderAlignmentMatrix, header.alignment.get());
    nib.outlet(&QVTableColumnInspector::setHeaderPositionMatrix, header.position.get());
    nib.outlet(&QVTableColumnInspector::setDataCellViewTitle, data.caption.get());
    nib.outlet(&QVTableColumnInspector::setDataCellSegmentedControl, kinds.get());
    nib.outlet(&QVTableColumnInspector::setDataCellFontView, data.fontView.get());
    nib.outlet(&QVTableColumnInspector::setDataCellTextColourWell, data.well.get());
    nib.outlet(&QVTableColumnInspector::setContentAlignmentMatrix, data.alignment.get());
    nib.outlet(&QVTableColumnInspector::setContentPositionMatrix, data.position.get());

    nib.outlet(&QVTableColumnInspector::setTabView, tabs.get());
    QVBuildTabbedTablePane(nib, tabs.get(), {{"Column", column}, {"Text", text}}, paneSize);
}

} // namespace

QVTableColumnInspector::QVTableColumnInspector()
    : QVStyleEditingInspector(QVImmediatePane("Table Column Inspector", 51)) {
    // Passes the builder as a function, filed under the class's name, rather than building views
    // here.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildTableColumnPane);
}
