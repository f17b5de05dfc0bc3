#pragma once
// One card of the address book: names, company, the multi-value properties
// (e-mail, phones, addresses, URLs), the photo, and the groups it belongs to.
#include "addressbook/Record.h"

#include "foundation/runtime/Weak.h"
#include "foundation/values/Data.h"

#include <vector>

namespace ns {

class Group;

class NS_EXPORT Person : public Record {
    NS_OBJECT(Person, Record)
    static void describeClass(ClassBuilder<Person>& b);

    // The photo's bytes as the card holds them (JPEG, PNG, ...), or nil.
    Ref<Data> imageData() const { return imageData_; }
    void setImageData(Ref<Data> data) { imageData_ = std::move(data); }
    // The groups holding the person, in the address book's order.
    std::vector<Ref<Group>> parentGroups() const;

    std::string description() const override;

protected:
    Person() = default;

private:
    friend class Group;
    // Called once for each group the person joins (the group knows its members).
    void addParentGroup(Group* group);

    Ref<Data> imageData_;
    std::vector<Weak<Group>> parentGroups_;
};

} // namespace ns
