// The table and table column panes over engine tables: measures that only
// change on a new number, the column buttons, the report switches' bits, the
// named styles by the bundle's list, and the column pane's one-or-all rule,
// mixed values, joined colours, background stripes, the data-cell kinds and
// the field editor's notices.
#include "PluginPanes.h"

#include "QVKApplication/controls/KLTMultipleColorWell.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraUI/styles/controls/KLTMultipleFontView.h"
#include "QuiveraUI/styles/style-editor/QVStyleChooserPopUpButton.h"
#include "QuiveraUI/styles/style-editor/QVStyleEditor.h"

#include "appkit/AttributeNames.h"
#include "appkit/Button.h"
#include "appkit/Color.h"
#include "appkit/Font.h"
#include "appkit/Matrix.h"
#include "appkit/Menu.h"
#include "appkit/MenuItem.h"
#include "appkit/ParagraphStyle.h"
#include "appkit/PopUpButton.h"
#include "appkit/SegmentedControl.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/files/Bundle.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"
#include "foundation/values/Set.h"

using namespace ns;

namespace {

// A report group as the table pane asks it: only its count of break items.
class TablePaneReportGroup : public Object {
    NS_OBJECT(TablePaneReportGroup, Object)
    static void describeClass(ClassBuilder<TablePaneReportGroup>& b) { NS_METHODS(b, numberOfBreakItems); }

public:
    // This stays a plain public field so the report switch test can move it from 0 to 2 and have
    // the pane ask again through the registered method.
    unsigned long breakItems = 0;
    unsigned long numberOfBreakItems() const { return breakItems; }
};

} // namespace

NS_DEFINE_CLASS(TablePaneReportGroup)

