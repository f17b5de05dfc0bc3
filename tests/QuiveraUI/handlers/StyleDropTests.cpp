// Drops that change the look of the graphics under the pointer: appearances
// and styles, colours, fonts; and what every handler does with Command held.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/drop-handlers/QVDragHandlerAppearance.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerColour.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerFont.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerImage.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeToken.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeTokenForTable.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerRichTextFile.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerString.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRLine.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle+Pasteboard.h"
#include "QuiveraEngine/styles/ZNRSimpleShadow.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/Font+KLTPasteboard.h"
#include "appkit/Color+Pasteboard.h"
#include "appkit/Color.h"
#include "appkit/Event.h"
#include "appkit/Font.h"
#include "appkit/PasteboardTypes.h"
#include "foundation/values/Set.h"

using namespace ns;

namespace {

Ref<ZNRGraphicStyle> redFill() { return ZNRGraphicFillStyle::fillStyleWithColor(Color::redColor().get()); }

// Setting the styles replaces whatever the line had, so the given stroke is its one style and it
// has no fill.
Ref<ZNRGraphic> addLineTo(ZNRPage* page, Point from, Point to, ZNRGraphicStyle* stroke) {
    Ref<ZNRLine> line = ZNRLine::lineFrom(from, to);
    line->setStyles({Ref<ZNRGraphicStyle>(stroke)});
    page->addGraphic(line.get());
    return line;
}

// The colours are gathered into a set and looked up by equality, so another object of the same
// colour matches. With several fills or strokes, one match is enough.
bool showsColour(ZNRGraphic* graphic, bool fill, Color* colour) {
    Ref<MutableSet> colours = make<MutableSet>();
    if (fill)
        graphic->gatherFillColorsInto(colours.get());
    else
        graphic->gatherStrokeColorsInto(colours.get());
    return colours->containsObject(colour);
}

} // namespace

using StyleDrops = DropHandlerFixture;

