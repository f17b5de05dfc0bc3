// Registers the address book's classes when the library loads, superclasses first.
#include "addressbook/AddressBook.h"
#include "addressbook/MultiValue.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(nsaddressbook) {
    ns::registerClass<ns::Record>();
    ns::registerClass<ns::Person>();
    ns::registerClass<ns::Group>();
    ns::registerClass<ns::MultiValue>();
    ns::registerClass<ns::AddressBook>();
}
