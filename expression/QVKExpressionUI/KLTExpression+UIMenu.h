#pragma once
// The operation menus of expression nodes: one item per operation of the
// node's family, grouped by thousands of display order with separators
// between groups, the node's current operation checked. Choosing an item
// sends setOperator: to the node, which takes the operation and posts
// KLTExpressionDidSelectOperation (object: the node, no user info); views
// reload themselves in reply. Entered in the classes' tables as
// "operationMenuWithOperations:", "operationMenu" and "setOperator:".
#include "foundation/runtime/Object.h"

class KLTExpression;
namespace ns {
class Array;
class Menu;
class MenuItem;
} // namespace ns

extern NS_EXPORT const char* const KLTExpressionDidSelectOperation;

// An untitled menu of `operations` in the order given, aimed at `expression`;
// it never disables its items.
NS_EXPORT ns::Ref<ns::Menu> KLTExpressionOperationMenuWithOperations(KLTExpression* expression,
                                                                     const ns::Array* operations);
// The menu of the node's family, through its class table; empty for leaves
// and string concatenations.
NS_EXPORT ns::Ref<ns::Menu> KLTExpressionOperationMenu(KLTExpression* expression);
NS_EXPORT void KLTExpressionSetOperator(KLTExpression* expression, ns::MenuItem* item);
