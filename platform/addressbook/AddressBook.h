#pragma once
// The user's address book: the cards of the vCard files in its folder
// (<application support>/AddressBook: one ".vcf" file or many, read in name
// order), the groups they form, and the user's own card, the "me" card, whose
// UID the folder's "AddressBook.plist" names under "Me". The book reads only;
// damaged cards and files are reported in `problems` and the rest is read.
#include "addressbook/Group.h"
#include "addressbook/VCard.h"

#include "foundation/values/Array.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ns {

class NS_EXPORT AddressBook : public Object {
    NS_OBJECT(AddressBook, Object)
    static void describeClass(ClassBuilder<AddressBook>& b);

    // The user's book, read from addressBookDirectory() on first use.
    static AddressBook* sharedAddressBook();
    static std::string addressBookDirectory();
    // The book of a folder of ".vcf" files, or of one such file.
    static Ref<AddressBook> addressBookWithContentsOfPath(const std::string& path);

    const std::vector<Ref<Person>>& people() const { return people_; }
    const std::vector<Ref<Group>>& groups() const { return groups_; }
    // The user's own card, or nil.
    Person* me() const;
    Record* recordForUniqueId(const std::string& identifier) const;
    // "file:line: reason" for each damaged card, property or file met.
    const std::vector<std::string>& problems() const { return problems_; }
    Ref<Array> problemsArray() const { return Array::withStrings(problems_); }

    // Building: the cards of one file's bytes; `source` names it in problems.
    void addCardsFromData(std::string_view bytes, const std::string& source);
    void setMeUniqueId(std::string identifier) { meUniqueId_ = std::move(identifier); }
    void addPerson(Ref<Person> person);
    // A group card's members are named by UID and may come later, in another
    // file: resolveGroupMembers adds them once everything is read.
    void addGroup(Ref<Group> group, std::vector<std::string> memberUniqueIds = {});
    void resolveGroupMembers();
    // The first group added under that name (the book reads only: nothing
    // renames its groups), or nil.
    Group* groupNamed(const std::string& name) const;
    void addProblem(std::string problem) { problems_.push_back(std::move(problem)); }

protected:
    AddressBook() = default;

private:
    void readFolder(const std::string& folder);
    void readFile(const std::string& file);

    std::vector<Ref<Person>> people_;
    std::vector<Ref<Group>> groups_;
    std::string meUniqueId_;
    std::vector<std::string> problems_;
    std::vector<std::pair<Ref<Group>, std::vector<std::string>>> pendingMembers_;
    // Every card asks whether its UID is taken: a large book must not scan for it.
    std::unordered_map<std::string, Record*> byUniqueId_;
    // Every category of every card asks for its group by name.
    std::unordered_map<std::string, Group*> groupsByName_;
};

} // namespace ns
