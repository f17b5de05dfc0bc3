/*
 * Answers for four token sources when they may be offered and which model they read, through three
 * helpers that take the resource kind as an argument. Validity is judged on the document passed
 * in, and for group sources also on the current report group. The model instead comes from the
 * current document of the shared token manager.
 */
#include "QuiveraUIReporting/ModelResources/QVModelResourceTokenSources.h"

#include "QuiveraUIReporting/ModelResources/QVModelResourceKind.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVEOModelMergeTokenSource)
NS_DEFINE_CLASS(QVEOModelGroupMergeTokenSource)
NS_DEFINE_CLASS(QViPhotoMergeTokenSource)
NS_DEFINE_CLASS(QViPhotoGroupMergeTokenSource)

namespace {

// The null test has to come first, since the next call is given the document. The resource only
// has to exist: its model isn't asked for, so a valid source can still get nil from model().
bool modelTokensValid(const QVModelResourceKind& kind, ZNRDocument* document) {
    return document && !ZNRDocumentMasterEntityName(document).empty() && kind.resourceOfDocument(document);
}

// A null group counts as one without items.
bool groupTokensValid(const QVModelResourceKind& kind, ZNRDocument* document, ZNRBaseReportGroup* group) {
    return modelTokensValid(kind, document) && group && group->groupItems().count() > 0;
}

// Looked up at each call and not kept, so the answer follows a change of current document.
KLTModel* modelTokensModel(const QVModelResourceKind& kind) {
    return kind.modelOfDocument(QVMergeTokenManager::sharedMergeTokenManager()->currentDocument());
}

} // namespace

// None of the four classes adds methods that are called by name, so their descriptions stay empty.
void QVEOModelMergeTokenSource::describeClass(ns::ClassBuilder<QVEOModelMergeTokenSource>&) {}
void QVEOModelGroupMergeTokenSource::describeClass(ns::ClassBuilder<QVEOModelGroupMergeTokenSource>&) {}
void QViPhotoMergeTokenSource::describeClass(ns::ClassBuilder<QViPhotoMergeTokenSource>&) {}
void QViPhotoGroupMergeTokenSource::describeClass(ns::ClassBuilder<QViPhotoGroupMergeTokenSource>&) {}

bool QVEOModelMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    return modelTokensValid(QVDatabaseModelResourceKind(), document);
}
KLTModel* QVEOModelMergeTokenSource::model() { return modelTokensModel(QVDatabaseModelResourceKind()); }

bool QVEOModelGroupMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    // The group comes from the source itself, not from the document argument.
    return groupTokensValid(QVDatabaseModelResourceKind(), document, currentReportGroup());
}
KLTModel* QVEOModelGroupMergeTokenSource::model() { return modelTokensModel(QVDatabaseModelResourceKind()); }

bool QViPhotoMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    return modelTokensValid(QVPhotoLibraryResourceKind(), document);
}
KLTModel* QViPhotoMergeTokenSource::model() { return modelTokensModel(QVPhotoLibraryResourceKind()); }

bool QViPhotoGroupMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    return groupTokensValid(QVPhotoLibraryResourceKind(), document, currentReportGroup());
}
KLTModel* QViPhotoGroupMergeTokenSource::model() { return modelTokensModel(QVPhotoLibraryResourceKind()); }
