#pragma once
// The structured description of the base frameworks: a dictionary of an
// object's state for debugging and for tests that compare trees. Every object
// answers it ("structuredDescription"); a class adds its entries by answering
// the selector "describeWithDictionary:" (after letting its superclass add its
// own), which the root class answers with the entries below.
#include "foundation/values/Dictionary.h"

// The root class's entries: the class name under "class" and, for objects
// that add nothing, their description under "description".
NS_EXPORT void KLTDescribeObjectWithDictionary(const ns::Object* object, ns::MutableDictionary* dictionary);
// The object's structured description: a dictionary for most objects, an
// array of structured descriptions for an array, nil for nil.
NS_EXPORT ns::Ref<ns::Object> KLTStructuredDescription(ns::Object* object);
