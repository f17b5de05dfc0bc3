// A tool's tracking loop driven through the window, the page editor view and
// the tool box: what the loop hands the tool, which events it loses, how it
// replays modifier changes, coalesces drags and autoscrolls, and that it is
// over whichever way the tool leaves it.
#include "PageEditorFixture.h"
#include "ScriptedTool.h"

#include "QuiveraUI/Support/QVToolEventMasks.h"

#include "QVKApplication/windows/KLTTipWindow.h"

#include "appkit/Application.h"
#include "appkit/ScrollView.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

using namespace ns;

namespace {

// Events are posted to the queue first and nothing is dispatched until the harness runs. The
// mouse-down then starts the scripted tool's loop, which takes the rest from the queue itself, and
// the tests read what arrived from the tool's recorded passes.
struct TrackingLoopFixture : PageEditorFixture {
    Ref<ScriptedTool> scripted;

    TrackingLoopFixture() {
        QVToolBox* box = QVToolBox::toolBox();
        // Null when no ScriptedTool is registered under the name yet; only then is one made and
        // registered. An existing one is used again.
        scripted = Ref<ScriptedTool>(dynamicCast<ScriptedTool>(box->toolNamed("Scripted")));
        if (!scripted) {
            scripted = make<ScriptedTool>();
            box->registerTool("Scripted", scripted.get());
        }
        box->selectToolNamed("Scripted");
    }

    // Posts a mouse event at a point of the first page.
    void post(EventType type, Point pagePoint, unsigned flags = 0) {
        harness.postMouse(type, window.get(), windowPoint(0, pagePoint), flags);
    }
    // The event has an empty location, which does no harm: the loop answers a modifier change with
    // the last mouse event, so the place comes from there.
    void postFlags(unsigned flags) {
        harness.app()->postEvent(Event::mouseEvent(EventType::FlagsChanged, {}, flags, window.get()).get(),
                                 false);
    }
    // Reduces the passes to their types, so a whole run can be compared as one sequence; locations
    // and flags are checked separately by index.
    std::vector<EventType> passTypes() const {
        std::vector<EventType> types;
        for (const auto& pass : scripted->passes)
            types.push_back(pass.type);
        return types;
    }
};

constexpr EventType Down = EventType::LeftMouseDown;
constexpr EventType Drag = EventType::LeftMouseDragged;
constexpr EventType Up = EventType::LeftMouseUp;

TEST_F(TrackingLoopFixture, TheLoopSeesTheMouseDownFirstAndEndsAtTheMouseUp) {
    post(Down, {10, 10});
    post(Drag, {20, 30});
    post(Drag, {40, 50});
    post(Up, {40, 50});
    // One run covers the whole gesture: the mouse-down is dispatched, and the tool doesn't return
    // until its loop has reached the mouse-up.
    harness.runUntilIdle();

    EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Drag, Up}));
    // Stops the test if a pass is missing, since the lines below index into the list.
    ASSERT_EQ(scripted->passes.size(), 4u);
    EXPECT_NEAR(scripted->passes[2].location.x, 40, 0.01);
    EXPECT_NEAR(scripted->passes[2].location.y, 50, 0.01);
    EXPECT_FALSE(scripted->isHandlingEventLoop());
    EXPECT_TRUE(tool->calls.empty()) << "the view never sees the drags or the mouse-up";
    EXPECT_EQ(KLTTipWindow::sharedTipWindow()->tipString(), "") << "the tip is gone";
}

TEST_F(TrackingLoopFixture, EventsOutsideTheMaskAreTakenAndLost) {
    post(Down, {10, 10});
    harness.postKey(window.get(), U'a');
    post(EventType::RightMouseDown, {15, 15});
    postFlags(ShiftKeyMask);
    post(Drag, {20, 20});
    post(Up, {20, 20});
    harness.runUntilIdle();

    EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Up}));
    // Pass 1 is the drag posted after the Shift change. It was posted without flags and keeps them
    // so: the lost change isn't folded into the next event.
    EXPECT_EQ(scripted->passes[1].modifierFlags, 0u) << "a modifier change outside the mask is lost too";
    // Events the loop has no use for are removed, not left waiting for the window to dispatch them
    // after the mouse-up.
    EXPECT_TRUE(harness.app()->eventQueue().isEmpty());
    EXPECT_TRUE(tool->calls.empty()) << "the key and the right press reached nobody";
}

