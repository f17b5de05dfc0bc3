#pragma once

#include "addressbook/VCard.h"

#include <string>

// A read's problems as "line: reason" lines, for comparing with the expected text.
inline std::string problemsOf(const ns::VCardReadResult& result) {
    std::string text;
    for (const auto& p : result.problems) text += std::to_string(p.line) + ": " + p.reason + "\n";
    return text;
}
