// A graphic's ordered style list edited by index: each edit is one undo step
// that puts the list back exactly, and an index outside the list changes
// nothing.
#include "GraphicTestSupport.h"

#include "QuiveraEngine/graphics/ZNRRectangle.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "appkit/Color.h"
#include "foundation/runtime/Exception.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {
// Styles named by letter through their stroke width, so an order reads as "abc".
ns::Ref<ZNRGraphicStyle> letterStyle(char letter) {
    // Width 1 stands for a, 2 for b and 3 for c, so each letter makes a distinct style.
    return ZNRGraphicLineStyle::strokeStyleWithInkWidthDash(ns::Color::blackColor().get(), float(letter - 'a' + 1),
                                                            nullptr);
}

// Turns the widths back into letters: width 3 gives c. The cast is unchecked, so the list may hold
// only styles made by letterStyle.
std::string letters(const ZNRGraphic* graphic) {
    std::string out;
    for (const auto& style : graphic->styles())
        out += char('a' - 1 + int(static_cast<ZNRGraphicLineStyle*>(style.get())->width()));
    return out;
}

// A rectangle inside an UndoRoot, which gives it an undo manager, with the styles abc. The history
// is emptied last, so the edit under test is the only thing to undo.
struct StyleListGraphic {
    ns::Ref<UndoRoot> root = ns::make<UndoRoot>();
    ns::Ref<ZNRRectangle> graphic = ns::make<ZNRRectangle>();
    StyleListGraphic() {
        root->step([&] { root->addGraphic(graphic.get()); });
        root->step([&] { graphic->setStyles({letterStyle('a'), letterStyle('b'), letterStyle('c')}); });
        root->undoManager()->removeAllActions();
    }
};
} // namespace

TEST(ZNRGraphicStyleList, EachEditIsOneUndoStep) {
    // A move takes the style out first, and the target index counts in the shortened list: moving
    // 0 to 2 leaves bc, then puts a at 2, giving bca. Moving 0 to 1 gives bac.
    const struct {
        const char* name;
        std::function<void(ZNRGraphic*)> edit;
        const char* expected;
    } cases[] = {
        {"insert at 0", [](ZNRGraphic* g) { g->insertStyleAtIndex(letterStyle('d').get(), 0); }, "dabc"},
        {"insert at the count appends", [](ZNRGraphic* g) { g->insertStyleAtIndex(letterStyle('d').get(), 3); },
         "abcd"},
        {"remove the middle", [](ZNRGraphic* g) { g->removeStyleAtIndex(1); }, "ac"},
        {"replace the first", [](ZNRGraphic* g) { g->replaceStyleAtIndexWithStyle(0, letterStyle('e').get()); },
         "ebc"},
        {"move the bottom to the top", [](ZNRGraphic* g) { g->moveStyleAtIndexToIndex(0, 2); }, "bca"},
        {"move the top to the bottom", [](ZNRGraphic* g) { g->moveStyleAtIndexToIndex(2, 0); }, "cab"},
        {"move one up", [](ZNRGraphic* g) { g->moveStyleAtIndexToIndex(0, 1); }, "bac"},
        {"add", [](ZNRGraphic* g) { g->addStyle(letterStyle('d').get()); }, "abcd"},
        {"replace the last", [](ZNRGraphic* g) { g->replaceLastStyleWithStyle(letterStyle('d').get()); }, "abd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so each edit starts from abc and an empty history.
        StyleListGraphic fixture;
        ns::UndoManager* undo = fixture.root->undoManager();
        fixture.root->step([&] { c.edit(fixture.graphic.get()); });
        EXPECT_EQ(letters(fixture.graphic.get()), c.expected);
        EXPECT_EQ(fixture.graphic->numberOfStyles(), std::string(c.expected).size());
        undo->undo();
        EXPECT_EQ(letters(fixture.graphic.get()), "abc");
        // False after a single undo proves that the edit made exactly one step.
        EXPECT_FALSE(undo->canUndo());
        undo->redo();
        EXPECT_EQ(letters(fixture.graphic.get()), c.expected);
    }
}

TEST(ZNRGraphicStyleList, IndicesOutsideTheListRaiseAndChangeNothing) {
    StyleListGraphic fixture;
    ZNRGraphic* g = fixture.graphic.get();
    // With three styles the valid indices are 0 to 2. Only inserting also accepts 3, the count, so
    // its first bad index is 4. A move checks both of its indices.
    const std::function<void()> edits[] = {
        [&] { g->styleAtIndex(3); },
        [&] { g->insertStyleAtIndex(letterStyle('d').get(), 4); },
        [&] { g->removeStyleAtIndex(3); },
        [&] { g->replaceStyleAtIndexWithStyle(3, letterStyle('d').get()); },
        [&] { g->moveStyleAtIndexToIndex(0, 3); },
        [&] { g->moveStyleAtIndexToIndex(3, 0); },
    };
    for (const auto& edit : edits) {
        try {
            edit();
            // Reached only if the edit did not raise. The failure is not fatal, so the remaining
            // edits still run.
            ADD_FAILURE() << "no exception";
        } catch (const ns::Exception& e) {
            EXPECT_EQ(e.name(), ns::NSRangeException);
        }
        EXPECT_EQ(letters(g), "abc");
    }
    EXPECT_FALSE(fixture.root->undoManager()->canUndo());
    // The last valid index still works, and the comparison is by value, since letterStyle makes a
    // new object here.
    EXPECT_EQ(g->styleAtIndex(2)->isEqual(letterStyle('c').get()), true);
}
