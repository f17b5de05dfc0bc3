#pragma once
// The standard key bindings: which command a key-down means when it does not
// type text (arrows move, Tab inserts a tab, Escape cancels, ...).
#include "appkit/Event.h"
#include "foundation/runtime/Selector.h"

#include <optional>

namespace ns {

// The command bound to a key's first character with the given modifier
// flags, nothing when the key types its characters.
NS_EXPORT std::optional<SEL> StandardKeyBinding(char16_t character, unsigned modifierFlags);

} // namespace ns