TEST_F(TrackingLoopFixture, ModifierChangesReplayTheLastMouseEventWithTheNewFlags) {
    // The mouse-up isn't named in this mask and still arrives as the last pass.
    scripted->mask = LeftMouseDraggedMask | FlagsChangedMask;
    std::vector<Point> constrained;
    // Runs for the mouse-down and the three drags but not for the mouse-up, hence four points for
    // five passes. Their indexes match those of the passes.
    scripted->duringPass = [&](ScriptedTool* t, std::size_t) {
        constrained.push_back(
            t->constrainPointRelativeToPoint(t->currentEventInfo()->locationInPageView(), {10, 10}));
    };
    post(Down, {10, 10});
    post(Drag, {40, 14});
    postFlags(ShiftKeyMask);
    postFlags(0);
    post(Up, {40, 14});
    harness.runUntilIdle();

    EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Drag, Drag, Up}));
    EXPECT_EQ(scripted->passes[2].modifierFlags, ShiftKeyMask);
    EXPECT_EQ(scripted->passes[3].modifierFlags, 0u);
    EXPECT_NEAR(scripted->passes[2].location.x, 40, 0.01) << "the same drag again, not a new one";
    ASSERT_EQ(constrained.size(), 4u);
    EXPECT_NEAR(constrained[1].y, 14, 0.01) << "without Shift the point stays";
    EXPECT_NEAR(constrained[2].y, 10, 0.01) << "Shift snaps at once, without a movement";
    EXPECT_NEAR(constrained[3].y, 14, 0.01) << "and lets go when released";
}

TEST_F(TrackingLoopFixture, CoalescingHandsOverOneRecordForAQueuedBurstOfDrags) {
    for (bool coalesce : {false, true}) {
        SCOPED_TRACE(coalesce ? "coalescing" : "not coalescing");
        // Both rounds use the same tool, so the passes of the first have to go before the second
        // is compared.
        scripted->passes.clear();
        scripted->coalesce = coalesce;
        // Reset in each round, so that the answer of the first can't satisfy the check in the
        // second.
        EventType previousType{};
        scripted->duringPass = [&](ScriptedTool* t, std::size_t pass) {
            // Pass 1 is the first drag, or the one that stands for the burst when coalescing.
            if (pass == 1) previousType = EventType(t->previousEventInfo()->type());
        };
        post(Down, {10, 10});
        // Queues drags at x 20, 30, 40, 50 and 60 before the loop gets to run, so they are all
        // waiting together. Coalescing leaves one pass at x 60; without it there are five.
        for (int i = 1; i <= 5; ++i)
            post(Drag, {10.0f + i * 10, 10});
        post(Up, {60, 10});
        harness.runUntilIdle();

        if (coalesce) {
            EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Up}));
            EXPECT_NEAR(scripted->passes[1].location.x, 60, 0.01) << "the last drag of the burst";
        } else {
            EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Drag, Drag, Drag, Drag, Up}));
        }
        // With coalescing this must not be the drag at x 50, which was merged away and never
        // handed over.
        EXPECT_EQ(previousType, Down) << "the previous record is the one before the burst";
    }
}

TEST_F(TrackingLoopFixture, ASecondBeginWhileTheLoopRunsRaisesAndLeavesTheLoopAlone) {
    std::string reason;
    QVEventLoopInfo* before = nullptr;
    bool sameRecord = false;
    // The second begin is tried in the first pass only. Its exception is caught inside the
    // callback; if it got out, it would end the very loop whose survival is being checked.
    scripted->duringPass = [&](ScriptedTool* t, std::size_t pass) {
        if (pass != 0) return;
        before = t->currentEventInfo();
        try {
            t->beginEventLoop(harness.app()->currentEvent(), LeftMouseDraggedMask, view(0));
        } catch (const Exception& e) {
            reason = e.reason();
        }
        // The same record and a running loop show that the refused call changed nothing; the
        // mouse-up arriving afterwards shows that the loop still works.
        sameRecord = t->currentEventInfo() == before && t->isHandlingEventLoop();
    };
    post(Down, {10, 10});
    post(Up, {10, 10});
    harness.runUntilIdle();

    EXPECT_EQ(reason, "Attempt to nest beginEventLoop:eventMask:inPageView:");
    EXPECT_TRUE(sameRecord);
    EXPECT_EQ(passTypes(), (std::vector{Down, Up}));
}

