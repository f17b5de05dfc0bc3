// Registers the base framework's classes when the library loads, in a fixed order.
#include "QVKFoundation/Array+KLTAggregates.h"
#include "QVKFoundation/Date+KLTDateAdditions.h"
#include "QVKFoundation/DecimalNumber+KLTDecimalNumberAdditions.h"
#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/KLTStreamData.h"
#include "QVKFoundation/QVKFramework.h"
#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"
#include "QVKFoundation/formatters/KLTArrayFormatter.h"
#include "QVKFoundation/formatters/KLTAttributedStringFormatter.h"
#include "QVKFoundation/formatters/KLTEnumerationFormatter.h"
#include "QVKFoundation/formatters/KLTKeyValueFormatter.h"
#include "QVKFoundation/formatters/KLTMemorySizeFormatter.h"
#include "QVKFoundation/formatters/KLTNumberToWordsFormatter.h"
#include "QVKFoundation/formatters/KLTRomanNumeralFormatter.h"
#include "QVKFoundation/formatters/KLTStringCaseFormatter.h"
#include "QVKFoundation/formatters/KLTTimeIntervalFormatter.h"
#include "QVKFoundation/formatters/KLTURLFormatter.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKFoundation) {
    ns::registerClass<KLTStreamData>();
    ns::registerClass<QVKFramework>();
    ns::registerClass<KLTSortOrdering>();
    KLTRegisterSortOrderingAdditions();
    KLTRegisterObjectAdditions();
    KLTRegisterStructuredDescription();
    KLTRegisterArrayAggregates();
    KLTRegisterDateAdditions();
    KLTRegisterDecimalNumberAdditions();
    KLTRegisterDecimalNumberConversion();
    // Formatters
    ns::registerClass<KLTAttributedStringFormatter>();
    ns::registerClass<KLTDictionaryBasedFormatter>();
    ns::registerClass<KLTEnumerationFormatter>();
    ns::registerClass<KLTKeyValueFormatter>();
    ns::registerClass<KLTStringCaseFormatter>();
    ns::registerClass<KLTRomanNumeralFormatter>();
    ns::registerClass<KLTArrayFormatter>();
    ns::registerClass<KLTNumberToWordsFormatter>();
    ns::registerClass<KLTURLFormatter>();
    ns::registerClass<KLTTimeIntervalFormatter>();
    ns::registerClass<KLTTimeIntervalHoursFormatter>();
    ns::registerClass<KLTMemorySizeFormatter>();
    KLTRegisterFormatterAdditions();
}
