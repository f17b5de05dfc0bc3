#pragma once
// Marks what a library or bundle offers to others. Libraries are built with
// hidden visibility, so everything not marked stays inside its module and two
// bundles can use the same C++ names without one binding to the other's.
// On ELF the same attribute serves for defining and for using a symbol.
#define NS_EXPORT __attribute__((visibility("default")))
