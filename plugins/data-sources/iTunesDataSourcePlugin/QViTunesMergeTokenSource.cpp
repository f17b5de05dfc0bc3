/*
 * Supplies two merge token pages drawn from the music library a document holds, one for its
 * attributes and one for report group tokens. Both pages lean on the same two helpers: one decides
 * whether a page applies to a document, the other fetches the library's model. The validity test
 * gets its document as an argument, while the model is looked up for the shared token manager's
 * current document, so the two belong together only when both mean the same document.
 */
#include "QViTunesMergeTokenSource.h"

#include "QViTunesPlugin.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QViTunesMergeTokenSource)
NS_DEFINE_CLASS(QViTunesGroupMergeTokenSource)

using namespace ns;

namespace {

bool iTunesTokensValidForDocument(ZNRDocument* document) {
    // A library alone is not enough: a document whose master entity name is empty is refused. The
    // null test has to come first.
    return document && !ZNRDocumentMasterEntityName(document).empty() &&
           QViTunesDataSource().resourceOfDocument(document);
}

KLTModel* iTunesTokensModel() {
    ZNRDocument* document = QVMergeTokenManager::sharedMergeTokenManager()->currentDocument();
    return QViTunesDataSource().modelOfDocument(document);
}

} // namespace

void QViTunesMergeTokenSource::describeClass(ClassBuilder<QViTunesMergeTokenSource>&) {}

std::string QViTunesMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QViTunesString(mergeTokenSourceName());
}

Image* QViTunesMergeTokenSource::mergeTokenSourceImage() {
    // The size asked for by the first call is used from then on; a failed lookup is remembered
    // too.
    static Ref<Image> sized = QViTunesDataSource().applicationImageOfSize(mergeTokenSourceImageSize());
    return sized ? sized.get() : QVDatabaseMergeTokenSource::mergeTokenSourceImage();
}

bool QViTunesMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    return iTunesTokensValidForDocument(document);
}

KLTModel* QViTunesMergeTokenSource::model() {
    return iTunesTokensModel();
}

void QViTunesGroupMergeTokenSource::describeClass(ClassBuilder<QViTunesGroupMergeTokenSource>&) {}

std::string QViTunesGroupMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QViTunesString(mergeTokenSourceName());
}

bool QViTunesGroupMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    // A group that exists but has zero group items still makes the page invalid.
    if (!iTunesTokensValidForDocument(document)) return false;
    ZNRBaseReportGroup* group = currentReportGroup();
    return group && group->groupItems().count() > 0;
}

KLTModel* QViTunesGroupMergeTokenSource::model() {
    return iTunesTokensModel();
}
