// The pane, built in code: the appearance swatch and the four style wells
// along the top, the shadow switch and colour well with the action pull-down
// below them, the styles table, and the box the style editor fills.
#include "QVAppearanceInspector.h"

#include "QVAppearanceInspectorPlugin.h"
#include "QVInspectorAppearanceSwatch.h"
#include "QVStyleDragMatrix.h"
#include "QVStyleTableView.h"

#include "QVKApplication/scrolling/KLTAccessoryScrollView.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLinearBlendStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicRadialBlendStyle.h"
#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "appkit/Box.h"
#include "appkit/Button.h"
#include "appkit/ColorWell.h"
#include "appkit/PopUpButton.h"
#include "appkit/TableColumn.h"
#include "appkit/TableHeaderCell.h"
#include "appkit/TextFieldCell.h"
#include "appkit/Window.h"
#include "foundation/text/String.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace ns;

namespace {

// The y axis runs up from the bottom edge, and the frames in buildAppearancePane are fixed numbers
// that fit this size. From the bottom, the editor box spans 8 to 168, the table 174 to 358, and
// the swatch 396 to 436, which leaves an 8 point margin at the top. A change of height means
// moving the rows above it by hand.
constexpr Size appearancePaneSize{270, 444};

// A well at `x` on the top row. The wells stand 48 apart, 44 of width and a gap of 4, so the last
// one, at 218, ends at 262 and keeps the 8 point right margin.
Ref<QVStyleDragMatrix> appearanceWell(float x) {
    Ref<QVStyleDragMatrix> well = QVStyleDragMatrix::withFrame(Rect{{x, 402}, {44, 28}});
    // The one cell is as large as the well, and QVStyleCell also takes its drag image's size from
    // here.
    well->setCellSize({44, 28});
    return well;
}

// The widest kind of style the wells make ("Linear Blend") as `cell` draws it.
float appearanceWidestType(Cell* cell) {
    // Measuring on a copy keeps the sample texts out of the column's own cell.
    Ref<Cell> measure = dynamicCast<Cell>(cell->copy());
    float widest = 0;
    for (const Ref<ZNRGraphicStyle>& style :
         {Ref<ZNRGraphicStyle>(ZNRGraphicLineStyle::strokeStyle()), Ref<ZNRGraphicStyle>(ZNRGraphicFillStyle::fillStyle()),
          Ref<ZNRGraphicStyle>(ZNRGraphicLinearBlendStyle::linearBlendStyle()),
          Ref<ZNRGraphicStyle>(ZNRGraphicRadialBlendStyle::radialBlendStyle())}) {
        // The type names are measured as they read at run time, so a longer translated name widens
        // the column too.
        measure->setStringValue(style->typeDescription());
        widest = std::max(widest, std::ceil(measure->cellSize().width));
    }
    return widest;
}

// Builds the views, hangs them in the pane, then connects each to its setter on the inspector. The
// local references end with this function, so a view has to be in the pane's tree by then.
void buildAppearancePane(NibBuilder& nib) {
    Ref<View> pane = make<View>(Rect{{0, 0}, appearancePaneSize});
    auto add = [&](View* view) { pane->addSubview(view); };

    Ref<QVInspectorAppearanceSwatch> swatch = QVInspectorAppearanceSwatch::withFrame(Rect{{8, 396}, {56, 40}});
    Ref<QVStyleDragMatrix> stroke = appearanceWell(74), fill = appearanceWell(122), linear = appearanceWell(170),
                           radial = appearanceWell(218);
    Ref<Button> shadow = make<Button>(Rect{{8, 366}, {100, 22}});
    shadow->setButtonType(SwitchButton);
    shadow->setTitle(QVAppearanceInspectorString("Shadow"));
    Ref<ColorWell> shadowColour = make<ColorWell>(Rect{{110, 365}, {44, 24}});
    Ref<PopUpButton> actions = PopUpButton::withFrame(Rect{{166, 364}, {96, 26}}, true);

    Ref<KLTAccessoryScrollView> scroll = make<KLTAccessoryScrollView>(Rect{{8, 174}, {254, 184}});
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    // The content size is read after both scrollers are switched on, so that the table starts at
    // the size that is left beside them.
    Ref<QVStyleTableView> table = QVStyleTableView::withFrame(Rect{{0, 0}, scroll->contentSize()});
    table->setRowHeight(20);
    const struct {
        const char* identifier;
        const char* title;
        float width;
    } columns[] = {{"type", "Type", 70}, {"info", "Info", 60}, {"sample", "Sample", 90}};
    for (const auto& c : columns) {
        // The identifier is a fixed key for code to tell the columns apart, while the title is
        // looked up in the bundle and may be translated.
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(c.identifier).get());
        column->headerCell()->setStringValue(QVAppearanceInspectorString(c.title));
        column->setWidth(c.width);
        column->setEditable(std::string(c.identifier) == "info");
        // A row is one line high: a text wider than its column is cut with an
        // ellipsis instead of wrapping into a second line the row cannot show.
        column->dataCell()->setWraps(false);
        column->dataCell()->setLineBreakMode(LineBreakMode::TruncatingTail);
        table->addTableColumn(column.get());
    }
    // The Type column takes what "Linear Blend" needs from the Info column,
    // whose lengths ("0.083 in") are shorter; the Sample column stays put.
    TableColumn* type = table->tableColumns()[0].get();
    TableColumn* info = table->tableColumns()[1].get();
    // The sum is taken before either width changes, so the two columns together stay 130 wide.
    const float both = type->width() + info->width();
    // The clamp runs from 70 to 130 - 48 = 82, so the Info column keeps at least 48. A widest name
    // of 75 gives 79 for Type and 51 for Info; one of 90 would ask for 94 and gets 82 and 48. The
    // starting Info width must stay at 48 or more, or the clamp's lower bound would pass its upper
    // one.
    const float typeWidth = std::clamp(appearanceWidestType(type->dataCell()) + 4, type->width(), both - 48);
    type->setWidth(typeWidth);
    info->setWidth(both - typeWidth);
    scroll->setDocumentView(table.get());

