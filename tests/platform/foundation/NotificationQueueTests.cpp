/*
 * Checks when and in what order a NotificationQueue hands its notifications to a center. The
 * fixture connects a queue to its own center, where a listener for every name and sender writes
 * each delivery to the journal. Tests enqueue, then turn the run loop inherited from the base
 * fixture and compare the journal; apart from PostNow, nothing is delivered until the loop runs.
 */
#include "VirtualTime.h"

#include "foundation/runloop/DelayedPerform.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/runloop/NotificationQueue.h"
#include "foundation/text/String.h"
#include "foundation/runloop/Timer.h"

#include <gmock/gmock.h>

using ns::Notification;
using ns::NotificationQueue;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class NotificationQueueTest : public VirtualTimeTest {
protected:
    // The members are declared further down but are already initialised when this body runs, so
    // the center and the listener exist by then. Being registered first, the listener hears each
    // post before observers that a test adds.
    NotificationQueueTest() {
        center->addObserver(listener, "", nullptr, [this](Notification* n) {
            // A sender is added in parentheses, as in "Changed(A)"; without one the entry is the
            // bare name.
            journal.push_back(n->name() + (n->object() ? "(" + n->object()->description() + ")" : ""));
        });
    }
    ns::Ref<Notification> note(const char* name, ns::Object* object = nullptr) {
        return Notification::notificationWithName(name, object);
    }

    std::vector<std::string> journal;
    ns::Ref<ns::NotificationCenter> center = ns::make<ns::NotificationCenter>();
    // Takes the center in its initialiser, so it has to stay declared after it.
    ns::Ref<NotificationQueue> queue = ns::make<NotificationQueue>(center);
    ns::Ref<Recorder> listener = ns::make<Recorder>("listener", journal);
    ns::Ref<ns::Object> documentA = ns::String::with("A");
    ns::Ref<ns::Object> documentB = ns::String::with("B");
};

TEST_F(NotificationQueueTest, IdleNotificationsArePostedOnceEachInOrderWhenTheLoopNextWaits) {
    // A window becomes main, another becomes main, then all close: every change counts.
    queue->enqueueNotification(note("Selected", documentA), ns::PostWhenIdle, ns::NotificationNoCoalescing, {});
    queue->enqueueNotification(note("Selected", documentB), ns::PostWhenIdle, ns::NotificationNoCoalescing, {});
    queue->enqueueNotification(note("Selected"), ns::PostWhenIdle, ns::NotificationNoCoalescing, {});
    // A timer that is due at once still fires ahead of the idle posts, although it was scheduled
    // after they were queued.
    ns::Timer::scheduledTimer(0, false, [&](ns::Timer*) { journal.push_back("timer"); });
    EXPECT_THAT(journal, IsEmpty());
    loop->runFor(1);
    EXPECT_THAT(journal, ElementsAre("timer", "Selected(A)", "Selected(B)", "Selected"));
}

TEST_F(NotificationQueueTest, AsSoonAsPossibleComesAtTheEndOfTheTurnBeforeIdleAndNowAtOnce) {
    // Enqueued in the reverse of the expected order, so the posting styles alone can account for
    // the result.
    queue->enqueueNotification(note("Idle"), ns::PostWhenIdle);
    queue->enqueueNotification(note("Soon"), ns::PostASAP);
    queue->enqueueNotification(note("Now"), ns::PostNow);
    EXPECT_THAT(journal, ElementsAre("Now"));
    loop->runUntilIdle();
    EXPECT_THAT(journal, ElementsAre("Now", "Soon", "Idle"));
}

