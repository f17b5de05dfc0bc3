#include "QViTunesModelInspector.h"

#include "QViTunesPlugin.h"

#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QViTunesModelInspector)

using namespace ns;

void QViTunesModelInspector::describeClass(ClassBuilder<QViTunesModelInspector>&) {}

KLTModel* QViTunesModelOfDocument(ZNRDocument* document) {
    auto* resource = document ? dynamicCast<ZNRDataResource>(document->iTunesLibraryResource()) : nullptr;
    return resource ? resource->model() : nullptr;
}

std::string QViTunesModelInspector::inspectorDisplayName() {
    return QViTunesString(inspectorName());
}

bool QViTunesModelInspector::isValidInspectorForDocument(ZNRDocument* document) {
    return document && document->hasITunesLibraryResource();
}

Image* QViTunesModelInspector::inspectorImage() {
    // Kept: the panel shows the image it is given without holding it.
    static Ref<Image> sized = QViTunesApplicationImageOfSize(inspectorImageSize());
    return sized ? sized.get() : QVDatabaseModelInspector::inspectorImage();
}

std::string QViTunesModelInspector::reportGroupClassName() {
    ZNRDataResource::Meta* cls = QViTunesLibraryResourceClass();
    return cls ? cls->reportGroupClassName() : std::string();
}

KLTModel* QViTunesModelInspector::model() {
    return QViTunesModelOfDocument(currentDocument());
}