TEST_F(TrackingLoopFixture, OperationsOfTheLoopOutsideOneRaise) {
    struct Case {
        // The message name as it appears in the exception's reason, which can differ from the C++
        // member: getNextLoopEvent reports getNextLoopEventBeforeDate:.
        const char* operation;
        void (*call)(QVTool*);
    };
    const Case cases[] = {
        {"pageView", [](QVTool* t) { t->pageView(); }},
        {"window", [](QVTool* t) { t->window(); }},
        {"setEventLoopGraphic:controlPoint:", [](QVTool* t) { t->setEventLoopGraphic(nullptr); }},
        {"setEventLoopLimitingGraphic:", [](QVTool* t) { t->setEventLoopLimitingGraphic(nullptr); }},
        {"getNextLoopEventBeforeDate:", [](QVTool* t) { t->getNextLoopEvent(); }},
        {"endEventLoop", [](QVTool* t) { t->endEventLoop(); }},
    };
    for (const Case& c : cases) {
        try {
            // No loop was begun for this tool in the test, so the call has to raise; reaching the
            // next line counts as a failure.
            c.call(scripted.get());
            ADD_FAILURE() << c.operation << " outside a loop raises";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), NSInvalidArgumentException);
            EXPECT_EQ(e.reason(), std::string("Attempt to ") + c.operation +
                                      " without an initial beginEventLoop:eventMask:inPageView:");
        }
    }
}

TEST_F(TrackingLoopFixture, AToolThatThrowsMidDragWorksAtTheNextPress) {
    // Declared before the first press and kept to the end, so it covers the second gesture as
    // well.
    LogCapture log;
    // Pass 0 is the mouse-down, so the tool throws at the first drag. The second drag and the
    // mouse-up are then still queued, and the run has to get through them without a loop.
    scripted->failAtPass = 1;
    post(Down, {10, 10});
    post(Drag, {20, 20});
    post(Drag, {30, 30});
    post(Up, {30, 30});
    harness.runUntilIdle();
    EXPECT_TRUE(
        log.contains("NSInvalidArgumentException - the drag failed while dispatching mouseDown:inPageView: "
                     "to ScriptedTool"));
    EXPECT_FALSE(scripted->isHandlingEventLoop()) << "the loop ended with the exception";

    // No pass has this index, so the tool doesn't throw in the second gesture.
    scripted->failAtPass = -1;
    scripted->passes.clear();
    post(Down, {10, 10});
    post(Drag, {20, 20});
    post(Up, {20, 20});
    harness.runUntilIdle();
    EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Up}));
    // A loop left open by the exception would make the second press raise the nesting error.
    EXPECT_FALSE(log.contains("Attempt to nest"));
}

// The document view at full size in a scroll view showing part of the first page.
struct AutoscrollFixture : TrackingLoopFixture {
    Ref<ScrollView> scrollView = make<ScrollView>(Rect{{0, 0}, {400, 400}});

    // Moves the document view from its old place into the 400 by 400 scroll view. The run at the
    // end lets pending work finish before a test reads visible rectangles.
    AutoscrollFixture() {
        documentView->removeFromSuperview();
        documentView->setViewScale(1);
        scrollView->setDocumentView(documentView.get());
        window->contentView()->addSubview(scrollView.get());
        harness.runUntilIdle();
        scripted->autoscroll = true;
    }
    // A point of the first page 30 points beyond the visible part, where the page goes on.
    Point beyondVisiblePart() const {
        Rect visible = view(0)->visibleRect();
        Rect page = view(0)->bounds();
        // Goes 30 points past the far edge if more than a point of the page is hidden there,
        // otherwise 30 before the near edge. The result follows the current scroll position, so a
        // later call can give another point.
        float y = MaxY(page) > MaxY(visible) + 1 ? MaxY(visible) + 30 : MinY(visible) - 30;
        return {MidX(visible), y};
    }
};

