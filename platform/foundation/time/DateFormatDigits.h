#pragma once

#include <cstdint>
#include <string>

namespace ns {

// Appends a number with at least `width` digits, zeros in front and the sign
// before them. Dates write many short numbers; this avoids a formatter per field.
inline void appendZeroPadded(std::string& out, std::int64_t value, int width) {
    if (value < 0) out.push_back('-');
    // Counted in the negative range, which holds every int64 value.
    std::int64_t rest = value < 0 ? value : -value;
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (int i = count; i < width; ++i)
        out.push_back('0');
    while (count > 0)
        out.push_back(digits[--count]);
}

} // namespace ns
