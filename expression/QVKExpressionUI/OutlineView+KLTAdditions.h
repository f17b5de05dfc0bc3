#pragma once
// What the expression interface adds to outline views: the parent of an
// item, by the delegate's outlineView:parentOfItem: when it answers it, else
// from the rows above the item. Entered in the class's table as "parentOfItem:".
#include "foundation/runtime/Object.h"

namespace ns {
class OutlineView;
}

// Nil for a top-level item and for one the outline does not show.
NS_EXPORT ns::Ref<ns::Object> KLTOutlineViewParentOfItem(ns::OutlineView* outline, ns::Object* item);
