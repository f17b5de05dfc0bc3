// Drags over page editors: which of the drop handlers takes a drag and in
// what order they hear of it, an exclusive claim, the pages that refuse
// drags, the drop's misuse guard, and what a drag that rests selects.
#include "DropHandlerFixture.h"

#include "QuiveraUI/documents/page-editor/ZNRDocument+DragHandling.h"

#include "QuiveraEngine/graphics/ZNRGraphicGroup.h"

#include "appkit/Panel.h"
#include "foundation/runtime/Exception.h"

using namespace ns;

namespace {

using Log = std::vector<std::string>;

// The plain offer used by most handlers here: a copy wherever the pointer is, with no exclusive
// claim, which is the second field.
HandlerAnswer copy(Point) {
    return {DragOperationCopy, false};
}

// Follows one drag from entry to drop and checks the exact calls. X is asked first but offers
// nothing; of A and B, which share a priority, the one that comes first takes the drag and the
// other is not asked at all.
TEST_F(DropHandlerFixture, TheFirstHandlerInPriorityOrderTakesTheDragAndAloneSeesTheDrop) {
    answers["A"] = copy;
    answers["B"] = copy;
    // The test does not fix whether A or B comes first; it finds out and builds the expected log
    // from the answer.
    const std::string first = firstOfEqualPriority();
    ASSERT_FALSE(first.empty());
    Log entered, updated;
    openStep();
    DragOperation done = drag([&](DragSession* session) {
        moveTo(session, 1, {100, 100});
        // Taking the log also empties it, so each list holds only the calls since the one before.
        // The lists are compared after the drag is over.
        entered = takeLog();
        moveTo(session, 1, {120, 100});
        updated = takeLog();
        session->drop();
    });
    EXPECT_EQ(entered, (Log{"X entered", first + " entered", first + " activate"}));
    EXPECT_EQ(updated, (Log{"X updated", first + " updated"}));
    // X heard of every move but hears nothing of the drop, which belongs to the active handler
    // alone.
    EXPECT_EQ(takeLog(), (Log{first + " prepare", first + " perform", first + " conclude", first + " deactivate"}));
    EXPECT_EQ(done, DragOperationCopy);
    // The accepted drop made its page the selected one.
    EXPECT_EQ(document->selectedPage(), page(1));
    EXPECT_EQ(closeStep(), "select page");
    // The handler must be let go once the drop is concluded, or the next drag would start with an
    // old one.
    EXPECT_EQ(ZNRDocumentCurrentDragHandler(document.get()), nullptr);
}

TEST_F(DropHandlerFixture, AnExclusiveClaimIsAskedAloneUntilItLetsGo) {
    int asked = 0;
    // X claims on entry and on two updates without offering anything, then lets go.
    answers["X"] = [&](Point) { return HandlerAnswer{DragOperationNone, asked++ < 3}; };
    answers["A"] = copy;
    answers["B"] = copy;
    const std::string first = firstOfEqualPriority();
    Log entered, claimed, released;
    drag([&](DragSession* session) {
        moveTo(session, 0, {100, 100});
        entered = takeLog();
        // X is the current handler although it offers no operation; the claim alone makes it so.
        EXPECT_EQ(ZNRDocumentCurrentDragHandler(document.get()), handler("X"));
        EXPECT_TRUE(ZNRDocumentCurrentDragHandlerExclusive(document.get()));
        moveTo(session, 0, {110, 100});
        moveTo(session, 0, {120, 100});
        claimed = takeLog();
        moveTo(session, 0, {130, 100});
        released = takeLog();
        session->cancel();
    });
    EXPECT_EQ(entered, (Log{"X entered", "X activate"}));
    EXPECT_EQ(claimed, (Log{"X updated", "X updated"}));
    // Let go, X is asked again with the others, and the first that offers takes over.
    EXPECT_EQ(released, (Log{"X updated", "X updated", first + " updated", "X deactivate", first + " activate"}));
    // A cancelled drag exits the active handler before deactivating it, and X, already let go,
    // hears nothing more.
    EXPECT_EQ(takeLog(), (Log{first + " exited", first + " deactivate"}));
}

// Each case refuses drags before the drag begins and allows them again while the pointer is still
// over the page. The same drag must then go through without leaving and entering again.
TEST_F(DropHandlerFixture, APageThatRefusesDragsAsksNoHandlerUntilItTakesThemAgain) {
    answers["A"] = copy;
    answers["B"] = copy;
    const std::string first = firstOfEqualPriority();
    Ref<Panel> modal = Panel::withContentRect({{3000, 3000}, {100, 100}}, TitledWindowMask);
    Ref<Panel> sheet = Panel::withContentRect({{3000, 3000}, {100, 100}}, TitledWindowMask);
    // Shared by the two functions of the modal case: refuse sets it and allow needs it to end the
    // session.
    ModalSession* session = nullptr;
    struct Case {
        const char* name;
        std::function<void()> refuse, allow;
    } cases[] = {
        {"locked layer", [&] { page(1)->selectedLayer()->setLocked(true); },
         [&] { page(1)->selectedLayer()->setLocked(false); }},
        {"modal window", [&] { session = harness.app()->beginModalSessionForWindow(modal.get()); },
         [&] { harness.app()->endModalSession(session); }},
        {"sheet", [&] { harness.app()->beginSheet(sheet.get(), window.get(), nullptr, SEL(), nullptr); },
         [&] { harness.app()->endSheet(sheet.get()); }},
    };
    for (const Case& c : cases) {
        c.refuse();
        Log refused;
        // Inside this lambda the parameter hides the fixture's drag; the name session is already
        // taken by the modal session.
        DragOperation done = drag([&](DragSession* drag) {
            moveTo(drag, 1, {100, 100});
            moveTo(drag, 1, {110, 100});
            refused = takeLog();
            // This also undoes the refusal for the next case, which would otherwise start with two
            // in force.
            c.allow();
            moveTo(drag, 1, {120, 100});
            drag->drop();
        });
        EXPECT_EQ(refused, Log{}) << c.name;
        // The next update asks the handlers, and the drop goes through.
        EXPECT_EQ(takeLog(), (Log{"X updated", first + " updated", first + " activate", first + " prepare",
                                  first + " perform", first + " conclude", first + " deactivate"}))
            << c.name;
        EXPECT_EQ(done, DragOperationCopy) << c.name;
    }
}

TEST_F(DropHandlerFixture, ARefusedDropClearsTheHandlerAndADropWithoutOneIsAMisuse) {
    answers["A"] = copy;
    answers["B"] = copy;
    const std::string first = firstOfEqualPriority();
    // The handler still offers a copy while the drag moves and says no only when asked to prepare.
    refusing.insert(first);
    DragOperation done = drag([&](DragSession* session) {
        moveTo(session, 1, {100, 100});
        session->drop();
    });
    EXPECT_EQ(done, DragOperationNone);
    // The page is selected only by an accepted drop, so the first page stays selected.
    EXPECT_EQ(document->selectedPage(), page(0));
    // After the refusal neither perform nor conclude follows, and the drop is not passed on to the
    // other handler.
    EXPECT_EQ(takeLog(), (Log{"X entered", first + " entered", first + " activate", first + " prepare",
                              first + " deactivate"}));
    EXPECT_EQ(ZNRDocumentCurrentDragHandler(document.get()), nullptr);

    // The refused drop has left no current handler, which is just the state these two calls must
    // reject. Both functions have the same type, so one list can hold the two pairs.
    for (auto [operation, reason] :
         {std::pair{&ZNRDocumentPrepareForDragOperation, "prepareForDragOperation:pageView: with no dragHandler"},
          {&ZNRDocumentPerformDragOperation, "performDragOperation:pageView: with no dragHandler"}}) {
        try {
            operation(document.get(), nullptr, view(0));
            // Reached only when the call returns without raising.
            ADD_FAILURE() << reason;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInternalInconsistencyException);
            EXPECT_EQ(e.reason(), reason);
        }
    }
}

