#include "QVAddressBookModelInspector.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVAddressBookModelInspector)

using namespace ns;

void QVAddressBookModelInspector::describeClass(ClassBuilder<QVAddressBookModelInspector>&) {}

KLTModel* QVAddressBookModelOfDocument(ZNRDocument* document) {
    auto* resource = document ? dynamicCast<ZNRDataResource>(document->addressbookResource()) : nullptr;
    return resource ? resource->model() : nullptr;
}

bool QVAddressBookModelInspector::isValidInspectorForDocument(ZNRDocument* document) {
    return document && document->hasAddressbookResource();
}

Image* QVAddressBookModelInspector::inspectorImage() {
    // Kept: the panel shows the image it is given without holding it.
    static Ref<Image> sized = QVAddressBookApplicationImageOfSize(inspectorImageSize());
    return sized ? sized.get() : QVDatabaseModelInspector::inspectorImage();
}

std::string QVAddressBookModelInspector::reportGroupClassName() {
    ZNRDataResource::Meta* cls = QVAddressBookResourceClass();
    return cls ? cls->reportGroupClassName() : std::string();
}

KLTModel* QVAddressBookModelInspector::model() {
    return QVAddressBookModelOfDocument(currentDocument());
}

void QVAddressBookModelInspector::revert(Object* sender) {
    if (ZNRDocument* document = currentDocument()) document->addressbook();
    QVDatabaseModelInspector::revert(sender);
}
