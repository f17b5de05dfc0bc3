#pragma once
// Facts of the document and of the print itself: its name, the date and time
// of printing (by the ZNRMergeToken...FormatString preferences) and the
// number of the page set printed.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

class NS_EXPORT ZNRDocumentMergeToken : public ZNRMergeToken {
    NS_OBJECT(ZNRDocumentMergeToken, ZNRMergeToken)
    static void describeClass(ns::ClassBuilder<ZNRDocumentMergeToken>& b);

    static ns::Ref<ZNRDocumentMergeToken> documentNameMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> printDateMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> printTimeMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> printTimeDateMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> pageSetNumberMergeToken();
    // The page printed within the document (from 1) and the document's number of pages.
    static ns::Ref<ZNRDocumentMergeToken> pageNumberMergeToken();
    static ns::Ref<ZNRDocumentMergeToken> numberOfPagesMergeToken();
    static std::vector<ns::Ref<ZNRDocumentMergeToken>> documentMergeTokens();
    ns::Ref<ns::Object> valueInPageSet(const ZNRMergePageSet& pageSet) const override;
    // Times and times with dates by their own preferences.
    std::string stringForValue(ns::Object* value) const override;

    ns::Ref<ns::Object> copy() const override { return ns::Ref<ZNRDocumentMergeToken>::adopt(new ZNRDocumentMergeToken(*this)); }

protected:
    ZNRDocumentMergeToken() = default;
    ZNRDocumentMergeToken(const ZNRDocumentMergeToken& other) = default;
};
