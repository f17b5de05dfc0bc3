#pragma once
// A window whose contents come from the nib named after its class (see
// KLTNibLoading): made with `withNib`, it is the nib's owner.
#include "QVKApplication/windows/KLTNibLoading.h"

class NS_EXPORT KLTNibWindow : public KLTNibLoading<ns::Window, KLTNibWindow> {
    NS_OBJECT(KLTNibWindow, ns::Window)
    static void describeClass(ns::ClassBuilder<KLTNibWindow>& b);
    static constexpr const char* kindName = "nib window";

protected:
    KLTNibWindow() = default;
};
