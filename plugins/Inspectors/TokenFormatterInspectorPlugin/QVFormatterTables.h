#pragma once
// The named tables this bundle brings for the enumeration and key-value
// formatters: without any, a person choosing either class in the pane would
// find nothing to pick. A resource is a list of tables, each a dictionary of
// the formatter's keys ("name", "values", "stringForNil", "formatForUnknown").
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"

#include <string_view>

// Registers the tables of the bundle's resource `name` (a plist) through
// `enter`, leaving every table whose name `names` already answers as it is;
// a resource that does not parse, and an entry that is no named table, are
// skipped with a log line.
void QVRegisterBundleFormatterTables(std::string_view name, ns::Ref<ns::Array> (*names)(),
                                     void (*enter)(ns::Dictionary*));
