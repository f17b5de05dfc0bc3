#pragma once
// Facts of the document and of the print itself: the document's name, file,
// owner, description, page count and scale, the date and time of printing
// (by the ZNRMergeToken...FormatString preferences) and the number of the
// page set and page printed.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRDocumentMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRDocumentMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRDocumentMergeToken>& b);

    static ns::Ref<ZNRDocumentMergeToken> documentNameMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> printDateMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> printTimeMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> printTimeDateMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> pageSetNumberMergeToken();
    // The page printed within the page set (from 1) and the number of pages
    // printed for it, blank pages that keep forced pages on their side
    // included; outside a print, no page number and the document's pages.
    static ns::Ref<ZNRDocumentMergeToken> pageNumberMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> numberOfPagesMergeToken();

    // The document's file: its full path, folder and file name (nothing
    // while it was never saved), the file's modification date and time, and
    // its owner's login and full name.
    static ns::Ref<ZNRDocumentMergeToken> documentFullPathMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentDirectoryMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentFileNameMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentMofificationDateMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentModificationTimeMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentOwnerNameMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentOwnerFullNameMergeToken();
    // The image named ZNRDocumentIconName, the name shown, the description
    // saved with the document, its number of pages and its window's zoom.
    static ns::Ref<ZNRDocumentMergeToken> documentIconMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentDisplayNameMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentDescriptionMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentPageCountMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> documentScaleMergeToken();

    static std::vector<ns::Ref<ZNRDocumentMergeToken>> documentMergeTokens();
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;
    // Times and times with dates by their own preferences.
    std::string stringForValue(ns::Object* value) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRDocumentMergeToken>::adopt(new ZNRDocumentMergeToken(*this)); }

protected:
    ZNRDocumentMergeToken() = default;
    ZNRDocumentMergeToken(const ZNRDocumentMergeToken& other) = default;
};
