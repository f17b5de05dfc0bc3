#pragma once
// Shows text in another letter case, by Unicode's case mappings ("straße" in
// upper case is "STRASSE").
#include "foundation/values/Array.h"
#include "foundation/values/Formatter.h"

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT KLTStringCaseFormatter : public ns::Formatter {
    NS_OBJECT(KLTStringCaseFormatter, ns::Formatter)
    static void describeClass(ns::ClassBuilder<KLTStringCaseFormatter>& b);

    enum CaseType : int {
        KLTAsIsCase = 0,
        KLTUppercase = 1,
        KLTLowercase = 2,
        KLTCapitalizedCase = 3, // each word's first letter upper, the rest lower
        KLTSentenceCase = 4,    // each sentence's first letter upper, the rest lower
    };
    // Types outside the list are taken as "as is".
    int caseType() const { return caseType_; }
    void setCaseType(int type) { caseType_ = type; }
    // The localised names of the case types, indexed by type.
    static ns::Ref<ns::Array> caseTypeNames();

    // Strings (and the descriptions of other values) in the receiver's case; nothing for nil.
    std::optional<std::string> stringForObjectValue(ns::Object* value) const override;
    std::string stringInCase(const std::string& text) const { return textInCase(text, caseType_); }
    static std::string textInCase(const std::string& text, int caseType);
    // The text itself: the original case cannot be recovered.
    ns::Ref<ns::Object> objectValueForString(const std::string& text, std::string* error) const override;

    ns::Ref<ns::Object> copy() const override { return ns::make<KLTStringCaseFormatter>(*this); }
    NS_CODING_SUPPORTED

protected:
    KLTStringCaseFormatter() = default;
    KLTStringCaseFormatter(const KLTStringCaseFormatter& other) : ns::Formatter(), caseType_(other.caseType_) {}

private:
    int caseType_ = KLTAsIsCase;
};
