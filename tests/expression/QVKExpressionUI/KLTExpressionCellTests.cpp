// The token cell: its geometry, the arrow's hit area, how it draws in key,
// background and panel windows, copies, and the per-row column and editing cells.
#include "ExpressionUITestSupport.h"

#include "QVKBasicApplication/KLTSimpleBlend.h"
#include "QVKExpressionUI/KLTDragExpressionCell.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpressionCell.h"
#include "QVKExpressionUI/KLTExpressionTableColumn.h"
#include "QVKExpressionUI/KLTExpressionTextFieldCell.h"
#include "QVKExpressionUI/QVKExpressionUIFramework.h"
#include "appkit/Event.h"
#include "appkit/Panel.h"
#include "appkit/TableView.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

using namespace expressionuitest;

namespace {

// Callers pass temporaries such as constant("5"), whose own reference ends with the calling
// statement, so the returned cell's hold on the node is what keeps it alive for later drawing and
// hit tests.
ns::Ref<KLTExpressionCell> cellWith(const ns::Ref<KLTExpression>& expression) {
    auto cell = KLTExpressionCell::textCell("");
    cell->setExpression(expression.get());
    return cell;
}

// A flipped view in a shown window, as the cells are used in outlines.
struct Host {
    // Members are built in this order: the window comes from the harness, and the constructor body
    // then needs both window and view. Reordering them would use an unbuilt harness.
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(100, 100, 300, 200));
    ns::Ref<ns::TableView> view = ns::make<ns::TableView>(ns::MakeRect(0, 0, 200, 100));
    Host() { window->contentView()->addSubview(view.get()); }

    // A mouse event carries its location in window coordinates, so the point is converted out of
    // the view first; a null destination view means the window. isHit gets the same view and can
    // convert back, which lets the tests state points in the frame's own coordinates.
    ns::Ref<ns::Event> pressAt(ns::Point inView) {
        return ns::Event::mouseEvent(ns::EventType::LeftMouseDown, view->convertPointToView(inView, nullptr),
                                     0, window.get());
    }
};

// The colour of the token's fill half-way down, right of any name.
std::array<std::uint8_t, 4> fillColourOf(KLTExpressionCell* cell, ns::View* view) {
    // The canvas is current until it goes out of scope, so the cell draws into it rather than into
    // the view's window. The view only tells the cell which window it belongs to. For this 24
    // point frame the token is centred on y 12, and x 80 lies inside its 9 to 99 span but left of
    // the arrow, which starts at 84.
    Canvas canvas(100, 24);
    cell->drawWithFrame(ns::MakeRect(0, 0, 100, 24), view);
    return canvas.context->pixelAt(80, 12);
}

// The channels are compared exactly, with no tolerance: a blend of saturation 0 has to give equal
// red, green and blue.
bool isGrey(std::array<std::uint8_t, 4> pixel) {
    return pixel[0] == pixel[1] && pixel[1] == pixel[2];
}
// Blue must lead red by more than 10 steps, so white or a nearly neutral pixel does not count. The
// sum is computed as int and cannot wrap: with red at 250 the limit is 260, which no blue value
// passes.
bool isBluish(std::array<std::uint8_t, 4> pixel) {
    return pixel[2] > pixel[0] + 10;
}

} // namespace