TEST_F(AutoscrollFixture, HoldingStillBeyondTheVisiblePartScrollsAfterADelayUntilThePageEdgeShows) {
    Rect startVisible = view(0)->visibleRect();
    ASSERT_LT(startVisible.size.height, view(0)->bounds().size.height) << "part of the page is hidden";
    post(Down, {MidX(startVisible), MidY(startVisible)});
    post(Drag, beyondVisiblePart());
    // The pointer rests: only periodic events come until the page's edge shows,
    // then the loop waits for the user, who lets go.
    harness.thenUser([&](Window*) { post(Up, beyondVisiblePart()); });
    harness.runUntilIdle();

    const auto& passes = scripted->passes;
    // Mouse-down, drag, at least two periodic passes and the mouse-up. With fewer, the check of
    // the 0.05 s interval would have nothing to compare.
    ASSERT_GE(passes.size(), 5u);
    TimeInterval dragTime = passes[1].time;
    EXPECT_NEAR(passes[2].time - dragTime, 0.2, 1e-9) << "the first after 0.2 s";
    // The last pass is left out because it is the mouse-up, whose time depends on the user. For a
    // drag at time t, the passes before it come at t + 0.2, t + 0.25, t + 0.3 and so on.
    for (std::size_t i = 3; i + 1 < passes.size(); ++i)
        EXPECT_NEAR(passes[i].time - passes[i - 1].time, 0.05, 1e-9) << "then every 0.05 s";
    for (std::size_t i = 2; i + 1 < passes.size(); ++i)
        EXPECT_EQ(passes[i].type, Drag) << "the last drag again, with its location converted anew";
    // The pointer keeps its place in the window, so a changed place on the page can only come from
    // scrolling.
    EXPECT_NE(passes[2].location.y, passes[1].location.y) << "the view scrolled under the resting pointer";
    Rect endVisible = view(0)->visibleRect();
    // Either edge will do, since the direction depends on which side of the page was hidden at the
    // start.
    EXPECT_TRUE(MaxY(endVisible) >= MaxY(view(0)->bounds()) - 0.5 || MinY(endVisible) <= 0.5)
        << "it scrolled until the page's edge was visible";
    EXPECT_FALSE(harness.app()->eventQueue().periodicEventsRunning());
    // The user's answer was used up, so the loop really did come to wait once scrolling had
    // stopped.
    EXPECT_EQ(harness.answersLeft(), 0u);
}

TEST_F(AutoscrollFixture, WithTheWholeDocumentVisibleNothingScrolls) {
    documentView->setViewScale(0.2f);
    harness.runUntilIdle();
    // The case depends on nothing being hidden, so the test stops if the smaller scale doesn't
    // achieve that.
    ASSERT_EQ(documentView->visibleRect(), documentView->bounds());
    post(Down, {10, 10});
    // Lies outside the page, where a partly hidden document would start to scroll.
    post(Drag, {10, -40});
    harness.thenUser([&](Window*) { post(Up, {10, -40}); });
    harness.runUntilIdle();

    EXPECT_EQ(passTypes(), (std::vector{Down, Drag, Up})) << "no periodic event came";
    EXPECT_EQ(harness.answersLeft(), 0u);
}

TEST_F(AutoscrollFixture, AToolThatThrowsWhileAutoscrollingStopsThePeriodicEvents) {
    // Pass 0 is the mouse-down, 1 the drag and 2 the first periodic pass, so the tool throws at
    // the second one, while periodic events are running.
    scripted->failAtPass = 3;
    Rect visible = view(0)->visibleRect();
    post(Down, {MidX(visible), MidY(visible)});
    post(Drag, beyondVisiblePart());
    // No mouse-up is posted: the exception alone has to end the loop.
    harness.runUntilIdle();
    EXPECT_FALSE(scripted->isHandlingEventLoop());
    // Periodic events belong to the application's queue and not to the tool, so they need stopping
    // even when the tool leaves by an exception.
    EXPECT_FALSE(harness.app()->eventQueue().periodicEventsRunning());
}

} // namespace
