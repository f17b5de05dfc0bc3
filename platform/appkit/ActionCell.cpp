#include "appkit/ActionCell.h"

#include "foundation/runtime/ClassBuilder.h"

namespace ns {

NS_DEFINE_CLASS_NAMED(ActionCell, "NSActionCell")

// Tag, target and action are in the cell's table already, as virtual members.
void ActionCell::describeClass(ClassBuilder<ActionCell>&) {}

} // namespace ns
