// The pane, built in code: the two switches and the colour well at the top,
// the region table in its scroll view, and the default-region button at the
// foot.
#include "QVGridInspector.h"

#include "QVGridInspectorPlugin.h"

#include "QuiveraUI/inspection/inspectors/QVPaneNibs.h"
#include "QuiveraUI/styles/controls/QVPanelColorWell.h"
#include "QuiveraUI/styles/controls/QVPanelTableView.h"

#include "appkit/Button.h"
#include "appkit/Menu.h"
#include "appkit/ScrollView.h"
#include "appkit/TableColumn.h"
#include "foundation/text/String.h"

using namespace ns;

namespace {

// The y coordinates grow upwards, so the switches at 234 and 210 end up at the top and the default
// button at 6 at the foot. Each control is added to the pane and also handed to an inspector
// outlet, which is how the inspector's own methods reach it later.
void buildGridPane(NibBuilder& nib) {
    const Size paneSize{320, 262};
    Ref<View> pane = make<View>(Rect{{0, 0}, paneSize});
    auto add = [&](const Ref<View>& view) { pane->addSubview(view.get()); };

    Ref<Button> enable = make<Button>(Rect{{8, 234}, {130, 22}});
    enable->setButtonType(SwitchButton);
    enable->setTitle(QVGridInspectorString("Snap to Grid"));
    Ref<Button> display = make<Button>(Rect{{8, 210}, {130, 22}});
    display->setButtonType(SwitchButton);
    display->setTitle(QVGridInspectorString("Show Grid"));
    add(QVMakePaneLabel(Rect{{180, 222}, {80, 20}}, QVGridInspectorString("Colour:")));
    Ref<QVPanelColorWell> well = QVPanelColorWell::withFrame(Rect{{266, 218}, {44, 26}});
    add(enable);
    add(display);
    add(well);

    // The list is 320 - 8 = 312 wide, leaving 4 at either side. It reaches from 38 up to 204,
    // between the button's top at 30 and the lower switch at 210, so a change of height has to
    // respect both.
    Ref<ScrollView> scroll = make<ScrollView>(Rect{{4, 38}, {paneSize.width - 8, 166}});
    scroll->setHasVerticalScroller(true);
    // Nine columns of lengths with their units do not fit the pane's width:
    // each is as wide as its values, and the rows scroll sideways.
    scroll->setHasHorizontalScroller(true);
    scroll->setBorderType(1);
    Ref<QVPanelTableView> table = make<QVPanelTableView>(Rect{{0, 0}, scroll->contentSize()});
    // The widths add up to 16 + 6 * 58 + 2 * 40 = 444, against 312 for the scroll view. The
    // identifiers are lookup keys, not texts: the inspector finds a region's value by them and
    // raises for one it does not know, so they must change in both places together.
    const struct {
        const char* identifier;
        const char* title;
        float width;
    } columns[] = {{"region", "", 16},      {"orgn.x", "X", 58},      {"orgn.y", "Y", 58},
                   {"width", "Width", 58},  {"height", "Height", 58}, {"cellW", "Cell W", 58},
                   {"cellH", "Cell H", 58}, {"rows", "Rows", 40},     {"cols", "Cols", 40}};
    for (const auto& c : columns) {
        Ref<TableColumn> column = TableColumn::withIdentifier(String::with(c.identifier).get());
        // The picture column has no title, so the string table is not asked for an empty key.
        column->headerCell()->setStringValue(c.title[0] ? QVGridInspectorString(c.title) : std::string());
        column->setWidth(c.width);
        // Going through std::string compares the characters; two const char pointers would be
        // compared by address.
        column->setEditable(std::string(c.identifier) != "region");
        table->addTableColumn(column.get());
    }
    scroll->setDocumentView(table.get());
    add(scroll);

    Ref<Button> makeDefault = make<Button>(Rect{{85, 6}, {150, 24}});
    makeDefault->setTitle(QVGridInspectorString("Make Default Region"));
    add(makeDefault);

    nib.outlet(&QVGridInspector::setScrollView, scroll.get());
    nib.outlet(&QVGridInspector::setTableView, table.get());
    nib.outlet(&QVGridInspector::setColourWell, static_cast<ColorWell*>(well.get()));
    nib.outlet(&QVGridInspector::setEnableSwitch, enable.get());
    nib.outlet(&QVGridInspector::setDisplaySwitch, display.get());
    nib.outlet(&QVGridInspector::setMakeDefaultButton, makeDefault.get());

    QVFinishPaneNib(nib, pane.get(), &QVInspector::setWindow);
}

} // namespace

// The builder is only handed over here, registered under the class's own name, and is not called
// directly.
QVGridInspector::QVGridInspector() : QVInspector(QVImmediatePane("Grid Inspector", 21)) {
    QVRegisterPaneNib(classObject()->name(), classObject(), buildGridPane);
}
