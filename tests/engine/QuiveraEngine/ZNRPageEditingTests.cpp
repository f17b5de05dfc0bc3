// The page's operations on its selection: pasteboard, structure,
// conversions and the commands it hands to the selected graphics.
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNROval.h"
#include "QuiveraEngine/graphics/ZNRPath.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "appkit/Pasteboard.h"
#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

struct PageFixture : ::testing::Test {
    // The order of these members matters: page, layer and undo manager are fetched from the
    // document as the fixture is built, so it has to be declared first. They are plain pointers
    // and rely on the document staying alive.
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ZNRLayer* layer = page->selectedLayer();
    UndoManager* undo = document->undoManager();

    // Each new graphic goes on top of the earlier ones, so the order of calls gives the index in
    // the layer. The returned reference keeps the graphic alive for the test even after an
    // operation has taken it off the page.
    Ref<ZNRGraphic> add(Rect bounds) {
        Ref<ZNRGraphic> graphic = make<ZNRRectangle>();
        graphic->setBounds(bounds);
        page->addGraphic(graphic.get());
        return graphic;
    }
};

TEST_F(PageFixture, PastedCopiesStepOnByTheIncrementAndForeignBytesPasteNothing) {
    Ref<ZNRGraphic> original = add({{100, 100}, {20, 20}});
    page->setSelectedGraphic(original.get());
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    ASSERT_TRUE(page->copySelectionToPasteboard(pasteboard));
    for (int paste = 1; paste <= 2; ++paste) {
        ZNRGraphicList pasted = page->pasteGraphicsFromPasteboard(pasteboard, nullptr);
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_NE(pasted[0].get(), original.get());
        // Both pastes read the same data, so the step has to be counted between them: the first
        // copy lands at (110, 90), the second at (120, 80).
        EXPECT_EQ(pasted[0]->bounds().origin, (Point{100.0f + 10 * paste, 100.0f - 10 * paste})) << paste;
        EXPECT_EQ(page->selectedGraphic(), pasted[0].get());
    }
    // A given point overrides the stepping: the copy's frame starts exactly there. With the
    // original and the two stepped copies the layer now holds four graphics.
    Point at{5, 5};
    EXPECT_EQ(page->pasteGraphicsFromPasteboard(pasteboard, &at)[0]->frame().origin, at);
    EXPECT_EQ(layer->numberOfGraphics(), 4u);

    // Puts bytes that cannot be unarchived under the graphics type. The paste must give an empty
    // list and leave the four graphics alone.
    pasteboard->declareTypes({QuiveraEngineGraphicsPasteboardType}, nullptr);
    pasteboard->setData(Data::with(std::string_view("not an archive")).get(), QuiveraEngineGraphicsPasteboardType);
    EXPECT_TRUE(page->pasteGraphicsFromPasteboard(pasteboard, nullptr).empty());
    EXPECT_EQ(layer->numberOfGraphics(), 4u);
    pasteboard->releaseGlobally();
}

