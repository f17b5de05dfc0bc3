#pragma once
// What this bundle adds to the formatter classes: the list of formatter
// classes, the binding of each formatter class to its editor
// ("formatterEditorClassName"), the sample value its editor shows
// ("sampleObjectValue") and the receiver's text for it
// ("sampleStringForFormat"); the equality of two date formatters; and adding a
// pop-up item with a represented object. Each is also reachable by selector.
#include "foundation/runtime/Class.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {
class DateFormatter;
class Formatter;
class PopUpButtonCell;
} // namespace ns

// The URL formatter's sample: http, a host, the explicit port 80, a path and a fragment.
inline constexpr const char* QVURLFormatterSampleURL = "http://www.example.com:80/URLFormatter/Example.html#anchor";

// "formatterClasses": every loaded formatter class, in the runtime's order.
std::vector<ns::Class*> QVFormatterClasses();
// The editor class named for a formatter class (or its nearest bound
// superclass); nothing for a class this bundle binds to no editor.
std::optional<std::string> QVFormatterEditorClassName(ns::Class* formatterClass);
// The sample value of a formatter class; nil when it has none.
ns::Ref<ns::Object> QVFormatterSampleObjectValue(ns::Class* formatterClass);
// The formatter's text for its class's sample value; empty without a sample
// (and for the roman numeral formatter, which answers no sample string).
std::string QVFormatterSampleStringForFormat(const ns::Formatter* formatter);
// Same format and natural-language flag ("isEqualToDateFormatter:").
bool QVDateFormatterIsEqualToDateFormatter(const ns::DateFormatter* formatter, const ns::DateFormatter* other);
// "addItemWithTitle:representedObject:": the new last item carries the object.
void QVPopUpButtonCellAddItem(ns::PopUpButtonCell* cell, const std::string& title, ns::Object* representedObject);
