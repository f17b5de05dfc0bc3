/*
 * Offers the address book through the plug-in: the metaclass answers a list holding
 * ZNRAddressBookResource and nothing else.
 */
#include "AddressBookResource/ZNRAddressBookPlugin.h"

#include "AddressBookResource/ZNRAddressBookResource.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRAddressBookPlugin)

void ZNRAddressBookPlugin::describeClass(ns::ClassBuilder<ZNRAddressBookPlugin>& b) { b.version(1); }

std::vector<ns::Class*> ZNRAddressBookPlugin::Meta::resourceClasses() const {
    return {ZNRAddressBookResource::classObject()};
}
