// Registers the base framework's classes when the library loads, in a fixed order.
#include "QVKFoundation/Array+KLTAggregates.h"
#include "QVKFoundation/Array+KLTArrayAdditions.h"
#include "QVKFoundation/Bundle+KLTBundleAdditions.h"
#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QVKFoundation/KLTDelayedPerformer.h"
#include "QVKFoundation/KLTStringAdditions.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/appkit/AppKit+KLTSmallAdditions.h"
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
    KLTRegisterSmallAppKitAdditions();
    KLTRegisterAttributedStringGathering();
}
