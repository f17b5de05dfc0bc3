// Adds the base framework's operations to other libraries' classes when the
// library loads (its own classes register themselves).
#include "QVKFoundation/Array+KLTAggregates.h"
#include "QVKFoundation/Array+KLTArrayAdditions.h"
#include "QVKFoundation/Bundle+KLTBundleAdditions.h"
#include "QVKFoundation/Date+KLTDateAdditions.h"
#include "QVKFoundation/DecimalNumber+KLTDecimalNumberAdditions.h"
#include "QVKFoundation/FileManager+KLTFileManagerAdditions.h"
#include "QVKFoundation/KLTDelayedPerformer.h"
#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/KLTStringAdditions.h"
#include "QVKFoundation/Number+KLTBoolNumber.h"
#include "QVKFoundation/Number+KLTDecimalNumberConversion.h"
#include "QVKFoundation/Object+KLTObjectAdditions.h"
#include "QVKFoundation/Object+KLTStructuredDescription.h"
#include "QVKFoundation/UndoManager+KLTUndoAdditions.h"
#include "QVKFoundation/formatters/Formatter+KLTFormatterAdditions.h"
#include "foundation/runtime/ClassBuilder.h"

// The functions run one after another in the order written. Each is called by name, so an addition
// whose header is included above but whose function is not called in this block is not registered
// by it.
NS_REGISTER_CLASSES(QVKFoundation) {
    KLTRegisterSortOrderingAdditions();
    KLTRegisterObjectAdditions();
    // Puts "describeWithDictionary:" on the root class. Overrides rely on this when they pass the
    // message on to their superclass, since the chain ends there, and KLTStructuredDescription
    // compares against this entry to tell whether a class has an override.
    KLTRegisterStructuredDescription();
    KLTRegisterArrayAggregates();
    KLTRegisterDateAdditions();
    KLTRegisterDecimalNumberAdditions();
    KLTRegisterDecimalNumberConversion();
    KLTRegisterFormatterAdditions();
    KLTRegisterDelayedPerformer();
    KLTRegisterArrayAdditions();
    KLTRegisterBundleAdditions();
    KLTRegisterFileManagerAdditions();
    KLTRegisterStringAdditions();
    KLTRegisterUndoAdditions();
    KLTRegisterBoolNumberAndAggregateCheck();
}
