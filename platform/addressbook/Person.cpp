/*
 * Answers a person's groups and a short text for the card. Groups own their people, so the person
 * refers back weakly; strong references both ways would keep both alive forever.
 */
#include "addressbook/Person.h"

#include "addressbook/AddressBookConstants.h"
#include "addressbook/Group.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Person, "ABPerson")

void Person::describeClass(ClassBuilder<Person>& b) { NS_METHODS(b, imageData, parentGroups); }

std::vector<Ref<Group>> Person::parentGroups() const {
    std::vector<Ref<Group>> groups;
    // A group that is gone leaves an empty weak reference, which is skipped here but stays in
    // parentGroups_.
    for (const auto& group : parentGroups_)
        if (group) groups.push_back(group.strong());
    return groups;
}

void Person::addParentGroup(Group* group) {
    parentGroups_.emplace_back(group);
}

std::string Person::description() const {
    return format("<ABPerson %@ %@ %@>", uniqueId(), valueForProperty(ABFirstNameProperty),
                  valueForProperty(ABLastNameProperty));
}

} // namespace ns
