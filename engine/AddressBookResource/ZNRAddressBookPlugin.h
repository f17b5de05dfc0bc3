#pragma once
// The principal class of the address book plug-in: it offers the address
// book resource to every document.
#include "QuiveraEngine/plugins/ZNRPlugin.h"

class NS_EXPORT ZNRAddressBookPlugin : public ZNRPlugin {
    NS_OBJECT(ZNRAddressBookPlugin, ZNRPlugin)
    struct Meta : ZNRPlugin::Meta {
        std::vector<ns::Class*> resourceClasses() const override;
    };
    static void describeClass(ns::ClassBuilder<ZNRAddressBookPlugin>& b);

protected:
    ZNRAddressBookPlugin() = default;
};
