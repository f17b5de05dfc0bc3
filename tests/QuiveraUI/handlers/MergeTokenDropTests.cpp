// Merge tokens dropped onto graphics, empty space and table columns.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeToken.h"
#include "QuiveraUI/documents/drop-handlers/QVDragHandlerMergeTokenForTable.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRImageGraphic.h"
#include "QuiveraEngine/graphics/ZNRPlainRectangle.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/resources/ZNRImageResource.h"
#include "QuiveraEngine/styles/ZNRGraphicStyle.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"
#include "appkit/AttributeNames.h"
#include "appkit/Font.h"
#include "foundation/values/Array.h"

using namespace ns;

namespace {

// The one item of text that stands for a token: the token it carries.
ZNRMergeToken* tokenShownBy(ZNRGraphic* graphic) {
    // The text must be exactly one character long. A token with other text beside it gives null,
    // and so does a graphic that is no shape or has no text, so a non-null result also shows that
    // earlier text was replaced.
    auto* shape = dynamicCast<ZNRShape>(graphic);
    if (!shape || !shape->attributedString() || shape->attributedString()->length() != 1) return nullptr;
    return dynamicCast<ZNRMergeToken>(shape->attributedString()->attributeAtIndex(KLTMergeTokenAttributeName, 0));
}

} // namespace

using MergeTokenDrops = DropHandlerFixture;

// Covers both outcomes of a token drop. Without Command the token replaces the text of the graphic
// under the pointer, and of the whole selection if that graphic belongs to it. With Command a new
// box is made, here inside the group being edited.
TEST_F(MergeTokenDrops, ATokenBecomesTheTextOfTheGraphicsOrANewBox) {
    Ref<ZNRGraphic> box = addFilled({{100, 100}, {200, 100}});
    Ref<ZNRGraphic> other = addFilled({{350, 100}, {100, 100}});
    Ref<Font> font = Font::fontWithNameSize("Helvetica", 30);
    // The old text gets a font of its own, so that the check after the drop can tell whether the
    // token took over the attributes of the text it replaced.
    Ref<MutableDictionary> attributes = make<MutableDictionary>();
    attributes->setObjectForKey(font.get(), NSFontAttributeName);
    dynamicCast<ZNRShape>(box.get())->setAttributedString(AttributedString::with("Dear", attributes.get()).get());
    page()->setSelectedGraphics({box, other});
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Person", "name", ZNRValueClassNameString);
    token->writeToPasteboard(pasteboard);
    auto* handler = this->handler<QVDragHandlerMergeToken>();

    std::string name;
    // The point lies in the first box, which spans 100 to 300 across. The second starts at 350 and
    // changes only because it is selected too, which is also why the undo name says "graphics".
    ASSERT_TRUE(drop(handler, {200, 150}, 0, {}, &name));
    EXPECT_EQ(name, "drop merge token on graphics");
    for (ZNRGraphic* changed : {box.get(), other.get()}) EXPECT_TRUE(tokenShownBy(changed) && tokenShownBy(changed)->isEqual(token.get()));
    // Dressed as the text was.
    EXPECT_TRUE(dynamicCast<ZNRShape>(box.get())->attributedString()->attributeAtIndex(NSFontAttributeName, 0)->isEqual(font.get()));

    // Into empty space inside a group being edited: a token box no wider than the group.
    Ref<ZNRGraphic> frame = addFilled({{50, 400}, {120, 200}});
    // The frame spans 50 to 170 across and 400 to 600 down, so the point {100, 500} used below is
    // inside both the frame and the group made from it.
    Ref<ZNRGraphic> group = page()->groupGraphics({frame});
    page()->setKeyGraphic(group.get());
    // With nothing selected, the graphic selected after the drop can only be the one the drop
    // made.
    page()->deselectAllGraphics();
    EXPECT_EQ(hover(handler, {100, 500}), DragOperationGeneric) << "the frame takes text";
    // Ends the hover, so that the Command drop at the same point starts without the frame still
    // marked as the target.
    handler->deactivateInPageView(view());
    ASSERT_TRUE(drop(handler, {100, 500}, CommandKeyMask, {}, &name));
    EXPECT_EQ(name, "drop merge token");
    auto* made = dynamicCast<ZNRPlainRectangle>(view()->selectedGraphic());
    ASSERT_TRUE(made);
    EXPECT_TRUE(tokenShownBy(made) && tokenShownBy(made)->isEqual(token.get()));
    // The group holds just the frame, so its width gives the limit of 120.
    EXPECT_LE(made->bounds().size.width, 120);
}

// Performing the drop stores an inspector name that depends on the value class of the token, and
// concluding the drop uses it up. The test calls the two steps by hand so that it can look at the
// name in between.
TEST_F(MergeTokenDrops, TheDropNamesTheInspectorOfItsTokenForTheConclusion) {
    auto* handler = this->handler<QVDragHandlerMergeToken>();
    struct Case {
        const char* valueClass;
        const char* inspector;
    } cases[] = {{ZNRValueClassNameString, "Token Formatter Inspector"},
                 {ZNRValueClassNameImage, "Shape Content Inspector"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inspector);
        // Empties the pasteboard, so that the token of the previous case cannot be read in place
        // of this one.
        pasteboard->declareTypes({}, nullptr);
        ZNRMergeToken::mergeToken("Person", "field", c.valueClass)->writeToPasteboard(pasteboard);
        dragAt({300, 300}, [&](DraggingInfo* info) {
            // A failed assertion here leaves only the lambda. The loop goes on with the next case.
            ASSERT_TRUE(handler->performDragOperation(info, document.get(), view()));
            EXPECT_EQ(handler->inspectorToSelect(), c.inspector);
            // No inspector of that name is loaded here: nothing is asked for.
            handler->concludeDragOperation(info);
            // The name is cleared even when no inspector was found for it, so it cannot leak into
            // a later drop.
            EXPECT_EQ(handler->inspectorToSelect(), "");
        });
        runDelayedChanges();
    }
    // A stored name does not outlive an update, even one that declines.
    handler->setInspectorToSelect("Token Formatter Inspector");
    // With no types on the pasteboard the update has nothing to accept. The name must be gone all
    // the same, or a refused drag would leave it behind for the next conclusion.
    pasteboard->declareTypes({}, nullptr);
    EXPECT_EQ(hover(handler, {300, 300}), DragOperationNone);
    EXPECT_EQ(handler->inspectorToSelect(), "");
    handler->deactivateInPageView(view());
}

