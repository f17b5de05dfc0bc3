#pragma once
// What the base framework's formatters share: their texts, archiving their
// properties by key, and reading numbers.
#include "foundation/decimal/Decimal.h"
#include "foundation/runtime/Object.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ns {
class Coder;
}

// The framework's text for `key` from its string table "Formatters"; the key
// itself (English) when the table lacks it.
NS_EXPORT std::string KLTFormatterText(std::string_view key);

// Each key is a property of the formatter, archived under its own name. Only
// keyed coders are taken (NSInvalidArgumentException otherwise); decoding
// skips absent keys and refuses a value whose class differs from what the
// property holds, so a damaged archive cannot set a property to a foreign object.
NS_EXPORT void KLTEncodeFormatterProperties(ns::Coder* coder, const ns::Object* formatter,
                                            std::initializer_list<const char*> keys);
NS_EXPORT void KLTDecodeFormatterProperties(ns::Coder* coder, ns::Object* formatter,
                                            std::initializer_list<const char*> keys);

// The exact decimal of a number (decimal numbers as they are, binary floating
// point through its shortest text); nothing for other objects.
NS_EXPORT std::optional<ns::Decimal> KLTDecimalOfValue(ns::Object* value);

// `format` with every "%@" replaced by `text`; the rest as written, since
// these formats are users' text and never go through a printf-style formatter.
NS_EXPORT std::string KLTReplacePlaceholder(std::string_view format, std::string_view text);
