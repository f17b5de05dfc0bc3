#pragma once
// A named group of people of the address book.
#include "addressbook/Person.h"

#include <unordered_set>

namespace ns {

class NS_EXPORT Group : public Record {
    NS_OBJECT(Group, Record)
    static void describeClass(ClassBuilder<Group>& b);

    std::string name() const;
    void setName(const std::string& name);
    const std::vector<Ref<Person>>& members() const { return members_; }
    // Adds the person once, and the group to the person's groups.
    void addMember(Person* person);

    std::string description() const override;

protected:
    Group() = default;

private:
    std::vector<Ref<Person>> members_;
    // A group of every card is common; adding must not scan for the person.
    std::unordered_set<const Person*> memberSet_;
};

} // namespace ns
