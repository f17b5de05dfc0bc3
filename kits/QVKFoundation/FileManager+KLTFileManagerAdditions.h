#pragma once
// File-manager helpers: a name that is free to take, and folders made with
// everything above them.
#include "foundation/files/FileManager.h"
#include "foundation/values/Dictionary.h"

#include <string>

// `templatePath` itself when nothing is there, else the first free
// "<name> 2.<ext>", "<name> 3.<ext>", ... in the same folder. Also
// "unusedFilenameWithTemplateFilename:".
NS_EXPORT std::string KLTUnusedFilenameWithTemplateFilename(const ns::FileManager* manager,
                                                            const std::string& templatePath);

// Makes the folder and the missing folders above it; `attributes` may give
// "NSFilePosixPermissions" for the folders made. Answers YES when the folder
// exists at the end; NO when it cannot be made or a file is in the way. Also
// "createDirectoriesAtPath:attributes:".
NS_EXPORT bool KLTCreateDirectoriesAtPath(const ns::FileManager* manager, const std::string& path,
                                          ns::Dictionary* attributes);
