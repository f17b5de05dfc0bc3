#include "foundation/runtime/Dispatch.h"

#include "foundation/text/StringHash.h"

#include <vector>

namespace ns {
namespace {

// Slots by name, so that two modules' messages of one name share their
// cache entries; slot 0 stays free to mean "not taken yet".
struct MessageSlots {
    StringMap<unsigned> byName;
    std::vector<SEL> selectors{SEL()};
};

MessageSlots& messageSlots() {
    static auto* slots = new MessageSlots(); // lives as long as the classes caching by it
    return *slots;
}

} // namespace

unsigned DispatchedMessage::enroll() const {
    MessageSlots& slots = messageSlots();
    auto found = slots.byName.find(std::string_view(name_));
    if (found == slots.byName.end()) {
        found = slots.byName.emplace(std::string(name_), static_cast<unsigned>(slots.selectors.size())).first;
        slots.selectors.emplace_back(name_);
    }
    slot_ = found->second;
    return slot_;
}

SEL DispatchedMessage::selector() const {
    return messageSlots().selectors[slot()];
}

} // namespace ns
