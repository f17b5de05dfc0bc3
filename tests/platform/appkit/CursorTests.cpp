/*
 * Walks the cursor state that the whole process shares through setting, pushing, popping and
 * hiding, with two callbacks standing in for the screen and logging what it would show. Each step
 * starts from the state the last one left, so the order matters.
 */
#include "appkit/Cursor.h"

#include <gtest/gtest.h>

TEST(Cursor, StackOfPushedCursorsAndTheDisplaySeam) {
    std::vector<std::string> shown;
    std::vector<bool> hidden;
    ns::Cursor::setDisplay({[&](ns::Cursor* c) { shown.push_back(c->standardName().empty() ? "custom" : c->standardName()); },
                            [&](bool h) { hidden.push_back(h); }});
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::arrowCursor());
    EXPECT_EQ(ns::Cursor::closedHandCursor(), ns::Cursor::closedHandCursor());  // shared
    ns::Cursor::openHandCursor()->push();
    ns::Cursor::closedHandCursor()->push();
    ns::Cursor::crosshairCursor()->set();  // replaces the current one, not the stack
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::crosshairCursor());
    // Takes closedHand off the stack and shows openHand beneath it; crosshair was set, never
    // pushed, so it simply goes.
    ns::Cursor::popCursor();
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::openHandCursor());
    ns::Cursor::IBeamCursor()->pop();  // not current: nothing happens
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::openHandCursor());
    ns::Cursor::openHandCursor()->pop();
    ns::Cursor::popCursor();  // an empty stack falls back on the arrow
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::arrowCursor());
    // The ignored pop of IBeam adds no entry, while the pop of the empty stack shows the arrow a
    // second time.
    EXPECT_EQ(shown, (std::vector<std::string>{"openHand", "closedHand", "crosshair", "openHand", "arrow", "arrow"}));

    auto image = ns::make<ns::Image>(ns::Size{16, 16});
    auto custom = ns::Cursor::cursorWithImage(image.get(), {3, 5});
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->hotSpot(), (ns::Point{3, 5}));
    EXPECT_EQ(custom->image(), image.get());
    custom->set();
    EXPECT_EQ(shown.back(), "custom");
    EXPECT_FALSE(ns::Cursor::cursorWithImage(nullptr, {}));

    ns::Cursor::hide();
    ns::Cursor::hide();
    ns::Cursor::unhide();
    EXPECT_TRUE(ns::Cursor::isHidden());
    ns::Cursor::unhide();
    ns::Cursor::unhide();  // unbalanced: ignored
    EXPECT_FALSE(ns::Cursor::isHidden());
    // Hides nest: the depth runs 1, 2, 1, 0, and the display hears just the first and last change.
    EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
    ns::Cursor::setDisplay({});
}