TEST_F(DropHandlerFixture, HandlersThatAskNotToBeDisturbedAreSkippedWhileAGraphicIsEdited) {
    answers["A"] = copy;
    answers["B"] = copy;
    // X and the first of the equal pair are ruled out, so only the last in order is left to take
    // the drag.
    invalidWhileEditing = {"X", firstOfEqualPriority()};
    const std::string second = firstOfEqualPriority() == "A" ? "B" : "A";
    Ref<ZNRGraphic> graphic = add(0, {{100, 100}, {50, 50}});
    // The editing must be under way before the drag enters, since that is when the handlers are
    // first asked.
    document->setEditingGraphic(graphic.get());
    drag([&](DragSession* session) {
        moveTo(session, 0, {300, 300});
        session->cancel();
    });
    EXPECT_EQ(takeLog(), (Log{second + " entered", second + " activate", second + " exited", second + " deactivate"}));
}

TEST_F(DropHandlerFixture, ADragRestingOnAnUnselectedPageSelectsItOnceAfterMoreThanASecond) {
    ASSERT_EQ(document->selectedPage(), page(0));
    std::vector<ZNRPage*> selected;
    openStep();
    drag([&](DragSession* session) {
        // Entering starts the wait. When the first sample is taken the drag has been over the page
        // for 1.5 seconds, but only 0.75 since its last move, so the first page is still selected.
        moveTo(session, 1, {100, 100});
        harness.restDuringDrag(session, 0.75);
        moveTo(session, 1, {100.5f, 100}); // a fraction of a point starts the second again
        harness.restDuringDrag(session, 0.75);
        selected.push_back(document->selectedPage());
        // The pauses are sums of quarters and eighths, which floating point holds exactly: 0.75
        // and 0.25 make 1 with no rounding. At 1 the page is not selected yet; at 1.125 it is.
        harness.restDuringDrag(session, 0.25); // exactly one second
        selected.push_back(document->selectedPage());
        harness.restDuringDrag(session, 0.125);
        selected.push_back(document->selectedPage());
        // Goes back to the first page by hand. Two more seconds of rest must not select the other
        // page again, so one rest acts only once.
        document->setSelectedPage(page(0));
        harness.restDuringDrag(session, 2);
        selected.push_back(document->selectedPage());
        session->cancel();
    });
    EXPECT_EQ(selected, (std::vector<ZNRPage*>{page(0), page(0), page(1), page(0)}));
    EXPECT_EQ(closeStep(), "select page");
}

