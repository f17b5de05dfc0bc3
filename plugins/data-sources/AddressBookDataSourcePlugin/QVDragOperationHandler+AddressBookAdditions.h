#pragma once
// Whether dragged files are an address book a document can attach: exactly
// one file of the address book resource's file types named "AddressBook"
// (extension aside), or one folder of cards (the form the user's address
// book takes). The types are read from the engine's class once. Also
// answered by any drop handler as "filenamesAreAddressBookFileTypes:",
// "isAddressBookFile:" and "isAddressBookFolder:".
#include <string>
#include <vector>

class QVDragOperationHandler;

bool QVDragOperationHandlerFilenamesAreAddressBookFileTypes(const QVDragOperationHandler* handler,
                                                           const std::vector<std::string>& filenames);
bool QVDragOperationHandlerIsAddressBookFile(const QVDragOperationHandler* handler,
                                            const std::vector<std::string>& filenames);
// One folder holding at least one file of the address book's file types.
bool QVDragOperationHandlerIsAddressBookFolder(const QVDragOperationHandler* handler,
                                              const std::vector<std::string>& filenames);
// Whether `folder` holds a file of the address book's file types.
bool QVAddressBookFolderHoldsCards(const std::string& folder);