    Ref<Box> editorBox = make<Box>(Rect{{8, 8}, {254, 160}});
    // Without title and border the box shows nothing of its own and serves as a plain container.
    editorBox->setTitlePosition(NoTitle);
    editorBox->setBorderType(NoBorder);

    // The table is missing from this list because it already sits in the scroll view as its
    // document view.
    for (View* view : std::initializer_list<View*>{swatch.get(), stroke.get(), fill.get(), linear.get(), radial.get(),
                                                   shadow.get(), shadowColour.get(), actions.get(), scroll.get(),
                                                   editorBox.get()})
        add(view);
    // The setters are named by member pointer, so a renamed or retyped outlet fails to compile
    // instead of staying unconnected.
    nib.outlet(&QVAppearanceInspector::setAppearanceSwatch, swatch.get());
    nib.outlet(&QVAppearanceInspector::setStrokeStyleMatrix, stroke.get());
    nib.outlet(&QVAppearanceInspector::setFillStyleMatrix, fill.get());
    nib.outlet(&QVAppearanceInspector::setLinearFillStyleMatrix, linear.get());
    nib.outlet(&QVAppearanceInspector::setRadialFillStyleMatrix, radial.get());
    nib.outlet(&QVAppearanceInspector::setShadowSwitch, shadow.get());
    nib.outlet(&QVAppearanceInspector::setShadowColorWell, shadowColour.get());
    nib.outlet(&QVAppearanceInspector::setActionPullDown, actions.get());
    nib.outlet(&QVAppearanceInspector::setScrollView, scroll.get());
    nib.outlet(&QVAppearanceInspector::setStylesTableView, table.get());
    nib.outlet(&QVAppearanceInspector::setStyleEditorBox, editorBox.get());

    // Comes last, when the pane holds its views and the outlets are named.
    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

QVAppearanceInspector::QVAppearanceInspector()
    : QVStyleEditingInspector(QVImmediateSelectionPane("Appearance Inspector", 25)) {
    // The builder is registered under the class's own name during construction, so it is in place
    // before the finished inspector can ask for its pane.
    QVRegisterPaneNib(classObject()->name(), classObject(), buildAppearancePane);
}
