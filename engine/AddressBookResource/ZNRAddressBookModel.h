#pragma once
// The model of an address book's records, named "AddressBook": people and
// groups, with the keys their objects answer.
class KLTModel;

KLTModel* ZNRAddressBookModel();
