/*
 * Points the database model inspector at a document's address book. Its answers about validity,
 * image, report group class and model come from the shared data source, and the book is looked up
 * anew on each call instead of being stored here.
 */
#include "QVAddressBookModelInspector.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVAddressBookModelInspector)

using namespace ns;

void QVAddressBookModelInspector::describeClass(ClassBuilder<QVAddressBookModelInspector>&) {}

bool QVAddressBookModelInspector::isValidInspectorForDocument(ZNRDocument* document) {
    return QVAddressBookDataSource().resourceOfDocument(document) != nullptr;
}

Image* QVAddressBookModelInspector::inspectorImage() {
    // Kept: the panel shows the image it is given without holding it.
    static Ref<Image> sized = QVAddressBookDataSource().applicationImageOfSize(inspectorImageSize());
    // A failed first lookup stays null in the static, so the base's image is then used every time.
    return sized ? sized.get() : QVDatabaseModelInspector::inspectorImage();
}

std::string QVAddressBookModelInspector::reportGroupClassName() {
    return QVAddressBookDataSource().reportGroupClassName();
}

KLTModel* QVAddressBookModelInspector::model() {
    return QVAddressBookDataSource().modelOfDocument(currentDocument());
}

void QVAddressBookModelInspector::revert(Object* sender) {
    // A document without an address book skips the reading, but the base's revert still runs.
    if (ZNRResource* book = QVAddressBookDataSource().resourceOfDocument(currentDocument())) book->load();
    QVDatabaseModelInspector::revert(sender);
}
