#pragma once
// The `decimalNumber` conversion that the base frameworks give numbers and
// strings, answered by both as "decimalNumber": a
// decimal number answers itself, any other number its exact decimal value
// (a float or double that of its shortest text), a string what decimal parsing
// makes of it. nil gives nil; anything else (a date, a string without digits)
// cannot be a decimal and raises NSInvalidArgumentException.
#include "foundation/decimal/DecimalNumber.h"

NS_EXPORT ns::Ref<ns::DecimalNumber> KLTDecimalNumber(ns::Object* value);
