/*
 * Ties a report group to the address book resource and gives its name for undo; the rest is
 * inherited from ZNRDataResourceReportGroup.
 */
#pragma once
// The report group of a document's address book.
#include "QuiveraEngineDataResources/ZNRDataResourceReportGroup.h"

class NS_EXPORT ZNRAddressBookReportGroup : public ZNRDataResourceReportGroup {
    NS_OBJECT(ZNRAddressBookReportGroup, ZNRDataResourceReportGroup)
    struct Meta : ZNRDataResourceReportGroup::Meta {
        // Must equal the resource's registered class name; being text, it is not checked by the
        // compiler.
        std::string resourceClassName() const override { return "ZNRAddressBookResource"; }
        std::string localizedNameForUndo() const override { return "Address Book Report Group"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRAddressBookReportGroup>& b);

protected:
    ZNRAddressBookReportGroup() = default;
};
