// The keyboard matrix joins the key-view loop, moves its ring over enabled
// cells only and chooses the ringed cell with Space or Return; a plain
// matrix stays out of the loop.
#include "QVKApplication/controls/KLTKeyboardMatrix.h"

#include "appkit/ButtonCell.h"
#include "appkit/Event.h"
#include "appkit/Window.h"
#include "support/ActionRecorder.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

TEST(KLTKeyboardMatrix, TheArrowsMoveOverEnabledCellsAndSpaceOrReturnChoose) {
    AppHarness harness;
    ns::Ref<ns::Window> window = harness.showWindow(ns::MakeRect(0, 0, 300, 200));
    ns::Ref<ActionRecorder> target = ActionRecorder::answering({"act:"});
    auto build = [&](auto grid) {
        grid->setPrototype(ns::ButtonCell::textCell("").get());
        grid->setCellSize({34, 34});
        grid->renewRows(3, 3);
        for (long i = 0; i < 9; ++i) grid->cellAtRow(i / 3, i % 3)->setTag(i);
        grid->cellAtRow(1, 1)->setEnabled(false);
        grid->cellAtRow(0, 2)->setEnabled(false);
        grid->selectCellAtRow(1, 0);
        grid->setTarget(target.get());
        grid->setAction(ns::SEL("act:"));
        window->contentView()->addSubview(grid.get());
        return grid;
    };
    build(ns::make<ns::Matrix>(ns::MakeRect(150, 10, 110, 110)));
    window->selectNextKeyView(nullptr);
    EXPECT_FALSE(ns::dynamicCast<ns::Matrix>(window->firstResponder())) << "a plain matrix takes no keyboard";

    ns::Ref<KLTKeyboardMatrix> grid = build(ns::make<KLTKeyboardMatrix>(ns::MakeRect(10, 10, 110, 110)));
    window->selectNextKeyView(nullptr);
    ASSERT_EQ(window->firstResponder(), grid.get());
    EXPECT_EQ(grid->keyCell(), grid->cellAtRow(1, 0)) << "the ring starts on the selected cell";
    auto press = [&](char32_t key) { grid->keyDown(ns::Event::keyEvent(key, 0, window.get()).get()); };
    struct Step {
        char32_t key;
        long expectedTag;
    } steps[] = {
        {ns::RightArrowFunctionKey, 5}, // over the dimmed centre
        {ns::RightArrowFunctionKey, 5}, // the edge holds
        {ns::UpArrowFunctionKey, 5},    // the dimmed corner above is no stop
        {ns::DownArrowFunctionKey, 8},
        {ns::LeftArrowFunctionKey, 7},
    };
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(grid->keyCell()->tag(), step.expectedTag);
    }
    EXPECT_EQ(target->count("act:"), 0u) << "moving the ring chooses nothing";
    EXPECT_EQ(grid->selectedCell()->tag(), 3);
    press(U' ');
    EXPECT_EQ(grid->selectedCell()->tag(), 7);
    EXPECT_EQ(target->count("act:"), 1u);
    press(ns::UpArrowFunctionKey);
    press(ns::CarriageReturnCharacter);
    EXPECT_EQ(grid->selectedCell()->tag(), 1);
    EXPECT_EQ(target->count("act:"), 2u);

    // With every cell dimmed it leaves the loop.
    for (long i = 0; i < 9; ++i) grid->cellAtRow(i / 3, i % 3)->setEnabled(false);
    EXPECT_FALSE(grid->acceptsFirstResponder());
}
