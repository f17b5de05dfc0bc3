#pragma once
// The running application's names and version, from the main bundle's Info.plist.
#include "foundation/runtime/Export.h"
#include <string>

// "CFBundleName", else the process name.
NS_EXPORT std::string KLTApplicationName();
// "CFBundleDisplayName", else the application's name.
NS_EXPORT std::string KLTApplicationDisplayName();
// "CFBundleShortVersionString", else empty.
NS_EXPORT std::string KLTApplicationShortVersion();
