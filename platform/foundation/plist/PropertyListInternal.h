#pragma once
// The readers and writers behind PropertyListSerialization, one per form, and
// the helpers they share. Not part of the public interface.
#include "foundation/values/Data.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Object.h"
#include "foundation/plist/PropertyListSerialization.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ns {
class FileBuffer;
}

namespace ns::plist {

// Nesting deeper than this is refused rather than risking the stack.
inline constexpr int maxDepth = 512;

// `owner`, when given, holds `text` and may be given back behind the reader.
NS_EXPORT Ref<Object> readXML(std::string_view text, FileBuffer* owner = nullptr);
NS_EXPORT Ref<Object> readBinary(std::span<const std::uint8_t> bytes);
NS_EXPORT Ref<Object> readOpenStep(std::string_view text);
NS_EXPORT Ref<Object> readStringsTable(std::string_view text);
// Any of the three forms, detected from the bytes, which `owner` may hold.
NS_EXPORT Ref<Object> readAnyForm(std::span<const std::uint8_t> bytes, PropertyListFormat* format, FileBuffer* owner);

NS_EXPORT void writeXML(const Object* plist, std::string& out);
NS_EXPORT void writeBinary(const Object* plist, std::vector<std::uint8_t>& out);
NS_EXPORT void writeOpenStep(const Object* plist, std::string& out);

// Text property lists may come as UTF-16 with a byte-order mark (".strings"
// tables usually do) or as UTF-8, with or without one. Answers the UTF-8 text
// without the mark: a view of `bytes`, or of `storage` when converted. Raises
// NSParseErrorException for UTF-8 that is not well formed.
NS_EXPORT std::string_view textAsUtf8(std::span<const std::uint8_t> bytes, std::string& storage);

// The line (from 1) that holds byte `offset` of `text`, for error messages.
NS_EXPORT std::size_t lineOfOffset(std::string_view text, std::size_t offset);

// The characters of an OpenStep string that needs no quotes.
inline bool isUnquotedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '/' ||
           c == ':' || c == '.' || c == '-';
}

[[noreturn]] NS_EXPORT void raiseParseError(std::string_view reason);
// Writers of the text forms write shared objects once per reference: raises
// NSInvalidArgumentException when that would expand `plist` beyond the tree budget.
NS_EXPORT void refuseExpansionBeyondBudget(const Object* plist);
[[noreturn]] NS_EXPORT void raiseUnsupportedObject(const Object* object);

} // namespace ns::plist

namespace ns::plist {

// Dates travel as seconds since 2001-01-01 00:00:00 UTC in every form.
NS_EXPORT Ref<Object> makeDate(double secondsSinceReferenceDate);
// Whether `object` is a date, and its seconds since the reference date.
NS_EXPORT bool dateInterval(const Object* object, double& secondsSinceReferenceDate);

} // namespace ns::plist
