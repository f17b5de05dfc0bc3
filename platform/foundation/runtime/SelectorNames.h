#pragma once
// The naming rules by which the system binds commands and validators by name.
#include "foundation/runtime/Export.h"
#include "foundation/runtime/Selector.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ns {

// The validator of a menu item's action: `copyAction:` -> `validateMenuItem_copyAction:`.
NS_EXPORT SEL menuValidatorSelector(SEL action);
// A shared validation predicate: `hasSelection:` -> `validateMenuItem__hasSelection:`.
NS_EXPORT SEL sharedMenuValidatorSelector(SEL predicate);
// The current tool's handler of a command: `moveLeft:` -> `moveLeftInPageView:`.
NS_EXPORT SEL toolCommandSelector(SEL command);
// The handler of a selected graphic's tool: `moveLeft:` -> `moveLeft:inPageView:`.
NS_EXPORT SEL graphicToolCommandSelector(SEL command);
// The C++ member named after a selector's first keyword: `draggingEntered:document:` -> `draggingEntered`.
NS_EXPORT std::string memberNameForSelector(SEL sel);
// The selector of a member named like it: `name` with no parameters, `name:`
// with one. A qualified name (`Meta::expression`) counts by its last component.
NS_EXPORT SEL selectorForMemberName(std::string_view memberName, std::size_t parameterCount);
// The key-value coding setter of a key: `name` -> `setName:`.
NS_EXPORT SEL setterSelectorForKey(std::string_view key);

} // namespace ns
