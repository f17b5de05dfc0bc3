#pragma once
// Formatted values as attributed text ("attributedStringForObjectValue:
// withDefaultAttributes:" on every formatter): the formatter's text under the
// default attributes; a number formatter lays its attributes for positive or
// negative values over them, so negatives can show in red.
#include "foundation/runtime/Object.h"

namespace ns {

class AttributedString;
class Dictionary;
class Formatter;

// Nil when the formatter has no text for the value.
NS_EXPORT Ref<AttributedString> FormatterAttributedStringForObjectValue(const Formatter* formatter, Object* value,
                                                                        const Dictionary* defaultAttributes);

} // namespace ns
