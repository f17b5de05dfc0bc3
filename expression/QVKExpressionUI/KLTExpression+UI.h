#pragma once
// What the user interface adds to the expression classes: the cell that edits
// a leaf in place, the tool tip of each kind of node, and the pasteboard
// forms of a tree (a keyed archive under KLTExpressionPasteboardType, and its
// text under the string type). Entered in the classes' tables
// ("dataCell", "expressionClass", class "toolTip", class
// "expressionPasteboardTypes", class "expressionFromPasteboard:",
// "writeToPasteboard:"), so subclasses and other libraries reach them by selector.
#include "foundation/runtime/Object.h"

#include <string>

class KLTExpression;
namespace ns {
class Array;
class Cell;
class Class;
class Pasteboard;
} // namespace ns

// The leaf's editing cell, through the node's class table: the shared
// constant or key-path cell, nil for the nodes that are not edited in place.
NS_EXPORT ns::Cell* KLTExpressionDataCell(KLTExpression* expression);
// The tool tip of a kind of node: the string table "ExpressionToolTip" under
// the name of the nearest framework class at or above `cls`, else `cls`'s name.
NS_EXPORT std::string KLTExpressionClassToolTip(ns::Class* cls);
// KLTExpressionPasteboardType, then the string type; the same array every time.
NS_EXPORT ns::Array* KLTExpressionPasteboardTypes();
// The tree archived under KLTExpressionPasteboardType; nil without such data
// or when the archive holds something other than an expression. Damaged data
// raises the keyed unarchiver's exception.
NS_EXPORT ns::Ref<KLTExpression> KLTExpressionFromPasteboard(ns::Pasteboard* pasteboard);
// Writes both forms; the caller has declared the types.
NS_EXPORT void KLTExpressionWriteToPasteboard(KLTExpression* expression, ns::Pasteboard* pasteboard);
