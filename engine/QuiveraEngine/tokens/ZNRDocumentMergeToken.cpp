#include "QuiveraEngine/tokens/ZNRDocumentMergeToken.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/time/CalendarDate.h"
#include "foundation/values/Number.h"

NS_DEFINE_CLASS(ZNRDocumentMergeToken)

void ZNRDocumentMergeToken::describeClass(ns::ClassBuilder<ZNRDocumentMergeToken>& b) {
    NS_METHODS(b, documentNameMergeToken, printDateMergeToken, printTimeMergeToken, printTimeDateMergeToken,
               pageSetNumberMergeToken, pageNumberMergeToken, numberOfPagesMergeToken);
}

static ns::Ref<ZNRDocumentMergeToken> documentToken(const char* key, const char* valueClass, const char* name) {
    auto token = ns::make<ZNRDocumentMergeToken>();
    token->setEntityName("Document");
    token->setKeyPath(key);
    token->setValueClassName(valueClass);
    token->setDisplayName(name);
    return token;
}

ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::documentNameMergeToken() {
    return documentToken("documentName", ZNRValueClassNameString, "Document Name");
}
ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::printDateMergeToken() {
    return documentToken("printDate", ZNRValueClassNameDate, "Date");
}
ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::printTimeMergeToken() {
    return documentToken("printTime", ZNRValueClassNameDate, "Time");
}
ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::printTimeDateMergeToken() {
    return documentToken("printTimeDate", ZNRValueClassNameDate, "Time and Date");
}
ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::pageSetNumberMergeToken() {
    return documentToken("pageSetNumber", ZNRValueClassNameNumber, "Copy Number");
}

ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::pageNumberMergeToken() {
    return documentToken("pageNumber", ZNRValueClassNameNumber, "Page Number");
}
ns::Ref<ZNRDocumentMergeToken> ZNRDocumentMergeToken::numberOfPagesMergeToken() {
    return documentToken("numberOfPages", ZNRValueClassNameNumber, "Number of Pages");
}

std::vector<ns::Ref<ZNRDocumentMergeToken>> ZNRDocumentMergeToken::documentMergeTokens() {
    return {documentNameMergeToken(), printDateMergeToken(), printTimeMergeToken(), printTimeDateMergeToken(),
            pageSetNumberMergeToken(), pageNumberMergeToken(), numberOfPagesMergeToken()};
}

ns::Ref<ns::Object> ZNRDocumentMergeToken::valueInPageSet(const ZNRMergePageSet& pageSet) const {
    const auto& key = keyPath();
    if (key == "documentName")
        return pageSet.document() ? ns::String::with(pageSet.document()->displayName()) : nullptr;
    if (key == "pageSetNumber")
        return ns::Number::withUnsigned(pageSet.index() + 1);
    if (key == "pageNumber")
        return pageSet.pageNumber() ? ns::Number::withUnsigned(pageSet.pageNumber()) : nullptr;
    if (key == "numberOfPages")
        return pageSet.document() ? ns::Number::withUnsigned(pageSet.document()->numberOfPages()) : nullptr;
    if (key == "printDate" || key == "printTime" || key == "printTimeDate")
        return ns::CalendarDate::calendarDate();
    return nullptr;
}

std::string ZNRDocumentMergeToken::stringForValue(ns::Object* value) const {
    auto* date = ns::dynamicCast<ns::Date>(value);
    const auto& key = keyPath();
    if (formatter() || !date || key == "printDate")
        return ZNRMergeToken::stringForValue(value);
    bool timeOnly = key == "printTime";
    auto format = ns::UserDefaults::standardUserDefaults()->stringForKey(
        timeOnly ? ZNRMergeTokenTimeFormatString : ZNRMergeTokenTimeDateFormatString);
    std::string fallback = timeOnly ? "%H:%M" : "%B %e, %Y %H:%M";
    return date->descriptionWithCalendarFormat(format && !format->empty() ? *format : fallback, nullptr, nullptr);
}
