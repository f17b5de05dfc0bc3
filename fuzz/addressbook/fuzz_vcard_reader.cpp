// Feeds arbitrary bytes to the vCard reader and the address book built from
// its cards: nothing may crash, and every card read must become a record.
#include "addressbook/AddressBook.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = ns::readVCards(bytes);
    for (const auto& card : read.cards) {
        for (const auto& property : card.properties) {
            property.types();
            property.components();
            property.list();
            card.labelOf(property);
        }
    }
    auto book = ns::AddressBook::addressBookWithContentsOfPath("");
    book->addCardsFromData(bytes, "input");
    book->resolveGroupMembers();
    if (book->people().size() + book->groups().size() < read.cards.size()) std::abort();
    for (const auto& person : book->people()) person->description();
    return 0;
}
