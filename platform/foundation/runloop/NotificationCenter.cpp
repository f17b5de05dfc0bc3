/*
 * Delivers notices to observers through a table that files each registration twice: by name and
 * object for posting, and by the objects involved for removal. addObserver() files a registration
 * and asks for word of the deallocation of both objects. Posting takes a snapshot of the matches
 * and delivers it in registration order, skipping what was removed meanwhile. Observers may
 * therefore add, remove or post from inside a delivery.
 */
#include "foundation/runloop/NotificationCenter.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/ProcessReset.h"
#include "foundation/runtime/DeallocationWatch.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MainThread.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace ns {

NS_DEFINE_CLASS_NAMED(NotificationCenter, "NSNotificationCenter")

// Registrations are filed by name and object, so a post looks at only the
// four lists that can match it (name or any, object or any) however many
// observers listen elsewhere; and by each object they involve, so an observer
// or object that leaves finds its own registrations without a walk.
class NotificationCenter::ObserverTable final : public DeallocationListener {
public:
    // Shared by the lists it is filed in and by the snapshots of running posts. A callable and its
    // captures live until the last of these lets go, which may be later than the removal.
    struct Registration {
        // Neither this nor `object` is retained. objectWillDeallocate() removes the registration
        // before the pointer can dangle or match a new object at the same address.
        Object* observer;
        SEL selector;
        NotificationCenter::Callback callback;
        std::string name;
        Object* object;
        std::uint64_t order; // delivery follows registration
        // Set before the lists are told. A post under way reads it to skip an observer removed
        // since its snapshot.
        bool removed = false;

        void deliver(Notification* n) const {
            // A set callable wins. Otherwise addObserver() has made sure that the selector takes
            // the notification or nothing.
            if (callback)
                callback(n);
            else if (selector.arity() == 0)
                observer->performSelector(selector);
            else
                observer->performSelector(selector, n);
        }
    };
    using RegistrationRef = std::shared_ptr<Registration>;

    // Registrations that leave are only marked, and the list drops them in bulk
    // once they are half of it, so removing one of many walks none of the rest.
    struct RegistrationList {
        std::vector<RegistrationRef> entries;
        std::size_t removedCount = 0;

        // What is dropped goes to `dropped`, to die once the table is consistent.
        void noteRemoved(std::vector<RegistrationRef>& dropped) {
            // Expects the registration to be marked already. With 5 entries the first two removals
            // only count (2 and 4 are below 5); the third gives 6 and drops all three. A list with
            // no live entry left always reaches this point, so it becomes truly empty and its
            // owner can erase it.
            if (++removedCount * 2 < entries.size()) return;
            // Has to be stable: matching() skips its sort when a single list matched and relies on
            // the entries still being in registration order.
            auto firstRemoved = std::stable_partition(entries.begin(), entries.end(),
                                                      [](const RegistrationRef& r) { return !r->removed; });
            std::move(firstRemoved, entries.end(), std::back_inserter(dropped));
            entries.erase(firstRemoved, entries.end());
            removedCount = 0;
        }
        bool empty() const { return entries.empty(); }
    };

    // Being transparent, together with std::equal_to, it lets a post look up a string_view without
    // building a std::string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    void add(Registration registration) {
        // Replaces whatever order the caller filled in.
        registration.order = nextOrder_++;
        auto r = std::make_shared<Registration>(std::move(registration));
        byNameAndObject_[r->name][r->object].entries.push_back(r);
        byParty_[r->observer].entries.push_back(r);
        // An object that observes itself is filed once under its address; a second entry would be
        // removed and counted twice.
        if (r->object && r->object != r->observer) byParty_[r->object].entries.push_back(r);
    }

    // Returns a snapshot of shared references, so an observer added during a post does not hear
    // that notice. A notice "saved" about a document looks under "saved" with the document,
    // "saved" with nil, the empty name with the document, and the empty name with nil.
    std::vector<RegistrationRef> matching(const Notification& n) const {
        std::vector<RegistrationRef> found;
        std::size_t lists = 0;
        auto collect = [&](std::string_view name, Object* object) {
            auto named = byNameAndObject_.find(name);
            if (named == byNameAndObject_.end()) return;
            auto list = named->second.find(object);
            if (list == named->second.end()) return;
            ++lists;
            for (const RegistrationRef& r : list->second.entries)
                if (!r->removed) found.push_back(r);
        };
        std::string_view name = n.name();
        Object* object = n.object();
        collect(name, object);
        // With a nil object this would be the list just collected, and its observers would be
        // called twice.
        if (object) collect(name, nullptr);
        if (!name.empty()) {
            collect("", object);
            if (object) collect("", nullptr);
        }
        // Merges the lists into registration order: orders 4 and 9 from one and 2 from another are
        // delivered as 2, 4, 9.
        if (lists > 1)
            std::sort(found.begin(), found.end(),
                      [](const RegistrationRef& a, const RegistrationRef& b) { return a->order < b->order; });
        return found;
    }

    // Removes the registrations involving `party` that `predicate` picks.
    template <class Predicate>
    void removeInvolving(Object* party, Predicate predicate) {
        auto list = byParty_.find(party);
        if (list == byParty_.end()) return;
        // Picked into a separate vector because remove() may compact or erase the very list being
        // walked.
        std::vector<RegistrationRef> picked;
        for (const RegistrationRef& r : list->second.entries)
            if (!r->removed && predicate(*r)) picked.push_back(r);
        remove(picked);
    }

    void removeAll() {
        std::vector<RegistrationRef> all;
        // A registration can be filed under both its observer and its object; taking it only under
        // its observer collects it once.
        for (auto& [party, list] : byParty_)
            for (const RegistrationRef& r : list.entries)
                if (!r->removed && r->observer == party) all.push_back(r);
        remove(all);
    }

    // The dying object may be an observer or the object observed, and its registrations go in both
    // cases.
    void objectWillDeallocate(Object* object) override {
        removeInvolving(object, [](const Registration&) { return true; });
    }

