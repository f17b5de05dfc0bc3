#pragma once
// Four-character codes of the library's coded stream, compared as 32-bit
// big-endian integers ('dbVS' is 0x64625653).
#include "foundation/runtime/Export.h"
#include <cstdint>
#include <string>

constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// The code as "'abcd'", most significant byte first, for log lines.
NS_EXPORT std::string fourCharCodeDescription(std::uint32_t code);
