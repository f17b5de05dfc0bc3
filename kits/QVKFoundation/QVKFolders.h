#pragma once
// The folders the base frameworks keep their users' files in.
#include <string>

// The user's application-support folder of the application (not made here).
std::string QVKUserApplicationSupportDirectory();
