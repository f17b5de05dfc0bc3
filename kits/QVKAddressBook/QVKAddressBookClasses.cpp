// Enters the address-book additions when the library loads.
#include "QVKAddressBook/Person+KLTAddressBookAdditions.h"

#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKAddressBook) {
    KLTRegisterPersonAdditions();
}
