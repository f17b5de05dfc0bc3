#pragma once
// A delegate hears some of its view's notifications through methods of its
// own (tableViewSelectionDidChange:): it is signed up for each one whose
// method it answers, and signed off for all of them.
#include "foundation/runtime/Object.h"

#include <span>

namespace ns {

struct NS_EXPORT DelegateObservation {
    const char* notification;
    const char* selector;
};

NS_EXPORT void observeDelegate(Object* delegate, Object* sender, std::span<const DelegateObservation> observations,
                               bool add);

} // namespace ns