TEST_F(PageFixture, GroupingKeepsThePlaceAndUngroupingKeepsWhereGraphicsShow) {
    Ref<ZNRGraphic> bottom = add({{0, 0}, {10, 10}});
    Ref<ZNRGraphic> a = add({{20, 0}, {10, 10}});
    Ref<ZNRGraphic> b = add({{40, 30}, {10, 10}});
    Ref<ZNRGraphic> top = add({{60, 0}, {10, 10}});
    undo->removeAllActions();
    // Given in reverse order on purpose. The layer goes from bottom, a, b, top to bottom, group,
    // top, so the group stands at index 1.
    Ref<ZNRGraphic> group = page->groupGraphics({b, a});
    ASSERT_TRUE(group);
    ASSERT_EQ(layer->numberOfGraphics(), 3u);
    EXPECT_EQ(layer->graphicAtIndex(1), group.get());
    EXPECT_EQ(page->selectedGraphic(), group.get());
    group->rotateByDegrees(90);
    // Taken while the group is turned, in base coordinates, to know where `a` really shows.
    // Ungrouping has to pass the group's rotation on to its members, or the centre would jump. The
    // tolerance allows for float rounding.
    Rect shownA = a->convertRectToBase(a->bounds());
    page->ungroupSelection();
    EXPECT_EQ(layer->numberOfGraphics(), 4u);
    EXPECT_EQ(page->numberOfSelectedGraphics(), 2u);
    Rect nowA = a->convertRectToBase(a->bounds());
    EXPECT_NEAR(MidX(nowA), MidX(shownA), 1e-3);
    EXPECT_NEAR(MidY(nowA), MidY(shownA), 1e-3);
    EXPECT_EQ(a->layer(), layer);
    // One undo takes back the grouping, the rotation and the ungrouping together, as they were not
    // put into separate undo groups: `a` is at index 1 again with its first frame.
    undo->undo();
    EXPECT_EQ(layer->numberOfGraphics(), 4u);
    EXPECT_EQ(layer->graphicAtIndex(1), a.get());
    EXPECT_EQ(a->frame(), (Rect{{20, 0}, {10, 10}}));
}

// Grouping graphics scattered through a layer, with another layer beside it,
// and ungrouping them, each one undo step: undo puts every graphic back in
// its layer at its place; redo does the step again.
TEST_F(PageFixture, GroupingAndUngroupingUndoToTheSameOrderAndLayers) {
    std::vector<Ref<ZNRGraphic>> graphics;
    for (int g = 0; g < 8; ++g) graphics.push_back(add({{float(g) * 30, float(g % 3) * 20}, {10, 10}}));
    ZNRLayer* other = page->addNewLayer();
    ASSERT_NE(other, nullptr);
    Ref<ZNRGraphic> elsewhere = make<ZNRRectangle>();
    // This graphic takes no part in the grouping. It must still be alone in its layer at the end
    // of each round.
    other->addGraphic(elsewhere.get());
    const ZNRGraphicList original = layer->graphics();
    // Chosen out of order: the group keeps the stacking order.
    const ZNRGraphicList chosen{graphics[6], graphics[1], graphics[3], graphics[4]};
    const ZNRGraphicList members{graphics[1], graphics[3], graphics[4], graphics[6]};
    // With grouping by event switched off, each begin and end pair below is a step of its own, so
    // the grouping and the ungrouping can be undone separately.
    undo->setGroupsByEvent(false);
    for (Class* groupClass : {ZNRGraphicGroup::classObject(), ZNRConditionalGroup::classObject()}) {
        SCOPED_TRACE(groupClass->name());
        undo->removeAllActions();
        page->setSelectedGraphics(chosen);
        undo->beginUndoGrouping();
        Ref<ZNRGraphic> made = page->groupGraphicsUsingClass(chosen, groupClass);
        undo->endUndoGrouping();
        auto* group = dynamicCast<ZNRGraphicGroup>(made.get());
        ASSERT_NE(group, nullptr);
        // Describes the grouped state and is checked after doing it, after redo and after undoing
        // the ungroup. The members' bounds span x 30 to 190 and y 0 to 30, hence the frame of 160
        // by 30. The group stands where its topmost member, number 6, was, just below number 7.
        auto grouped = [&] {
            EXPECT_EQ(group->graphics(), members);
            EXPECT_EQ(layer->graphics(),
                      (ZNRGraphicList{graphics[0], graphics[2], graphics[5], made, graphics[7]}));
            EXPECT_EQ(group->frame(), (Rect{{30, 0}, {160, 30}}));
            for (const auto& member : members) EXPECT_EQ(member->containingGraphic(), group);
        };
        // Describes the state without the group. The order is passed in because it differs:
        // undoing the grouping restores the original order, while ungrouping leaves the members
        // side by side. The frame of number 4 shows that it is back in the layer's coordinates.
        auto ungrouped = [&](const ZNRGraphicList& order) {
            EXPECT_EQ(layer->graphics(), order);
            for (const auto& graphic : graphics) {
                EXPECT_EQ(graphic->containingGraphic(), nullptr);
                EXPECT_EQ(graphic->layer(), layer);
            }
            EXPECT_EQ(group->numberOfGraphics(), 0u);
            EXPECT_EQ(graphics[4]->frame(), (Rect{{120, 20}, {10, 10}}));
        };
        grouped();
        EXPECT_EQ(page->selectedGraphic(), group);
        undo->undo();
        ungrouped(original);
        undo->redo();
        grouped();

        page->setSelectedGraphic(group);
        undo->beginUndoGrouping();
        page->ungroupSelection();
        undo->endUndoGrouping();
        // The members take the group's place, in its order.
        const ZNRGraphicList released{graphics[0], graphics[2], graphics[5], graphics[1],
                                      graphics[3], graphics[4], graphics[6], graphics[7]};
        ungrouped(released);
        EXPECT_EQ(page->selectedGraphics(), members);
        undo->undo();
        grouped();
        if (auto* conditional = dynamicCast<ZNRConditionalGroup>(group)) {
            // Undoing the ungroup must also bring back which member a conditional group shows,
            // here its first one, and not only the list of members.
            EXPECT_EQ(conditional->displayedGraphic(), graphics[1].get());
        }
        undo->redo();
        ungrouped(released);
        EXPECT_EQ(other->graphics(), ZNRGraphicList{elsewhere});
        // Back as at the start for the next kind of group.
        undo->undo();
        // The first undo took back the redone ungrouping; this one takes back the grouping itself.
        undo->undo();
        ungrouped(original);
    }
}

