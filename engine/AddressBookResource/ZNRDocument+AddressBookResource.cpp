// A document's address book, asked by name ("addressbookResource",
// "hasAddressbookResource", "addressbook"): added by the bundle that brings
// the class, so the document itself names no data source.
#include "AddressBookResource/ZNRAddressBookResource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runtime/Category.h"

namespace {

ZNRAddressBookResource* documentAddressBookResource(ZNRDocument* document) {
    return ns::dynamicCast<ZNRAddressBookResource>(
        document->firstResourceOfClassNamed(ZNRAddressBookResource::classObject()->name()));
}

bool documentHasAddressBookResource(ZNRDocument* document) {
    return documentAddressBookResource(document) != nullptr;
}

// Reads the book (loading the resource); nil when there is none or it does not read.
ns::AddressBook* documentAddressBook(ZNRDocument* document) {
    ZNRAddressBookResource* resource = documentAddressBookResource(document);
    return resource ? resource->addressbook() : nullptr;
}

} // namespace

NS_DEFINE_CATEGORY(ZNRRegisterDocumentAddressBookResource) {
    ns::Category<ZNRDocument>()
        .method("addressbookResource", &documentAddressBookResource)
        .method("hasAddressbookResource", &documentHasAddressBookResource)
        .method("addressbook", &documentAddressBook);
}
