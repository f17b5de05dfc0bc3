#pragma once
// Holds notifications back and posts them through its center later: "as soon
// as possible" at the end of the current turn of the run loop, "when idle"
// when the loop next has nothing to do and waits, each only while the loop
// runs in one of the notification's modes, in the order they were queued.
// Queuing a notification first drops the queued ones it coalesces with.
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/RunLoopObserver.h"

#include <string_view>
#include <vector>

namespace ns {

enum PostingStyle { PostWhenIdle = 1, PostASAP = 2, PostNow = 3 };

// Bits of a coalescing mask: queued notifications of the same name, of the
// same sender (object identity, nil matching nil), or of both.
enum NotificationCoalescing : unsigned {
    NotificationNoCoalescing = 0,
    NotificationCoalescingOnName = 1,
    NotificationCoalescingOnSender = 2,
};

class NS_EXPORT NotificationQueue : public Object, private RunLoopObserver {
    NS_OBJECT(NotificationQueue, Object)

    ~NotificationQueue() override;
    // The queue of the main thread, posting through the default center.
    static NotificationQueue* defaultQueue();

    // Coalesces on name and sender, in the default mode.
    void enqueueNotification(Notification* notification, PostingStyle postingStyle);
    // No modes means the default mode.
    void enqueueNotification(Notification* notification, PostingStyle postingStyle, unsigned coalesceMask,
                             const RunLoopModes& forModes);
    void dequeueNotificationsMatching(Notification* notification, unsigned coalesceMask);

protected:
    explicit NotificationQueue(NotificationCenter* center);

private:
    struct Queued {
        Ref<Notification> notification;
        RunLoopModes modes;
    };

    void runLoopTurnDidEnd(std::string_view mode) override;
    void runLoopWillWait(std::string_view mode) override;
    bool hasPendingWork(std::string_view mode) const override;
    bool hasIdleWork(std::string_view mode) const override;
    void post(std::vector<Queued>& queue, std::string_view mode);

    Ref<NotificationCenter> center_;
    std::vector<Queued> asap_;
    std::vector<Queued> idle_;
};

} // namespace ns
