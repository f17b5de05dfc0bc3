/*
 * Supplies the palette's page of document tokens: its titles, its icon and the tokens themselves.
 * Titles are looked up in the bundle's string table, the icon is made on first request and kept in
 * the object, and buildTokensArray adds the tokens through the inherited addToken.
 */
#include "QVDocumentMergeTokenSource.h"

#include "QVDocumentMergeTokenSourcePlugin.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVDocumentMergeTokenSource)

using namespace ns;

void QVDocumentMergeTokenSource::describeClass(ClassBuilder<QVDocumentMergeTokenSource>&) {}

std::string QVDocumentMergeTokenSource::mergeTokenSourceDisplayName() const {
    return QVDocumentTokensString("Document Tokens");
}

Image* QVDocumentMergeTokenSource::mergeTokenSourceImage() {
    // If the icon or its copy cannot be had, the member stays empty: this call falls back to the
    // base class's image and the next one tries again.
    if (!mergeTokenSourceImage_)
        if (Image* icon = Image::imageNamed(ZNRDocumentIconName)) {
            // A copy, so the shared icon keeps its own size.
            mergeTokenSourceImage_ = Ref<Image>(dynamicCast<Image>(icon->copy().get()));
            if (mergeTokenSourceImage_) {
                // Set before the size, so the picture is scaled along with it.
                mergeTokenSourceImage_->setScalesWhenResized(true);
                mergeTokenSourceImage_->setSize(mergeTokenSourceImageSize());
            }
        }
    return mergeTokenSourceImage_ ? mergeTokenSourceImage_.get() : QVSimpleMergeTokenSource::mergeTokenSourceImage();
}

void QVDocumentMergeTokenSource::buildTokensArray() {
    using T = ZNRDocumentMergeToken;
    // Each entry is a static factory, called once in the order listed. The list deduces a single
    // type, so a factory added here must have the same signature as the others.
    for (auto make : {&T::documentFullPathMergeToken, &T::documentDirectoryMergeToken, &T::documentFileNameMergeToken,
                      &T::documentIconMergeToken, &T::documentDisplayNameMergeToken,
                      &T::documentMofificationDateMergeToken, &T::documentModificationTimeMergeToken,
                      &T::documentOwnerNameMergeToken, &T::documentOwnerFullNameMergeToken,
                      &T::documentDescriptionMergeToken, &T::documentPageCountMergeToken,
                      &T::documentScaleMergeToken,
                      // What only printing knows: the page printed, the copy's
                      // number of pages and when it was printed.
                      &T::pageNumberMergeToken, &T::numberOfPagesMergeToken, &T::printDateMergeToken,
                      &T::printTimeMergeToken})
        addToken(make().get());
}

// Browser and column are ignored: the title is the same for whichever column is asked about.
std::string QVDocumentMergeTokenSource::browserTitleOfColumn(Browser*, long) {
    return QVDocumentTokensString("Document");
}
