/*
 * Reads an address book from a path and serves its people and groups as records. loadContents puts
 * the book in book_, from which addressbook(), problems() and the record lookup then answer.
 */
#include "AddressBookResource/ZNRAddressBookResource.h"

#include "AddressBookResource/ZNRAddressBookModel.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

NS_DEFINE_CLASS(ZNRAddressBookResource)

void ZNRAddressBookResource::describeClass(ns::ClassBuilder<ZNRAddressBookResource>& b) {
    b.version(1);
    NS_METHODS(b, addressbook).method("problems", &ZNRAddressBookResource::problems);
}

std::string ZNRAddressBookResource::Meta::displayName() const {
    // Asks the bundle that holds this class, so the name comes from the plug-in's own string
    // table.
    ns::Bundle* bundle = ns::Bundle::bundleForClass(classObject());
    return bundle ? bundle->localizedStringForKey("Address Book", "Address Book") : "Address Book";
}

std::string ZNRAddressBookResource::Meta::defaultResourceDirectory() const {
    return ns::AddressBook::addressBookDirectory();
}

KLTModel* ZNRAddressBookResource::Meta::model() const { return ZNRAddressBookModel(); }

ns::AddressBook* ZNRAddressBookResource::addressbook() { return load() ? book_.get() : nullptr; }

// Does not start a read: an empty list can also mean that no book is loaded yet.
std::vector<std::string> ZNRAddressBookResource::problems() const {
    return book_ ? book_->problems() : std::vector<std::string>{};
}

bool ZNRAddressBookResource::loadContents(std::string* error) {
    std::string path = resolvedResourcePath();
    if (std::string reason = missingFileReason(path); !reason.empty()) {
        *error = reason;
        return false;
    }
    auto book = ns::AddressBook::addressBookWithContentsOfPath(path);
    // Damaged cards are skipped and reported; a file with nothing readable is no address book.
    if (book->people().empty() && book->groups().empty() && !book->problems().empty()) {
        *error = ns::format("\xE2\x80\x9C%@\xE2\x80\x9D holds no card that could be read (%@).", path,
                            book->problems().front());
        return false;
    }
    // Set only once the checks have passed, so a failed read leaves book_ untouched. A book with
    // no cards and no problems is accepted as empty; no cards and two problems is refused.
    book_ = book;
    return true;
}

// Needs a loaded book, as book_ is used unchecked; an unknown entity name gives an empty list.
std::vector<ns::Ref<ns::Object>> ZNRAddressBookResource::loadedRecordsForEntityName(const std::string& entityName) {
    if (entityName == "Person") return {book_->people().begin(), book_->people().end()};
    if (entityName == "Group") return {book_->groups().begin(), book_->groups().end()};
    return {};
}
