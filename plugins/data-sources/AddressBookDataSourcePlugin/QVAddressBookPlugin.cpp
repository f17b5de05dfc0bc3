/*
 * Describes the address book as a file data source, in one shared object, and gives the runtime
 * access to the application's image through a class method.
 */
#include "QVAddressBookPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVAddressBookPlugin)

void QVAddressBookPlugin::describeClass(ns::ClassBuilder<QVAddressBookPlugin>& b) {
    b.classMethod("addressbookApplicationImage", &QVAddressBookPlugin::addressbookApplicationImage);
}

ns::Image* QVAddressBookPlugin::addressbookApplicationImage() {
    return QVAddressBookDataSource().applicationImage();
}

const QVFileDataSource& QVAddressBookDataSource() {
    // Built on the first call and then shared. The inspector's name repeats what
    // QVAddressBookModelInspector::inspectorName() returns, so the two must change together.
    static const QVFileDataSource source({.resourceClassName = "ZNRAddressBookResource",
                                          .applicationName = "Address Book",
                                          .applicationIconName = "AddressBook",
                                          .modelInspectorName = "Address Book Model Inspector",
                                          .referencesOriginal = true});
    return source;
}
