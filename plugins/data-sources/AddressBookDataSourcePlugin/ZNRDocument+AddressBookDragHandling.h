#pragma once
// Attaching a dropped address book to a document: the file becomes the
// document's address book resource, referencing the original, as the undo
// step "add Address Book to document", and the inspector panel comes
// forward showing the address book's model inspector. Also answered by the
// document as "depositDraggedAddressBookFilename:".
#include <string>

class ZNRDocument;
class ZNRResource;

// The resource made; nil when the document does not take address books.
ZNRResource* ZNRDocumentDepositDraggedAddressBookFilename(ZNRDocument* document, const std::string& path);
