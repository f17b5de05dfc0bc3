#pragma once
// The model of an address book's records, named "AddressBook": people and
// groups, with the keys their objects answer.
#include "foundation/runtime/Export.h"

class KLTModel;

NS_EXPORT KLTModel* ZNRAddressBookModel();