// An image token becomes the image token of the picture under the pointer, not its text. Nothing
// is selected beforehand, so the undo name is that of the single picture.
TEST_F(MergeTokenDrops, AnImageTokenGoesToGraphicsThatShowImages) {
    Ref<ZNRGraphic> picture = add(ZNRImageGraphic::classObject(), {{100, 100}, {100, 100}}, {});
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Person", "photo", ZNRValueClassNameImage);
    token->writeToPasteboard(pasteboard);
    std::string name;
    ASSERT_TRUE(drop(handler<QVDragHandlerMergeToken>(), {150, 150}, 0, {}, &name));
    auto* image = dynamicCast<ZNRImageGraphic>(picture.get());
    EXPECT_TRUE(image->imageToken() && image->imageToken()->isEqual(token.get()));
    // The drop sets the scaling as well as the token, so that whatever image the token brings is
    // fitted to the frame in proportion.
    EXPECT_EQ(image->imageScaling(), ZNRImageScaleProportionallyUpOrDown);
    EXPECT_EQ(name, "drop merge token on " + picture->localizedNameForUndo());
}

// The hover answer tells the two outcomes apart: copy when a column will be added, generic when a
// selected column takes the token. Between columns the drop is refused.
TEST_F(MergeTokenDrops, ATokenOnATableReplacesTheSelectedColumnsOrAddsOneBeside) {
    Ref<ZNRMergeToken> token = ZNRMergeToken::mergeToken("Person", "age", ZNRValueClassNameNumber);
    auto* handler = this->handler<QVDragHandlerMergeTokenForTable>();
    enum Where { RightHalf, LeftHalf, Selected, Gap, Below };
    struct Case {
        const char* what;
        Where where;
        DragOperation hover;
        // The middle column has index 1. A column added on its right therefore gets index 2, and
        // one added on its left gets index 1 and pushes the middle column to 2.
        int insertedAt; // -1: no column added
    } cases[] = {
        {"right half of the middle column", RightHalf, DragOperationCopy, 2},
        {"left half of the middle column", LeftHalf, DragOperationCopy, 1},
        {"the selected column", Selected, DragOperationGeneric, -1},
        {"between two columns", Gap, DragOperationNone, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case, taken off the page at the end of the loop, keeps added
        // columns and selections from reaching the next case.
        Ref<ZNRTable> table = ZNRTable::tableWithColumns(3);
        page()->addGraphic(table.get());
        table->setOrigin({100, 400});
        ZNRTableColumn* middle = table->columns()[1].get();
        if (c.where == Selected) table->setSelectedColumn(middle);
        const Rect column = middle->bounds();
        const float y = column.origin.y + column.size.height / 2;
        // For a column at 100 that is 80 wide, the right half is tried at 160 and the left at 120.
        // The selected case also uses the quarter point, so it differs from the left half case by
        // the selection alone.
        const float x = c.where == RightHalf ? column.origin.x + column.size.width * 0.75f
                      : c.where == Gap       ? column.origin.x + column.size.width + table->columnSpacing() / 2
                                             : column.origin.x + column.size.width * 0.25f;
        // The column's bounds are in the table's own coordinates, so the point is converted before
        // it is used for a drag.
        const Point at = table->convertPointToBase({x, y});
        pasteboard->declareTypes({}, nullptr);
        token->writeToPasteboard(pasteboard);
        EXPECT_EQ(hover(handler, at), c.hover);
        handler->deactivateInPageView(view());

        std::string name;
        EXPECT_EQ(drop(handler, at, 0, {}, &name), c.hover != DragOperationNone);
        if (c.insertedAt >= 0) {
            // Checked before the new column is fetched, since index 2 has to exist and the index
            // is not checked again.
            ASSERT_EQ(table->numberOfColumns(), 4u);
            ZNRTableColumn* added = table->columns()[static_cast<std::size_t>(c.insertedAt)].get();
            // The new column ends up selected in its table, and the table selected in the view.
            EXPECT_EQ(table->selectedColumn(), added);
            EXPECT_EQ(view()->selectedGraphic(), table.get());
            EXPECT_GT(added->width(), 20);
            EXPECT_EQ(name, "drop merge token on new " + added->localizedNameForUndo());
        } else {
            EXPECT_EQ(table->numberOfColumns(), 3u);
        }
        if (c.where == Selected) {
            // The existing column carries the token in its data cell, and the column count stays
            // at three.
            EXPECT_TRUE(middle->dataCell()->mergeTokens()->containsObject(token.get()));
            EXPECT_EQ(name, "drop merge token on " + middle->localizedNameForUndo());
        }
        page()->removeGraphic(table.get());
    }
}
