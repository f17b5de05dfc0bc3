#include "QVKFoundation/QVKFolders.h"

#include "foundation/files/SystemFolders.h"

std::string QVKUserApplicationSupportDirectory() { return ns::userApplicationSupportDirectory(); }
