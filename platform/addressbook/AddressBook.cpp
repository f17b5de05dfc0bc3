/*
 * Builds an address book in memory from vCard files. A path leads to readFolder or readFile, and
 * readFile passes the bytes to addCardsFromData, whose import callback is given the book to fill.
 * Group members are kept as UIDs in pendingMembers_ until resolveGroupMembers runs, because a
 * group may come before its people. Failures become lines in problems_ and reading goes on. The
 * vectors own the records, while the two maps hold plain pointers into them for lookup.
 */
#include "addressbook/AddressBook.h"

#include "addressbook/VCardImport.h"

#include "foundation/files/FileManager.h"
#include "foundation/files/RegularFile.h"
#include "foundation/files/SystemFolders.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/ProcessReset.h"

#include <strings.h>

namespace ns {

NS_DEFINE_CLASS_NAMED(AddressBook, "ABAddressBook")

namespace {

// Address books with photos grow large, but not this large.
constexpr std::uint64_t maxCardFileSize = 256u << 20;

// The holder is allocated once and never freed, so no destructor runs on it at exit. Creating it
// also registers the reset, which drops the book; the next sharedAddressBook() then reads the
// folder again.
Ref<AddressBook>& shared() {
    static auto* book = [] {
        addProcessReset([] { shared() = nullptr; });
        return new Ref<AddressBook>();
    }();
    return *book;
}

bool isCardFile(const std::string& name) {
    std::string extension = path::pathExtension(name);
    return strcasecmp(extension.c_str(), "vcf") == 0 || strcasecmp(extension.c_str(), "vcard") == 0;
}

} // namespace

void AddressBook::describeClass(ClassBuilder<AddressBook>& b) {
    NS_METHODS(b, sharedAddressBook, people, groups, me, recordForUniqueId)
        .method("problems", &AddressBook::problemsArray);
}

AddressBook* AddressBook::sharedAddressBook() {
    if (!shared()) shared() = addressBookWithContentsOfPath(addressBookDirectory());
    return shared().get();
}

std::string AddressBook::addressBookDirectory() {
    return path::appendingComponent(userApplicationSupportDirectory(), "AddressBook");
}

Ref<AddressBook> AddressBook::addressBookWithContentsOfPath(const std::string& path) {
    auto book = make<AddressBook>();
    bool isFolder = false;
    // A path where nothing exists gives an empty book and no entry in problems.
    if (FileManager::defaultManager()->fileExistsAtPath(path, &isFolder)) {
        if (isFolder) book->readFolder(path);
        else book->readFile(path);
    }
    book->resolveGroupMembers();
    return book;
}

void AddressBook::readFolder(const std::string& folder) {
    std::string error;
    auto names = FileManager::defaultManager()->contentsOfDirectoryAtPath(folder, &error);
    if (!names) problems_.push_back(format("%@: %@", folder, error));
    for (const auto& name : names.value_or(std::vector<std::string>()))
        if (isCardFile(name)) readFile(path::appendingComponent(folder, name));

    std::string settings = path::appendingComponent(folder, "AddressBook.plist");
    // The settings file is optional: without it the book has no "me" card, and that is not
    // reported.
    if (!FileManager::defaultManager()->fileExistsAtPath(settings)) return;
    auto bytes = readRegularFile(settings, {.maxSize = 1u << 20}, &error);
    try {
        // Raising here sends a failed read to the same handler as a failed parse, so both are
        // reported under the settings file's path and neither stops the book.
        if (!bytes) raise(NSParseErrorException, "%@", error);
        auto plist = dynamicCast<Dictionary>(PropertyListSerialization::propertyListWithData(*bytes));
        auto* me = plist ? dynamicCast<String>(plist->objectForKey("Me")) : nullptr;
        if (me) meUniqueId_ = me->string();
        else problems_.push_back(format("%@: no \"Me\" entry", settings));
    } catch (const Exception& e) {
        problems_.push_back(format("%@: %@", settings, e.reason()));
    }
}

void AddressBook::readFile(const std::string& file) {
    std::string error;
    auto bytes = readRegularFile(file, {.maxSize = maxCardFileSize}, &error);
    if (!bytes) {
        problems_.push_back(format("%@: %@", file, error));
        return;
    }
    addCardsFromData(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
}

// Each card becomes a record as soon as it is read, so a large file's cards
// and records are never all held at once.
void AddressBook::addCardsFromData(std::string_view bytes, const std::string& source) {
    // Both callbacks hold source and the book by reference, so they must not be kept beyond this
    // call. A problem reads like "a.vcf:12: reason".
    readVCards(
        bytes, [&](VCard&& card) { vcard::importCard(card, source, *this); },
        [&](VCardProblem&& problem) {
            problems_.push_back(format("%@:%@: %@", source, problem.line, problem.reason));
        });
}

Person* AddressBook::me() const {
    if (meUniqueId_.empty()) return nullptr;
    // The UID may match no record, or a group instead of a person; both give nil.
    return dynamicCast<Person>(recordForUniqueId(meUniqueId_));
}

Record* AddressBook::recordForUniqueId(const std::string& identifier) const {
    auto found = byUniqueId_.find(identifier);
    return found != byUniqueId_.end() ? found->second : nullptr;
}

// The first record of a UID keeps it (cards of a UID in use get another before they come here).
void AddressBook::addPerson(Ref<Person> person) {
    // The index entry is made before the move, which leaves person empty. A record whose UID is
    // already indexed still joins people_, but lookup keeps finding the first.
    byUniqueId_.emplace(person->uniqueId(), person.get());
    people_.push_back(std::move(person));
}
void AddressBook::addGroup(Ref<Group> group, std::vector<std::string> memberUniqueIds) {
    // The group is copied here, not moved, as the lines below still use it. Groups without members
    // need no later step.
    if (!memberUniqueIds.empty()) pendingMembers_.emplace_back(group, std::move(memberUniqueIds));
    byUniqueId_.emplace(group->uniqueId(), group.get());
    groupsByName_.emplace(group->name(), group.get());
    groups_.push_back(std::move(group));
}

void AddressBook::resolveGroupMembers() {
    for (auto& [group, members] : pendingMembers_) {
        for (const auto& identifier : members) {
            // Only people can be members, so a UID that belongs to another group is reported like
            // one that no card has.
            if (auto* person = dynamicCast<Person>(recordForUniqueId(identifier))) group->addMember(person);
            else problems_.push_back(format("group %@: no card with the UID %@", group->name(), identifier));
        }
    }
    // Cleared so that a second call, after more cards are added, neither repeats problems nor
    // handles old members again.
    pendingMembers_.clear();
}

Group* AddressBook::groupNamed(const std::string& name) const {
    auto found = groupsByName_.find(name);
    // The map keeps the name a group had when it was added; comparing with the present name stops
    // a renamed group from answering to its old one.
    return found != groupsByName_.end() && found->second->name() == name ? found->second : nullptr;
}

} // namespace ns