TEST_F(PageFixture, AMatrixIsMadeOfAGraphicAndUngroupedBackToIt) {
    Ref<ZNRGraphic> cell = add({{20, 0}, {10, 10}});
    undo->removeAllActions();
    Ref<ZNRGraphic> matrix = page->makeMatrixOfGraphic(cell.get());
    ASSERT_TRUE(isa<ZNRMatrix>(matrix.get()));
    EXPECT_EQ(cell->containingGraphic(), matrix.get());
    EXPECT_EQ(layer->numberOfGraphics(), 1u);
    // No selection is set here, so this relies on making the matrix leaving the matrix selected.
    // The cell must come out as the same object with its old frame, not as a copy.
    page->ungroupSelection();
    EXPECT_EQ(layer->graphicAtIndex(0), cell.get());
    EXPECT_EQ(layer->numberOfGraphics(), 1u);
    EXPECT_EQ(cell->frame(), (Rect{{20, 0}, {10, 10}}));
    EXPECT_EQ(page->selectedGraphic(), cell.get());
}

TEST_F(PageFixture, ConvertingToPathsReplacesGraphicsInPlaceAndUndoesBack) {
    Ref<ZNRGraphic> first = add({{0, 0}, {10, 10}});
    Ref<ZNRGraphic> second = add({{20, 0}, {30, 10}});
    undo->removeAllActions();
    page->setSelectedGraphic(first.get());
    // Only the first graphic is converted. The path has to take index 0, so that the second keeps
    // its place in the stacking order.
    layer->convertGraphicsToPaths({first});
    auto* path = dynamicCast<ZNRPath>(layer->graphicAtIndex(0));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->frame(), first->frame());
    EXPECT_EQ(page->selectedGraphic(), path) << "the selection follows the conversion";
    EXPECT_EQ(layer->graphicAtIndex(1), second.get());
    // The test compares with the very object that was replaced: undo puts it back and does not
    // build a new rectangle from the path.
    undo->undo();
    EXPECT_EQ(layer->graphicAtIndex(0), first.get());
}