// Only the answer to a hover is tested here; nothing is dropped. A style answers copy, as it is
// added to what is there, while an appearance answers generic, as it replaces it.
TEST_F(StyleDrops, AppearancesAndStylesOverUserGraphicsOnly) {
    addFilled({{50, 50}, {100, 100}});
    // A group being edited: outside it nothing is taken.
    Ref<ZNRGraphic> inner = addFilled({{300, 300}, {100, 100}});
    // The inner graphic spans 300 to 400 both ways, so {350, 350} is inside the group and {100,
    // 100} is on the other graphic, outside it.
    Ref<ZNRGraphic> group = page()->groupGraphics({inner});
    auto* handler = this->handler<QVDragHandlerAppearance>();
    struct Case {
        const char* what;
        bool style;
        Point at;
        bool editGroup;
        DragOperation expected;
    } cases[] = {
        {"style on a graphic", true, {100, 100}, false, DragOperationCopy},
        {"appearance on a graphic", false, {100, 100}, false, DragOperationGeneric},
        {"appearance on nothing", false, {250, 100}, false, DragOperationNone},
        {"inside the key graphic", false, {350, 350}, true, DragOperationGeneric},
        {"outside the key graphic", false, {100, 100}, true, DragOperationNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every case, to null when no group is edited, so that a case does not inherit the
        // key graphic of the one before.
        page()->setKeyGraphic(c.editGroup ? group.get() : nullptr);
        pasteboard->declareTypes({}, nullptr);
        if (c.style)
            ZNRWriteStyleToPasteboard(redFill().get(), pasteboard);
        else
            ZNRWriteAppearanceToPasteboard(ZNRMakeAppearance({redFill()}, nullptr).get(), pasteboard);
        EXPECT_EQ(hover(handler, c.at), c.expected);
        handler->deactivateInPageView(view());
    }
}

// A drop on a selected graphic changes the whole selection, and a drop on an unselected one
// changes that graphic alone. The later steps build on the earlier ones: the style count of the
// third graphic goes from 2 to 1 to 2.
TEST_F(StyleDrops, AnAppearanceChangesTheWholeSelectionOrTheOneGraphicUnderThePointer) {
    Ref<ZNRGraphic> first = addFilled({{50, 50}, {100, 100}});
    Ref<ZNRGraphic> second = addFilled({{200, 50}, {100, 100}});
    Ref<ZNRGraphic> third = addFilled({{350, 50}, {100, 100}});
    page()->setSelectedGraphics({first, second});
    Ref<ZNRSimpleShadow> shadow = make<ZNRSimpleShadow>();
    ZNRWriteAppearanceToPasteboard(ZNRMakeAppearance({redFill()}, shadow.get()).get(), pasteboard);
    auto* handler = this->handler<QVDragHandlerAppearance>();

    std::string name;
    // The point is in the first graphic. The second changes because it is selected with it.
    ASSERT_TRUE(drop(handler, {100, 100}, 0, {}, &name));
    EXPECT_EQ(name, "drop appearance on graphics");
    for (ZNRGraphic* changed : {first.get(), second.get()}) {
        // The graphics start with two styles and the appearance holds one, so a count of 1 shows
        // that the old styles were replaced and not added to.
        EXPECT_EQ(changed->numberOfStyles(), 1u);
        EXPECT_TRUE(changed->shadow());
    }
    // The third graphic was neither selected nor under the pointer and keeps its two styles.
    EXPECT_EQ(third->numberOfStyles(), 2u);

    // The first two graphics are still on the page, but the pointer is now over the third, so only
    // that one is changed and named.
    ASSERT_TRUE(drop(handler, {400, 100}, 0, {}, &name));
    EXPECT_EQ(name, "drop appearance on " + third->localizedNameForUndo());
    EXPECT_EQ(third->numberOfStyles(), 1u);

    // A style is added to what the graphic has.
    pasteboard->declareTypes({}, nullptr);
    ZNRWriteStyleToPasteboard(redFill().get(), pasteboard);
    ASSERT_TRUE(drop(handler, {400, 100}, 0, {}, &name));
    EXPECT_EQ(name, "drop style on " + third->localizedNameForUndo());
    // One style was left by the appearance, and the dropped one makes two.
    EXPECT_EQ(third->numberOfStyles(), 2u);
    EXPECT_FALSE(third->isHighlighted());

    // Damaged appearance data changes nothing.
    pasteboard->declareTypes({QuiveraEngineAppearancePasteboardType}, nullptr);
    // The type is declared, so the handler is offered something it takes, but the contents cannot
    // be decoded. The drop must report failure and leave the two styles alone.
    pasteboard->setString("not an archive", QuiveraEngineAppearancePasteboardType);
    EXPECT_FALSE(drop(handler, {400, 100}));
    EXPECT_EQ(third->numberOfStyles(), 2u);
}

// The cases fix the choice of target. Shift means the stroke, and so does a point on the outline.
// Elsewhere the fill is taken, unless the graphic cannot have fills, when the stroke is used. A
// shape with neither style gets a fill.
TEST_F(StyleDrops, AColourGoesToTheStrokeOrTheFill) {
    Ref<Color> blue = Color::blueColor();
    ColorWriteToPasteboard(blue.get(), pasteboard);
    auto* handler = this->handler<QVDragHandlerColour>();
    Ref<ZNRGraphicStyle> stroke = dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance());
    struct Case {
        const char* what;
        // A function and not a finished graphic, because the cases share one spot on the page.
        // Made together, the graphics would cover one another.
        std::function<Ref<ZNRGraphic>()> make;
        // For the rectangles {200, 150} is the centre and {100, 150} lies on the left edge. For
        // the line from {100, 100} to {300, 200} the first of these is its midpoint, so the
        // pointer is on the line.
        Point at;
        unsigned keys;
        bool fill;
    } cases[] = {
        {"shift inside", [&] { return addFilled({{100, 100}, {200, 100}}); }, {200, 150}, ShiftKeyMask, false},
        {"on the outline", [&] { return addFilled({{100, 100}, {200, 100}}); }, {100, 150}, 0, false},
        {"inside a filled shape", [&] { return addFilled({{100, 100}, {200, 100}}); }, {200, 150}, 0, true},
        {"a graphic without fills", [&] { return addLineTo(page(), {100, 100}, {300, 200}, stroke.get()); }, {200, 150}, 0, false},
        {"neither style, prefers fill", [&] { return add(ZNRRectangle::classObject(), {{100, 100}, {200, 100}}, {}); },
         {200, 150}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ZNRGraphic> graphic = c.make();
        std::string name;
        ASSERT_TRUE(drop(handler, c.at, c.keys, {}, &name));
        // Both sides are checked in each case, so a colour that went to fill and stroke alike
        // would fail.
        EXPECT_EQ(showsColour(graphic.get(), true, blue.get()), c.fill);
        EXPECT_EQ(showsColour(graphic.get(), false, blue.get()), !c.fill);
        // The undo name is the same for fill and stroke; only the Command drop on text has
        // another.
        EXPECT_EQ(name, "drop style color on " + graphic->localizedNameForUndo());
        page()->removeGraphic(graphic.get());
    }
}

// With Command the colour becomes the background of the text, and the shape's own fill stays as it
// was.
TEST_F(StyleDrops, CommandDropsAColourOnTheText) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    auto* shape = dynamicCast<ZNRShape>(box.get());
    shape->setAttributedString(AttributedString::with("Hello").get());
    ColorWriteToPasteboard(Color::greenColor().get(), pasteboard);
    std::string name;
    // Shift is held too, which by itself would send the colour to the stroke. The result shows
    // that Command takes precedence.
    ASSERT_TRUE(drop(handler<QVDragHandlerColour>(), {200, 150}, CommandKeyMask | ShiftKeyMask, {}, &name));
    EXPECT_EQ(name, "drop text color on " + box->localizedNameForUndo());
    Ref<MutableSet> backgrounds = make<MutableSet>();
    box->gatherTextBackgroundColorsInto(backgrounds.get());
    EXPECT_TRUE(backgrounds->containsObject(Color::greenColor().get()));
    // The black is the fill the box was created with, so it shows that the drop left the fill
    // alone.
    EXPECT_TRUE(showsColour(box.get(), true, Color::blackColor().get()));
}

