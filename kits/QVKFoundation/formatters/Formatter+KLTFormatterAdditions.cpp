/*
 * Answers questions about formatter classes rather than formatter objects: a name to show, whether
 * the class can be offered as it stands, and whether it suits a class of values. The suitability
 * test looks the formatter up in a fixed table of class names, then resolves those names in the
 * runtime and compares them with the value class. Thin wrappers enter the three functions as class
 * methods on the formatter base.
 */
#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"

#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"
#include "QVKFoundation/formatters/KLTFormatterSupport.h"
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "foundation/runtime/Category.h"
#include "foundation/time/DateFormatter.h"
#include "foundation/values/NumberFormatter.h"

#include <utility>
#include <vector>

namespace {

// The value classes each formatter class takes, by the runtime's class names
// (some live in libraries above this one, such as attributed strings).
const std::vector<const char*>& valueClassNames(ns::Class* formatterClass) {
    // Built on the first call. A class without a row gets that of its nearest listed ancestor:
    // KLTEnumerationFormatter derives from KLTDictionaryBasedFormatter and so takes NSNumber and
    // NSString.
    static const std::pair<ns::Class*, std::vector<const char*>> table[] = {
        {ns::DateFormatter::classObject(), {"NSDate"}},
        {ns::NumberFormatter::classObject(), {"NSNumber"}},
        {KLTRomanNumeralFormatter::classObject(), {"NSNumber"}},
        {KLTNumberToWordsFormatter::classObject(), {"NSNumber"}},
        {KLTTimeIntervalFormatter::classObject(), {"NSNumber"}},
        {KLTMemorySizeFormatter::classObject(), {"NSNumber"}},
        {KLTDictionaryBasedFormatter::classObject(), {"NSNumber", "NSString"}},
        {KLTStringCaseFormatter::classObject(), {"NSString"}},
        {KLTAttributedStringFormatter::classObject(), {"NSAttributedString", "NSString"}},
        {KLTURLFormatter::classObject(), {"NSURL", "NSString"}},
        {KLTArrayFormatter::classObject(), {"NSArray"}},
    };
    // The nearest entry up the superclass chain, so subclasses take what their base takes.
    for (ns::Class* cls = formatterClass; cls; cls = cls->superclass())
        for (const auto& [entry, names] : table)
            if (entry == cls) return names;
    // An empty list means "no restriction known", not "takes nothing"; KLTFormatterIsValidForClass
    // turns it into true. A null formatter class ends here too, as the loop above never runs.
    static const std::vector<const char*> none;
    return none;
}

std::string displayName(ns::Class* cls) { return KLTFormatterDisplayName(cls); }
bool isConcrete(ns::Class* cls) { return KLTFormatterIsConcrete(cls); }
bool isValidForClass(ns::Class* cls, ns::Class* valueClass) { return KLTFormatterIsValidForClass(cls, valueClass); }

} // namespace

std::string KLTFormatterDisplayName(ns::Class* formatterClass) {
    if (!formatterClass) return {};
    return KLTFormatterText(formatterClass->name());
}

// Only the two abstract bases themselves are excluded, by identity, so their subclasses still
// count as concrete. Null and classes outside the formatter hierarchy give false.
bool KLTFormatterIsConcrete(ns::Class* formatterClass) {
    return formatterClass && formatterClass != ns::Formatter::classObject() &&
           formatterClass != KLTDictionaryBasedFormatter::classObject() &&
           formatterClass->isSubclassOfClass(ns::Formatter::classObject());
}

bool KLTFormatterIsValidForClass(ns::Class* formatterClass, ns::Class* valueClass) {
    if (!valueClass) return true;
    const std::vector<const char*>& names = valueClassNames(formatterClass);
    if (names.empty()) return true;
    for (const char* name : names) {
        // Resolved at the time of the question because the class may live in a library that isn't
        // loaded; a name without a class is passed over. The value class must be the accepted
        // class or a subclass of it, so mutable variants that derive from it pass too.
        ns::Class* accepted = ns::Class::named(name);
        if (accepted && valueClass->isSubclassOfClass(accepted)) return true;
    }
    return false;
}

// Enters the three on the platform's formatter base, where every formatter
// class inherits them.
NS_DEFINE_CATEGORY(KLTRegisterFormatterAdditions) {
    ns::Category<ns::Formatter>()
        .classMethod("displayName", &displayName)
        .classMethod("isConcreteFormatter", &isConcrete)
        .classMethod("isValidFormatterForClass:", &isValidForClass);
}