private:
    // What is dropped stays alive until the table is consistent again: a
    // callable's captures may die with it and post or unregister in turn.
    void remove(const std::vector<RegistrationRef>& registrations) {
        std::vector<RegistrationRef> dropped;
        for (const RegistrationRef& r : registrations) {
            r->removed = true;
            // The lookups need no check for a miss: a registration not yet removed is in each of
            // its lists, and callers pass only such ones, each once.
            auto named = byNameAndObject_.find(r->name);
            auto list = named->second.find(r->object);
            list->second.noteRemoved(dropped);
            if (list->second.empty()) {
                named->second.erase(list);
                if (named->second.empty()) byNameAndObject_.erase(named);
            }
            notePartyLost(r->observer, dropped);
            if (r->object && r->object != r->observer) notePartyLost(r->object, dropped);
        }
    }

    // `party` must still have a list here, which holds because the registration being removed is
    // in it.
    void notePartyLost(Object* party, std::vector<RegistrationRef>& dropped) {
        auto list = byParty_.find(party);
        list->second.noteRemoved(dropped);
        if (list->second.empty()) byParty_.erase(list);
    }

    std::unordered_map<std::string, std::unordered_map<Object*, RegistrationList>, NameHash, std::equal_to<>>
        byNameAndObject_;
    std::unordered_map<Object*, RegistrationList> byParty_;
    std::uint64_t nextOrder_ = 0;
};

NotificationCenter::NotificationCenter() : table_(std::make_shared<ObserverTable>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::removeAllObservers() {
    table_->removeAll();
}

NotificationCenter* NotificationCenter::defaultCenter() {
    assertMainThread("the default notification center");
    // Detached and so never destroyed; a process reset only empties its table.
    static NotificationCenter* center = [] {
        NotificationCenter* made = make<NotificationCenter>().detach();
        addProcessReset([made] { made->table_->removeAll(); });
        return made;
    }();
    return center;
}

// Both forms of addObserver() end here, one with a null callback and the other with a null
// selector; deliver() tells them apart by the callback.
void NotificationCenter::add(Object* observer, SEL selector, std::string_view name, Object* object,
                             Callback callback) {
    if (!observer) raise(NSInvalidArgumentException, "NotificationCenter: no observer for %@", name);
    table_->add(ObserverTable::Registration{observer, selector, std::move(callback), std::string(name), object, 0});
    watchDeallocation(observer, table_);
    watchDeallocation(object, table_);
}

void NotificationCenter::addObserver(Object* observer, SEL selector, std::string_view name, Object* object) {
    if (selector.isNull() || selector.arity() > 1)
        raise(NSInvalidArgumentException, "NotificationCenter: %@ must take the notification or nothing",
              selector.name());
    add(observer, selector, name, object, nullptr);
}

void NotificationCenter::addObserver(Object* observer, std::string_view name, Object* object, Callback callback) {
    if (!callback) raise(NSInvalidArgumentException, "NotificationCenter: no callable for %@", name);
    add(observer, SEL(), name, object, std::move(callback));
}

void NotificationCenter::removeObserver(Object* observer) {
    // The list of `observer` also holds registrations in which others observe it. The predicate
    // leaves those in place, so an object that stops observing can still be observed.
    table_->removeInvolving(observer, [observer](const ObserverTable::Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(Object* observer, std::string_view name, Object* object) {
    table_->removeInvolving(observer, [&](const ObserverTable::Registration& r) {
        // An empty name or a nil object matches anything. Removing "saved" with nil drops the
        // registrations for "saved" about one document as well as those about any object.
        return r.observer == observer && (name.empty() || r.name == name) && (!object || r.object == object);
    });
}

void NotificationCenter::postNotification(Notification* notification) {
    if (!notification) raise(NSInvalidArgumentException, "NotificationCenter: no notification to post");
    // Holds the notification through the whole loop, even if an observer releases the caller's
    // last reference.
    Ref<Notification> keep(notification);
    std::shared_ptr<ObserverTable> table = table_; // the center may die in an observer
    for (const auto& r : table->matching(*notification))
        if (!r->removed) r->deliver(notification);
}

void NotificationCenter::postNotificationName(std::string_view name, Object* object, Dictionary* userInfo) {
    postNotification(Notification::notificationWithName(name, object, userInfo));
}

} // namespace ns
