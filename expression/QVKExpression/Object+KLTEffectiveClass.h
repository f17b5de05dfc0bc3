#pragma once
// The public class that stands for a class in the user interface: strings,
// numbers and decimal numbers (with any subclasses) answer their public class,
// every other class answers itself. Every class answers it as the class
// operation "effectiveClass".
#include "foundation/runtime/Class.h"

NS_EXPORT ns::Class* KLTEffectiveClass(ns::Class* cls);
