#pragma once
// Class-side questions every formatter class answers, so that a list of
// formatter classes can be offered for values of a given class: whether the
// class is meant to be instantiated, whether it formats values of a class,
// and its name for users.
#include "foundation/runtime/Class.h"

#include <string>

// "displayName": the framework's text for the class's name (its table
// "Formatters", keyed by class name), else the class name.
NS_EXPORT std::string KLTFormatterDisplayName(ns::Class* formatterClass);
// "isConcreteFormatter": NO for the abstract bases (NSFormatter and the
// dictionary-based formatter), YES for every other formatter class.
NS_EXPORT bool KLTFormatterIsConcrete(ns::Class* formatterClass);
// "isValidFormatterForClass:": whether the class formats values of
// `valueClass`. The base framework's and the platform's formatters name the
// value classes they take; any other formatter class, and a nil value class,
// answer YES.
NS_EXPORT bool KLTFormatterIsValidForClass(ns::Class* formatterClass, ns::Class* valueClass);