// Checks the token's outline and its interior as exact rectangle strings. The plain cell and the
// drag cell share the vertical rule and differ only in the space kept free on the left.
TEST(KLTExpressionCell, TokenRectangleKeepsTallRowsAtEighteenPointsAndNarrowFramesAtTheMinimumWidth) {
    auto token = KLTExpressionCell::textCell("");
    auto drag = KLTDragExpressionCell::textCell("");
    struct Case {
        KLTExpressionCell* cell;
        ns::Rect frame;
        const char* oval;
    };
    // A frame loses 1 point at each side and 2 at top and bottom, and the plain token gives up 8
    // more on the left: width 100 becomes 98, then 90, starting at x 9. Height 40 leaves 36, which
    // is 18 too many, so the top moves down by 9, from 2 to 11. Height 23 leaves 19, and half of
    // that single extra point is too little to centre. A frame 4 wide ends at 10 for both cells,
    // since the plain one is first widened to 18 and then loses its 8.
    const Case cases[] = {
        {token.get(), ns::MakeRect(0, 0, 100, 40), "{{9, 11}, {90, 18}}"}, // centred, 18 high
        {token.get(), ns::MakeRect(0, 0, 100, 16), "{{9, 2}, {90, 12}}"},  // short rows keep their height
        {token.get(), ns::MakeRect(0, 0, 100, 23), "{{9, 2}, {90, 19}}"},  // half a point of excess stays
        {token.get(), ns::MakeRect(0, 0, 4, 16), "{{9, 2}, {10, 12}}"},    // 18 wide before the inset is cut
        {drag.get(), ns::MakeRect(0, 0, 4, 16), "{{1, 2}, {10, 12}}"},     // no inset
        {drag.get(), ns::MakeRect(10, 5, 60, 20), "{{11, 7}, {58, 16}}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ns::StringFromRect(c.cell->ovalRectForCellFrame(c.frame)), c.oval)
            << ns::StringFromRect(c.frame);
    // The interior is the outline less 5 points at each side and 1 at top and bottom: x 9 + 5 =
    // 14, width 90 - 10 = 80, height 16 - 2 = 14. The arrow's hit area is measured from this
    // rectangle.
    EXPECT_EQ(ns::StringFromRect(token->interiorRectForOvalRect(ns::MakeRect(9, 2, 90, 16))),
              "{{14, 3}, {80, 14}}");
}

// Sends real mouse events through isHit, so the conversion from window to view coordinates is
// tested along with the geometry.
TEST(KLTExpressionCell, OnlyNodesWithSeveralOperationsHaveAnArrowAndOnlyItsTenPointsAreHit) {
    Host host;
    // Frame (0,0,100,20): token (9,2,90,16), interior (14,3,80,14), arrow x 84..94.
    const ns::Rect frame = ns::MakeRect(0, 0, 100, 20);
    auto sum = cellWith(binary<KLTBinaryAddOperation>(constant("1"), constant("2")));
    auto leaf = cellWith(constant("5"));
    auto none = KLTExpressionCell::textCell("");
    auto concatenation =
        cellWith(ns::make<KLTStringConcatenationExpression>(text("a").get(), text("b").get()));
    struct Case {
        KLTExpressionCell* cell;
        ns::Point point;
        bool hit;
    };
    // The misses each step over one edge: 83 is inside the interior but left of the arrow, 95 is
    // past the interior though still on the token, and 18.5 is below the token's bottom at 18. The
    // last row reuses {90, 10}, which hits on the sum, so those misses come from the node and not
    // from the position.
    const Case cases[] = {
        {sum.get(), {90, 10}, true},   {sum.get(), {84.5f, 4}, true}, {sum.get(), {83, 10}, false},
        {sum.get(), {95, 10}, false},  {sum.get(), {50, 10}, false},  {sum.get(), {90, 18.5f}, false},
        {leaf.get(), {90, 10}, false}, {none.get(), {90, 10}, false}, {concatenation.get(), {90, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cell->isHit(host.pressAt(c.point).get(), frame, host.view.get()), c.hit)
            << c.cell->expressionDisplayName() << " at " << ns::StringFromPoint(c.point);
    // The arrow is drawn under the same condition as it is hit. If the two ever differed, users
    // would see an arrow that does nothing or hit one that is not there.
    EXPECT_TRUE(sum->drawsOptionPopUp());
    EXPECT_FALSE(leaf->drawsOptionPopUp());
    EXPECT_EQ(none->expressionDisplayName(), "<None>");
}

// Tables and outlines fill their cells through the object value, so it has to be the same thing as
// the expression.
TEST(KLTExpressionCell, TheValueIsTheNodeAndAnythingElseLeavesTheCellEmpty) {
    auto node = constant("5");
    auto cell = KLTExpressionCell::textCell("");
    cell->setObjectValue(node.get());
    EXPECT_EQ(cell->expression(), node.get());
    EXPECT_EQ(cell->objectValue(), node.get());
    // A string is not an expression node. The cell must drop the node it held rather than keep it,
    // or a reused cell would go on showing the previous row's tree.
    cell->setObjectValue(ns::String::with("5").get());
    EXPECT_EQ(cell->expression(), nullptr);
    EXPECT_EQ(cell->expressionDisplayName(), "<None>");
}

// One cell is drawn for three windows, so a change of colour can only come from the window of the
// view passed in.
TEST(KLTExpressionCell, KeyWindowsAndPanelsDrawTheBlueTokenBackgroundWindowsTheGreyOne) {
    Host host;
    auto cell = cellWith(constant("5"));
    EXPECT_TRUE(isBluish(fillColourOf(cell.get(), host.view.get())));

    // A second window takes the key state from the first.
    auto front = host.harness.showWindow(ns::MakeRect(150, 150, 100, 100));
    // Guards the precondition: were the first window still key, the check for grey below would
    // fail for a reason unrelated to the cell.
    ASSERT_FALSE(host.window->isKeyWindow());
    auto background = fillColourOf(cell.get(), host.view.get());
    EXPECT_TRUE(isGrey(background)) << int(background[0]) << "," << int(background[1]) << ","
                                    << int(background[2]);

    // The panel is never shown and so never becomes key. A blue token in it can therefore only
    // come from its being a panel.
    auto panel = ns::make<ns::Panel>(ns::MakeRect(0, 0, 200, 100), ns::TitledWindowMask,
                                     ns::BackingStoreType::Buffered, false);
    auto inPanel = ns::make<ns::TableView>(ns::MakeRect(0, 0, 200, 100));
    panel->contentView()->addSubview(inPanel.get());
    ASSERT_FALSE(panel->isKeyWindow());
    EXPECT_TRUE(isBluish(fillColourOf(cell.get(), inPanel.get())));
}

// Blends are compared by pointer, so each shared accessor has to return the same object on every
// call; the last line of the test checks that for one of them.
TEST(KLTExpressionCell, BlendsFollowKeyStateAndTintWithGreysDerivedFromTheKeyColours) {
    struct Case {
        bool key;
        ns::ControlTint tint;
        KLTSimpleBlend* blend;
    };
    // The tint matters only in the key state, where graphite has its own blend and the default
    // tint counts as blue. Without key state both tints give the one grey blend.
    const Case cases[] = {
        {true, ns::BlueControlTint, KLTExpressionCell::sharedKeyBlend()},
        {true, ns::DefaultControlTint, KLTExpressionCell::sharedKeyBlend()},
        {true, ns::GraphiteControlTint, KLTExpressionCell::sharedKeyGraphiteBlend()},
        {false, ns::GraphiteControlTint, KLTExpressionCell::sharedBlend()},
        {false, ns::BlueControlTint, KLTExpressionCell::sharedBlend()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KLTExpressionCell::blendForKeyState(c.key, c.tint), c.blend) << c.tint;

    // Writes each stop as "position:saturation/brightness " with a trailing space, such as
    // "0.45:0.10/0.80 ". Hue is left out, as it says nothing about a grey.
    auto hsb = [](KLTSimpleBlend* blend) {
        std::string text;
        for (const auto& stop : blend->stops()) {
            auto* colour = stop.color.get();
            text += ns::format("%.2f:%.2f/%.2f ", stop.position, colour->saturationComponent(),
                               colour->brightnessComponent());
        }
        return text;
    };
    EXPECT_EQ(hsb(KLTExpressionCell::sharedKeyBlend()), "0.00:0.08/1.00 0.45:0.10/0.80 1.00:0.10/1.00 ");
    EXPECT_EQ(hsb(KLTExpressionCell::sharedKeyGraphiteBlend()),
              "0.00:0.00/1.00 0.45:0.00/0.64 1.00:0.00/1.00 ");
    // The background blend is the key blend with saturation taken to 0 and brightness kept, 0.80
    // at the middle stop. Graphite is also without saturation but darker there, at 0.64.
    EXPECT_EQ(hsb(KLTExpressionCell::sharedBlend()), "0.00:0.00/1.00 0.45:0.00/0.80 1.00:0.00/1.00 ");
    EXPECT_EQ(KLTExpressionCell::sharedBlend(), KLTExpressionCell::sharedBlend());
}

TEST(KLTExpressionCell, TheTokenCastsAShadowUnlessItIsADragCellAndTheArrowHasItsWhiteGlow) {
    // Returns the offset and blur of each shadow set while drawing. The null view shows that a
    // cell can also be drawn without one.
    auto shadowsOf = [](KLTExpressionCell* cell) {
        Canvas canvas(120, 24);
        // Logging has to be on before the cell draws, or there would be no entries to read.
        canvas.context->setLogsOperations(true);
        cell->drawWithFrame(ns::MakeRect(0, 0, 120, 24), nullptr);
        std::string text;
        // The entry is cut at its second "; ", which keeps the first two arguments: "{0, -1}; 2.5;
        // colour" becomes "{0, -1}; 2.5". With fewer separators find gives npos and the whole
        // entry stays.
        for (const auto& entry : canvas.entries("setShadow"))
            text += entry.substr(0, entry.find("; ", entry.find("; ") + 2)) + " | ";
        return text;
    };
    auto sum = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    auto token = cellWith(sum);
    auto drag = KLTDragExpressionCell::textCell("");
    drag->setExpression(sum.get());
    auto leaf = cellWith(constant("5"));

    // Offset {0, -1} with blur 2.5 is the token's own shadow, and {0, 0.5} with blur 2 is the
    // arrow's glow. The sum shows both, its drag cell only the glow, and the leaf has no glow
    // because it has no arrow. Searching for a part of the text leaves room for further shadows.
    std::string tokenShadows = shadowsOf(token.get());
    EXPECT_NE(tokenShadows.find("{0, -1}; 2.5"), std::string::npos) << tokenShadows;
    EXPECT_NE(tokenShadows.find("{0, 0.5}; 2"), std::string::npos) << tokenShadows;
    std::string dragShadows = shadowsOf(drag.get());
    EXPECT_EQ(dragShadows.find("{0, -1}; 2.5"), std::string::npos) << dragShadows;
    EXPECT_NE(dragShadows.find("{0, 0.5}; 2"), std::string::npos) << dragShadows;
    std::string leafShadows = shadowsOf(leaf.get());
    EXPECT_EQ(leafShadows.find("{0, 0.5}; 2"), std::string::npos) << leafShadows;
}

// The copy has to be deep: the cell copies its tree as well, so an edit made through one cell
// cannot reach the other.
TEST(KLTExpressionCell, ACopyDrawsTheSameTreeButEditsItsOwn) {
    auto sum = binary<KLTBinaryAddOperation>(constant("1"), constant("2"));
    auto cell = cellWith(sum);
    auto copy = ns::dynamicCast<KLTExpressionCell>(cell->copy());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->expression(), sum.get());
    EXPECT_EQ(copy->expression()->rootExpressionDescription(), "1 + 2");
    // Only the copy's first term is replaced. The new constant is a temporary, so the tree must
    // hold it for the check two lines below to read "9".
    copy->expression()->replaceTerm(0, constant("9").get());
    EXPECT_EQ(sum->termAtIndex(0)->expressionDefinition(), "1");
    EXPECT_EQ(copy->expression()->termAtIndex(0)->expressionDefinition(), "9");

    auto drag = KLTDragExpressionCell::textCell("");
    drag->setExpression(sum.get());
    // Copying has to keep the subclass. A plain cell in its place would bring back the left inset
    // and the token shadow.
    auto dragCopy = drag->copy();
    EXPECT_TRUE(ns::isa<KLTDragExpressionCell>(dragCopy.get()));
}

namespace {

// Hands out its own cell for one row and nil for the others.
class RowCells : public ns::Object {
    NS_OBJECT(RowCells, ns::Object)
    static void describeClass(ns::ClassBuilder<RowCells>&) {}

public:
    int specialRow = 1;
    ns::Ref<ns::Cell> special = ns::Cell::textCell("special");
    ns::Ref<ns::Cell> cellFor(int row) { return row == specialRow ? special : nullptr; }
};
NS_DEFINE_CLASS(RowCells)

class TableRowCells : public RowCells {
    NS_OBJECT(TableRowCells, RowCells)
    static void describeClass(ns::ClassBuilder<TableRowCells>& b) {
        // The column finds the method by this selector name through the class table. The C++
        // function alone would not be found, which is why the base class counts as a delegate
        // without an answer.
        b.method("tableView:tableColumn:dataCellForRow:", &TableRowCells::answer);
    }
    ns::Ref<ns::Cell> answer(ns::TableView*, ns::TableColumn*, int row) { return cellFor(row); }
};
NS_DEFINE_CLASS(TableRowCells)

class OutlineRowCells : public RowCells {
    NS_OBJECT(OutlineRowCells, RowCells)
    static void describeClass(ns::ClassBuilder<OutlineRowCells>& b) {
        // Only the outline view's selector is registered here, so a column that asked for the
        // table view's alone would get nothing from this delegate.
        b.method("outlineView:tableColumn:dataCellForRow:", &OutlineRowCells::answer);
    }
    // A cell made for the call: the column keeps it while it is in use.
    ns::Ref<ns::Cell> answer(ns::TableView*, ns::TableColumn*, int row) {
        return row == specialRow ? ns::Cell::textCell("made") : nullptr;
    }
};
NS_DEFINE_CLASS(OutlineRowCells)

} // namespace

// Goes through the fallbacks in turn: no table, no delegate, a delegate that returns nil for the
// row, and one without the method. Each ends at the column's own cell.
TEST(KLTExpressionTableColumn, EachRowGetsTheCellTheDelegateChoosesElseTheColumnsOwn) {
    auto table = ns::make<ns::TableView>(ns::MakeRect(0, 0, 100, 100));
    auto column = KLTExpressionTableColumn::withIdentifier(ns::String::with("type").get());
    auto own = KLTExpressionCell::textCell("");
    column->setDataCell(own.get());
    EXPECT_EQ(column->dataCellForRow(0), own.get()); // not in a table yet
    table->addTableColumn(column.get());
    EXPECT_EQ(column->dataCellForRow(0), own.get()); // no delegate

    auto tableDelegate = ns::make<TableRowCells>();
    table->setDelegate(tableDelegate.get());
    EXPECT_EQ(column->dataCellForRow(0), own.get());
    EXPECT_EQ(column->dataCellForRow(1), tableDelegate->special.get());

    // The table is a plain table view, yet the outline selector is used: the column goes by what
    // the delegate responds to, not by the kind of table.
    auto outlineDelegate = ns::make<OutlineRowCells>();
    table->setDelegate(outlineDelegate.get());
    EXPECT_EQ(column->dataCellForRow(2), own.get());
    // The delegate gave up its only reference on return, so reading this raw pointer works only
    // while the column holds the cell.
    ns::Cell* made = column->dataCellForRow(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->stringValue(), "made");

    // Row 1 is the special row here too, but cellFor is not registered under a selector. The
    // column must neither call it nor hand out the cell kept from the previous delegate.
    auto plain = ns::make<RowCells>();
    table->setDelegate(plain.get());
    EXPECT_EQ(column->dataCellForRow(1), own.get());
}

TEST(KLTExpressionTextFieldCell, TextSitsOnePointInsideTheRowAtTopAndBottom) {
    auto cell = KLTExpressionTextFieldCell::textCell("x");
    auto plain = ns::TextFieldCell::textCell("x");
    for (auto* c : {static_cast<ns::Cell*>(cell.get()), static_cast<ns::Cell*>(plain.get())})
        c->setBezeled(true);
    ns::Rect bounds = ns::MakeRect(0, 0, 80, 20);
    // The expected rectangle comes from an ordinary bezelled cell instead of fixed numbers:
    // whatever {x, y, w, h} that gives, this cell must give {x, y + 1, w, h - 2}.
    ns::Rect expected = ns::InsetRect(plain->drawingRectForBounds(bounds), 0, 1);
    EXPECT_EQ(ns::StringFromRect(cell->drawingRectForBounds(bounds)), ns::StringFromRect(expected));
}

// The cells are shared, so anything set on one is seen wherever that kind of leaf is edited. They
// also outlive the temporary nodes passed in here.
TEST(KLTExpressionUI, LeavesHandOutOneSharedSmallEditingCellPerKindOtherNodesNone) {
    auto* constantCell = KLTExpressionDataCell(constant("5").get());
    ASSERT_TRUE(ns::isa<KLTExpressionTextFieldCell>(constantCell));
    EXPECT_EQ(KLTExpressionDataCell(text("other").get()), constantCell);
    EXPECT_EQ(constantCell->stringValue(), "Stuff");
    EXPECT_TRUE(constantCell->isBezeled());
    EXPECT_TRUE(constantCell->isEditable());
    EXPECT_EQ(constantCell->controlSize(), ns::ControlSize::Small);
    EXPECT_EQ(constantCell->font()->pointSize(),
              ns::Font::systemFontSizeForControlSize(ns::ControlSize::Small));

    auto* keyPathCell = KLTExpressionDataCell(keyPath("a.b").get());
    ASSERT_TRUE(ns::isa<KLTExpressionTextFieldCell>(keyPathCell));
    EXPECT_NE(keyPathCell, constantCell);
    EXPECT_EQ(keyPathCell->stringValue(), "Nonsense");

    // Null means the node is not edited as text. That covers nodes with operations, and named
    // constants as well, although their name suggests the constant's cell.
    EXPECT_EQ(KLTExpressionDataCell(binary<KLTBinaryAddOperation>(constant("1"), constant("2")).get()),
              nullptr);
    EXPECT_EQ(KLTExpressionDataCell(ns::make<KLTNamedConstantExpression>().get()), nullptr);
    // The node's class is also available by selector, for callers that know the node only as an
    // object.
    auto leaf = constant("5");
    EXPECT_EQ(leaf->performSelector(ns::SEL("expressionClass")).get(),
              KLTConstantValueExpression::classObject());
}

// The base class has no text of its own and falls back to its class name, the last case in the
// table.
TEST(KLTExpressionUI, EachKindOfNodeHasItsToolTipAndOtherClassesTheirName) {
    struct Case {
        ns::Class* cls;
        const char* tip;
    };
    const Case cases[] = {
        {KLTBinaryOperationExpression::classObject(), "A expression with an operation using 2 arguments"},
        {KLTUnaryOperationExpression::classObject(), "A expression with an operation using one argument"},
        {KLTArrayOperationExpression::classObject(),
         "A expression with an operation using an array of arguments"},
        {KLTNamedConstantExpression::classObject(), "A expression that returns a well known named constant"},
        {KLTDateOperationExpression::classObject(),
         "A expression that returns the result of a date calculation"},
        {KLTConstantValueExpression::classObject(),
         "A expression that returns a user defined constant value"},
        {KLTKeyPathValueExpression::classObject(),
         "A expression that returns the value for the derived property identified by a given key path"},
        {KLTStringConcatenationExpression::classObject(),
         "A expression that returns the concatenation of 2 strings"},
        {KLTExpression::classObject(), "KLTExpression"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KLTExpressionClassToolTip(c.cls), c.tip) << c.cls->name();
        // From the framework's own table, not only the built-in text.
        if (c.cls != KLTExpression::classObject()) {
            // A key absent from the table would come back as "missing", so equality shows that the
            // entry was really found. The key is the class name, and renaming a class without its
            // entry fails here.
            EXPECT_EQ(KLTExpressionUILocalizedString(c.cls->name(), "missing", "ExpressionToolTip"), c.tip);
        }
    }
    EXPECT_NE(KLTKeyPathValueExpression::classObject()->classMethodForSelector(ns::SEL("toolTip")), nullptr);
}
