#pragma once
// Helpers of the base frameworks on every object: giving a method a second
// name at run time, reporting calls of deprecated methods, and refusing calls
// of methods that subclasses must implement.
#include "foundation/runtime/Class.h"
#include "foundation/runtime/Selector.h"

#include <string>

// Gives `cls` an instance method `alias` with the body of its instance method
// `selector` (inherited ones included), replacing any method of that name.
// Answers false, changing nothing, when `cls` has no method `selector`.
// Also answered by every class as "aliasInstanceMethodWithSelector:toSelector:".
NS_EXPORT bool KLTAliasInstanceMethod(ns::Class* cls, ns::SEL selector, ns::SEL alias);

// Logs that `receiver` was sent the deprecated `method`, with a note on what
// to use instead; once per class and method, so a loop does not flood the log.
// Also answered by every object as "deprecatedMethod:withNote:".
NS_EXPORT void KLTDeprecatedMethod(const ns::Object* receiver, ns::SEL method, const std::string& note);

// Logs that `receiver` was sent `method`, deprecated without a replacement.
// Also answered by every object as "deprecatedMethod:".
NS_EXPORT void KLTDeprecatedMethodWithoutNote(const ns::Object* receiver, ns::SEL method);

// Raises NSInternalInconsistencyException: `method` of `receiver` is left to
// subclasses and this one did not implement it. Also answered by every object
// as "subclassResponsibility:".
[[noreturn]] NS_EXPORT void KLTSubclassResponsibility(const ns::Object* receiver, ns::SEL method);

// Logs the same finding, once per class and method, and returns: for
// operations asked so often (at every update) that raising would make the
// caller fail each time.
NS_EXPORT void KLTReportSubclassResponsibility(const ns::Object* receiver, ns::SEL method);

