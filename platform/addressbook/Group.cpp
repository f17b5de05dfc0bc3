/*
 * Keeps a group's name as a record property and its members in the order they were added. Joining
 * is recorded on both sides, in the group and in the person.
 */
#include "addressbook/Group.h"

#include "addressbook/AddressBookConstants.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Format.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(Group, "ABGroup")

void Group::describeClass(ClassBuilder<Group>& b) { NS_METHODS(b, name, members); }

std::string Group::name() const {
    auto* text = dynamicCast<String>(valueForProperty(ABGroupNameProperty));
    return text ? text->string() : std::string();
}

void Group::setName(const std::string& name) { setValueForProperty(String::with(name).get(), ABGroupNameProperty); }

void Group::addMember(Person* person) {
    // A person already in the set is skipped, so neither list gets a duplicate.
    if (!memberSet_.insert(person).second) return;
    members_.push_back(Ref<Person>(person));
    person->addParentGroup(this);
}

std::string Group::description() const { return format("<ABGroup %@ (%@ members)>", name(), members_.size()); }

} // namespace ns
