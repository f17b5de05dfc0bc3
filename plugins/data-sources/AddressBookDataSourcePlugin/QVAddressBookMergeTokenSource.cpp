/*
 * Connects two merge token pages, one for attributes and one for groups, to a document's address
 * book. Each tells its base class whether it suits a document and which model to show. The first
 * answer is about the document passed in, the second about the token manager's current document;
 * both look the book up through the shared data source.
 */
#include "QVAddressBookMergeTokenSource.h"

#include "QVAddressBookPlugin.h"

#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngineReporting/ZNRBaseReportGroup.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVAddressBookMergeTokenSource)
NS_DEFINE_CLASS(QVAddressBookGroupMergeTokenSource)

using namespace ns;

namespace {

bool addressBookDocumentHasMasterEntity(ZNRDocument* document) {
    return document && !ZNRDocumentMasterEntityName(document).empty();
}

KLTModel* addressBookTokensModel() {
    ZNRDocument* document = QVMergeTokenManager::sharedMergeTokenManager()->currentDocument();
    return QVAddressBookDataSource().modelOfDocument(document);
}

} // namespace

void QVAddressBookMergeTokenSource::describeClass(ClassBuilder<QVAddressBookMergeTokenSource>&) {}

Image* QVAddressBookMergeTokenSource::mergeTokenSourceImage() {
    // The first call settles both the size and the result for the whole process. The static
    // reference keeps the image alive for callers, who get a bare pointer; a null result is kept
    // too, and the base's image then serves each call.
    static Ref<Image> sized = QVAddressBookDataSource().applicationImageOfSize(mergeTokenSourceImageSize());
    return sized ? sized.get() : QVDatabaseMergeTokenSource::mergeTokenSourceImage();
}

bool QVAddressBookMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    return addressBookDocumentHasMasterEntity(document) &&
           QVAddressBookDataSource().resourceOfDocument(document);
}

KLTModel* QVAddressBookMergeTokenSource::model() {
    return addressBookTokensModel();
}

void QVAddressBookGroupMergeTokenSource::describeClass(ClassBuilder<QVAddressBookGroupMergeTokenSource>&) {}

bool QVAddressBookGroupMergeTokenSource::isValidMergeTokenSourceForDocument(ZNRDocument* document) {
    if (!addressBookDocumentHasMasterEntity(document) ||
        !QVAddressBookDataSource().resourceOfDocument(document))
        return false;
    // The group is asked for only after the document has passed both tests. Having no group counts
    // the same as having one with zero items.
    ZNRBaseReportGroup* group = currentReportGroup();
    return group && group->groupItems().count() > 0;
}

KLTModel* QVAddressBookGroupMergeTokenSource::model() {
    return addressBookTokensModel();
}