namespace {

// Each test starts with a fresh table of three columns, indexes 0 to 2, already on the page. No
// column is selected at first, so a test about a single column selects one itself inside a step.
struct TablePanes : PluginPanes {
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
    TablePanes() {
        table->setBounds(Rect{{20, 20}, {240, 80}});
        addToPage(table.get(), true);
    }
    // The lookup is done afresh on each call, so column(3) has a meaning once a test has added a
    // fourth column.
    ZNRTableColumn* column(std::size_t index) const { return table->columnAtIndex(index); }
    // The alignment matrix cell selected, -1 for none.
    long chosenTag(QVInspector* pane, const std::string& key) const {
        // A matrix without a selected cell gives null here. The -1 cannot be mistaken for a
        // choice, since the positions used in these tests are real tags starting at 0.
        Cell* cell = outlet<Matrix>(pane, key)->selectedCell();
        return cell ? cell->tag() : -1;
    }
    // The action goes straight to the pane and not through a control, so it runs even when its
    // button is disabled. As with the other helpers built on step, the result is the undo name, or
    // nullopt when no undo step came of it.
    std::optional<std::string> send(QVInspector* pane, const std::string& action, Object* sender) {
        return step([&] { pane->performSelector(SEL(action), sender); });
    }
};

TEST_F(TablePanes, BothPanesAreOfferedForOneTableInOrder) {
    std::vector<std::string> names = offered();
    // The local name hides the fixture's table inside this test. Both iterators point into names,
    // so they must not be used after the list is assigned again below.
    auto table = std::find(names.begin(), names.end(), "Table Inspector");
    auto columns = std::find(names.begin(), names.end(), "Table Column Inspector");
    // Both finds have to succeed before the positions are compared: a missing column pane would
    // leave its iterator at the end, and the order check would then pass without meaning.
    ASSERT_NE(table, names.end());
    ASSERT_NE(columns, names.end());
    EXPECT_LT(table, columns);
    // A second table joins the selection, which takes the table pane off the offered list.
    place<ZNRTable>(Rect{{0, 0}, {10, 10}});
    names = offered();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Table Inspector"), 0) << "two tables selected";
}

TEST_F(TablePanes, MeasuresChangeOnlyOnANewNumber) {
    QVInspector* pane = attach("Table Inspector");
    ASSERT_NE(pane, nullptr);
    // Each row ties a field to the getter that reads its measure and to the undo name of its
    // change, so one loop checks the five fields alike. The %@ is filled in by named() with the
    // table.
    struct Case {
        const char* field;
        float (ZNRTable::*get)() const;
        const char* undo;
    } cases[] = {
        {"headerHeightField", &ZNRTable::headerHeight, "set %@ header height"},
        {"rowHeightField", &ZNRTable::rowHeight, "set %@ row height"},
        {"rowSpacingField", &ZNRTable::rowSpacing, "set %@ row spacing"},
        {"alternativeRowSpacingField", &ZNRTable::alternativeRowSpacing, "set %@ alternative row spacing"},
        {"columnSpacingField", &ZNRTable::columnSpacing, "set %@ column spacing"},
    };
    for (const Case& c : cases) {
        // The getter is a member pointer, and the outer parentheses are needed because a call
        // binds tighter than the .* operator.
        EXPECT_EQ(text(pane, c.field), measure(((*table).*c.get)())) << c.field;
        // Typing the number the table already holds must leave no undo step behind.
        EXPECT_EQ(type(pane, c.field, points(((*table).*c.get)())), std::nullopt) << c.field << ": current value";
        // "nan" and "inf" are tried beside "wide" because C number parsing reads them as
        // floating-point values, so a check that merely asks whether the text parses would let
        // them through.
        for (const char* bad : {"nan", "inf", "wide"})
            EXPECT_EQ(type(pane, c.field, bad), std::nullopt) << c.field << ": " << bad;
        EXPECT_EQ(type(pane, c.field, points(23)), named(c.undo, table.get())) << c.field;
        // An exact comparison is sound here, as 23 has an exact float representation.
        EXPECT_EQ(((*table).*c.get)(), 23) << c.field;
        EXPECT_EQ(text(pane, c.field), measure(23)) << c.field;
    }
}

TEST_F(TablePanes, ColumnsAreAddedAndTheLastOneIsKept) {
    QVInspector* pane = attach("Table Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(enabled(pane, "removeColumnButton")) << "no column selected";
    EXPECT_EQ(click(pane, "addColumnButton"), named("add column to %@", table.get()));
    EXPECT_EQ(table->numberOfColumns(), 4u);
    // The added column is the last, at index 3. Selecting it is what turns the remove button on.
    step([&] { table->setSelectedColumn(column(3)); });
    EXPECT_TRUE(enabled(pane, "removeColumnButton"));
    EXPECT_EQ(click(pane, "removeColumnButton"), named("remove column from %@", table.get()));
    EXPECT_EQ(table->numberOfColumns(), 3u);

    Ref<ZNRTable> single = ZNRTable::tableWithColumns(1);
    // The old table is deselected before the new one is added, because the pane is not offered for
    // two selected tables. The sole column is then selected, so a missing column selection cannot
    // be the reason the button is off.
    step([&] {
        page()->deselectAllGraphics();
        addToPage(single.get(), true);
        single->setSelectedColumn(single->columnAtIndex(0));
    });
    pane = attach("Table Inspector");
    EXPECT_FALSE(enabled(pane, "removeColumnButton")) << "a table keeps its one column";
    // Sent directly, the action gets past the disabled button, so the rule of keeping one column
    // has to hold in the action itself: no undo step, the column still there, and one beep.
    EXPECT_EQ(send(pane, "removeColumn:", nullptr), std::nullopt);
    EXPECT_EQ(single->numberOfColumns(), 1u);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(TablePanes, ReportSwitchesFollowTheBitsAndTheDataSource) {
    QVInspector* pane = attach("Table Inspector");
    ASSERT_NE(pane, nullptr);
    for (const char* key : {"breakAlternativeSwitch", "endOfDataAlternativeSwitch", "endOfDataBottomSwitch"})
        EXPECT_FALSE(enabled(pane, key)) << key << ": no data source";

    Ref<TablePaneReportGroup> group = make<TablePaneReportGroup>();
    // The data source and the bits are set on the table directly in this test, so the pane is told
    // to read the document again before each check.
    table->setMergeDataSource(group.get());
    manager->updateInspectorPanelFromDocument(document.get());
    // Having a data source is not enough for this switch: it also needs break items or a bit that
    // is already set. With 0 items and a clear bit it is off; with 0 items and the bit set it is
    // on, so the bit can still be cleared; with 2 items and a clear bit it is on.
    EXPECT_FALSE(enabled(pane, "breakAlternativeSwitch")) << "no break items, bit clear";
    EXPECT_EQ(outlet<Button>(pane, "breakAlternativeSwitch")->state(), OffState);
    table->setBreakActions(ZNRTableDrawAlternativeOnBreak);
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_TRUE(enabled(pane, "breakAlternativeSwitch")) << "the bit set elsewhere";
    // The bit is cleared again so that the break items alone account for the enabled switch.
    table->setBreakActions(0);
    group->breakItems = 2;
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_TRUE(enabled(pane, "breakAlternativeSwitch")) << "break items";
    click(pane, "breakAlternativeSwitch");
    EXPECT_EQ(table->breakActions(), ZNRTableDrawAlternativeOnBreak);

    // The end-of-data switch is enabled with the data source present, and it in turn governs the
    // bottom switch, which stays disabled until the alternative bit is on.
    EXPECT_TRUE(enabled(pane, "endOfDataAlternativeSwitch"));
    EXPECT_FALSE(enabled(pane, "endOfDataBottomSwitch"));
    click(pane, "endOfDataAlternativeSwitch");
    EXPECT_TRUE(enabled(pane, "endOfDataBottomSwitch"));
    click(pane, "endOfDataBottomSwitch");
    EXPECT_EQ(table->endOfDataActions(), ZNRTableDrawAlternativeOnEndOfData | ZNRTableMoveToBottomOnEndOfData);
    // Both bits are set at this point. Turning the first off must clear both, otherwise the table
    // would keep a bit whose switch is disabled.
    click(pane, "endOfDataAlternativeSwitch");
    EXPECT_EQ(table->endOfDataActions(), 0) << "off takes moving to the bottom with it";
    EXPECT_FALSE(enabled(pane, "endOfDataBottomSwitch"));
    EXPECT_EQ(outlet<Button>(pane, "endOfDataBottomSwitch")->state(), OffState);
}

TEST_F(TablePanes, EveryShippedStyleEntryNamesATableGetterSetterAndDefault) {
    Bundle* bundle = Bundle::bundleWithPath(QUIVERA_TABLE_INSPECTOR_PLUGIN);
    auto path = bundle->pathForResource("TableInspectorStylePopUpEntries", "plist");
    ASSERT_TRUE(path);
    Ref<Object> list = propertyListWithContentsOfFile(*path);
    auto* entries = dynamicCast<Array>(list.get());
    // An empty list would let the loop below pass without checking a single entry.
    ASSERT_TRUE(entries && entries->count() > 0);
    for (std::size_t i = 0; i < entries->count(); ++i) {
        auto* entry = dynamicCast<Dictionary>(entries->objectAtIndex(i));
        ASSERT_TRUE(entry);
        for (const char* key : {"name", "title", "description", "displayName"})
            EXPECT_TRUE(entry->objectForKey(key)) << i << " lacks " << key;
        std::string name = entry->objectForKey("name")->description();
        // The selectors are built from the entry's name. For headerStyle the capital form is
        // HeaderStyle, which gives the getter headerStyle, the setter setHeaderStyle: and the
        // class method defaultHeaderStyle. A name in the list that does not fit this pattern fails
        // here.
        std::string capital = std::string(1, char(std::toupper(name[0]))) + name.substr(1);
        EXPECT_TRUE(table->respondsToSelector(SEL(name))) << name;
        EXPECT_TRUE(table->respondsToSelector(SEL("set" + capital + ":"))) << name;
        // The default is asked of the class object, since it is a class method and not one of the
        // table itself.
        EXPECT_TRUE(ZNRTable::classObject()->respondsToSelector(SEL("default" + capital))) << name;
    }
}

TEST_F(TablePanes, AMissingStyleShowsNoStyleAndAddsTheDefault) {
    step([&] {
        // One style is missing and one is present, so the marks in the pop-up can be told apart:
        // item 0 stands for the header style and item 1 for the row style.
        table->setHeaderStyle(nullptr);
        table->setRowStyle(metaclassCast<ZNRTable>(ZNRTable::classObject())->defaultRowStyle().get());
    });
    auto* pane = attach("Table Inspector");
    ASSERT_NE(pane, nullptr);
    auto* chooser = outlet<QVStyleChooserPopUpButton>(pane, "styleChooserPopUp");
    pane->performSelector(SEL("rebuildStylePopUp"));
    ASSERT_GT(chooser->numberOfItems(), 1);
    EXPECT_EQ(chooser->itemAtIndex(0)->state(), OffState) << "the header style is missing";
    EXPECT_EQ(chooser->itemAtIndex(1)->state(), OnState) << "the row style is there";
    // Selecting an item in code does not send the pop-up's action, so selectStyle: is performed by
    // hand with that item as its sender.
    chooser->selectItemWithTag(0);
    pane->performSelector(SEL("selectStyle:"), chooser->itemAtIndex(0));
    auto* editor = outlet<QVStyleEditor>(pane, "styleEditor");
    EXPECT_EQ(editor->style(), nullptr);
    EXPECT_EQ(editor->descriptionForNoStyle(), "No Header Style");
    // One button serves both directions. Its title and effect follow from whether the chosen style
    // exists: Add puts in the default, Remove takes the style away.
    EXPECT_EQ(outlet<Button>(pane, "styleActionButton")->title(), "Add");

    // These undo names carry the table's name in the middle, so they are put together by hand. The
    // trailing underscore keeps the string from hiding the fixture's table.
    std::string table_ = table->localizedNameForUndo();
    EXPECT_EQ(click(pane, "styleActionButton"), "add " + table_ + " header style");
    ASSERT_NE(table->headerStyle(), nullptr);
    // The comparison is by value, so the table may hold a different object from the default
    // fetched here.
    EXPECT_TRUE(table->headerStyle()->isEqual(
        metaclassCast<ZNRTable>(ZNRTable::classObject())->defaultHeaderStyle().get()));
    EXPECT_EQ(outlet<Button>(pane, "styleActionButton")->title(), "Remove");
    EXPECT_EQ(chooser->selectedItem()->tag(), 0) << "the chosen entry is kept";

    auto grey = ZNRGraphicFillStyle::fillStyleWithColor(Color::grayColor().get());
    // An edit in the style editor reaches the table as an update of the chosen entry, with an undo
    // name distinct from adding and removing.
    EXPECT_EQ(step([&] { editor->setCurrentStyle(grey.get()); }), "update " + table_ + " header style");
    EXPECT_TRUE(table->headerStyle()->isEqual(grey.get()));
    EXPECT_EQ(click(pane, "styleActionButton"), "remove " + table_ + " header style");
    EXPECT_EQ(table->headerStyle(), nullptr);
}

// ---- The column pane

TEST_F(TablePanes, WithoutASelectedColumnEveryColumnChangesUnderThePluralName) {
    // With no column selected the pane speaks for the whole table: titles and undo names are
    // plural and the undo names carry the table. Controls that make sense for a single column are
    // disabled, and the width stays blank.
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->titleForInspectorWindow(), "Table Columns Inspector");
    EXPECT_EQ(text(pane, "widthField"), "");
    for (const char* key : {"widthField", "autoSizingSwitch", "dontRepeatSameValueSwitch"})
        EXPECT_FALSE(enabled(pane, key)) << key;
    EXPECT_EQ(outlet<Button>(pane, "dontRepeatSameValueSwitch")->state(), OffState);

    EXPECT_EQ(choose(pane, "headerPositionMatrix", 2), named("set %@ header text positions", table.get()));
    EXPECT_EQ(choose(pane, "contentAlignmentMatrix", QVRightTextAlignment),
              named("set %@ data alignments", table.get()));
    // One choice has to reach the three columns, and the 2 set here is what later shows that
    // column 0 was left alone.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(column(i)->headerTextPosition(), 2) << i;
        EXPECT_EQ(column(i)->dataCellTextAlignmentOfType(ZNRTableColumnDataCellTypePrimary), QVRightTextAlignment);
    }

    // The pane is not attached again: selecting a column must switch the open pane to its
    // single-column form.
    step([&] { table->setSelectedColumn(column(1)); });
    EXPECT_EQ(pane->titleForInspectorWindow(), "Selected Table Column Inspector");
    EXPECT_EQ(text(pane, "widthField"), measure(column(1)->width()));
    // The undo name is now singular and carries the column in place of the table.
    EXPECT_EQ(choose(pane, "headerPositionMatrix", 0), named("set %@ header text position", column(1)));
    EXPECT_EQ(column(0)->headerTextPosition(), 2) << "only the selected column";
    EXPECT_EQ(type(pane, "widthField", points(column(1)->width())), std::nullopt);
    for (const char* bad : {"nan", "inf"}) EXPECT_EQ(type(pane, "widthField", bad), std::nullopt) << bad;
    EXPECT_EQ(type(pane, "widthField", points(77)), named("set %@ width", column(1)));
    EXPECT_EQ(column(1)->width(), 77);
    EXPECT_EQ(click(pane, "dontRepeatSameValueSwitch"), named("hide %@ repeated values", column(1)));
    // The switch is worded the other way round from the model: turning it on sets repeatSameValue
    // to false.
    EXPECT_FALSE(column(1)->repeatSameValue());
    EXPECT_EQ(click(pane, "autoSizingSwitch"), named("set %@ autosizes", column(1)));
    EXPECT_TRUE(column(1)->autoSize());
}

TEST_F(TablePanes, MixedAlignmentsSelectNoCellAndNaturalShowsAsLeft) {
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    // These changes are made on the columns directly, outside a step, so the pane is refreshed by
    // hand before the matrix is read.
    for (std::size_t i = 0; i < 3; ++i) column(i)->changeHeaderAlignment(Number::withInt(QVNaturalTextAlignment).get());
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_EQ(chosenTag(pane, "headerAlignmentMatrix"), QVLeftTextAlignment);
    // The columns now hold natural, natural and centre. With no common value the matrix must
    // select no cell, and not fall back on the first column's.
    column(2)->changeHeaderAlignment(Number::withInt(QVCenterTextAlignment).get());
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_EQ(chosenTag(pane, "headerAlignmentMatrix"), -1);
    // One column at position 2 is enough to mix the positions, as the other two keep a different
    // one.
    column(2)->setDataCellOfTypeTextPosition(ZNRTableColumnDataCellTypePrimary, 2);
    manager->updateInspectorPanelFromDocument(document.get());
    EXPECT_EQ(chosenTag(pane, "contentPositionMatrix"), -1);
}

TEST_F(TablePanes, ColourListsOfAllColumnsAreJoinedWithoutRepeatingAtTheSeams) {
    const Ref<Color> red = Color::redColor(), blue = Color::blueColor();
    // The lists of the three columns join to red, blue: the second red equals the colour the
    // joined list ends with and is dropped, while blue differs and is added.
    const Ref<Color> lists[] = {red, red, blue};
    for (std::size_t i = 0; i < 3; ++i) {
        column(i)->setHeaderTextColor(lists[i].get());
        column(i)->setDataCellOfTypeTextColor(ZNRTableColumnDataCellTypePrimary, lists[i].get());
    }
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    for (const char* key : {"headerTextColourWell", "dataCellTextColourWell"}) {
        const auto& shown = outlet<KLTMultipleColorWell>(pane, key)->colors();
        // The size is asserted first because the two indexed reads below depend on it.
        ASSERT_EQ(shown.size(), 2u) << key;
        EXPECT_TRUE(shown[0]->isEqual(red.get())) << key;
        EXPECT_TRUE(shown[1]->isEqual(blue.get())) << key;
    }
}

TEST_F(TablePanes, BackgroundsStripeAllColumnsFromOddAndTheSelectedOneByItsIndex) {
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    // The stripe styles and the default style are class methods, so they are asked of the class
    // object, cast to the base style's metaclass.
    auto* fills = metaclassCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject());
    MenuItem* addFill = nullptr;
    // The menu item is found by the class it represents, compared by identity, so the test does
    // not depend on the item's title or place.
    for (const Ref<MenuItem>& item : outlet<PopUpButton>(pane, "styleChooserPullDown")->menu()->items())
        if (item->representedObject() == ZNRGraphicFillStyle::classObject()) addFill = item.get();
    ASSERT_NE(addFill, nullptr);
    const std::string fillName = fills->defaultStyle()->typeDescription();
    EXPECT_EQ(send(pane, "addBackgroundFillStyle:", addFill), "add background " + fillName);
    // With the whole table addressed, counting starts at one: indexes 0, 1 and 2 get odd, even and
    // odd.
    const Ref<ZNRGraphicStyle> expected[] = {fills->tableColumnOddStyle(), fills->tableColumnEvenStyle(),
                                             fills->tableColumnOddStyle()};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(column(i)->numberOfStyles(), 1u) << i;
        EXPECT_TRUE(column(i)->styles()[0]->isEqual(expected[i].get())) << i;
    }
    EXPECT_TRUE(outlet<QVStyleEditor>(pane, "styleEditor")->isMultiple()) << "two different stripes";
    // Several styles: an edit changes nothing but still goes through.
    auto grey = ZNRGraphicFillStyle::fillStyleWithColor(Color::grayColor().get());
    EXPECT_EQ(step([&] { outlet<QVStyleEditor>(pane, "styleEditor")->setCurrentStyle(grey.get()); }), std::nullopt);

    // Removing clears the three columns under a plural name, so the next part starts with no
    // background.
    EXPECT_EQ(send(pane, "removeBackgroundFillStyle:", nullptr), "remove background styles");
    step([&] { table->setSelectedColumn(column(0)); });
    EXPECT_EQ(outlet<QVStyleEditor>(pane, "styleEditor")->descriptionForNoStyle(), "No Background Style");
    EXPECT_EQ(send(pane, "addBackgroundFillStyle:", addFill), "add background " + fillName);
    ASSERT_EQ(column(0)->numberOfStyles(), 1u);
    // For a selected column the stripe comes from the column's own index, so column 0 now gets the
    // even style, although it got the odd one when the whole table was addressed.
    EXPECT_TRUE(column(0)->styles()[0]->isEqual(fills->tableColumnEvenStyle().get())) << "index 0 is even";
    EXPECT_EQ(column(1)->numberOfStyles(), 0u);
    // Validation is what rewrites the item's title, so it has to run before the title is read. The
    // wording turns to Set because the selected column already has a background.
    EXPECT_TRUE(KLTValidateMenuItemBySelector(pane, addFill));
    EXPECT_EQ(addFill->title(), "Set Background " + grey->typeDescription());
    // The column's style is replaced, so the undo name says set where it said add the first time.
    EXPECT_EQ(send(pane, "addBackgroundFillStyle:", addFill), "set background " + fillName);
    EXPECT_EQ(send(pane, "removeBackgroundFillStyle:", nullptr), "remove background style");
}

