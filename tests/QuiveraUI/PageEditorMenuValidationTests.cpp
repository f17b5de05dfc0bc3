// The page editor's menu validation: which items the selection and its
// layer enable, the states and titles some items show, and the per-turn
// cache of the questions that walk the selection.
#include "PageEditorFixture.h"

#include "QuiveraUI/documents/commands/Object+KLTUserInterfaceValidationState.h"
#include "QuiveraUI/documents/commands/ZNRPageEditorView+MenuValidation.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRPath.h"

#include "appkit/AttributeNames.h"
#include "appkit/BezierPath.h"
#include "appkit/MenuItem.h"
#include "appkit/MutableParagraphStyle.h"
#include "appkit/Pasteboard.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Format.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

using namespace ns;

namespace {

// Page 0 holds four graphics that differ in what the validators ask about: a rectangle without
// text, two rectangles with text and a path. Selecting one or more of them is enough to tell apart
// rules about text, about counts and about paths.
struct ValidationFixture : PageEditorFixture {
    Ref<ZNRRectangle> plain = make<ZNRRectangle>();
    Ref<ZNRRectangle> text = make<ZNRRectangle>();
    Ref<ZNRRectangle> more = make<ZNRRectangle>();
    Ref<ZNRPath> path = ZNRPath::pathWithBezierPath(BezierPath::bezierPathWithRect({{0, 0}, {20, 20}}).get());

