// The page's own edits of its layer list and a group's member swap, each
// one undo step that Undo reverses exactly.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRConditionalGroup.h"
#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"
#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/pages/ZNRBackgroundLayer.h"
#include "QuiveraEngine/pages/ZNRPage.h"

#include "foundation/runloop/UndoManager.h"
#include "foundation/runtime/Exception.h"

#include <functional>
#include <gtest/gtest.h>

using namespace ns;

namespace {

// Every test starts with three user layers and an empty undo stack. The members are initialised in
// the order written, so document must stay first: the page and the undo manager are taken from it,
// and its reference keeps them alive.
struct LayerListFixture : ::testing::Test {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    UndoManager* undo = document->undoManager();

    LayerListFixture() {
        page->addNewLayer();
        page->addNewLayer();
        // Adding the layers is itself undoable. Left on the stack, those steps would make
        // canUndo() true before a test had changed anything.
        undo->removeAllActions();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& layer : page->layers()) out.push_back(layer->layerName());
        return out;
    }
    // Leaves out the permanent layers, such as the background, which names() includes.
    std::vector<std::string> userNames() const {
        std::vector<std::string> out;
        for (const auto& layer : page->userLayers()) out.push_back(layer->layerName());
        return out;
    }
    // Runs `change` as one step, then checks that Undo brings the layers back.
    void oneStepThatUndoes(const std::function<void()>& change) {
        const std::vector<std::string> before = names();
        undo->beginUndoGrouping();
        change();
        undo->endUndoGrouping();
        ASSERT_TRUE(undo->canUndo());
        undo->undo();
        EXPECT_EQ(names(), before);
        EXPECT_FALSE(undo->canUndo());
    }
    // The page's editing calls take positions among all layers, permanent ones included, so the
    // n-th user layer has to be translated first.
    std::size_t userIndex(std::size_t n) const { return page->indexOfLayer(page->userLayers()[n].get()); }
};