TEST_F(TablePanes, TheSegmentChosenShowsThatKindOfDataCell) {
    const int breaks = ZNRTableColumnDataCellTypeBreak;
    Ref<Font> big = Font::fontWithNameSize("Helvetica", 21);
    // The break cells of the three columns get the same font, alignment, position and colour, so
    // each control has one common value to show once that kind is chosen.
    for (std::size_t i = 0; i < 3; ++i) {
        column(i)->setDataCellOfTypeFont(breaks, big.get());
        column(i)->changeDataCellOfTypeTextAlignment(breaks, Number::withInt(QVCenterTextAlignment).get());
        column(i)->setDataCellOfTypeTextPosition(breaks, 1);
        column(i)->setDataCellOfTypeTextColor(breaks, Color::greenColor().get());
    }
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    auto* segments = outlet<SegmentedControl>(pane, "dataCellSegmentedControl");
    EXPECT_EQ(segments->selectedSegment(), 0) << "the pane opens on the plain rows";
    // Setting the segment in code sends no action, so the control's own action is sent to its
    // target on the next line. Without that the pane would go on showing the plain rows.
    segments->setSelectedSegment(1);
    harness.app()->sendAction(segments->action(), segments->target(), segments);
    const auto& fonts = outlet<KLTMultipleFontView>(pane, "dataCellFontView")->displayedFonts();
    // Three columns with the same font show it once.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_TRUE(fonts[0]->isEqual(big.get()));
    EXPECT_EQ(chosenTag(pane, "contentAlignmentMatrix"), QVCenterTextAlignment);
    EXPECT_EQ(chosenTag(pane, "contentPositionMatrix"), 1);
    const auto& colours = outlet<KLTMultipleColorWell>(pane, "dataCellTextColourWell")->colors();
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_TRUE(colours[0]->isEqual(Color::greenColor().get()));
    // An edit then goes to that kind only.
    EXPECT_EQ(choose(pane, "contentPositionMatrix", 2), named("set %@ data text positions", table.get()));
    EXPECT_EQ(column(0)->dataCellTextPositionOfType(breaks), 2);
    EXPECT_NE(column(0)->dataCellTextPositionOfType(ZNRTableColumnDataCellTypePrimary), 2);

    auto* inspector = pane;
    // The conversions between segments and cell kinds throw on a value without a counterpart:
    // segment 4 has no kind, and the value for all types belongs to no single segment.
    EXPECT_THROW(inspector->performSelector(SEL("dataCellTypeForSegment:"), Number::withInt(4).get()), Exception);
    EXPECT_THROW(inspector->performSelector(SEL("segmentForDataCellType:"),
                                            Number::withInt(ZNRTableColumnDataCellAllTypes).get()),
                 Exception);
}