TEST_F(PageFixture, AMorphIsOneStepThatUndoesAndRedoesWithTheSelection) {
    Ref<ZNRGraphic> first = add({{0, 0}, {10, 10}});
    Ref<ZNRGraphic> second = add({{20, 0}, {30, 10}});
    page->setSelectedGraphic(first.get());
    // Cleared after the setup and the selection, so that the morph is the only thing on the undo
    // stack and canUndo can tell whether it was one step.
    undo->removeAllActions();
    undo->beginUndoGrouping();
    Ref<ZNRGraphic> oval = page->morphGraphicIntoClass(first.get(), ZNROval::classObject());
    undo->endUndoGrouping();
    ASSERT_TRUE(dynamicCast<ZNROval>(oval.get()));
    EXPECT_EQ(oval->bounds(), first->bounds());
    EXPECT_EQ(layer->graphicAtIndex(0), oval.get());
    EXPECT_EQ(page->selectedGraphic(), oval.get());
    // Neither an own class nor a graphic off the page morphs.
    EXPECT_FALSE(page->morphGraphicIntoClass(oval.get(), ZNROval::classObject()));
    EXPECT_FALSE(page->morphGraphicIntoClass(first.get(), ZNRRectangle::classObject()));
    // Two rounds, because each undo has to register its redo and each redo its undo again. A step
    // that registered only once would pass the first round and fail the second.
    for (int round = 0; round < 2; ++round) {
        undo->undo();
        EXPECT_EQ(layer->graphicAtIndex(0), first.get()) << round;
        EXPECT_EQ(page->selectedGraphic(), first.get()) << "the graphic comes back selected";
        EXPECT_FALSE(undo->canUndo());
        undo->redo();
        EXPECT_EQ(layer->graphicAtIndex(0), oval.get()) << round;
        EXPECT_EQ(page->selectedGraphic(), oval.get());
        EXPECT_EQ(layer->graphicAtIndex(1), second.get());
    }
}

TEST_F(PageFixture, LayersAndPagesTravelThroughThePasteboard) {
    add({{0, 0}, {10, 10}});
    Pasteboard* pasteboard = Pasteboard::pasteboardWithUniqueName();
    ASSERT_TRUE(ZNRLayer::writeLayerToPasteboard(layer, pasteboard));
    // The pasted layer gets "copy" added to its name, holds its own copy of the graphic and
    // becomes the selected layer. The page then has two layers with one graphic each.
    ZNRLayer* pasted = page->pasteLayerFromPasteboard(pasteboard);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->layerName(), "Layer 1 copy");
    EXPECT_EQ(pasted->numberOfGraphics(), 1u);
    EXPECT_EQ(page->selectedLayer(), pasted);
    pasteboard->releaseGlobally();

    ASSERT_TRUE(document->copySelectedPage());
    ZNRPage* pastedPage = document->pastePage();
    ASSERT_NE(pastedPage, nullptr);
    EXPECT_EQ(document->numberOfPages(), 2u);
    // The two graphics come from the two layers, so the page travelled with both. The next check
    // makes sure that what was pasted belongs to this document.
    EXPECT_EQ(pastedPage->allGraphics().size(), 2u);
    EXPECT_EQ(pastedPage->allGraphics()[0]->document(), document.get());
}

// Counts in a global because the method added below is a plain function, which has no fixture to
// keep a count in.
int alignCenterCalls = 0;
void countAlignCenter(ZNRGraphic*) { ++alignCenterCalls; }

TEST_F(PageFixture, TextCommandsGoToTheSelectedGraphicsThatAnswerThem) {
    Ref<ZNRGraphic> a = add({{0, 0}, {10, 10}});
    Ref<ZNRGraphic> b = add({{20, 0}, {10, 10}});
    // Adds the method to the rectangle class at run time. `add` makes rectangles, so both selected
    // graphics answer the command.
    Category<ZNRRectangle>().method("alignCenter", &countAlignCenter);
    page->setSelectedGraphics({a, b});
    // The page answers for its selection: it reports the selector as known and then passes the
    // call to each of the two graphics, hence the count of 2.
    ASSERT_TRUE(page->respondsToSelector("alignCenter"));
    page->performSelector("alignCenter");
    EXPECT_EQ(alignCenterCalls, 2);
    // Graphics that do not answer a command are passed over.
    EXPECT_NO_THROW(page->performSelector("toggleBaseWritingDirection"));
}

} // namespace
