#pragma once
// The readers and writers behind PropertyListSerialization, one per form, and
// the helpers they share. Not part of the public interface.
#include "foundation/values/Data.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ns::plist {

// Nesting deeper than this is refused rather than risking the stack.
inline constexpr int maxDepth = 512;

Ref<Object> readXML(std::string_view text);
Ref<Object> readBinary(std::span<const std::uint8_t> bytes);
Ref<Object> readOpenStep(std::string_view text);
Ref<Object> readStringsTable(std::string_view text);

void writeXML(const Object* plist, std::string& out);
void writeBinary(const Object* plist, std::vector<std::uint8_t>& out);
void writeOpenStep(const Object* plist, std::string& out);

// Text property lists may come as UTF-16 with a byte-order mark (".strings"
// tables usually do) or as UTF-8, with or without one. Answers the UTF-8 text
// without the mark: a view of `bytes`, or of `storage` when converted. Raises
// NSParseErrorException for UTF-8 that is not well formed.
std::string_view textAsUtf8(std::span<const std::uint8_t> bytes, std::string& storage);

// The line (from 1) that holds byte `offset` of `text`, for error messages.
std::size_t lineOfOffset(std::string_view text, std::size_t offset);

// The characters of an OpenStep string that needs no quotes.
inline bool isUnquotedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '/' ||
           c == ':' || c == '.' || c == '-';
}

[[noreturn]] void raiseParseError(std::string_view reason);
// Writers of the text forms write shared objects once per reference: raises
// NSInvalidArgumentException when that would expand `plist` beyond the tree budget.
void refuseExpansionBeyondBudget(const Object* plist);
[[noreturn]] void raiseUnsupportedObject(const Object* object);

} // namespace ns::plist

namespace ns::plist {

// Dates travel as seconds since 2001-01-01 00:00:00 UTC in every form.
Ref<Object> makeDate(double secondsSinceReferenceDate);
// Whether `object` is a date, and its seconds since the reference date.
bool dateInterval(const Object* object, double& secondsSinceReferenceDate);

} // namespace ns::plist
