#pragma once
// Turns read cards into the address book's people and groups.
#include "addressbook/VCard.h"

#include <string>

namespace ns {
class AddressBook;
}

namespace ns::vcard {

// A person, or a group when the card is one (KIND:group); `source` names the
// file in the problems it reports.
NS_EXPORT void importCard(const VCard& card, const std::string& source, AddressBook& book);

} // namespace ns::vcard
