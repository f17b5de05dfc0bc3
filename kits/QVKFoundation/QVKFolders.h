#pragma once
// The folders the base frameworks keep their users' files in.
#include "foundation/runtime/Export.h"
#include <string>

// The user's application-support folder of the application (not made here).
NS_EXPORT std::string QVKUserApplicationSupportDirectory();
