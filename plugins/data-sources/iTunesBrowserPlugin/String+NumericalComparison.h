#pragma once
// Names as people sort them: case ignored and runs of digits by their value,
// so "Track 9" comes before "Track 10". Strings answer it as
// "compareStringNumerically:".
#include "foundation/text/String.h"

#include <string_view>

ns::ComparisonResult QVCompareStringsNumerically(std::string_view a, std::string_view b);
