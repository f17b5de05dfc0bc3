#pragma once
// Marks what a library or bundle offers to others. Libraries are built with
// hidden visibility, so everything not marked stays inside its module and two
// bundles can use the same C++ names without one binding to the other's.
// On ELF the same attribute serves for defining and for using a symbol.
#define NS_EXPORT __attribute__((visibility("default")))

#include "foundation/runtime/ForEach.h"

// Declares exported string constants, each defined once in a source file:
//   NS_EXPORT_STRINGS(NSFontAttributeName, NSForegroundColorAttributeName);
#define NS_EXPORT_STRINGS(first_, ...)                                                                   \
    extern NS_EXPORT const char* const first_ NS_FOR_EACH(NS_EXPORT_STRING_, _, __VA_ARGS__)
#define NS_EXPORT_STRING_(context_, name_) , *const name_
// Defines string constants whose value is their own name, in the source file:
//   NS_DEFINE_STRINGS(NSFontAttributeName, NSForegroundColorAttributeName);
#define NS_DEFINE_STRINGS(first_, ...)                                                                   \
    const char* const first_ = #first_ NS_FOR_EACH(NS_DEFINE_STRING_, _, __VA_ARGS__)
#define NS_DEFINE_STRING_(context_, name_) , *const name_ = #name_
