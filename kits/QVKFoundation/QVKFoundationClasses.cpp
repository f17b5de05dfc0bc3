// Registers the base framework's classes when the library loads, in a fixed order.
#include "QVKFoundation/KLTObjectAdditions.h"
#include "QVKFoundation/KLTSortOrdering.h"
#include "QVKFoundation/KLTStreamData.h"
#include "QVKFoundation/QVKFramework.h"
#include "foundation/runtime/ClassBuilder.h"

NS_REGISTER_CLASSES(QVKFoundation) {
    ns::registerClass<KLTStreamData>();
    ns::registerClass<QVKFramework>();
    ns::registerClass<KLTSortOrdering>();
    KLTRegisterSortOrderingAdditions();
    KLTRegisterObjectAdditions();
}
