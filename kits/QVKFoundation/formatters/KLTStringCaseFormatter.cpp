/*
 * Changes the letter case of text through ICU, working on a UTF-16 copy and returning UTF-8.
 * textInCase does the work and depends on its arguments alone, so other formatters can call it
 * without an instance. The instance methods add the stored case type and the handling of values
 * that are not strings.
 */
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"

#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Null.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

NS_DEFINE_CLASS(KLTStringCaseFormatter)

void KLTStringCaseFormatter::describeClass(ns::ClassBuilder<KLTStringCaseFormatter>& b) {
    b.property("caseType", &KLTStringCaseFormatter::caseType, &KLTStringCaseFormatter::setCaseType);
    NS_METHODS(b, caseTypeNames);
}

ns::Ref<ns::Array> KLTStringCaseFormatter::caseTypeNames() {
    auto names = ns::make<ns::MutableArray>();
    // The order must follow CaseType, because callers use the type as the index.
    for (const char* name : {"As Is", "UPPER CASE", "lower case", "Capitalized Words", "Sentence case"})
        names->addObject(ns::String::with(KLTFormatterText(name)).get());
    return names;
}

std::string KLTStringCaseFormatter::textInCase(const std::string& text, int caseType) {
    icu::UnicodeString string = icu::UnicodeString::fromUTF8(text);
    // The root locale keeps results the same for every user; under Turkish rules, for instance,
    // "i" would become a dotted capital.
    const icu::Locale& root = icu::Locale::getRoot();
    switch (caseType) {
    case KLTUppercase: string.toUpper(root); break;
    case KLTLowercase: string.toLower(root); break;
    case KLTCapitalizedCase: string.toTitle(nullptr, root); break; // word boundaries
    case KLTSentenceCase: {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> sentences(icu::BreakIterator::createSentenceInstance(root, status));
        // toTitle raises the first letter after each boundary and lowers the rest. Without a
        // sentence iterator the text is only lowered.
        if (U_SUCCESS(status)) string.toTitle(sentences.get(), root);
        else string.toLower(root);
        break;
    }
    // Returns the input itself, with no trip through UTF-16, which would replace malformed UTF-8.
    default: return text;
    }
    std::string out;
    string.toUTF8String(out);
    return out;
}

std::optional<std::string> KLTStringCaseFormatter::stringForObjectValue(ns::Object* value) const {
    // A value that nilIfNull turns into nil yields no text, not an empty one.
    value = ns::nilIfNull(value);
    if (!value) return std::nullopt;
    const std::string* text = value->textIfString();
    // Values other than strings are shown by their description, in the same case.
    return stringInCase(text ? *text : value->description());
}

ns::Ref<ns::Object> KLTStringCaseFormatter::objectValueForString(const std::string& text, std::string*) const {
    return ns::String::with(text);
}

void KLTStringCaseFormatter::encodeWithCoder(ns::Coder* coder) const {
    KLTEncodeFormatterProperties(coder, this, {"caseType"});
}

// An archive without the key leaves the type at "as is".
ns::Ref<ns::Object> KLTStringCaseFormatter::initWithCoder(ns::Coder* coder) {
    KLTDecodeFormatterProperties(coder, this, {"caseType"});
    return ns::Ref<ns::Object>(this);
}