TEST_F(NotificationQueueTest, CoalescingDropsTheQueuedNotificationsThatMatchByNameSenderOrBoth) {
    // Three notifications are waiting when the fourth, Changed(A), arrives with the mask. Matching
    // on name drops both "Changed" and leaves Saved(A); matching on sender drops Changed(A) and
    // Saved(A) and leaves Changed(B); matching on both drops only the earlier Changed(A).
    struct Case {
        unsigned mask;
        std::vector<std::string> posted;
    } cases[] = {
        {ns::NotificationNoCoalescing, {"Changed(A)", "Changed(B)", "Saved(A)", "Changed(A)"}},
        {ns::NotificationCoalescingOnName, {"Saved(A)", "Changed(A)"}},
        {ns::NotificationCoalescingOnSender, {"Changed(B)", "Changed(A)"}},
        {ns::NotificationCoalescingOnName | ns::NotificationCoalescingOnSender,
         {"Changed(B)", "Saved(A)", "Changed(A)"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // Queued as ASAP while the last one is idle, so the cases also show that coalescing
        // reaches across posting styles.
        queue->enqueueNotification(note("Changed", documentA), ns::PostASAP, ns::NotificationNoCoalescing, {});
        queue->enqueueNotification(note("Changed", documentB), ns::PostWhenIdle, ns::NotificationNoCoalescing, {});
        queue->enqueueNotification(note("Saved", documentA), ns::PostWhenIdle, ns::NotificationNoCoalescing, {});
        queue->enqueueNotification(note("Changed", documentA), ns::PostWhenIdle, c.mask, {});
        // Empties the queue, so no case inherits notifications from the one before.
        loop->runUntilIdle();
        EXPECT_EQ(journal, c.posted) << "mask " << c.mask;
    }
}

TEST_F(NotificationQueueTest, NotificationsWaitForOneOfTheirModes) {
    queue->enqueueNotification(note("Default"), ns::PostWhenIdle);
    queue->enqueueNotification(note("Tracking"), ns::PostASAP, ns::NotificationNoCoalescing,
                               {ns::NSEventTrackingRunLoopMode});
    // Runs the loop in the tracking mode only. The notification queued without modes stays in the
    // queue, even though the loop has time to become idle.
    loop->runFor(0.5, ns::NSEventTrackingRunLoopMode);
    EXPECT_THAT(journal, ElementsAre("Tracking"));
    loop->runUntilIdle();
    EXPECT_THAT(journal, ElementsAre("Tracking", "Default"));
}

TEST_F(NotificationQueueTest, NotificationQueuedWhilePostingIsPostedTheNextTimeTheLoopIsIdle) {
    auto chain = ns::make<Recorder>("chain", journal);
    center->addObserver(chain, "First", nullptr,
                        [&](Notification*) { queue->enqueueNotification(note("Second"), ns::PostWhenIdle); });
    queue->enqueueNotification(note("First"), ns::PostWhenIdle);
    // "Second" is enqueued while the idle batch is being posted and must not join it; otherwise an
    // observer that keeps enqueueing could hold the loop in a single turn.
    loop->runOneTurn();
    EXPECT_THAT(journal, ElementsAre("First"));
    loop->runUntilIdle();
    EXPECT_THAT(journal, ElementsAre("First", "Second"));
}

TEST_F(NotificationQueueTest, AFailingObserverIsLoggedAndTheRestOfTheBatchIsPosted) {
    ns::LogCapture log;
    auto faulty = ns::make<Recorder>("faulty", journal);
    // The listener was registered earlier, so "First" is in the journal before this observer
    // fails. "Second" then shows that the failure did not end the batch.
    center->addObserver(faulty, "fail", "First", nullptr);
    queue->enqueueNotification(note("First"), ns::PostWhenIdle);
    queue->enqueueNotification(note("Second"), ns::PostWhenIdle);
    loop->runUntilIdle();
    EXPECT_THAT(journal, ElementsAre("First", "Second"));
    EXPECT_TRUE(log.contains("faulty fails on purpose"));
}

TEST_F(NotificationQueueTest, DefaultQueuePostsThroughTheDefaultCenter) {
    int seen = 0;
    auto observer = ns::make<Recorder>("o", journal);
    // The default center is shared by the whole process. The observer is declared after the
    // counter and so dies first, which ends the registration before the captured reference
    // dangles.
    ns::NotificationCenter::defaultCenter()->addObserver(observer, "Selected", nullptr, [&](Notification*) { ++seen; });
    NotificationQueue::defaultQueue()->enqueueNotification(note("Selected"), ns::PostWhenIdle);
    EXPECT_EQ(seen, 0);
    loop->runUntilIdle();
    EXPECT_EQ(seen, 1);
}

} // namespace
