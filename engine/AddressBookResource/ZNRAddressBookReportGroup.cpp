/*
 * Defines the report group's runtime class; its behaviour is in the header and the base class.
 */
#include "AddressBookResource/ZNRAddressBookReportGroup.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(ZNRAddressBookReportGroup)

void ZNRAddressBookReportGroup::describeClass(ns::ClassBuilder<ZNRAddressBookReportGroup>& b) { b.version(1); }
