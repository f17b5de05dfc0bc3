#pragma once
// Whether loading a plug-in's module would end the program. A library runs
// its static set-up inside the loader, and an exception thrown there ends the
// process (nothing can catch it), so a module the program has not seen yet is
// first loaded by a helper program of its own (kits/QVKModuleCheck), a fresh
// process: the modules that end it are refused with what ended it. The
// verdicts are remembered per module file (its path, size and time of
// change) in the user's application-support folder, so a module is checked
// once, and again only when it changes. The build checks the plug-ins it
// builds the same way and leaves its verdict beside each module
// ("MODULE.check"), so the program's own are not loaded twice.
#include "foundation/runtime/Export.h"

#include <map>
#include <string>
#include <vector>

namespace QVKModuleCheck {

// Of `modules` (paths of module files), those whose loading ends the process
// that loads them, each with the reason ("it threw while it was set up: ...").
// A module the helper cannot judge (the helper is missing, the file cannot be
// read) is not among them: the loader then reports what it finds.
NS_EXPORT std::map<std::string, std::string> modulesThatEndTheirLoader(const std::vector<std::string>& modules);

// The file of remembered verdicts, and the helper program.
NS_EXPORT std::string verdictsPath();
NS_EXPORT std::string helperProgram();

} // namespace QVKModuleCheck
