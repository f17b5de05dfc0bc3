/*
 * Measures the object graph and raises when its full tree would pass a budget derived from the
 * number of distinct values; the message gives that number and the budget.
 */
#include "foundation/plist/PropertyListInternal.h"

#include "foundation/values/ObjectGraph.h"

namespace ns::plist {

void refuseExpansionBeyondBudget(const Object* plist) {
    ObjectGraphSize size = measureObjectGraph(plist);
    if (expandsBeyondBudget(size))
        raise(NSInvalidArgumentException,
              "Property list of %llu values shares them so often that written out it would hold more than %llu",
              static_cast<unsigned long long>(size.distinct),
              static_cast<unsigned long long>(treeExpansionBudget(size.distinct)));
}

} // namespace ns::plist
