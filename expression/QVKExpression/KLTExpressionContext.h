#pragma once
// The evaluation context of expressions: a dictionary (or nil) that may carry
// the decimal behaviour of all arithmetic, and the pasteboard type under which
// expressions travel.
#include "foundation/decimal/DecimalNumberBehaviors.h"
#include "foundation/values/Dictionary.h"

NS_EXPORT_STRINGS(KLTExpressionPasteboardType, KLTExpressionContextDecimalBehaviorKey);

// The behaviour under KLTExpressionContextDecimalBehaviorKey, else the
// platform's default decimal handler (also for a nil context).
NS_EXPORT const ns::DecimalNumberBehaviors* KLTExpressionDecimalBehavior(const ns::Dictionary* context);