TEST_F(TablePanes, WhileACellIsEditedItsAlignmentAndFontGoToTheFieldEditorAlone) {
    Ref<TextView> fieldEditor = make<TextView>(Rect{{0, 0}, {200, 40}});
    // The newline at offset 4 makes two paragraphs: "Name" covers 0 to 3 and "Place" 5 to 9. The
    // offsets used below rest on this, with 0 lying in the first paragraph and 6 and 7 in the
    // second.
    fieldEditor->setString("Name\nPlace");
    // The document has to know the field editor before an edit begins, because the pane's choices
    // are meant to land in this text view.
    document->setCurrentFieldEditor(fieldEditor.get());
    step([&] { table->setSelectedColumn(column(1)); });
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    Ref<Font> big = Font::fontWithNameSize("Helvetica", 23);
    Ref<MenuItem> item = MenuItem::itemWithTitle("Helvetica");
    item->setRepresentedObject(big.get());
    auto paragraphAlignment = [&](std::size_t at) {
        auto* style = dynamicCast<ParagraphStyle>(
            fieldEditor->textStorage()->attributeAtIndex(NSParagraphStyleAttributeName, at, nullptr));
        // Text without a paragraph style gives -1, which differs from Right, so the check on the
        // untouched paragraph holds whether or not it carries a style.
        return style ? long(style->alignment()) : -1;
    };
    // The result is null where the text has no font attribute, which is why the check outside the
    // selection tests the pointer first.
    auto fontAt = [&](std::size_t at) {
        return dynamicCast<Font>(fieldEditor->textStorage()->attributeAtIndex(NSFontAttributeName, at, nullptr));
    };
    // The column's own alignments are kept from before the edits, to show that neither choice
    // reached them.
    const long headerBefore = column(1)->headerTextAlignment();
    const long dataBefore = column(1)->dataCellTextAlignmentOfType(ZNRTableColumnDataCellTypePrimary);

    // The header in place: Right aligns the editor's paragraph under the
    // insertion point; a font picked with the text selected sets the selection.
    column(1)->header()->beginEditingTextAtLocation({});
    // A range of length 0 is a bare insertion point. Alignment belongs to the paragraph, so the
    // whole first one is expected to change even though nothing is selected.
    fieldEditor->setSelectedRange({1, 0});
    EXPECT_EQ(choose(pane, "headerAlignmentMatrix", QVRightTextAlignment), std::nullopt) << "no step of the table";
    EXPECT_EQ(paragraphAlignment(0), long(TextAlignment::Right));
    EXPECT_NE(paragraphAlignment(6), long(TextAlignment::Right)) << "the other paragraph keeps its alignment";
    // The range covers exactly "Name". A font is applied by character, so the text after it must
    // not take it.
    fieldEditor->setSelectedRange({0, 4});
    EXPECT_EQ(step([&] { outlet<KLTMultipleFontView>(pane, "headerFontView")->selectFontAction(item.get()); }),
              std::nullopt);
    EXPECT_TRUE(fontAt(0)->isEqual(big.get()));
    EXPECT_FALSE(fontAt(6) && fontAt(6)->isEqual(big.get())) << "outside the selection";
    EXPECT_EQ(column(1)->headerTextAlignment(), headerBefore);
    Ref<MutableSet> fonts = make<MutableSet>();
    column(1)->gatherHeaderFontsInto(fonts.get());
    EXPECT_FALSE(fonts->containsObject(big.get())) << "the header's own text waits for the edit to end";
    // The header's edit is closed before the data cell's begins, so the choices that follow belong
    // to the data cell.
    column(1)->header()->endEditingText();

    // A data cell in place: Center goes to the editor, and a font picked with
    // nothing selected becomes the typing font.
    column(1)->dataCell()->beginEditingTextAtLocation({});
    // Offset 7 is inside "Place", so this time the second paragraph is the one to be centred.
    fieldEditor->setSelectedRange({7, 0});
    EXPECT_EQ(choose(pane, "contentAlignmentMatrix", QVCenterTextAlignment), std::nullopt);
    EXPECT_EQ(paragraphAlignment(7), long(TextAlignment::Center));
    step([&] { outlet<KLTMultipleFontView>(pane, "dataCellFontView")->selectFontAction(item.get()); });
    // With an empty selection there are no characters to carry the font, so it is looked for in
    // the typing attributes, which apply to text typed next.
    auto* typing = dynamicCast<Font>(fieldEditor->typingAttributes()->objectForKey(NSFontAttributeName));
    ASSERT_NE(typing, nullptr);
    EXPECT_TRUE(typing->isEqual(big.get()));
    EXPECT_EQ(column(1)->dataCellTextAlignmentOfType(ZNRTableColumnDataCellTypePrimary), dataBefore);
    column(1)->dataCell()->endEditingText();
}

