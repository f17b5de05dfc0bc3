#pragma once
// The naming rules by which the system binds commands and validators by name.
#include "foundation/runtime/Selector.h"

#include <string>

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

} // namespace ns
