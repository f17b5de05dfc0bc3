// The plug-in's classes, registered when the bundle loads.
#include "AddressBookResource/ZNRAddressBookPlugin.h"
#include "AddressBookResource/ZNRAddressBookReportGroup.h"
#include "AddressBookResource/ZNRAddressBookResource.h"

#include "foundation/runtime/ClassBuilder.h"

// The resource and its report group refer to each other by class name as text, so both have to be
// registered under those names.
NS_REGISTER_CLASSES(AddressBookResource) {
    ns::registerClass<ZNRAddressBookResource>();
    ns::registerClass<ZNRAddressBookReportGroup>();
    ns::registerClass<ZNRAddressBookPlugin>();
}
