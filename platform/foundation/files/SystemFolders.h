#pragma once
// The user's folders as the system sees them on Linux. $QUIVERA_HOME, when
// set, stands in for the home folder and everything below it (configuration,
// application support), and the XDG variables are ignored then, so tests and
// side-by-side runs never touch the real user's files.
#include "foundation/runtime/Export.h"
#include <string>
#include <string_view>
#include <vector>

namespace ns {

// The name of the application's own folders under the configuration and data folders.
inline constexpr std::string_view ApplicationFolderName = "Quivera";

// $XDG_CONFIG_HOME or ~/.config.
NS_EXPORT std::string userConfigurationDirectory();
// $XDG_DATA_HOME or ~/.local/share.
NS_EXPORT std::string userDataDirectory();
// The folder of the application's user defaults: <configuration>/Quivera.
NS_EXPORT std::string userDefaultsDirectory();
// <data>/Quivera: the user's application-support folder of the application.
NS_EXPORT std::string userApplicationSupportDirectory();
// Every application-support folder, the user's first, then those of $XDG_DATA_DIRS
// (only without $QUIVERA_HOME).
NS_EXPORT std::vector<std::string> applicationSupportDirectories();

// The login name of the user running the process.
NS_EXPORT std::string userName();

// A folder private to this process, made on first request and removed with its
// contents when the process exits normally.
NS_EXPORT const std::string& temporaryDirectory();

} // namespace ns
