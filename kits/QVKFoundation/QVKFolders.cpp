#include "QVKFoundation/QVKFolders.h"

#include "foundation/SystemFolders.h"

std::string QVKUserApplicationSupportDirectory() { return ns::userApplicationSupportDirectory(); }
