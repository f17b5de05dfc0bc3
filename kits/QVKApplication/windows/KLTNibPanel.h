#pragma once
// A panel whose contents come from the nib named after its class (see
// KLTNibLoading): made with `withNib`, it is the nib's owner.
#include "QVKApplication/windows/KLTNibLoading.h"
#include "appkit/Panel.h"

class NS_EXPORT KLTNibPanel : public KLTNibLoading<ns::Panel, KLTNibPanel> {
    NS_OBJECT(KLTNibPanel, ns::Panel)
    static void describeClass(ns::ClassBuilder<KLTNibPanel>& b);
    static constexpr const char* kindName = "nib panel";

protected:
    KLTNibPanel() = default;
};