// Rests the pointer on a plain rectangle and then on a group. Only the group is selected and
// becomes the key graphic; the rectangle stays unselected however long the drag rests.
TEST_F(DropHandlerFixture, ADragRestingASecondOnAGraphicSelectsItWhenItCanBeTheKeyGraphic) {
    answers["A"] = copy;
    answers["B"] = copy;
    const std::string first = firstOfEqualPriority();
    Ref<ZNRGraphic> rectangle = add(0, {{100, 100}, {60, 60}});
    Ref<ZNRGraphic> inner = make<ZNRRectangle>();
    // Kept apart from the rectangle at 100, so that only one graphic lies under each point.
    inner->setBounds({{300, 300}, {60, 60}});
    Ref<ZNRGraphicGroup> group = ZNRGraphicGroup::groupWithGraphics({inner});
    page(0)->addGraphic(group.get());
    struct Case {
        ZNRGraphic* graphic;
        bool selects;
    } cases[] = {{rectangle.get(), false}, {group.get(), true}};
    for (const Case& c : cases) {
        // 30 points in from the corner is about the middle of a graphic 60 points wide.
        Point point{c.graphic->frame().origin.x + 30, c.graphic->frame().origin.y + 30};
        // While it offers, the first handler lights what lies under the pointer.
        answers[first] = [&](Point location) {
            handler(first)->updateHighlightWithGraphic(view(0)->graphicAtLocation(location), view(0));
            return HandlerAnswer{DragOperationCopy, false};
        };
        // The group must not count as selected because of an earlier turn.
        view(0)->deselectAllGraphics();
        std::vector<bool> selectedAfter;
        drag([&](DragSession* session) {
            moveTo(session, 0, point);
            harness.restDuringDrag(session, 0.5); // the rest starts being timed here
            harness.restDuringDrag(session, 0.75);
            selectedAfter.push_back(view(0)->selectedGraphic() == c.graphic);
            harness.restDuringDrag(session, 0.25); // one second
            // Three quarters of a second are not enough, but here exactly one second is, unlike
            // the rest that selects a page, which needs more.
            selectedAfter.push_back(view(0)->selectedGraphic() == c.graphic);
            if (c.selects) {
                EXPECT_EQ(view(0)->keyGraphic(), c.graphic);
                // Selecting the graphic takes its highlight away while the drag still rests on it.
                EXPECT_FALSE(c.graphic->isHighlighted());
            }
            harness.restDuringDrag(session, 5);
            selectedAfter.push_back(view(0)->selectedGraphic() == c.graphic);
            session->cancel();
        });
        EXPECT_EQ(selectedAfter, (std::vector<bool>{false, c.selects, c.selects}));
        // For the rectangle the highlight lasts until the drag is cancelled, and it too must be
        // gone by now.
        EXPECT_FALSE(c.graphic->isHighlighted());
    }
}

} // namespace