TEST_F(TablePanes, ANoticeFromAnotherTextViewChangesNothing) {
    Ref<TextView> fieldEditor = make<TextView>(Rect{{0, 0}, {100, 20}});
    Ref<TextView> other = make<TextView>(Rect{{0, 0}, {100, 20}});
    document->setCurrentFieldEditor(fieldEditor.get());
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    auto* alignment = outlet<Matrix>(pane, "headerAlignmentMatrix");
    // Right is selected in the matrix without sending an action, so the columns do not change. It
    // serves as a marker: it survives as long as the pane does not refresh, and is lost when the
    // pane reads the columns again.
    alignment->selectCellWithTag(QVRightTextAlignment);
    NotificationCenter::defaultCenter()->postNotificationName(NSTextViewDidChangeSelectionNotification, other.get());
    EXPECT_EQ(chosenTag(pane, "headerAlignmentMatrix"), QVRightTextAlignment);
    // The document's own field editor is followed: the matrix shows the columns again.
    NotificationCenter::defaultCenter()->postNotificationName(NSTextViewDidChangeSelectionNotification,
                                                              fieldEditor.get());
    const int headerAlignment = column(0)->headerTextAlignment();
    // The expected cell follows the same mapping as the pane, where natural alignment is shown as
    // left.
    EXPECT_EQ(chosenTag(pane, "headerAlignmentMatrix"),
              headerAlignment == QVNaturalTextAlignment ? static_cast<int>(QVLeftTextAlignment) : headerAlignment);
}

} // namespace

