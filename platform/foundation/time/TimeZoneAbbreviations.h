#pragma once

#include "foundation/runtime/Export.h"
#include <map>
#include <string>

namespace ns {

// Common abbreviations and the zone each stands for when a text names a zone by
// its abbreviation alone ("PST" in "12:00 PST").
NS_EXPORT const std::map<std::string, std::string>& timeZoneAbbreviationDictionary();

} // namespace ns