    ValidationFixture() {
        plain->setBounds({{10, 10}, {20, 20}});
        text->setBounds({{40, 10}, {20, 20}});
        more->setBounds({{70, 10}, {20, 20}});
        text->setAttributedString(AttributedString::with("Text").get());
        more->setAttributedString(AttributedString::with("More").get());
        for (ZNRGraphic* g : std::initializer_list<ZNRGraphic*>{plain.get(), text.get(), more.get(), path.get()})
            page(0)->addGraphic(g);
        // Ends the turn of the setup, so nothing worked out while the page was being filled is
        // left for the first validation.
        harness.runUntilIdle();
    }
    // Replaces the selection of page 0 with the given graphics in the given order; an empty list
    // clears it. It does not run the loop, so answers cached in this turn stay in place.
    void select(std::initializer_list<ZNRGraphic*> graphics) {
        ZNRGraphicList list;
        for (ZNRGraphic* g : graphics) list.emplace_back(g);
        page(0)->setSelectedGraphics(list);
    }
    // Validates as a menu would, in a turn of its own.
    bool validate(const char* action, MenuItem* item = nullptr) {
        // Running the loop until idle ends the current turn and drops its cached answers, so the
        // validation sees the selection as it is now.
        harness.runUntilIdle();
        return validateNow(action, item);
    }
    // Validates in the current turn, so answers cached by an earlier validation still count. Tests
    // of the cache call this directly, the others go through validate.
    bool validateNow(const char* action, MenuItem* item = nullptr) {
        Ref<MenuItem> made;
        // The reference is declared outside the condition so that an item made here lives until
        // the message below has been sent.
        if (!item) item = (made = MenuItem::itemWithTitle("item")).get();
        item->setAction(SEL(action));
        return fromObject<bool>(view(0)->performSelector("validateMenuItem:", item).get());
    }
    // The item starts out on, so a result of off or mixed must have been written by the validation
    // and cannot be a leftover default.
    int stateAfter(const char* action) {
        Ref<MenuItem> item = MenuItem::itemWithTitle("item");
        item->setState(OnState);
        validate(action, item.get());
        return item->state();
    }
    void setUnderline(ZNRRectangle* shape, int style) {
        shape->setTextAttribute(NSUnderlineStyleAttributeName, Number::withInt(style).get());
    }
    // Sets a new paragraph style that carries nothing but the direction, in place of the one the
    // text had.
    void setDirection(ZNRRectangle* shape, WritingDirection direction) {
        auto style = make<MutableParagraphStyle>();
        style->setBaseWritingDirection(direction);
        shape->setTextAttribute(NSParagraphStyleAttributeName, style.get());
    }
};

// Each row selects some graphics, may lock the layer, and states whether the action is then
// enabled. Rows for one action come in groups that differ in a single condition, so a failing row
// points at the rule: copyFont: is enabled with one text selected and disabled with two.
TEST_F(ValidationFixture, ItemsFollowTheSelectionAndItsLayer) {
    ZNRLayer* layer = page(0)->selectedLayer();
    Pasteboard::generalPasteboard()->declareTypes({"public.utf8-plain-text"}, nullptr);
    struct Case {
        const char* action;
        std::vector<ZNRGraphic*> selected;
        bool lockLayer;
        bool enabled;
    };
    const Case cases[] = {
        // Locking a layer lets its graphics go from the selection, so nothing
        // that changes, copies or orders graphics stays; pasting needs the
        // layer unlocked even with nothing selected.
        {"alignLeft:", {text.get()}, false, true},
        {"alignLeft:", {text.get()}, true, false},
        {"alignLeft:", {plain.get()}, false, false},
        {"underline:", {text.get()}, true, false},
        {"cut:", {text.get()}, false, true},
        {"cut:", {text.get()}, true, false},
        {"delete:", {text.get()}, true, false},
        {"paste:", {}, false, true},
        {"paste:", {}, true, false},
        {"bringToFront:", {text.get()}, true, false},
        {"copy:", {text.get()}, false, true},
        {"copyFont:", {text.get()}, false, true},
        {"copyFont:", {text.get(), more.get()}, false, false},
        {"jumpToSelection:", {text.get()}, false, true},
        {"copy:", {}, false, false},
        {"editText:", {text.get()}, false, true},
        {"editText:", {text.get(), more.get()}, false, false},
        {"setTextPositionTop:", {plain.get()}, false, true},
        {"setTextPositionTop:", {path.get()}, false, false},
        // Ordering needs some but not all of the key graphics.
        {"bringToFront:", {plain.get(), text.get(), more.get(), path.get()}, false, false},
        {"sendToBack:", {plain.get(), text.get(), more.get()}, false, true},
        // Aligning needs two, distributing three.
        {"alignSelectionLeftInColumn:", {plain.get(), text.get()}, false, true},
        {"distributeSelectionWidths:", {plain.get(), text.get()}, false, false},
        {"distributeSelectionWidths:", {plain.get(), text.get(), more.get()}, false, true},
        {"sizeSelectionToEqualSize:", {plain.get()}, false, false},
        // Reflecting asks only for a path.
        {"reflect:", {path.get()}, false, true},
        {"mirror:", {plain.get()}, false, false},
        {"rotate:", {path.get()}, false, true},
        {"group:", {plain.get(), text.get()}, false, true},
        {"selectAll:", {}, false, true},
        {"toggleDrawingDebugging:", {}, true, true},
        {"undefinedCommandOfNoValidator:", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(format("%@ with %d selected%@", c.action, int(c.selected.size()), c.lockLayer ? ", locked" : ""));
        // The order matters. A row before this one may have left the layer locked, so it is
        // unlocked first, then the selection is made, and the lock comes last. For the locked cut:
        // row the text is selected, the lock takes it out of the selection again, and the item
        // must be disabled.
        layer->setLocked(false);
        ZNRGraphicList list(c.selected.begin(), c.selected.end());
        page(0)->setSelectedGraphics(list);
        layer->setLocked(c.lockLayer);
        EXPECT_EQ(validate(c.action), c.enabled);
    }
    layer->setLocked(false);
}

// The order of the selection decides the title. With the group first and the matrix last the item
// reads "Unmake Matrix"; the other way round it reads "Ungroup Graphics". With neither selected it
// is disabled and goes back to "Ungroup".
TEST_F(ValidationFixture, TheUngroupItemIsTitledAfterTheLastGroupOrMatrixSelected) {
    // The group takes the plain and the first text rectangle and the matrix takes the other text
    // rectangle, which leaves the path as the graphic that cannot be ungrouped.
    Ref<ZNRGraphic> group = page(0)->groupGraphics({plain, text});
    Ref<ZNRGraphic> matrix = page(0)->makeMatrixOfGraphic(more.get());
    ASSERT_TRUE(group && matrix);
    // One item serves all rows, so the third row also shows that the title left by the second,
    // "Ungroup Graphics", is reset.
    Ref<MenuItem> item = MenuItem::itemWithTitle("Ungroup");
    struct Case {
        std::vector<ZNRGraphic*> selected;
        const char* title;
        bool enabled;
    };
    for (const Case& c : {Case{{group.get(), matrix.get()}, "Unmake Matrix", true},
                          Case{{matrix.get(), group.get()}, "Ungroup Graphics", true},
                          Case{{path.get()}, "Ungroup", false}, Case{{}, "Ungroup", false}}) {
        SCOPED_TRACE(c.title);
        page(0)->setSelectedGraphics(ZNRGraphicList(c.selected.begin(), c.selected.end()));
        EXPECT_EQ(validate("ungroup:", item.get()), c.enabled);
        EXPECT_EQ(item->title(), c.title);
    }
}

// Off means no selected text has the attribute, on means all have it, and mixed means they
// disagree. Rows share the same shapes and are not reset in between, so what one row sets is still
// there for the next, and their order must be kept.
TEST_F(ValidationFixture, ToggleItemsShowOffOnOrMixedFromTheSelectedText) {
    struct Case {
        const char* action;
        // A function rather than a value, so the shapes are changed just before the row is checked
        // and not while the table is being built.
        std::function<void()> arrange;
        int state;
    };
    const Case cases[] = {
        {"underline:", [&] { setUnderline(text.get(), 0); select({text.get()}); }, OffState},
        {"underline:", [&] { setUnderline(text.get(), 1); select({text.get()}); }, OnState},
        {"underline:", [&] { setUnderline(text.get(), 0); setUnderline(more.get(), 1); select({text.get(), more.get()}); },
         MixedState},
        {"strikethrough:", [&] { select({text.get()}); }, OffState},
        {"toggleBaseWritingDirection:", [&] { setDirection(text.get(), WritingDirection::RightToLeft); select({text.get()}); },
         OnState},
        {"toggleBaseWritingDirection:", [&] {
             // Natural counts as a different answer from right to left, so the pair is mixed. The
             // row after this one sets left to right on a single text and expects off. The later
             // mixed row for setShouldShapeText: relies on the flag the row before it set on the
             // first text, while the second was never touched.
             setDirection(text.get(), WritingDirection::RightToLeft);
             setDirection(more.get(), WritingDirection::Natural);
             select({text.get(), more.get()});
         },
         MixedState},
        {"toggleBaseWritingDirection:", [&] { setDirection(text.get(), WritingDirection::LeftToRight); select({text.get()}); },
         OffState},
        {"setShouldShapeText:", [&] { text->setShouldShapeText(true); select({text.get()}); }, OnState},
        {"setShouldShapeText:", [&] { select({text.get(), more.get()}); }, MixedState},
        {"setShouldShapeText:", [&] { select({path.get()}); }, OffState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.arrange();
        EXPECT_EQ(stateAfter(c.action), c.state);
    }
    // An empty selection is checked by calling the validating function directly, without going
    // through an action. The item is switched on beforehand so that off has to be written.
    page(0)->deselectAllGraphics();
    Ref<MenuItem> item = MenuItem::itemWithTitle("Underline");
    item->setState(OnState);
    ZNRPageEditorViewValidateNumericAttribute(view(0), "gatherUnderlineStylesInto:", item.get(), 0);
    EXPECT_EQ(item->state(), OffState) << "nothing selected";
}

// The cache is keyed by the question asked about the selection and not by the action. alignLeft:
// stores an answer while a text is selected, and alignCenter: gets that same answer in the same
// turn, although the selection is a path by then.
TEST_F(ValidationFixture, AnswersThatWalkTheSelectionLastForTheTurnOnly) {
    select({text.get()});
    EXPECT_TRUE(validate("alignLeft:"));
    select({path.get()});
    EXPECT_TRUE(validateNow("alignCenter:")) << "the same turn answers from the cache";
    EXPECT_FALSE(validateNow("editText:")) << "what is not cached sees the change at once";
    // validate runs the loop first, so the question is asked afresh of the selected path, which
    // has no text to align.
    EXPECT_FALSE(validate("alignCenter:")) << "the next turn works it out again";

    Pasteboard* general = Pasteboard::generalPasteboard();
    general->declareTypes({QuiveraEngineLayerPasteboardType}, nullptr);
    general->setString("layer", QuiveraEngineLayerPasteboardType);
    EXPECT_TRUE(validate("pasteLayer:"));
    // Declaring types replaces the earlier ones, so the layer type is gone from the pasteboard at
    // this point. The item stays enabled until the next turn because the types read for the
    // previous check are used again.
    general->declareTypes({"public.utf8-plain-text"}, nullptr);
    EXPECT_TRUE(validateNow("pasteLayer:")) << "the pasteboard's types are read once a turn";
    EXPECT_FALSE(validate("pasteLayer:"));
}

// Works on bare objects, without a document or window. The harness is needed for its run loop,
// whose next turn discards the stored values.
TEST(UserInterfaceValidationState, ValuesAreCopiedKeptPerObjectAndDiscardedAtTheNextTurn) {
    AppHarness harness;
    Ref<Object> one = make<Object>(), two = make<Object>();
    const SEL question("someQuestion:");
    EXPECT_EQ(KLTUserInterfaceValidationValue(one.get(), question), nullptr);
    // The second argument says whether to create a missing table. With false this shows that the
    // lookup above did not leave one behind.
    EXPECT_EQ(KLTUserInterfaceValidationStateCreate(one.get(), false), nullptr) << "asking makes no table";
    auto stored = make<MutableDictionary>();
    stored->setObjectForKey(Number::withInt(1).get(), "a");
    KLTSetUserInterfaceValidationValue(one.get(), stored.get(), question);
    // Changed after it was stored: the original now has two entries, and the kept value must still
    // have one.
    stored->setObjectForKey(Number::withInt(2).get(), "b");
    auto* kept = dynamicCast<Dictionary>(KLTUserInterfaceValidationValue(one.get(), question));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->count(), 1u) << "a copy";
    EXPECT_EQ(KLTUserInterfaceValidationValue(two.get(), question), nullptr);
    // A stored false is an answer like any other: it comes back as a boxed value, whereas a
    // question without an answer gives null.
    KLTSetUserInterfaceValidationState(two.get(), false, question);
    EXPECT_FALSE(fromObject<bool>(KLTUserInterfaceValidationValue(two.get(), question)));
    // One turn clears the values of both objects, whichever way they were stored.
    harness.runUntilIdle();
    EXPECT_EQ(KLTUserInterfaceValidationValue(one.get(), question), nullptr);
    EXPECT_EQ(KLTUserInterfaceValidationValue(two.get(), question), nullptr);
}

} // namespace