// The font is dropped on a selection of a box with text and a line. Highlighting follows the
// selection, while the change and its undo name follow the graphics that can take text.
TEST_F(StyleDrops, AFontGoesToTheTargetsThatTakeText) {
    Ref<ZNRGraphic> box = addFilled({{50, 50}, {100, 100}});
    Ref<ZNRGraphicStyle> stroke = dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance());
    Ref<ZNRGraphic> line = addLineTo(page(), {200, 50}, {300, 150}, stroke.get());
    dynamicCast<ZNRShape>(box.get())->setAttributedString(AttributedString::with("Hello").get());
    page()->setSelectedGraphics({box, line});
    Ref<Font> font = Font::fontWithNameSize("Helvetica", 30);
    KLTFontWriteToPasteboard(font.get(), pasteboard);
    auto* handler = this->handler<QVDragHandlerFont>();

    // Both are lit up, but only the box can take the font.
    EXPECT_EQ(hover(handler, {100, 100}), DragOperationGeneric);
    EXPECT_EQ(handler->highlightedGraphics(), (ZNRGraphicList{box, line}));
    // Must come before the highlight check, since ending the hover is what puts the highlight out.
    handler->deactivateInPageView(view());
    EXPECT_FALSE(box->isHighlighted());

    std::string name;
    ASSERT_TRUE(drop(handler, {100, 100}, 0, {}, &name));
    // Two graphics were lit but one was changed, so the name is that of the box and not the plural
    // "graphics".
    EXPECT_EQ(name, "drop font on " + box->localizedNameForUndo());
    Ref<MutableSet> fonts = make<MutableSet>();
    box->gatherFontsInto(fonts.get());
    EXPECT_TRUE(fonts->containsObject(font.get()));
}

// Each handler is hovered twice at the same point, without and with Command. Those that only
// change graphics then refuse the drag, and those that can make a new graphic accept it for the
// page.
TEST_F(StyleDrops, CommandKeepsEveryDropOffTheGraphicUnderThePointer) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    Ref<ZNRTable> table = ZNRTable::tableWithColumns(2);
    page()->addGraphic(table.get());
    table->setOrigin({100, 400});
    // The centre of the first column, converted out of the table's coordinates. The table handler
    // needs a point inside a column, as it refuses the gaps.
    const Point onTable = table->convertPointToBase(table->columns().front()->center());
    page()->setSelectedGraphic(box.get());
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString);
    struct Case {
        QVDragOperationHandler* handler;
        std::function<void()> offer;
        Point at;
        DragOperation withCommand;
    } cases[] = {
        {handler<QVDragHandlerAppearance>(),
         [&] { ZNRWriteAppearanceToPasteboard(ZNRMakeAppearance({redFill()}, nullptr).get(), pasteboard); },
         {200, 150}, DragOperationNone},
        {handler<QVDragHandlerColour>(), [&] { ColorWriteToPasteboard(Color::redColor().get(), pasteboard); },
         {200, 150}, DragOperationNone},
        {handler<QVDragHandlerFont>(),
         [&] { KLTFontWriteToPasteboard(Font::fontWithNameSize("Helvetica", 12).get(), pasteboard); }, {200, 150},
         DragOperationNone},
        {handler<QVDragHandlerMergeTokenForTable>(), [&] { token->writeToPasteboard(pasteboard); }, onTable,
         DragOperationNone},
        // These make a new graphic instead: the key graphic lights up.
        {handler<QVDragHandlerString>(),
         [&] {
             pasteboard->declareTypes({NSStringPboardType}, nullptr);
             pasteboard->setString("Hello", NSStringPboardType);
         },
         {200, 150}, DragOperationCopy},
        {handler<QVDragHandlerMergeToken>(), [&] { token->writeToPasteboard(pasteboard); }, {200, 150},
         DragOperationCopy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler->name());
        // Clears what the previous case offered, so that a handler cannot accept a type left over
        // from it.
        pasteboard->declareTypes({}, nullptr);
        c.offer();
        // The plain hover has to be accepted, or a refusal with Command would prove nothing.
        EXPECT_NE(hover(c.handler, c.at), DragOperationNone) << "without Command";
        c.handler->deactivateInPageView(view());
        EXPECT_EQ(hover(c.handler, c.at, CommandKeyMask), c.withCommand);
        // With Command no graphic may be lit, whether the drag is accepted or not, since none
        // under the pointer will change.
        EXPECT_TRUE(c.handler->highlightedGraphics().empty());
        // The page view is lit exactly when the drag is accepted: for copy there must be one, for
        // none there must not.
        EXPECT_EQ(c.handler->highlightedPageView() != nullptr, c.withCommand != DragOperationNone);
        c.handler->deactivateInPageView(view());
        EXPECT_EQ(c.handler->highlightedPageView(), nullptr);
    }
}
