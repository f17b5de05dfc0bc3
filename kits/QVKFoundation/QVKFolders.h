#pragma once
// The folders the base frameworks keep their users' files in.
#include "foundation/runtime/Export.h"
#include <string>
#include <vector>

// Search-path domains, as masks: the user's own files, those of the machine
// (shared data folders), and every domain.
inline constexpr unsigned QVKUserDomainMask = 1;
inline constexpr unsigned QVKLocalDomainMask = 2;
inline constexpr unsigned QVKAllDomainsMask = 0xffff;

// The user's application-support folder of the application (not made here).
NS_EXPORT std::string QVKUserApplicationSupportDirectory();
// The application-support folders of the domains in the mask, the user's first;
// folders that do not exist are left out (the user's always stays in).
NS_EXPORT std::vector<std::string> QVKApplicationSupportDirectoriesInDomains(unsigned domainMask);

// This process's own temporary folder, made on first request and removed at normal exit.
NS_EXPORT std::string KLTTemporaryDirectoryForProcess();

// Whether every path has one of the extensions in `types` (compared without
// regard to case; a type may be written with or without its dot). No paths: NO.
NS_EXPORT bool KLTFilenamesAreFilesOfTypes(const std::vector<std::string>& paths, const std::vector<std::string>& types);
