/*
 * Fits the database model inspector to resources of a given kind. The base answers validity,
 * report group class and model by asking the virtual kind(), and each subclass only returns its
 * kind. Without a kind the answers are false, an empty name and null.
 */
#include "QuiveraUIReporting/ModelResources/QVModelResourceInspectors.h"

#include "QuiveraUIReporting/ModelResources/QVModelResourceKind.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVModelResourceInspector)
NS_DEFINE_CLASS(QVEOModelModelInspector)
NS_DEFINE_CLASS(QViPhotoModelInspector)

void QVModelResourceInspector::describeClass(ns::ClassBuilder<QVModelResourceInspector>&) {}
void QVEOModelModelInspector::describeClass(ns::ClassBuilder<QVEOModelModelInspector>&) {}
void QViPhotoModelInspector::describeClass(ns::ClassBuilder<QViPhotoModelInspector>&) {}

bool QVModelResourceInspector::isValidInspectorForDocument(ZNRDocument* document) {
    const QVModelResourceKind* shown = kind();
    // Tests the document passed in, whereas model() reads the inspector's current document.
    return shown && shown->resourceOfDocument(document);
}

std::string QVModelResourceInspector::reportGroupClassName() {
    const QVModelResourceKind* shown = kind();
    // Both the kind and its resource class may be missing; either one leaves the name empty.
    ZNRResource::Meta* cls = shown ? shown->resourceClass() : nullptr;
    return cls ? cls->reportGroupClassName() : std::string();
}

KLTModel* QVModelResourceInspector::model() {
    const QVModelResourceKind* shown = kind();
    return shown ? shown->modelOfDocument(currentDocument()) : nullptr;
}

const QVModelResourceKind* QVEOModelModelInspector::kind() const { return &QVDatabaseModelResourceKind(); }
const QVModelResourceKind* QViPhotoModelInspector::kind() const { return &QVPhotoLibraryResourceKind(); }
