#pragma once
// A target for tests of controls and menus: it answers the actions it is
// made with and records each one sent to it, with its sender, in order.
//
//   auto target = ActionRecorder::answering({"take:"});
//   button->setTarget(target.get());
//   button->setAction("take:");
//   ... click ...
//   EXPECT_EQ(target->count("take:"), 1u);
#include "foundation/runtime/Class.h"

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class ActionRecorder : public ns::Object {
    NS_OBJECT(ActionRecorder, ns::Object)

public:
    struct Sent {
        ns::SEL action;
        ns::Object* sender;
    };
    // Answers each of `actions` (one-parameter selectors) and nothing else.
    static ns::Ref<ActionRecorder> answering(std::initializer_list<const char*> actions);

    const std::vector<Sent>& sent() const { return sent_; }
    std::size_t count(ns::SEL action) const;
    // The sender of the last action recorded; nil before any.
    ns::Object* lastSender() const { return sent_.empty() ? nullptr : sent_.back().sender; }
    void clear() { sent_.clear(); }
    // Runs with each sender as its action arrives, to see the sender's state then.
    void onAction(std::function<void(ns::Object*)> observer) { observer_ = std::move(observer); }

protected:
    ActionRecorder() = default;
    const ns::Method* lookupMethod(ns::SEL sel) const override;

private:
    std::unordered_map<ns::SEL, ns::Method, ns::SELHash> actions_;
    std::vector<Sent> sent_;
    std::function<void(ns::Object*)> observer_;
};
