#pragma once
// Whether dragged files are an address book a document can attach: exactly
// one file of the address book resource's file types named "AddressBook"
// (extension aside). The types are read from the engine's class once. Also
// answered by any drop handler as "filenamesAreAddressBookFileTypes:" and
// "isAddressBookFile:".
#include <string>
#include <vector>

class QVDragOperationHandler;

bool QVDragOperationHandlerFilenamesAreAddressBookFileTypes(const QVDragOperationHandler* handler,
                                                           const std::vector<std::string>& filenames);
bool QVDragOperationHandlerIsAddressBookFile(const QVDragOperationHandler* handler,
                                            const std::vector<std::string>& filenames);