namespace {

TEST_F(TablePanes, FontsChosenInAFontViewGoToTheColumnsOfItsArea) {
    QVInspector* pane = attach("Table Column Inspector");
    ASSERT_NE(pane, nullptr);
    auto* headerFonts = outlet<KLTMultipleFontView>(pane, "headerFontView");
    auto* dataFonts = outlet<KLTMultipleFontView>(pane, "dataCellFontView");
    ASSERT_TRUE(headerFonts && dataFonts);
    // The pane has to be the view's delegate, as that is how a font picked in the view finds its
    // way to the columns.
    EXPECT_EQ(headerFonts->delegate(), pane);
    // A font picked from the view's menu: every column's header, one step under the table's name.
    Ref<Font> big = Font::fontWithNameSize("Helvetica", 19);
    Ref<MenuItem> item = MenuItem::itemWithTitle("Helvetica");
    item->setRepresentedObject(big.get());
    EXPECT_EQ(step([&] { headerFonts->selectFontAction(item.get()); }), named("set %@ header fonts", table.get()));
    for (std::size_t i = 0; i < 3; ++i) {
        Ref<MutableSet> fonts = make<MutableSet>();
        column(i)->gatherHeaderFontsInto(fonts.get());
        EXPECT_TRUE(fonts->containsObject(big.get())) << i;
        // A fresh set is needed here: the first one already holds the new font from the header,
        // and gathering into it would hide whether the data cells have it.
        fonts = make<MutableSet>();
        column(i)->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypePrimary, fonts.get());
        EXPECT_FALSE(fonts->containsObject(big.get())) << i << ": the data cells keep theirs";
    }
    // The data view of a selected column: that column's cells of the kind shown.
    step([&] { table->setSelectedColumn(column(2)); });
    // No segment was chosen in this test, so the kind shown is still the plain rows, and the font
    // is looked for in the primary cells.
    EXPECT_EQ(step([&] { dataFonts->selectFontAction(item.get()); }), named("set %@ data font", column(2)));
    Ref<MutableSet> fonts = make<MutableSet>();
    column(2)->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypePrimary, fonts.get());
    EXPECT_TRUE(fonts->containsObject(big.get()));
    fonts = make<MutableSet>();
    // Column 1 is the counter-check: its primary cells must be untouched by a change to the
    // selected column 2.
    column(1)->gatherDataCellOfTypeFontsInto(ZNRTableColumnDataCellTypePrimary, fonts.get());
    EXPECT_FALSE(fonts->containsObject(big.get()));
}

} // namespace
