/*
 * Hands a dropped path to the address book data source, which attaches it under a fixed undo step
 * name, and offers the same operation on documents by selector name.
 */
#include "ZNRDocument+AddressBookDragHandling.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "foundation/runtime/Category.h"

ZNRResource* ZNRDocumentDepositDraggedAddressBookFilename(ZNRDocument* document, const std::string& path) {
    return QVAddressBookDataSource().attachFile(document, path, "add Address Book to document");
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentAddressBookDragHandling) {
    ns::Category<ZNRDocument>().method("depositDraggedAddressBookFilename:",
                                       &ZNRDocumentDepositDraggedAddressBookFilename);
}
