/*
 * Keeps two lists of notifications waiting for the main run loop and hands them to the center when
 * the loop reports the right moment. Enqueuing first removes the waiting entries that coalesce
 * with the new one, then posts at once or appends it to a list with its modes. The loop drives the
 * rest through the observer callbacks: the end of a turn flushes one list, the moment before
 * waiting flushes the other. Entries whose modes do not match stay in place for a later turn.
 */
#include "foundation/runloop/NotificationQueue.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MainThread.h"
#include "foundation/runloop/RunLoop.h"

#include <algorithm>

namespace ns {

NS_DEFINE_CLASS_NAMED(NotificationQueue, "NSNotificationQueue")

NotificationQueue::NotificationQueue(NotificationCenter* center) : center_(center) {
    if (!center_) raise(NSInvalidArgumentException, "NotificationQueue: no notification center");
    RunLoop::mainRunLoop()->addObserver(this);
}

NotificationQueue::~NotificationQueue() { RunLoop::mainRunLoop()->removeObserver(this); }

NotificationQueue* NotificationQueue::defaultQueue() {
    assertMainThread("the default notification queue");
    static NotificationQueue* queue = [] {
        NotificationQueue* made = make<NotificationQueue>(NotificationCenter::defaultCenter()).detach();
        addProcessReset([made] {
            // Both lists are emptied before any entry is released at the end of the lambda, so
            // code run by a dying notification finds nothing queued.
            std::vector<Queued> dropped = std::move(made->asap_);
            std::vector<Queued> droppedIdle = std::move(made->idle_);
            made->asap_.clear();
            made->idle_.clear();
        });
        return made;
    }();
    return queue;
}

void NotificationQueue::enqueueNotification(Notification* notification, PostingStyle postingStyle) {
    enqueueNotification(notification, postingStyle, NotificationCoalescingOnName | NotificationCoalescingOnSender,
                        {NSDefaultRunLoopMode});
}

void NotificationQueue::enqueueNotification(Notification* notification, PostingStyle postingStyle,
                                            unsigned coalesceMask, const RunLoopModes& forModes) {
    if (!notification) raise(NSInvalidArgumentException, "NotificationQueue: no notification to queue");
    // The same notification may already be queued, and dropping that entry below could otherwise
    // release the last reference to it.
    Ref<Notification> keep(notification);
    // Runs before the style is looked at, so PostNow also drops waiting matches. A replacement
    // goes to the end of its list and does not inherit the old position.
    if (coalesceMask != NotificationNoCoalescing) dequeueNotificationsMatching(notification, coalesceMask);
    switch (postingStyle) {
    case PostNow:
        center_->postNotification(notification);
        return;
    case PostASAP:
        asap_.push_back({keep, forModes.empty() ? RunLoopModes{NSDefaultRunLoopMode} : forModes});
        return;
    case PostWhenIdle:
        idle_.push_back({keep, forModes.empty() ? RunLoopModes{NSDefaultRunLoopMode} : forModes});
        return;
    }
    raise(NSInvalidArgumentException, "NotificationQueue: unknown posting style %d", static_cast<int>(postingStyle));
}

void NotificationQueue::dequeueNotificationsMatching(Notification* notification, unsigned coalesceMask) {
    if (!notification) return;
    // Each bit set adds a condition. With both set, an entry of the same name but another sender
    // stays; with the name bit alone it is dropped. A mask of 0 needs its own test, or it would
    // match every entry.
    auto matches = [&](const Queued& q) {
        if (coalesceMask == NotificationNoCoalescing) return false;
        if ((coalesceMask & NotificationCoalescingOnName) && q.notification->name() != notification->name())
            return false;
        if ((coalesceMask & NotificationCoalescingOnSender) && q.notification->object() != notification->object())
            return false;
        return true;
    };
    // Released after both queues are consistent: a notification's object may die with it.
    std::vector<Queued> dropped;
    for (auto* queue : {&asap_, &idle_}) {
        auto it = std::stable_partition(queue->begin(), queue->end(), [&](const Queued& q) { return !matches(q); });
        std::move(it, queue->end(), std::back_inserter(dropped));
        queue->erase(it, queue->end());
    }
}

void NotificationQueue::post(std::vector<Queued>& queue, std::string_view mode) {
    // Taken out first: observers may queue more, which waits for the next time.
    std::vector<Queued> due;
    // Entries to keep move to the front, both groups in queued order. In the default mode, a
    // (default), b (modal), c (default) becomes b, a, c: b stays and a, c are posted.
    auto it = std::stable_partition(queue.begin(), queue.end(),
                                    [&](const Queued& q) { return !runLoopModesMatch(q.modes, mode); });
    std::move(it, queue.end(), std::back_inserter(due));
    queue.erase(it, queue.end());
    // An observer may release this queue while the batch is still being posted through center_.
    Ref<NotificationQueue> keep(this);
    for (const Queued& q : due) {
        try {
            center_->postNotification(q.notification);
        } catch (const Exception& e) {
            RunLoop::reportException(e); // the rest of the batch is still posted
        }
    }
}

void NotificationQueue::runLoopTurnDidEnd(std::string_view mode) { post(asap_, mode); }

void NotificationQueue::runLoopWillWait(std::string_view mode) { post(idle_, mode); }

// Idle entries are left out on purpose: counted here, they would make the loop busy, and runTurn
// would return before the runLoopWillWait call that posts them.
bool NotificationQueue::hasPendingWork(std::string_view mode) const {
    return std::any_of(asap_.begin(), asap_.end(), [mode](const Queued& q) { return runLoopModesMatch(q.modes, mode); });
}

bool NotificationQueue::hasIdleWork(std::string_view mode) const {
    return std::any_of(idle_.begin(), idle_.end(), [mode](const Queued& q) { return runLoopModesMatch(q.modes, mode); });
}

} // namespace ns
