// Registers the base framework's classes when the library loads, in a fixed order.
#include "QVKFoundation/Array+KLTAggregates.h"
#include "QVKFoundation/Array+KLTArrayAdditions.h"
#include "QVKFoundation/Bundle+KLTBundleAdditions.h"
#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QVKFoundation/KLTDelayedPerformer.h"
#include "QVKFoundation/Number+KLTBoolNumber.h"
#include "QVKFoundation/KLTStringAdditions.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/Control+KLTControlAdditions.h"
#include "QVKFoundation/appkit/FontManager+KLTFontManagerAdditions.h"
#include "QVKFoundation/appkit/KLTLoadedDocumentsWindow.h"
#include "QVKFoundation/appkit/PopUpButton+KLTPopUpButtonAdditions.h"
#include "QVKFoundation/appkit/Screen+KLTScreenAdditions.h"
#include "QVKFoundation/appkit/AttributedString+KLTGathering.h"
#include "QVKFoundation/appkit/Bundle+KLTNibLoading.h"
#include "QVKFoundation/appkit/Matrix+KLTMatrixAdditions.h"
#include "QVKFoundation/appkit/Menu+KLTMenuAdditions.h"
#include "QVKFoundation/appkit/Object+KLTMenuValidation.h"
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
#include "QVKFoundation/QVKFrameworkWithPlugins.h"
#include "QVKFoundation/KLTPlugin.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKFoundation) {
    ns::registerClass<KLTStreamData>();
    ns::registerClass<QVKFramework>();
    ns::registerClass<QVKFrameworkWithPlugins>();
    ns::registerClass<KLTPlugin>();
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
    ns::registerClass<KLTDelayedPerformer>();
    KLTRegisterDelayedPerformer();
    KLTRegisterArrayAdditions();
    KLTRegisterBundleAdditions();
    KLTRegisterFileManagerAdditions();
    KLTRegisterStringAdditions();
    KLTRegisterUndoAdditions();
    KLTRegisterMenuValidation();
    KLTRegisterNibLoading();
    KLTRegisterMenuAdditions();
    KLTRegisterMatrixAdditions();
    KLTRegisterScreenAdditions();
    KLTRegisterFontManagerAdditions();
    KLTRegisterControlAdditions();
    KLTRegisterPopUpButtonAdditions();
    ns::registerClass<KLTLoadedDocumentsWindow>();
    KLTRegisterLoadedDocumentsWindow();
    KLTRegisterAttributedStringGathering();
    KLTRegisterBoolNumberAndAggregateCheck();
}
