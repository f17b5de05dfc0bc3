#pragma once
// A pane's action pull-down, filled in code: a face item that titles it and
// items that send their actions to the pane, enabled as the pane validates
// them.
#include "foundation/runtime/Object.h"
#include "foundation/runtime/Selector.h"

#include <string>

namespace ns {
class MenuItem;
class PopUpButton;
} // namespace ns

// Empties `pullDown` and leaves it pulling down with only the face `face`.
NS_EXPORT void QVResetActionPullDown(ns::PopUpButton* pullDown, const std::string& face);
// An item titled `title` sending `action` to `target`, added at the end.
NS_EXPORT ns::MenuItem* QVAddActionPullDownItem(ns::PopUpButton* pullDown, const std::string& title, ns::SEL action,
                                                ns::Object* target);
