/*
 * Puts a document's music library into the database model inspector by answering the superclass's
 * questions from the shared data source. Validity is judged for the document passed in, whereas
 * the model is looked up for the inspector's own current document whenever it is asked for.
 */
#include "QViTunesModelInspector.h"

#include "QViTunesPlugin.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QViTunesModelInspector)

using namespace ns;

void QViTunesModelInspector::describeClass(ClassBuilder<QViTunesModelInspector>&) {}

std::string QViTunesModelInspector::inspectorDisplayName() {
    return QViTunesString(inspectorName());
}

bool QViTunesModelInspector::isValidInspectorForDocument(ZNRDocument* document) {
    return QViTunesDataSource().resourceOfDocument(document) != nullptr;
}

Image* QViTunesModelInspector::inspectorImage() {
    // Kept: the panel shows the image it is given without holding it.
    static Ref<Image> sized = QViTunesDataSource().applicationImageOfSize(inspectorImageSize());
    // The lookup runs once, so after a failed one later calls stay with the superclass's image.
    return sized ? sized.get() : QVDatabaseModelInspector::inspectorImage();
}

std::string QViTunesModelInspector::reportGroupClassName() {
    return QViTunesDataSource().reportGroupClassName();
}

KLTModel* QViTunesModelInspector::model() {
    return QViTunesDataSource().modelOfDocument(currentDocument());
}