TEST_F(LayerListFixture, UserLayersMoveDuplicateAndGoAllAtOnceEachAsOneStep) {
    ASSERT_EQ(userNames(), (std::vector<std::string>{"Layer 1", "Layer 2", "Layer 3"}));
    EXPECT_EQ(page->topLayer()->layerName(), "Layer 3");

    // The layer is taken out and put in at the target place while the others shift: 1, 2, 3
    // becomes 3, 1, 2. The top layer is the last in the list, so it changes from Layer 3 to Layer
    // 2.
    oneStepThatUndoes([&] { page->moveLayerAtIndex(userIndex(2), userIndex(0)); });
    page->moveLayerAtIndex(userIndex(2), userIndex(0));
    EXPECT_EQ(userNames(), (std::vector<std::string>{"Layer 3", "Layer 1", "Layer 2"}));
    EXPECT_EQ(page->topLayer()->layerName(), "Layer 2");
    // Restores the order 1, 2, 3, on which the positions and names below depend.
    undo->undo();

    page->layerAtIndex(userIndex(1))->addGraphic(make<ZNRRectangle>().get());
    // Clears the step of adding the rectangle so that the helper starts from an empty stack.
    undo->removeAllActions();
    oneStepThatUndoes([&] { page->duplicateLayerAtIndex(userIndex(1)); });
    ZNRLayer* copy = page->duplicateLayerAtIndex(userIndex(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(userNames(), (std::vector<std::string>{"Layer 1", "Layer 2", "Layer 2 copy", "Layer 3"}));
    EXPECT_EQ(copy->numberOfGraphics(), 1u);
    // The copy must hold a rectangle of its own; a shared one would change in both layers.
    EXPECT_NE(copy->graphicAtIndex(0), page->layerWithName("Layer 2")->graphicAtIndex(0));
    // The name "Layer 2 copy" is already taken, so a second duplicate of the same layer gets a
    // number.
    EXPECT_EQ(page->duplicateLayerAtIndex(userIndex(1))->layerName(), "Layer 2 copy 2");
    undo->removeAllActions();

    oneStepThatUndoes([&] { page->removeAllUserLayers(); });
    page->removeAllUserLayers();
    // One empty user layer is left and selected, so the page still has a place for new graphics.
    EXPECT_EQ(userNames(), (std::vector<std::string>{"Layer 1"}));
    EXPECT_EQ(page->selectedLayer(), page->topLayer());
    EXPECT_EQ(page->topLayer()->numberOfGraphics(), 0u);
}

TEST_F(LayerListFixture, PermanentLayersStayWhereTheyAreAndAnswerWhatTheyAllow) {
    const std::size_t background = page->indexOfLayer(page->backgroundLayer());
    const std::vector<std::string> before = names();
    // The three moves try a user layer onto the background, the background into the user layers,
    // and a target one past the last index. Each must be refused before anything changes, as the
    // names and the empty undo stack confirm afterwards.
    for (auto [from, to] : {std::pair<std::size_t, std::size_t>{userIndex(0), background},
                            {background, userIndex(0)}, {userIndex(0), page->numberOfLayers()}}) {
        EXPECT_THROW(page->moveLayerAtIndex(from, to), Exception) << from << " " << to;
    }
    EXPECT_EQ(names(), before);
    EXPECT_FALSE(undo->canUndo());
    // Duplicating a permanent layer gives null, unlike moving one, which throws.
    EXPECT_EQ(page->duplicateLayerAtIndex(background), nullptr);

    ZNRLayer* user = page->topLayer();
    EXPECT_TRUE(user->canRemoveLayer());
    EXPECT_TRUE(user->canSetLayerName());
    EXPECT_TRUE(user->canDisableDisplay());
    ZNRLayer* backgroundLayer = page->backgroundLayer();
    EXPECT_FALSE(backgroundLayer->canRemoveLayer());
    EXPECT_FALSE(backgroundLayer->canSetLayerName());
    EXPECT_FALSE(backgroundLayer->canDisableDisplay());
    // The last user layer stays for new graphics.
    page->removeLayer(page->userLayers()[0].get());
    page->removeLayer(page->userLayers()[0].get());
    // This layer could be removed earlier in the test. The answer depends on how many user layers
    // are left, not on the layer alone.
    EXPECT_FALSE(page->topLayer()->canRemoveLayer());
}

TEST(ZNRGraphicGroupReplace, AMemberIsSwappedInPlaceAndUndoPutsItBack) {
    Ref<ZNRDocument> document = make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    std::vector<Ref<ZNRGraphic>> members;
    for (float x : {0.0f, 50.0f, 100.0f}) {
        Ref<ZNRGraphic> r = make<ZNRRectangle>();
        r->setBounds({{x, 0}, {20, 20}});
        page->addGraphic(r.get());
        members.push_back(r);
    }
    Ref<ZNRGraphic> group = page->groupGraphicsUsingClass(members, ZNRConditionalGroup::classObject());
    auto* conditional = dynamicCast<ZNRConditionalGroup>(group.get());
    ASSERT_NE(conditional, nullptr);
    // The middle member is the displayed one, so the swap below also tests that the group goes on
    // showing the same position.
    conditional->setDisplayedGraphicIndex(1);
    UndoManager* undo = document->undoManager();
    undo->setGroupsByEvent(false);
    // Creating the group and its members is dropped from the stack, leaving the swap as the only
    // step to undo.
    undo->removeAllActions();

    Ref<ZNRGraphic> stand = make<ZNRRectangle>();
    undo->beginUndoGrouping();
    conditional->replaceGraphicAtIndex(1, stand.get());
    undo->endUndoGrouping();
    EXPECT_EQ(conditional->graphicAtIndex(1), stand.get());
    // The swapped-out member loses its link to the group but stays alive through the members list,
    // so it can be compared after the undo.
    EXPECT_EQ(members[1]->containingGraphic(), nullptr);
    EXPECT_EQ(stand->containingGraphic(), conditional);
    EXPECT_EQ(conditional->displayedGraphicIndex(), 1u);
    // What is already in the group, or in a layer, cannot stand in.
    EXPECT_THROW(conditional->replaceGraphicAtIndex(0, members[2].get()), Exception);
    // The group has members 0 to 2, so index 3 is out of range even for a fresh rectangle.
    EXPECT_THROW(conditional->replaceGraphicAtIndex(3, make<ZNRRectangle>().get()), Exception);

    // This undo reaches the swap although two refused calls came after it, so a refused call must
    // register nothing.
    undo->undo();
    EXPECT_EQ(conditional->graphicAtIndex(1), members[1].get());
    EXPECT_EQ(members[1]->containingGraphic(), conditional);
    EXPECT_EQ(stand->containingGraphic(), nullptr);
}

} // namespace
